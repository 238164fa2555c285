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
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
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
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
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
    if (visible > 1)
        width += (visible - 1) * m_horizontalSpacing;
    const QMargins margins = contentsMargins();
    return QSize(width, height).grownBy(margins);
}

QSize FlowLayout::minimumSize() const
{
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
    doLayout(rect, true);
}

void FlowLayout::setLineAlignment(Qt::Alignment alignment)
{
    m_lineAlignment = alignment;
    invalidate();
}

int FlowLayout::doLayout(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Line {
        QList<std::pair<QLayoutItem *, QSize>> items;
        int width = 0;
        int height = 0;
    };
    QList<Line> lines(1);
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        Line *line = &lines.last();
        const int needed = line->items.isEmpty() ? hint.width() : line->width + m_horizontalSpacing + hint.width();
        if (!line->items.isEmpty() && needed > area.width()) {
            lines.append(Line());
            line = &lines.last();
        }
        line->width = line->items.isEmpty() ? hint.width() : line->width + m_horizontalSpacing + hint.width();
        line->height = std::max(line->height, hint.height());
        line->items.append({item, hint});
    }

    int y = area.y();
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const Line &line = lines[index];
        if (line.items.isEmpty())
            continue;
        if (index > 0)
            y += m_verticalSpacing;
        int x = area.x();
        if (m_lineAlignment & Qt::AlignRight)
            x = area.right() + 1 - line.width;
        else if (m_lineAlignment & Qt::AlignHCenter)
            x = area.x() + (area.width() - line.width) / 2;
        if (apply) {
            for (const auto &[item, hint] : line.items) {
                item->setGeometry(QRect(QPoint(x, y + (line.height - hint.height()) / 2), hint));
                x += hint.width() + m_horizontalSpacing;
            }
        }
        y += line.height;
    }
    return y - area.y() + contentsMargins().top() + contentsMargins().bottom();
}
