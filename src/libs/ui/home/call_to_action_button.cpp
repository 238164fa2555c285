// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/call_to_action_button.h"

#include "home/page_fonts.h"
#include "theme/color_rules.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Alpha 31 of 255, about 12 % opacity, for the tint laid over the button's colour while it is
// hovered or pressed.
constexpr int overlayAlpha = 0x1F;

} // namespace

using ColorRules::Brightness;
using ColorRules::composite;
using ColorRules::estimateBrightness;

CallToActionButton::CallToActionButton(const QString &label, const QColor &color, std::function<void()> onTap,
                                       QWidget *parent)
    : TapTarget(parent)
    , m_color(color)
    , m_onTap(std::move(onTap))
{
    setText(label);
    setFont(PageFonts::font(fontPixels, QFont::Bold));
    setCornerRadius(radius);
    // The label colour stands out against the button's colour by design.
    setFocusRingColor(labelColor());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // The tap callback may be empty; a click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

CallToActionButton::~CallToActionButton() = default;

void CallToActionButton::setLabel(const QString &label)
{
    // An unchanged label skips the relayout and repaint.
    if (label == text())
        return;
    setText(label);
    // The size hint is measured from the caption, so a new label must ask the layout to measure
    // again.
    updateGeometry();
    update();
}

QString CallToActionButton::caption() const
{
    return m_hovering ? text() + QStringLiteral(" >") : text();
}

QColor CallToActionButton::overlayColor() const
{
    // The tint works against the base colour: white over a dark colour, black over a light one.
    return estimateBrightness(m_color) == Brightness::dark ? QColor(255, 255, 255, overlayAlpha)
                                                           : QColor(0, 0, 0, overlayAlpha);
}

QColor CallToActionButton::labelColor() const
{
    return estimateBrightness(m_color) == Brightness::dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor CallToActionButton::backgroundColor() const
{
    // While hovered, the tinted colour replaces the plain one; the press fill in paintEvent adds a
    // second layer of the same tint on top.
    return m_hovering ? composite(overlayColor(), m_color) : m_color;
}

QSize CallToActionButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Example: a caption 100 px wide with a font 19 px high gives 100 + 48 by 19 + 32, that is 148
    // x 51.
    return {metrics.horizontalAdvance(caption()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void CallToActionButton::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    // The caption's width changes with the suffix.
    updateGeometry();
    update();
}

// Enter and Leave only switch the hover state; every event still goes on to TapTarget so that its
// own handling runs.
bool CallToActionButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHovering(true);
        break;
    case QEvent::Leave:
        setHovering(false);
        break;
    default:
        break;
    }
    return TapTarget::event(event);
}

void CallToActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath surface;
    surface.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(surface, backgroundColor());
    // Press highlight in the overlay colour, clipped to the rounded corners.
    if (isDown())
        painter.fillPath(surface, overlayColor());

    painter.setPen(labelColor());
    painter.setFont(font());
    // The caption is centred on one line inside the padding, the same rectangle sizeHint measured.
    painter.drawText(rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
                     int(Qt::AlignCenter) | Qt::TextSingleLine, caption());
    paintFocusRing(painter);
}
