// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "theme/color_rules.h"

#include <algorithm>
#include <cmath>

namespace ColorRules {

namespace {

double linearChannel(double channel)
{
    // Undoes the sRGB curve; for example 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &color)
{
    // Converting first keeps red(), green() and blue() valid for colours given in HSV, HSL or
    // CMYK.
    const QColor rgb = color.toRgb();
    // From the 8-bit channels in double precision (QColor's own F values are floats).
    return 0.2126 * linearChannel(rgb.red() / 255.0) + 0.7152 * linearChannel(rgb.green() / 255.0)
        + 0.0722 * linearChannel(rgb.blue() / 255.0);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Symmetric in its arguments; white (L = 1) on black (L = 0) gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double contrastTerm(double luminance)
{
    // The 0.15 threshold falls at L of about 0.337; at that luminance 0.387^2 is about 0.1498,
    // which counts as dark.
    const double shifted = luminance + 0.05;
    return shifted * shifted;
}

Brightness brightnessForTerm(double term)
{
    return term > 0.15 ? Brightness::light : Brightness::dark;
}

Brightness brightnessForLuminance(double luminance)
{
    return brightnessForTerm(contrastTerm(luminance));
}

Brightness estimateBrightness(const QColor &color)
{
    return brightnessForLuminance(relativeLuminance(color));
}

QColor composite(const QColor &overlay, const QColor &base)
{
    const double a = overlay.alpha() / 255.0;
    // Channels are weighted by the overlay's alpha alone; at alpha 128, 255 over 0 gives 127.5,
    // rounded to 128.
    const auto channel = [a](int over, int under) { return int(std::lround(a * over + (1 - a) * under)); };
    // Alpha 128 over an opaque base gives 128 + 0.498 * 255, that is 255, so the result is opaque.
    const int alpha = int(std::lround(overlay.alpha() + (1 - a) * base.alpha()));
    return QColor(channel(overlay.red(), base.red()), channel(overlay.green(), base.green()),
                  channel(overlay.blue(), base.blue()), alpha);
}

} // namespace ColorRules
