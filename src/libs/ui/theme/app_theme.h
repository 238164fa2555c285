// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "theme/page_colors.h"

#include "theme/color_scheme_roles.h"

#include <QColor>
#include <QPalette>

class QApplication;

// The application's one theme: the colour scheme generated from the brand
// orange, a white page and the page navy as the text colour.
class AppTheme
{
public:
    static AppTheme light();

    static constexpr QRgb seedColor = PageColors::brandOrange;
    static constexpr QRgb pageBackgroundColor = PageColors::white;
    static constexpr QRgb textColor = PageColors::navy;

    const ColorSchemeRoles &scheme() const { return m_scheme; }
    QColor pageBackground() const { return QColor::fromRgba(pageBackgroundColor); }
    QColor text() const { return QColor::fromRgba(textColor); }
    QColor messageBackground() const { return QColor::fromRgba(m_scheme.inverseSurface); }
    QColor messageText() const { return QColor::fromRgba(m_scheme.inverseOnSurface); }

    QPalette palette() const;
    // Palette, style and the page's font defaults for the whole application
    // (the QApplication must exist).
    void install() const;

private:
    explicit AppTheme(const ColorSchemeRoles &scheme);

    ColorSchemeRoles m_scheme;
};
