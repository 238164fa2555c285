// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/update_card.h"

#include "home/page_fonts.h"
#include "platform/link_safety.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "widgets/paragraph_label.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Material-like buttons in the theme's colours: the raised one on a light
// surface with a soft shadow, the flat one text only. Both keep a border
// that is transparent until the button has keyboard focus.
QString hex(QRgb color)
{
    return QColor::fromRgba(color).name().toUpper();
}

QString raisedButtonStyle()
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 2px solid transparent;"
                          " border-radius: 20px; padding: 8px 22px; min-height: 20px; }"
                          "QPushButton:hover { background: %3; }"
                          "QPushButton:pressed { background: %4; }"
                          "QPushButton:focus { border-color: %2; }")
        .arg(hex(PageColors::updateButtonFill), hex(PageColors::updateButtonText), hex(PageColors::updateButtonHover),
             hex(PageColors::updateButtonPressed));
}

// The flat button's hover and pressed fills are its text colour, faint.
QString flatButtonStyle()
{
    const QColor text = QColor::fromRgba(PageColors::updateButtonText);
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 2px solid transparent;"
                          " border-radius: 20px; padding: 8px 10px; min-height: 20px; }"
                          "QPushButton:hover { background: rgba(%2, %3, %4, 20); }"
                          "QPushButton:pressed { background: rgba(%2, %3, %4, 31); }"
                          "QPushButton:focus { border-color: %1; }")
        .arg(hex(PageColors::updateButtonText))
        .arg(text.red())
        .arg(text.green())
        .arg(text.blue());
}

constexpr int textPixels = 14;

QPushButton *makeButton(const char *objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFont(PageFonts::font(textPixels, QFont::Medium));
    button->setCursor(Qt::PointingHandCursor);
    // Enter runs a focused button as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

UpdateCard::UpdateCard(QWidget *parent)
    : QWidget(parent)
    , m_title(new ParagraphLabel(this))
    , m_linkLabel(new ElidedLabel(this))
    , m_openButton(makeButton("openUpdateButton", this))
    , m_dismissButton(makeButton("dismissUpdateButton", this))
{
    setObjectName(QStringLiteral("updateCard"));
    auto *column = new QVBoxLayout(this);
    const int side = sideInset + innerMargin;
    column->setContentsMargins(side, topInset + innerMargin, side, innerMargin);
    column->setSpacing(0);

    m_title->setObjectName(QStringLiteral("updateTitle"));
    m_title->setFont(PageFonts::font(textPixels, QFont::Bold));
    m_title->setTextColor(QColor::fromRgba(titleColor));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_title);
    column->addSpacing(4);

    m_linkLabel->setObjectName(QStringLiteral("updateLinkText"));
    m_linkLabel->setFont(PageFonts::font(textPixels));
    QPalette linkColors = m_linkLabel->palette();
    linkColors.setColor(QPalette::WindowText, QColor::fromRgba(linkColor));
    m_linkLabel->setPalette(linkColors);
    column->addWidget(m_linkLabel);
    column->addSpacing(8);

    column->addWidget(makeButtonRow());
    setLink(QString());
    retranslate();
}

QWidget *UpdateCard::makeButtonRow()
{
    auto *row = new QWidget(this);
    auto *flow = new FlowLayout(8, 8, row);
    flow->addWidget(m_openButton);
    flow->addWidget(m_dismissButton);
    connect(m_openButton, &QPushButton::clicked, this, [this] { Q_EMIT linkRequested(m_linkText); });
    connect(m_dismissButton, &QPushButton::clicked, this, [this] {
        // At once, before whoever forgets the link has answered.
        hide();
        Q_EMIT dismissed();
    });
    return row;
}

UpdateCard::~UpdateCard() = default;

void UpdateCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void UpdateCard::retranslate()
{
    m_title->setPlainParagraph(tr("Latest update received"));
    m_openButton->setText(tr("Open update"));
    m_dismissButton->setText(tr("Dismiss"));
}

void UpdateCard::setLink(const QString &link)
{
    m_linkText = link.trimmed();
    m_linkLabel->setText(LinkSafety::shownText(m_linkText));
    if (m_linkText.isEmpty()) {
        hide();
        return;
    }
    styleButtons();
    if (parentWidget())
        show(); // a card without a parent yet appears with the page it joins
}

void UpdateCard::styleButtons()
{
    // Styled when there is a link to show: style sheets are costly to apply,
    // the stored link is read only after the page's first frame, and a page
    // without one never shows the buttons.
    if (m_buttonsStyled)
        return;
    m_buttonsStyled = true;
    m_openButton->setStyleSheet(raisedButtonStyle());
    m_dismissButton->setStyleSheet(flatButtonStyle());
    auto *shadow = new QGraphicsDropShadowEffect(m_openButton);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 70));
    m_openButton->setGraphicsEffect(shadow);
}

QRectF UpdateCard::panelRect() const
{
    return QRectF(rect()).adjusted(sideInset + 0.5, topInset + 0.5, -sideInset - 0.5, -0.5);
}

void UpdateCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(borderColor), 1));
    painter.setBrush(QColor::fromRgba(fillColor));
    painter.drawRoundedRect(panelRect(), cornerRadius, cornerRadius);
}
