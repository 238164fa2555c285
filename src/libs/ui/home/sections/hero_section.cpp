// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/sections/hero_section.h"

#include "home/page_fonts.h"
#include "widgets/arranged_layout.h"
#include "widgets/fitted_image.h"
#include "widgets/paragraph_label.h"
#include "widgets/role_accessible.h"

#include <QEvent>

// The image is loaded from a resource path. The title gets its fixed text here, and retranslate()
// gives the intro's text at the end.
HeroSection::HeroSection(QWidget *parent)
    : RowOrColumnSection(&HeroSection::rowFits, parent)
    , m_title(new ParagraphLabel(this))
    , m_image(new FittedImage(QStringLiteral(":/assets/images/icono4.png"), this))
    , m_intro(new ParagraphLabel(this))
{
    setObjectName(QStringLiteral("hero"));
    // Before any text: the first accessibility event fixes the interface.
    RoleAccessible::setRole(m_title, QAccessible::Heading);
    m_title->setObjectName(QStringLiteral("heroTitle"));
    m_title->setFont(PageFonts::font(28, QFont::Bold));
    m_title->setTextColor(Qt::white);
    // The title is centred horizontally; the intro is aligned left.
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The same in every language: the product's name.
    m_title->setPlainParagraph(QStringLiteral("Solvane"));

    m_image->setObjectName(QStringLiteral("heroImage"));

    m_intro->setObjectName(QStringLiteral("heroIntro"));
    m_intro->setFont(PageFonts::font(18));
    m_intro->setTextColor(Qt::white);
    m_intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ArrangedLayout *layout = arrangedLayout();
    layout->addWidget(m_title);
    layout->addWidget(m_image);
    layout->addWidget(m_intro);
    // This is needed for the intro: without it the intro would stay empty until the first language
    // change.
    retranslate();
}

HeroSection::~HeroSection() = default;

void HeroSection::changeEvent(QEvent *event)
{
    // Only the intro is translated again; the title's text never changes.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    RowOrColumnSection::changeEvent(event);
}

void HeroSection::retranslate()
{
    const QString first
        = tr("Whether you are starting out in coding or sharpening your skillset, these free trainings will "
             "enable you to learn new and exciting skills.");
    const QString second
        = tr("Confidently learn your way with instructor-led or on-demand courses designed by experts.");
    // Two paragraphs with one empty line between them.
    m_intro->setPlainParagraph(first + QStringLiteral("\n\n") + second);
}

// The title always spans the full width at the top, followed by 16 pixels. `row` chooses the image
// beside the intro or above it, which happens above a width of 600.
int HeroSection::arrange(const QRect &area, bool row, bool apply)
{
    const int width = area.width();
    int y = area.top();
    const int titleHeight = ArrangedLayout::heightOf(m_title, width);
    if (apply)
        m_title->setGeometry(area.left(), y, width, titleHeight);
    y += titleHeight + titleGap;

    if (row) {
        // Image box on the left, the text in all the remaining width, tops aligned.
        const int textLeft = rowImageSide + imageToTextGap;
        // The text starts 220 pixels in (the 200-pixel image plus the 20-pixel gap). At a width of
        // 800 the text is 580 wide; at widths under 220 the text width is held at 0.
        const int textWidth = std::max(0, width - textLeft);
        const int textHeight = ArrangedLayout::heightOf(m_intro, textWidth);
        if (apply) {
            // The fit mode is changed only when geometry is applied: contain for the 200-pixel box
            // beside the text, scaleDown for the 180-pixel box above it.
            m_image->setFit(FittedImage::Fit::contain);
            m_image->setGeometry(area.left(), y, rowImageSide, rowImageSide);
            m_intro->setGeometry(area.left() + textLeft, y, textWidth, textHeight);
        }
        // The row is as tall as the taller of the 200-pixel image and the text.
        y += std::max(rowImageSide, textHeight);
    } else {
        // Image box centred above the text, no gap between them.
        const int textHeight = ArrangedLayout::heightOf(m_intro, width);
        if (apply) {
            m_image->setFit(FittedImage::Fit::scaleDown);
            // Centred by half the spare width: at a width of 400 the box starts 110 pixels in. The
            // text starts right below the box.
            m_image->setGeometry(area.left() + (width - columnImageSide) / 2, y, columnImageSide, columnImageSide);
            m_intro->setGeometry(area.left(), y + columnImageSide, width, textHeight);
        }
        y += columnImageSide + textHeight;
    }
    // This is the total height from the area's top. For a row with a 40-pixel title and a
    // 150-pixel text, it is 40 + 16 + 200 = 256.
    return y - area.top();
}
