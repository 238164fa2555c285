// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/page_fonts.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QFont PageFonts::font(qreal logicalPixels, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(pointSize(logicalPixels, logicalDpi(), textScale()));
    font.setWeight(weight);
    return font;
}

qreal PageFonts::pointSize(qreal logicalPixels, qreal logicalDpi, qreal scale)
{
    // A point is 1/72 inch, and the screen shows logicalDpi pixels per inch.
    return logicalPixels * 72.0 / logicalDpi * scale;
}

qreal PageFonts::logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->logicalDotsPerInchY() <= 0)
        return 96.0;
    return screen->logicalDotsPerInchY();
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
