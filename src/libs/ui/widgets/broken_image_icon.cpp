// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/broken_image_icon.h"

#include <QPainter>
#include <QPainterPath>

BrokenImageIcon::BrokenImageIcon(int side, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
    , m_color(color)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BrokenImageIcon::~BrokenImageIcon() = default;

void BrokenImageIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 24-unit grid, the usual icon grid, scaled to the widget.
    const qreal unit = std::min(width(), height()) / 24.0;
    painter.translate((width() - 24 * unit) / 2, (height() - 24 * unit) / 2);
    painter.scale(unit, unit);

    // The picture: a rounded frame holding two hills and a sun.
    QPainterPath picture;
    picture.setFillRule(Qt::OddEvenFill);
    picture.addRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    picture.addRoundedRect(QRectF(5, 5, 14, 14), 0.5, 0.5);
    QPainterPath hills;
    hills.moveTo(5, 17.5);
    hills.lineTo(9, 12.5);
    hills.lineTo(11.5, 15.5);
    hills.lineTo(14.5, 11.5);
    hills.lineTo(19, 17.5);
    hills.lineTo(19, 19);
    hills.lineTo(5, 19);
    hills.closeSubpath();
    hills.addEllipse(QPointF(9, 8.5), 1.5, 1.5);
    picture = picture.united(hills);

    // The bar that crosses it out, with a gap cut on each side so that it
    // stands apart from the picture.
    QPainterPath bar;
    bar.moveTo(2.2, 3.6);
    bar.lineTo(3.6, 2.2);
    bar.lineTo(21.8, 20.4);
    bar.lineTo(20.4, 21.8);
    bar.closeSubpath();
    QPainterPathStroker gapStroker;
    gapStroker.setWidth(2.6);
    const QPainterPath gap = gapStroker.createStroke(bar).united(bar);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawPath(picture.subtracted(gap));
    painter.drawPath(bar);
}
