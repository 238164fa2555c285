#pragma once

#include <QLabel>

// A wrapping text block in one base style (font, colour, alignment and an
// optional line height as a multiple of the font size). Its text is plain
// text or runs of rich text; line breaks in plain text are kept. It takes no
// mouse input, so a tap on it reaches the control around it.
class ParagraphLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParagraphLabel)

public:
    explicit ParagraphLabel(QWidget *parent = nullptr);
    ~ParagraphLabel() override;

    void setTextColor(const QColor &color);
    QColor textColor() const;
    // 0 keeps the font's own line spacing.
    void setLineHeightFactor(qreal factor);
    qreal lineHeightFactor() const { return _lineHeightFactor; }

    void setPlainParagraph(const QString &text);
    // `runs`: HTML inline content (text, <b>, <span style=...>).
    void setRichRuns(const QString &runs);
    // The text as a screen reader or a test reads it, without markup.
    QString plainText() const;

    // The width of the longest line when nothing wraps.
    int naturalWidth() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QString _runs;
    qreal _lineHeightFactor = 0;
    mutable int _naturalWidth = -1;
};
