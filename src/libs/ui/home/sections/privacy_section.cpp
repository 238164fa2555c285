// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/sections/privacy_section.h"

#include "home/page_fonts.h"
#include "settings/site_links.h"
#include "widgets/role_accessible.h"

#include <QEvent>
#include <QPainter>

namespace {

// Drawing and measuring share these flags, so the measured rectangle around the words matches the
// text as painted.
constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

PrivacySection::PrivacySection(QWidget *parent)
    : TapTarget(parent)
{
    // Before any text: the first accessibility event fixes the interface.
    RoleAccessible::setRole(this, QAccessible::Link);
    setObjectName(QStringLiteral("privacyLink"));
    // The underline is set on the widget's own font, so the painted text is underlined everywhere.
    QFont underlined = PageFonts::font(textPixels);
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::ArrowCursor);
    setFocusRingColor(QColor::fromRgba(textColor));
    // The height is fixed and comes from heightForWidth(), so the line grows only when the text
    // wraps.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this,
            [this] { Q_EMIT linkRequested(SiteLinks::organisationPage(QStringLiteral("/privacy-policy/"))); });
    retranslate();
}

PrivacySection::~PrivacySection() = default;

void PrivacySection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TapTarget::changeEvent(event);
}

void PrivacySection::retranslate()
{
    setText(tr("Privacy Policy"));
    // A new text changes the size hint, so the layout is told to ask again.
    updateGeometry();
}

QRect PrivacySection::textRect(int width) const
{
    // The width is held at 1 or more, so a zero or negative width still gives a rectangle; the
    // height is left unbounded so the text wraps to as many lines as it needs.
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), QWIDGETSIZE_MAX), textFlags, text());
}

QSize PrivacySection::sizeHint() const
{
    // The width is the text on one line; the height is what the current width needs.
    return {fontMetrics().horizontalAdvance(text()), heightForWidth(width())};
}

QSize PrivacySection::minimumSizeHint() const
{
    // A minimum width of 0 lets the line shrink, with the text wrapping onto more lines.
    return {0, fontMetrics().height()};
}

int PrivacySection::heightForWidth(int width) const
{
    // At least one line high, even when the text is empty.
    return std::max(fontMetrics().height(), textRect(width).height());
}

void PrivacySection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor::fromRgba(textColor));
    painter.setFont(font());
    painter.drawText(rect(), textFlags, text());
    if (hasFocus()) {
        // Around the words rather than the whole line, like a focused link.
        const QRect words = textRect(width());
        painter.setPen(QPen(QColor::fromRgba(textColor), 2));
        // The ring is the words widened by 8 pixels on each side and inset by 1 so the 2-pixel pen
        // stays within it, then clipped to the widget, which is inset the same way.
        painter.drawRect(QRectF(words.adjusted(-8, 0, 8, 0))
                             .adjusted(1, 1, -1, -1)
                             .intersected(QRectF(rect()).adjusted(1, 1, -1, -1)));
    }
}
