// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

// Fonts of the page's content. Sizes are given in the page's own logical
// pixels and turned into point sizes with the screen's logical DPI (96 on
// Windows and X11, 72 on macOS), so that a size shows as that many pixels on
// every platform; the display scale (the device pixel ratio) enlarges them
// like everything else. When the user has made the system's interface font
// larger than usual, text grows by that factor as well.
class PageFonts
{
public:
    PageFonts() = delete;

    // The theme's default text size: controls and short labels (language
    // selectors, the dialog's caption, dropdown and buttons).
    static constexpr qreal defaultPixels = 14;

    static QFont font(qreal logicalPixels, QFont::Weight weight = QFont::Normal);
    static QFont defaultFont(QFont::Weight weight = QFont::Normal) { return font(defaultPixels, weight); }

    // The point size that shows logicalPixels at logicalDpi, times scale.
    static qreal pointSize(qreal logicalPixels, qreal logicalDpi, qreal scale);

    // The primary screen's logical DPI; 96 when there is no screen.
    static qreal logicalDpi();

    // How much larger than usual the user has made the system's interface
    // font; never below 1.
    static qreal textScale();

    // The interface font size of a desktop with default settings.
    static qreal usualPointSize();
};
