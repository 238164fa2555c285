// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/paragraph_label.h"

#include "widgets/role_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

ParagraphLabel::ParagraphLabel(QWidget *parent)
    : QWidget(parent)
{
    RoleAccessible::setRole(this, QAccessible::StaticText);
    // Mouse events pass through to the widget beneath, so a tap lands on the surrounding control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    // The height-for-width flag makes layouts ask heightForWidth instead of trusting the size
    // hint's height.
    setSizePolicy(policy);
    // A zero document margin makes measured sizes cover the text alone.
    m_document.setDocumentMargin(0);
    m_document.setUndoRedoEnabled(false);
    // This installs the word-wrapping text option that all later layouts use.
    setAlignment(Qt::AlignLeft);
}

ParagraphLabel::~ParagraphLabel() = default;

void ParagraphLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void ParagraphLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    // Only the horizontal bits are kept for the text option; wrapping changes with it, so cached
    // measurements are dropped.
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    m_document.setDefaultTextOption(option);
    forgetMeasurements();
    updateGeometry();
    update();
}

void ParagraphLabel::setLineHeightFactor(qreal factor)
{
    m_lineHeightFactor = factor;
    // This rebuilds the HTML with the new line-height style.
    render();
}

void ParagraphLabel::setPlainParagraph(const QString &text)
{
    // Escaping shows markup characters literally, and newlines become <br> because HTML would fold
    // them into spaces: "a<b\nc" becomes "a&lt;b<br>c".
    setRichRuns(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

void ParagraphLabel::setRichRuns(const QString &runs)
{
    // The same runs again cause no relayout.
    if (runs == m_runs)
        return;
    m_runs = runs;
    render();
}

QString ParagraphLabel::plainText() const
{
    return m_document.toPlainText();
}

void ParagraphLabel::render()
{
    QString style;
    if (m_lineHeightFactor > 0) {
        // The text engine scales the font's natural line height (ascent plus
        // descent) by a percentage; convert the multiple of the font size.
        const qreal pixelSize = QFontInfo(font()).pixelSize();
        const qreal natural = QFontMetricsF(font()).height();
        // For example, factor 1.5, pixel size 16 and natural height 19 give 100 × 1.5 × 16 / 19 =
        // 126.3, written "line-height:126.3%". A zero natural height falls back to 100%.
        const qreal percent = natural > 0 ? 100.0 * m_lineHeightFactor * pixelSize / natural : 100.0;
        style = QStringLiteral(" style=\"line-height:%1%;\"").arg(percent, 0, 'f', 1);
    }
    // The default font is set before the HTML so the new text is laid out in the widget's current
    // font.
    m_document.setDefaultFont(font());
    // The document lays a new text out at once, at the width it already had:
    // that layout stands, rather than being made again for the same width.
    const int laidOutWidth = m_laidOutWidth;
    m_document.setHtml(QStringLiteral("<div%1>%2</div>").arg(style, m_runs));
    forgetMeasurements();
    // The width is restored only when the document still holds it, so layOutAt skips calling
    // setTextWidth with the same width again.
    if (laidOutWidth > 0 && int(m_document.textWidth()) == laidOutWidth)
        m_laidOutWidth = laidOutWidth;
    // The accessible name carries the text without markup.
    setAccessibleName(plainText());
    updateGeometry();
    update();
}

void ParagraphLabel::forgetMeasurements()
{
    // -1 marks each value as unknown; heights cached for old text or options would be wrong.
    m_laidOutWidth = -1;
    m_naturalWidth = -1;
    m_heightsForWidths.clear();
}

void ParagraphLabel::layOutAt(int width) const
{
    // The method is const but changes mutable state; it lays out only when the width differs.
    if (m_laidOutWidth == width)
        return;
    // A width of -1 lays the text out unwrapped.
    m_document.setTextWidth(width);
    m_laidOutWidth = width;
}

QRect ParagraphLabel::fragmentRect(const QString &fragment) const
{
    layOutAt(width());
    // The first match is found with find's default flags, so case is ignored.
    const QTextCursor found = m_document.find(fragment);
    if (found.isNull())
        return {};
    const QTextBlock block = found.block();
    const QTextLayout *layout = block.layout();
    // Selection positions are document-wide, so they are made relative to the block to index its
    // layout.
    const int start = found.selectionStart() - block.position();
    const int end = found.selectionEnd() - block.position();
    const QTextLine line = layout->lineForTextPosition(start);
    if (!line.isValid())
        return {};
    const QPointF origin = m_document.documentLayout()->blockBoundingRect(block).topLeft() + layout->position();
    const qreal left = line.cursorToX(start);
    const qreal right = line.lineNumber() == layout->lineForTextPosition(end).lineNumber() ? line.cursorToX(end)
                                                                                           : line.naturalTextWidth();
    // toAlignedRect rounds outward to whole pixels.
    return QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()).toAlignedRect();
}

int ParagraphLabel::naturalWidth() const
{
    if (m_naturalWidth < 0) {
        layOutAt(-1);
        // For example, an ideal width of 123.4 gives 124. This leaves the document unwrapped, so
        // the next paint or measure lays it out again.
        m_naturalWidth = int(std::ceil(m_document.idealWidth()));
    }
    return m_naturalWidth;
}

int ParagraphLabel::heightForWidth(int width) const
{
    // Up to four width-height pairs are kept and the oldest is dropped first: with 300, 320, 340
    // and 360 known, asking for 380 forgets 300.
    for (const auto &[knownWidth, height] : m_heightsForWidths) {
        if (knownWidth == width)
            return height;
    }
    // A negative width is laid out at 0 but cached under the width asked for.
    layOutAt(std::max(0, width));
    const int height = int(std::ceil(m_document.size().height()));
    if (m_heightsForWidths.size() >= 4)
        m_heightsForWidths.removeFirst();
    m_heightsForWidths.append({width, height});
    return height;
}

QSize ParagraphLabel::sizeHint() const
{
    // Cheap on purpose: layouts ask often, and the real height comes from heightForWidth.
    const int width = m_laidOutWidth > 0 ? m_laidOutWidth : fontMetrics().averageCharWidth() * 40;
    return {width, heightForWidth(width)};
}

QSize ParagraphLabel::minimumSizeHint() const
{
    // Zero width lets the label shrink freely; the height is one line.
    return {0, fontMetrics().height()};
}

void ParagraphLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        render();
}

void ParagraphLabel::paintEvent(QPaintEvent *event)
{
    // The widget may be painted at a width other than the last one measured.
    layOutAt(width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The Text palette role sets the base colour; runs with their own colour keep it.
    context.palette.setColor(QPalette::Text, m_color);
    context.clip = event->rect();
    painter.setClipRect(event->rect());
    m_document.documentLayout()->draw(&painter, context);
}
