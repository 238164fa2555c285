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
    SolvaneStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

AppTheme::AppTheme(const ColorSchemeRoles &scheme)
    : _scheme(scheme)
{
}

AppTheme AppTheme::light()
{
    return AppTheme(lightColorScheme);
}

QPalette AppTheme::palette() const
{
    QPalette palette;
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(QPalette::All, role, color);
    };
    setAll(QPalette::Window, pageBackground());
    setAll(QPalette::WindowText, text());
    setAll(QPalette::Base, rgba(_scheme.surfaceContainerLowest));
    setAll(QPalette::AlternateBase, rgba(_scheme.surfaceContainerLow));
    setAll(QPalette::Text, text());
    setAll(QPalette::PlaceholderText, rgba(_scheme.onSurfaceVariant));
    setAll(QPalette::Button, rgba(_scheme.surfaceContainerLow));
    setAll(QPalette::ButtonText, rgba(_scheme.primary));
    setAll(QPalette::BrightText, rgba(_scheme.onPrimary));
    setAll(QPalette::Highlight, rgba(_scheme.primary));
    setAll(QPalette::HighlightedText, rgba(_scheme.onPrimary));
    setAll(QPalette::Link, rgba(_scheme.primary));
    setAll(QPalette::LinkVisited, rgba(_scheme.tertiary));
    setAll(QPalette::ToolTipBase, rgba(_scheme.inverseSurface));
    setAll(QPalette::ToolTipText, rgba(_scheme.inverseOnSurface));
    setAll(QPalette::Light, rgba(_scheme.surfaceContainerLowest));
    setAll(QPalette::Midlight, rgba(_scheme.surfaceContainerHigh));
    setAll(QPalette::Mid, rgba(_scheme.outlineVariant));
    setAll(QPalette::Dark, rgba(_scheme.outline));
    setAll(QPalette::Shadow, rgba(_scheme.shadow));
    // Disabled controls: the scheme's on-surface at 38 %, its usual rule.
    QColor disabled = rgba(_scheme.onSurface);
    disabled.setAlphaF(0.38f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

void AppTheme::applyTo(QApplication &application) const
{
    application.setStyle(new SolvaneStyle());
    application.setPalette(palette());
}
