// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QTextDocument>
#include <QWidget>

#include <utility>

// A wrapping text block in one base style (font, colour, alignment and an
// optional line height as a multiple of the font size). Its text is plain
// text or runs of rich text; line breaks in plain text are kept. It takes no
// mouse input, so a tap on it reaches the control around it, and screen
// readers meet it as static text.
//
// Laying out text is the expensive part of a page relayout, so the block
// keeps one laid-out document, lays it out again only for a new width or a
// new text, and remembers the heights it has answered.
class ParagraphLabel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParagraphLabel)

public:
    explicit ParagraphLabel(QWidget *parent = nullptr);
    ~ParagraphLabel() override;

    void setTextColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    // 0 keeps the font's own line spacing.
    void setLineHeightFactor(qreal factor);

    void setPlainParagraph(const QString &text);
    // `runs`: HTML inline content (text, <b>, <span style=...>).
    void setRichRuns(const QString &runs);
    // The runs as given: the tests read their emphasis, which the plain text drops.
    QString runs() const { return m_runs; }
    // The text as a screen reader or a test reads it, without markup.
    QString plainText() const;

    // Where the first occurrence of `fragment` is drawn (within one line);
    // empty when the text does not contain it. The tests tap a word with it.
    QRect fragmentRect(const QString &fragment) const;

    // The width of the longest line when nothing wraps.
    int naturalWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void render();
    void layOutAt(int width) const;
    void forgetMeasurements();

    QString m_runs;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    qreal m_lineHeightFactor = 0;
    mutable QTextDocument m_document;
    mutable int m_laidOutWidth = -1;
    mutable int m_naturalWidth = -1;
    mutable QList<std::pair<int, int>> m_heightsForWidths;
};
