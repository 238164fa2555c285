// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRgb>

// The colour roles of a dynamic colour scheme, as #AARRGGBB.
struct ColorSchemeRoles {
    // Each on- role is the colour for content drawn on the role before it, as the palette pairs
    // primary with onPrimary for highlighted text.
    QRgb primary;
    QRgb onPrimary;
    QRgb primaryContainer;
    QRgb onPrimaryContainer;
    QRgb secondary;
    QRgb onSecondary;
    QRgb secondaryContainer;
    QRgb onSecondaryContainer;
    QRgb tertiary;
    QRgb onTertiary;
    QRgb tertiaryContainer;
    QRgb onTertiaryContainer;
    QRgb error;
    QRgb onError;
    QRgb errorContainer;
    QRgb onErrorContainer;
    QRgb background;
    QRgb onBackground;
    QRgb surface;
    QRgb onSurface;
    QRgb surfaceVariant;
    QRgb onSurfaceVariant;
    QRgb outline;
    QRgb outlineVariant;
    QRgb shadow;
    QRgb scrim;
    QRgb inverseSurface;
    QRgb inverseOnSurface;
    QRgb inversePrimary;
    QRgb surfaceDim;
    QRgb surfaceBright;
    // Five container levels from lowest to highest; the palette takes Lowest for Base and Light,
    // Low for AlternateBase and Button, and High for Midlight.
    QRgb surfaceContainerLowest;
    QRgb surfaceContainerLow;
    QRgb surfaceContainer;
    QRgb surfaceContainerHigh;
    QRgb surfaceContainerHighest;
};
