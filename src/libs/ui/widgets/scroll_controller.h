// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QScrollArea;
class QWidget;

// Drives the vertical scroll of the page body, with animated moves. A wheel,
// key or drag by the user takes over from a running animation.
class ScrollController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollController)

public:
    explicit ScrollController(QScrollArea *area, QObject *parent = nullptr);
    ~ScrollController() override;

    int offset() const;
    int maxOffset() const;
    void jumpTo(int target);

    // Animates to the offset at which `target`'s top meets the top of the
    // view, or to the nearest end of the scroll range.
    void animateToWidget(QWidget *target, int durationMs, const QEasingCurve &curve);
    void animateTo(int target, int durationMs, const QEasingCurve &curve);
    bool isAnimating() const;

    // The end of the page's life: stops any animation and detaches.
    void release();
    bool isReleased() const { return m_area.isNull(); }

    // The ease-in-out curve, cubic Bézier (0.42, 0) (0.58, 1).
    static QEasingCurve easeInOut();

Q_SIGNALS:
    void frameStepped(int offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QScrollArea> m_area;
    QVariantAnimation m_animation;
};
