#include "widgets/scroll_controller.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

ScrollController::ScrollController(QScrollArea *area, QObject *parent)
    : QObject(parent)
    , _area(area)
{
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!_area)
            return;
        _area->verticalScrollBar()->setValue(value.toInt());
        Q_EMIT frameStepped(value.toInt());
    });
    area->viewport()->installEventFilter(this);
    area->verticalScrollBar()->installEventFilter(this);
}

ScrollController::~ScrollController() = default;

QEasingCurve ScrollController::easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

int ScrollController::offset() const
{
    return _area ? _area->verticalScrollBar()->value() : 0;
}

int ScrollController::maxOffset() const
{
    return _area ? _area->verticalScrollBar()->maximum() : 0;
}

void ScrollController::jumpTo(int target)
{
    _animation.stop();
    if (_area)
        _area->verticalScrollBar()->setValue(target);
}

void ScrollController::animateToWidget(QWidget *target, int durationMs, const QEasingCurve &curve)
{
    if (!_area || !target || !_area->widget())
        return;
    const int top = target->mapTo(_area->widget(), QPoint(0, 0)).y();
    animateTo(top, durationMs, curve);
}

void ScrollController::animateTo(int target, int durationMs, const QEasingCurve &curve)
{
    if (!_area)
        return;
    _animation.stop();
    const int clamped = std::clamp(target, 0, maxOffset());
    _animation.setStartValue(offset());
    _animation.setEndValue(clamped);
    _animation.setDuration(durationMs);
    _animation.setEasingCurve(curve);
    _animation.start();
}

bool ScrollController::isAnimating() const
{
    return _animation.state() == QAbstractAnimation::Running;
}

void ScrollController::release()
{
    _animation.stop();
    if (_area) {
        _area->viewport()->removeEventFilter(this);
        _area->verticalScrollBar()->removeEventFilter(this);
    }
    _area.clear();
}

bool ScrollController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::KeyPress:
        _animation.stop(); // the user takes over
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
