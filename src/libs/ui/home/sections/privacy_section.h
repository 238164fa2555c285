// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "widgets/tap_target.h"

#include "language.h"

// The privacy policy line: yellow, underlined, centred text on a line that
// spans the whole width of the section; a tap anywhere on that line opens the
// policy. It gives no hover or press feedback and keeps the ordinary pointer;
// screen readers meet it as a link.
class PrivacySection : public TapTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrivacySection)

public:
    explicit PrivacySection(QWidget *parent = nullptr);
    ~PrivacySection() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr QRgb textColor = PageColors::privacyYellow;
    static constexpr int textPixels = 20;

Q_SIGNALS:
    void linkRequested(const QString &link);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Sets every text in the language of the installed translator.
    void retranslate();
    QRect textRect(int width) const;
};
