// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/arranged_layout.h"

#include <QWidget>

ArrangedLayout::ArrangedLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

ArrangedLayout::~ArrangedLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ArrangedLayout::setArrangement(Arrangement arrangement)
{
    m_arrangement = std::move(arrangement);
    invalidate();
}

void ArrangedLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *ArrangedLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *ArrangedLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int ArrangedLayout::count() const
{
    return static_cast<int>(m_items.size());
}

Qt::Orientations ArrangedLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int ArrangedLayout::heightForWidth(int width) const
{
    if (!m_arrangement)
        return 0;
    if (width != m_cachedWidth) {
        const QMargins margins = contentsMargins();
        const int inner = std::max(0, width - margins.left() - margins.right());
        m_cachedHeight = m_arrangement(QRect(0, 0, inner, 0), false) + margins.top() + margins.bottom();
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

QSize ArrangedLayout::sizeHint() const
{
    // At the width the layout last had, when it has had one: the answer is
    // then already known, and no text has to be laid out for a width nobody
    // uses. (Not geometry(): invalidating a layout, as every change of text
    // does, forgets it.)
    const int width = m_lastWidth > 0 ? m_lastWidth : preferredWidth;
    return {width, heightForWidth(width)};
}

QSize ArrangedLayout::minimumSize() const
{
    // Every arrangement fits any width; the height comes from heightForWidth.
    return {0, 0};
}

void ArrangedLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    m_lastWidth = rect.width();
    if (m_arrangement)
        m_arrangement(rect.marginsRemoved(contentsMargins()), true);
}

void ArrangedLayout::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

int ArrangedLayout::heightOf(const QWidget *widget, int width)
{
    if (!isShown(widget))
        return 0;
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(width);
    return widget->sizeHint().height();
}

bool ArrangedLayout::isShown(const QWidget *widget)
{
    return widget && !widget->isHidden();
}
