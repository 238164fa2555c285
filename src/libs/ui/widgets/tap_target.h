// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A whole area that acts as one button: clicked with the mouse, or reached
// with Tab and run with Enter or Space. It paints an optional background and,
// while it has keyboard focus, a ring so that the focus can be seen. Mouse
// clicks do not take the focus, so no ring is left behind after a tap.
class TapTarget : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapTarget)

public:
    explicit TapTarget(QWidget *parent = nullptr);
    ~TapTarget() override;

    void setBackground(std::optional<QColor> background);
    void setCornerRadius(qreal radius);
    void setFocusRingColor(const QColor &color);

    static constexpr qreal focusRingWidth = 3;
    // The theme's primary colour: at least 3:1 against white and the brand orange's family.
    static constexpr QRgb defaultFocusRingColor = PageColors::focusRing;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // The ring, drawn just inside the edge with the corner radius of the area.
    void paintFocusRing(QPainter &painter) const;

private:
    std::optional<QColor> m_background;
    qreal m_cornerRadius = 0;
    QColor m_focusRingColor;
};
