// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/scroll_controller.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

ScrollController::ScrollController(QScrollArea *area, QObject *parent)
    : QObject(parent)
    , m_area(area)
{
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // A guarded pointer: once the area is gone or released, animation steps change nothing.
        if (!m_area)
            return;
        m_area->verticalScrollBar()->setValue(value.toInt());
        Q_EMIT frameStepped(value.toInt());
    });
    // Filters on the viewport and the scroll bar see the user's input so it can stop a move.
    area->viewport()->installEventFilter(this);
    area->verticalScrollBar()->installEventFilter(this);
}

ScrollController::~ScrollController() = default;

QEasingCurve ScrollController::easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The segment runs from (0, 0) to (1, 1); the two control points shape the ease in and out.
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

int ScrollController::offset() const
{
    // With no area, the offset and the range end are both 0.
    return m_area ? m_area->verticalScrollBar()->value() : 0;
}

int ScrollController::maxOffset() const
{
    return m_area ? m_area->verticalScrollBar()->maximum() : 0;
}

void ScrollController::animateToWidget(QWidget *target, int durationMs, const QEasingCurve &curve)
{
    if (!m_area || !target || !m_area->widget())
        return;
    // The target's top in the scrolled widget's coordinates is the offset that brings it to the
    // top of the view. For example, y = 1500 with a maximum of 1200 clamps to 1200.
    const int top = target->mapTo(m_area->widget(), QPoint(0, 0)).y();
    animateTo(top, durationMs, curve);
}

void ScrollController::animateTo(int target, int durationMs, const QEasingCurve &curve)
{
    if (!m_area)
        return;
    // A running move is replaced, and the new one starts from where the view is now, not from the
    // old end.
    m_animation.stop();
    const int clamped = std::clamp(target, 0, maxOffset());
    m_animation.setStartValue(offset());
    m_animation.setEndValue(clamped);
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(curve);
    m_animation.start();
}

bool ScrollController::isAnimating() const
{
    return m_animation.state() == QAbstractAnimation::Running;
}

void ScrollController::release()
{
    m_animation.stop();
    if (m_area) {
        // After release every public method does nothing, because each checks the cleared pointer.
        m_area->viewport()->removeEventFilter(this);
        m_area->verticalScrollBar()->removeEventFilter(this);
    }
    m_area.clear();
}

bool ScrollController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
        m_animation.stop(); // the user takes over
        break;
    default:
        break;
    }
    // The event is never consumed, so the wheel or key still scrolls as usual.
    return QObject::eventFilter(watched, event);
}
