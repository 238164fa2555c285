// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>
#include <QWidget>

// A picture from the application's resources drawn inside the widget's box,
// centred, with its proportions kept. On screens with a device pixel ratio
// above 1 the "@2x" file next to the named one is used when it exists.
class FittedImage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FittedImage)

public:
    enum class Fit {
        // Enlarged or reduced until it just fits the box.
        contain,
        // Reduced when larger than the box, otherwise kept at its natural size.
        scaleDown,
    };

    explicit FittedImage(const QString &path, QWidget *parent = nullptr);
    ~FittedImage() override;

    // True when the file is missing or not a picture, which is known without
    // decoding it, or when it turned out not to decode (see unreadable()).
    bool isNull() const { return m_naturalSize.isEmpty(); }
    void setFit(Fit fit);
    // Where the picture lands inside the widget.
    QRectF drawnRect() const;

    // The file drawn at a device pixel ratio, decoded on each call: the "@2x"
    // one above 1 when it exists and decodes, the named one otherwise.
    QImage imageForRatio(qreal devicePixelRatio) const;

    // Whether any picture is still waiting to be decoded, i.e. will look
    // different once the event loop has run.
    static bool hasWaitingPictures();

    // Preferred height; the preferred width follows from the proportions.
    void setPreferredHeight(int height);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The file's header read as a picture's but its body did not decode: the
    // picture is null from now on, as if the file were missing. Emitted once.
    void unreadable();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Making a picture reads only its size. The pictures are decoded after
    // the frame that first needs one, one per turn of the event loop in the
    // order they were made (reading order), each drawn as soon as it is
    // decoded: no frame, the first above all, waits for a picture. Only the
    // picture scaled to its box is kept.
    void renderForCurrentSize();
    static void scheduleWaitingPictures(int delayMs);
    static void decodeNextWaitingPicture();

    QString m_path;
    bool m_rendered = false;
    QImage m_scaled;
    qreal m_scaledRatio = 0;
    QSize m_naturalSize;
    Fit m_fit = Fit::contain;
    int m_preferredHeight = -1;
};
