// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/page_block.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

PageBlock::PageBlock(const QString &objectName, std::optional<QColor> background, const QMargins &innerMargin,
                     QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(objectName);
    m_layout->setContentsMargins(innerMargin);
    // No spacing, so the only gap around the held section is the inner margin.
    m_layout->setSpacing(0);
    // With a background, the block paints every pixel itself, so Qt need not draw what lies under
    // it first.
    if (background)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

PageBlock::~PageBlock() = default;

void PageBlock::paintEvent(QPaintEvent *event)
{
    // Without a background nothing is drawn and whatever lies behind the block shows through.
    if (!m_background)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), *m_background);
}
