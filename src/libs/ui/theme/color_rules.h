// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>

// The colour arithmetic the page's rules rest on: WCAG 2.0 luminance and
// contrast, the light/dark decision for text on a coloured surface, and
// source-over blending.
namespace ColorRules {

enum class Brightness { dark, light };

// WCAG 2.0 relative luminance of the colour's sRGB channels; alpha plays no part.
double relativeLuminance(const QColor &color);
// WCAG 2.0 contrast ratio of two colours, from 1 (same) to 21 (black on white).
// The page has no rule of its own on it: the tests hold its colours to it.
double contrastRatio(const QColor &a, const QColor &b);
// (L + 0.05)^2, the term the brightness rule compares with 0.15.
double contrastTerm(double luminance);
// Light when the term is greater than 0.15; equality counts as dark.
Brightness brightnessForTerm(double term);
Brightness brightnessForLuminance(double luminance);
Brightness estimateBrightness(const QColor &color);
// `overlay` composited over `base` by source-over blending.
QColor composite(const QColor &overlay, const QColor &base);

} // namespace ColorRules
