// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "theme/app_theme.h"

#include "theme/color_scheme_light.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// Fusion, with scroll bars drawn over the content: the page is then exactly as
// wide as the window whether or not it can scroll, and no layout threshold
// shifts when a scroll bar appears.
class SolvaneStyle : public QProxyStyle
{
public:
    // The proxy forwards every hint but the one below to the Fusion style the factory makes.
    SolvaneStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Transient scroll bars float over the content and take no width from it.
        if (hint == QStyle::SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Keeps the scheme entry's alpha along with its colour.
QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

AppTheme::AppTheme(const ColorSchemeRoles &scheme)
    : m_scheme(scheme)
{ }

AppTheme AppTheme::light()
{
    return AppTheme(lightColorScheme);
}

QPalette AppTheme::palette() const
{
    // Roles not set below keep the default palette's colours.
    QPalette palette;
    // One colour for the active, inactive and disabled groups alike; the disabled text roles are
    // overwritten afterwards.
    const auto setAll
        = [&palette](QPalette::ColorRole role, const QColor &color) { palette.setColor(QPalette::All, role, color); };
    // Background and text come from the fixed page colours, not from the scheme.
    setAll(QPalette::Window, pageBackground());
    setAll(QPalette::WindowText, text());
    setAll(QPalette::Base, rgba(m_scheme.surfaceContainerLowest));
    setAll(QPalette::AlternateBase, rgba(m_scheme.surfaceContainerLow));
    setAll(QPalette::Text, text());
    setAll(QPalette::PlaceholderText, rgba(m_scheme.onSurfaceVariant));
    setAll(QPalette::Button, rgba(m_scheme.surfaceContainerLow));
    setAll(QPalette::ButtonText, rgba(m_scheme.primary));
    setAll(QPalette::BrightText, rgba(m_scheme.onPrimary));
    // Primary and on-primary are a pair, so highlighted text stays readable on the highlight.
    setAll(QPalette::Highlight, rgba(m_scheme.primary));
    setAll(QPalette::HighlightedText, rgba(m_scheme.onPrimary));
    setAll(QPalette::Link, rgba(m_scheme.primary));
    setAll(QPalette::LinkVisited, rgba(m_scheme.tertiary));
    // Tooltips use the same inverted pair as messageBackground and messageText.
    setAll(QPalette::ToolTipBase, rgba(m_scheme.inverseSurface));
    setAll(QPalette::ToolTipText, rgba(m_scheme.inverseOnSurface));
    // These five roles feed the bevels and frames the style draws.
    setAll(QPalette::Light, rgba(m_scheme.surfaceContainerLowest));
    setAll(QPalette::Midlight, rgba(m_scheme.surfaceContainerHigh));
    setAll(QPalette::Mid, rgba(m_scheme.outlineVariant));
    setAll(QPalette::Dark, rgba(m_scheme.outline));
    setAll(QPalette::Shadow, rgba(m_scheme.shadow));
    // Disabled controls: the scheme's on-surface at 38 %, its usual rule.
    QColor disabled = rgba(m_scheme.onSurface);
    // The colour stays the same; only its opacity drops, letting the background show through.
    disabled.setAlphaF(0.38f);
    // Only the text roles get the faded colour; every other disabled role keeps its full colour.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

void AppTheme::install() const
{
    // The application owns the style, and a style change resets the palette, so the palette must
    // be set after it.
    QApplication::setStyle(new SolvaneStyle());
    QApplication::setPalette(palette());
}
