// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/tap_target.h"

#include <QKeyEvent>
#include <QPainter>

TapTarget::TapTarget(QWidget *parent)
    : QAbstractButton(parent)
    , m_focusRingColor(QColor::fromRgba(defaultFocusRingColor))
{
    // Tab focus only, so a mouse click never gives focus and leaves no ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

TapTarget::~TapTarget() = default;

void TapTarget::setBackground(std::optional<QColor> background)
{
    m_background = background;
    // Each setter repaints at once so the change shows.
    update();
}

void TapTarget::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void TapTarget::setFocusRingColor(const QColor &color)
{
    m_focusRingColor = color;
    update();
}

void TapTarget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_background) {
        // No pen, so the fill has no outline. A zero radius draws a plain rectangle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_background);
        if (m_cornerRadius > 0)
            painter.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        else
            painter.drawRect(rect());
    }
    // The ring is drawn after the background so it lies on top.
    paintFocusRing(painter);
}

void TapTarget::paintFocusRing(QPainter &painter) const
{
    if (!hasFocus())
        return;
    painter.save();
    // 3 / 2 + 1 = 2.5: a 3-wide pen centred there covers 1 to 4 pixels inside the edge, wholly
    // within the widget.
    const qreal inset = focusRingWidth / 2 + 1;
    painter.setPen(QPen(m_focusRingColor, focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // This shrinks the radius so the ring follows the corner: 8 becomes 5.5, and radius 0 stays
    // square.
    const qreal radius = std::max<qreal>(0, m_cornerRadius - inset);
    painter.drawRoundedRect(ring, radius, radius);
    // Restoring keeps the pen and brush from leaking into any later painting.
    painter.restore();
}

void TapTarget::keyPressEvent(QKeyEvent *event)
{
    // Enter runs the action like Space does; QAbstractButton knows only Space.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TapTarget::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The release is accepted, so like the press it does not travel on to the parent.
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}
