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

    // Animates to the offset at which `target`'s top meets the top of the
    // view, or to the nearest end of the scroll range.
    void animateToWidget(QWidget *target, int durationMs, const QEasingCurve &curve);
    // Animates to an offset (clamped to the range). The page moves to its
    // widgets; the bench moves a plain column of its own the same way.
    void animateTo(int target, int durationMs, const QEasingCurve &curve);
    // Whether a move is under way: the tests and the bench wait for its end.
    bool isAnimating() const;

    // The end of the page's life: stops any animation and detaches.
    void release();

    // The ease-in-out curve, cubic Bézier (0.42, 0) (0.58, 1).
    static QEasingCurve easeInOut();

Q_SIGNALS:
    // One step of a move, the view already at `offset`: the bench times each
    // step's repaint.
    void frameStepped(int offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int offset() const;
    int maxOffset() const;

    QPointer<QScrollArea> m_area;
    QVariantAnimation m_animation;
};
