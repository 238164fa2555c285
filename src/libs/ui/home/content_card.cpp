// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/content_card.h"

#include "home/page_fonts.h"
#include "widgets/broken_image_icon.h"
#include "widgets/fitted_image.h"
#include "widgets/paragraph_label.h"

#include <QVBoxLayout>

// The title label is made here, before the body, because the body adds it to the layout.
ContentCard::ContentCard(const QString &imagePath, const Style &style, QWidget *parent)
    : TapTarget(parent)
    , m_titleLabel(new ParagraphLabel(this))
{
    setBackground(QColor::fromRgba(panelColor));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    auto *image = new FittedImage(imagePath, this);
    // With the fallback on, a picture that fails at load is thrown away and only the icon goes
    // into the layout; with it off, the null image is kept at its preferred height.
    if (image->isNull() && style.fallbackForMissingImage) {
        delete image;
        m_fallbackIcon = new BrokenImageIcon(fallbackIconSide, QColor::fromRgba(fallbackIconColor), this);
        column->addWidget(m_fallbackIcon, 0, Qt::AlignHCenter);
    } else {
        m_image = image;
        m_image->setPreferredHeight(imageHeight);
        m_image->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        column->addWidget(m_image, 0, Qt::AlignHCenter);
        // A file that only turns out not to decode when it is first drawn
        // gets the same stand-in as a missing one, once that paint is over.
        if (style.fallbackForMissingImage)
            connect(m_image, &FittedImage::unreadable, this, &ContentCard::showFallbackIcon, Qt::QueuedConnection);
    }
    column->addSpacing(imageToTitleGap);

    m_titleLabel->setObjectName(QStringLiteral("cardTitle"));
    m_titleLabel->setFont(PageFonts::font(titlePixels, QFont::Bold));
    m_titleLabel->setTextColor(QColor::fromRgba(titleColor));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_titleLabel);
    // The description comes later through setDescriptionWidget, which appends to the layout, so it
    // lands after this gap.
    column->addSpacing(style.titleToDescriptionGap);
}

ContentCard::~ContentCard() = default;

void ContentCard::showFallbackIcon()
{
    // Runs at most once, and only while a picture is shown; a second unreadable signal, or one
    // after the icon is in place, is ignored.
    if (m_fallbackIcon || !m_image)
        return;
    m_fallbackIcon = new BrokenImageIcon(fallbackIconSide, QColor::fromRgba(fallbackIconColor), this);
    // replaceWidget hands back the layout item that held the image; deleting it frees only that
    // item, and the image itself is hidden and deleted through the event loop.
    delete layout()->replaceWidget(m_image, m_fallbackIcon);
    m_image->hide();
    m_image->deleteLater();
    m_image = nullptr;
    // A child made after its parent was shown stays hidden until shown.
    m_fallbackIcon->show();
}

void ContentCard::setTitle(const QString &title)
{
    m_titleLabel->setPlainParagraph(title);
    setText(title);
}

void ContentCard::setDescription(const QString &description)
{
    // The plain label is made on the first call and reused; a widget set through
    // setDescriptionWidget drops it, so a later call makes a fresh one.
    if (!m_plainDescription) {
        m_plainDescription = new ParagraphLabel(this);
        m_plainDescription->setObjectName(QStringLiteral("cardDescription"));
        m_plainDescription->setFont(PageFonts::font(descriptionPixels));
        m_plainDescription->setTextColor(QColor::fromRgba(descriptionColor));
        m_plainDescription->setLineHeightFactor(descriptionLineHeight);
        m_plainDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setDescriptionWidget(m_plainDescription);
    }
    m_plainDescription->setPlainParagraph(description);
    setAccessibleDescription(description);
}

ParagraphLabel *ContentCard::richDescriptionLabel()
{
    // Made without a parent; setDescriptionWidget reparents it to the card. Its black differs from
    // descriptionColor, which has alpha 0xDD.
    auto *label = new ParagraphLabel();
    label->setFont(PageFonts::font(descriptionPixels));
    label->setTextColor(Qt::black);
    label->setLineHeightFactor(descriptionLineHeight);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

void ContentCard::setDescriptionWidget(QWidget *widget)
{
    // Setting the current widget again is a no-op; without this check it would be removed and
    // scheduled for deletion while still in use.
    if (m_descriptionWidget == widget)
        return;
    if (m_descriptionWidget) {
        layout()->removeWidget(m_descriptionWidget);
        m_descriptionWidget->hide();
        m_descriptionWidget->deleteLater();
        // Cleared so that setDescription does not reuse a label already scheduled for deletion.
        if (m_descriptionWidget == m_plainDescription)
            m_plainDescription = nullptr;
    }
    m_descriptionWidget = widget;
    // A null widget only removes the current description.
    if (widget) {
        widget->setParent(this);
        // Clicks pass through the description to the card, so a tap anywhere on it reaches the tap
        // target.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout()->addWidget(widget);
    }
}
