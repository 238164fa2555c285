// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRgb>

// Every fixed colour of the page, in one place. The theme's scheme is
// generated from the brand orange; the rest are the page's own.
namespace PageColors {

// Brand and page.
inline constexpr QRgb brandOrange = 0xFFE09900;
inline constexpr QRgb cardTitleOrange = 0xFFFF9900;
inline constexpr QRgb navy = 0xFF1D2530;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb inactiveGrey = 0xFF9E9E9E;
inline constexpr QRgb fallbackIconGrey = 0xFFBDBDBD;
inline constexpr QRgb fieldBorderGrey = 0xFFD0D0D0;
inline constexpr QRgb inlineLinkBlue = 0xFF059BBE;

// Call-to-action buttons and the privacy line on navy.
inline constexpr QRgb donateRed = 0xFFFF4D54;
inline constexpr QRgb contactTeal = 0xFF3CBEBE;
inline constexpr QRgb privacyYellow = 0xFFFFEB3B;

// The update card: an amber panel with its own text and button colours.
inline constexpr QRgb updateFill = 0xFFFFF4D8;
inline constexpr QRgb updateLinkGrey = 0xFF4A4A4A;
inline constexpr QRgb updateButtonText = 0xFF7E570F;
inline constexpr QRgb updateButtonFill = 0xFFFEF2E5;
inline constexpr QRgb updateButtonHover = 0xFFF6E6D3;
inline constexpr QRgb updateButtonPressed = 0xFFEDD9C2;

// Outcome messages and errors: white text meets WCAG AA (4.5:1) on both.
inline constexpr QRgb successGreen = 0xFF1B5E20;
inline constexpr QRgb errorRed = 0xFFB3261E;

// The keyboard focus ring of tap targets.
inline constexpr QRgb focusRing = 0xFF7E570F;

} // namespace PageColors
