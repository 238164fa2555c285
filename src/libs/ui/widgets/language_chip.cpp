// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "widgets/language_chip.h"

#include "home/page_fonts.h"
#include "theme/page_colors.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int insetX = 8;
constexpr int insetY = 4;
constexpr qreal radius = 6;

} // namespace

LanguageChip::LanguageChip(const QString &name, Language language, QWidget *parent)
    : QAbstractButton(parent)
    , m_language(language)
{
    setText(name);
    setAccessibleName(name + QStringLiteral(" language selector"));
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click does not leave a focus mark behind.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFont(PageFonts::defaultFont(QFont::Bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

LanguageChip::~LanguageChip() = default;

void LanguageChip::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    update();
}

QColor LanguageChip::textColor() const
{
    return QColor::fromRgba(m_current ? currentColor : otherColor);
}

QSize LanguageChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * insetX, metrics.height() + 2 * insetY};
}

void LanguageChip::keyPressEvent(QKeyEvent *event)
{
    // Space is handled by QAbstractButton; Enter activates as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LanguageChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Ink feedback: a translucent layer of the text colour, stronger when pressed.
    int alpha = 0;
    if (isDown() || hasFocus())
        alpha = 31;
    else if (underMouse())
        alpha = 10;
    if (alpha > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, alpha));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    if (hasFocus()) {
        // A ring of 2 px in the focus colour, 6.4:1 against the white page.
        painter.setPen(QPen(QColor::fromRgba(PageColors::focusRing), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(rect().adjusted(insetX, insetY, -insetX, -insetY), Qt::AlignCenter, text());
}
