#include "widgets/page_block.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

PageBlock::PageBlock(const QString &objectName, std::optional<QColor> background, const QMargins &innerMargin, QWidget *parent)
    : QWidget(parent)
    , _background(background)
    , _layout(new QVBoxLayout(this))
{
    setObjectName(objectName);
    _layout->setContentsMargins(innerMargin);
    _layout->setSpacing(0);
    if (background)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

PageBlock::~PageBlock() = default;

int PageBlock::innerWidth() const
{
    const QMargins margins = _layout->contentsMargins();
    return width() - margins.left() - margins.right();
}

void PageBlock::paintEvent(QPaintEvent *event)
{
    if (!_background)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *_background);
}
