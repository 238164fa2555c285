/*
 * Draws a rounded, fixed-size push button whose label colour and hover tint are picked from the
 * button's own colour. The colour's relative luminance feeds contrastTerm, and brightnessForTerm
 * sorts the colour as light or dark; a dark colour gets a white label and a white overlay, a light
 * one black. Enter and Leave events toggle the hover state. While hovering, the caption gains a "
 * >" suffix, which changes the size hint, and the background is the overlay composited over the
 * colour.
 */
#include "home/hover_button.h"

#include "home/page_fonts.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Alpha of the hover and press overlay: 31 of 255, about 12 %.
constexpr int overlayAlpha = 0x1F;

double linearChannel(double channel)
{
    // Turns a gamma-encoded channel in 0..1 into linear light; small values use the straight
    // segment, the rest the 2.4 power curve.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

HoverButton::HoverButton(const QString &label, const QColor &color, std::function<void()> onTap, QWidget *parent)
    : TapTarget(parent)
    , _color(color)
    , _onTap(std::move(onTap))
{
    setText(label);
    setFont(PageFonts::font(fontPixels, QFont::Bold));
    setCornerRadius(radius);
    // The label colour stands out against the button's colour by design.
    setFocusRingColor(labelColor());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // The callback may be empty, so a click without one does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_onTap)
            _onTap();
    });
}

HoverButton::~HoverButton() = default;

void HoverButton::setLabel(const QString &label)
{
    if (label == text())
        return;
    setText(label);
    updateGeometry();
    update();
}

QString HoverButton::caption() const
{
    return _hovering ? text() + QStringLiteral(" >") : text();
}

double HoverButton::relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // From the 8-bit channels in double precision (QColor's own F values are floats).
    return 0.2126 * linearChannel(rgb.red() / 255.0) + 0.7152 * linearChannel(rgb.green() / 255.0) + 0.0722 * linearChannel(rgb.blue() / 255.0);
}

double HoverButton::contrastTerm(double luminance)
{
    const double shifted = luminance + 0.05;
    return shifted * shifted;
}

HoverButton::Brightness HoverButton::brightnessForTerm(double term)
{
    // (L + 0.05)² > 0.15 holds for L above about 0.337. White gives 1.05² ≈ 1.10, which counts as
    // light; black gives 0.0025, which counts as dark.
    return term > 0.15 ? Brightness::light : Brightness::dark;
}

HoverButton::Brightness HoverButton::brightnessForLuminance(double luminance)
{
    return brightnessForTerm(contrastTerm(luminance));
}

HoverButton::Brightness HoverButton::estimateBrightness(const QColor &color)
{
    return brightnessForLuminance(relativeLuminance(color));
}

QColor HoverButton::composite(const QColor &overlay, const QColor &base)
{
    const double a = overlay.alpha() / 255.0;
    // Source-over blending, per channel. White at alpha 31 over opaque black gives 0.1216 × 255 ≈
    // 31, and the alpha becomes 31 + 0.878 × 255 = 255.
    const auto channel = [a](int over, int under) { return int(std::lround(a * over + (1 - a) * under)); };
    const int alpha = int(std::lround(overlay.alpha() + (1 - a) * base.alpha()));
    return QColor(channel(overlay.red(), base.red()), channel(overlay.green(), base.green()), channel(overlay.blue(), base.blue()), alpha);
}

QColor HoverButton::overlayColor() const
{
    return estimateBrightness(_color) == Brightness::dark ? QColor(255, 255, 255, overlayAlpha) : QColor(0, 0, 0, overlayAlpha);
}

QColor HoverButton::labelColor() const
{
    return estimateBrightness(_color) == Brightness::dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor HoverButton::backgroundColor() const
{
    return _hovering ? composite(overlayColor(), _color) : _color;
}

QSize HoverButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width comes from caption(), so it includes the hover suffix when that is shown.
    return {metrics.horizontalAdvance(caption()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void HoverButton::setHovering(bool hovering)
{
    if (_hovering == hovering)
        return;
    _hovering = hovering;
    // The caption's width changes with the suffix.
    updateGeometry();
    update();
}

bool HoverButton::event(QEvent *event)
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
    // Enter and Leave still reach TapTarget after the hover state is updated.
    return TapTarget::event(event);
}

void HoverButton::paintEvent(QPaintEvent *)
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
    painter.drawText(rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
                     int(Qt::AlignCenter) | Qt::TextSingleLine,
                     caption());
    // Painted last, so the ring sits above the fill and the label.
    paintFocusRing(painter);
}
