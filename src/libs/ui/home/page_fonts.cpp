#include "home/page_fonts.h"

#include <QGuiApplication>

QFont PageFonts::font(qreal logicalPixels, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(logicalPixels * 0.75 * textScale());
    font.setWeight(weight);
    return font;
}

qreal PageFonts::textScale()
{
    const qreal systemPointSize = QGuiApplication::font().pointSizeF();
    if (systemPointSize <= 0)
        return 1.0;
    return std::max(1.0, systemPointSize / usualPointSize());
}

qreal PageFonts::usualPointSize()
{
#if defined(Q_OS_WIN)
    return 9.0; // Segoe UI 9
#elif defined(Q_OS_MACOS)
    return 13.0; // the system font at its standard size
#else
    return 11.0; // GNOME's and KDE's current defaults lie at 10 to 11
#endif
}
