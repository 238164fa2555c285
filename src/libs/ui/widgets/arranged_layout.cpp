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
    _arrangement = std::move(arrangement);
    invalidate();
}

void ArrangedLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
    invalidate();
}

QLayoutItem *ArrangedLayout::itemAt(int index) const
{
    return _items.value(index);
}

QLayoutItem *ArrangedLayout::takeAt(int index)
{
    if (index < 0 || index >= _items.size())
        return nullptr;
    QLayoutItem *item = _items.takeAt(index);
    invalidate();
    return item;
}

int ArrangedLayout::count() const
{
    return static_cast<int>(_items.size());
}

Qt::Orientations ArrangedLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int ArrangedLayout::heightForWidth(int width) const
{
    if (!_arrangement)
        return 0;
    if (width != _cachedWidth) {
        const QMargins margins = contentsMargins();
        const int inner = std::max(0, width - margins.left() - margins.right());
        _cachedHeight = _arrangement(QRect(0, 0, inner, 0), false) + margins.top() + margins.bottom();
        _cachedWidth = width;
    }
    return _cachedHeight;
}

QSize ArrangedLayout::sizeHint() const
{
    // At the current width when there is one: the answer is then already
    // known, and no text has to be laid out for a width nobody uses.
    const int width = geometry().width() > 0 ? geometry().width() : preferredWidth;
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
    if (_arrangement)
        _arrangement(rect.marginsRemoved(contentsMargins()), true);
}

void ArrangedLayout::invalidate()
{
    _cachedWidth = -1;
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
