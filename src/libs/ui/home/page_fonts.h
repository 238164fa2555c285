#pragma once

#include <QFont>

// Fonts of the page's content. Sizes are given in logical pixels at the
// standard text size and turned into point sizes (at 96 dpi, 1 px = 0.75 pt),
// so that text follows the system's text scaling: the logical DPI on X11
// (Xft.dpi) and the display scale everywhere, and, when the user has made the
// system's interface font larger than usual, that factor as well.
class PageFonts
{
public:
    PageFonts() = delete;

    static QFont font(qreal logicalPixels, QFont::Weight weight = QFont::Normal);

    // How much larger than usual the user has made the system's interface
    // font; never below 1.
    static qreal textScale();

    // The interface font size of a desktop with default settings.
    static qreal usualPointSize();
};
