// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
{
    // There are no margins by default, so only the two spacings separate items from each other.
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items and deletes them. The loop ends when takeAt(0) returns nullptr on
    // an empty list.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // QList::value gives nullptr for an index out of range, which is what QLayout expects at the
    // end of the items.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // It expands in neither direction, so it gets only the space its hints ask for.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // This only measures: arrange with apply false walks the same lines setGeometry would place
    // and returns their total height.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    // One line: the natural width of all items.
    int width = 0;
    int height = 0;
    int visible = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++visible;
    }
    // Only visible items count, so n items get n-1 gaps. For example, widths 40, 60 and 50 with
    // spacing 8 give 150 + 16 = 166.
    if (visible > 1)
        width += (visible - 1) * m_horizontalSpacing;
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize FlowLayout::minimumSize() const
{
    // The largest single item in each direction is the minimum, because wrapping can put every
    // item on a line of its own.
    QSize size;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void FlowLayout::setLineAlignment(Qt::Alignment alignment)
{
    m_lineAlignment = alignment;
    invalidate();
}

QList<FlowLayout::Line> FlowLayout::wrap(int width) const
{
    QList<Line> lines;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is narrowed to the area's width, so it fits alone on a line.
        const QSize hint = item->sizeHint().boundedTo(QSize(width, QWIDGETSIZE_MAX));
        if (lines.isEmpty() || lines.last().width + m_horizontalSpacing + hint.width() > width)
            lines.append(Line());
        Line &line = lines.last();
        line.width += (line.items.isEmpty() ? 0 : m_horizontalSpacing) + hint.width();
        line.height = std::max(line.height, hint.height());
        line.items.append({item, hint});
    }
    return lines;
}

int FlowLayout::lineStart(const QRect &area, int lineWidth) const
{
    if (m_lineAlignment & Qt::AlignRight)
        return area.right() + 1 - lineWidth;
    if (m_lineAlignment & Qt::AlignHCenter)
        return area.x() + (area.width() - lineWidth) / 2;
    return area.x();
}

void FlowLayout::place(const Line &line, int x, int y) const
{
    for (const auto &[item, hint] : line.items) {
        item->setGeometry(QRect(QPoint(x, y + (line.height - hint.height()) / 2), hint));
        x += hint.width() + m_horizontalSpacing;
    }
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<Line> lines = wrap(area.width());
    int y = area.y();
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            y += m_verticalSpacing;
        if (apply)
            place(lines[index], lineStart(area, lines[index].width), y);
        y += lines[index].height;
    }
    // The height includes the top and bottom margins. With no visible item it is just those
    // margins.
    return y - area.y() + contentsMargins().top() + contentsMargins().bottom();
}
