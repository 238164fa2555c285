#include "widgets/paragraph_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextDocument>

#include <cmath>

ParagraphLabel::ParagraphLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    // Inside a button the inherited role would be the button's text colour.
    setForegroundRole(QPalette::WindowText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ParagraphLabel::~ParagraphLabel() = default;

void ParagraphLabel::setTextColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

QColor ParagraphLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void ParagraphLabel::setLineHeightFactor(qreal factor)
{
    _lineHeightFactor = factor;
    render();
}

void ParagraphLabel::setPlainParagraph(const QString &text)
{
    setRichRuns(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

void ParagraphLabel::setRichRuns(const QString &runs)
{
    _runs = runs;
    render();
}

QString ParagraphLabel::plainText() const
{
    QTextDocument document;
    document.setHtml(_runs);
    return document.toPlainText();
}

void ParagraphLabel::render()
{
    QString style;
    if (_lineHeightFactor > 0) {
        // The text engine scales the font's natural line height (ascent plus
        // descent) by a percentage; convert the multiple of the font size.
        const qreal pixelSize = QFontInfo(font()).pixelSize();
        const qreal natural = QFontMetricsF(font()).height();
        const qreal percent = natural > 0 ? 100.0 * _lineHeightFactor * pixelSize / natural : 100.0;
        style = QStringLiteral(" style=\"line-height:%1%;\"").arg(percent, 0, 'f', 1);
    }
    _naturalWidth = -1;
    setText(QStringLiteral("<div%1>%2</div>").arg(style, _runs));
}

int ParagraphLabel::naturalWidth() const
{
    if (_naturalWidth < 0) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(font());
        document.setHtml(text());
        _naturalWidth = int(std::ceil(document.idealWidth()));
    }
    return _naturalWidth;
}

void ParagraphLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        render();
}
