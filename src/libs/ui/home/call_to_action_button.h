// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "widgets/tap_target.h"

#include <QColor>

#include <functional>

// The page's call-to-action button: a flat coloured surface with corners of
// radius 8 whose colour takes a light or dark overlay and whose caption gains
// " >" while the pointer is over it. The label and its colours are derived
// from the configuration on every paint, so a new label (after a change of
// language) keeps the hover state.
class CallToActionButton : public TapTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CallToActionButton)

public:
    CallToActionButton(const QString &label, const QColor &color, std::function<void()> onTap,
                       QWidget *parent = nullptr);
    ~CallToActionButton() override;

    // The label, already localised; also the accessible name.
    void setLabel(const QString &label);

    // The caption as drawn: the label, followed by " >" while hovered.
    QString caption() const;
    QColor backgroundColor() const;
    QColor overlayColor() const;
    QColor labelColor() const;

    static constexpr qreal radius = 8;
    static constexpr int horizontalPadding = 24;
    static constexpr int verticalPadding = 16;
    static constexpr int fontPixels = 16;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovering(bool hovering);

    QColor m_color;
    std::function<void()> m_onTap;
    bool m_hovering = false;
};
