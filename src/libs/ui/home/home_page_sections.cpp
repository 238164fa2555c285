// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/home_page.h"

#include "home/content_card.h"
#include "home/page_fonts.h"
#include "home/sections/call_to_action_section.h"
#include "home/sections/hero_section.h"
#include "home/sections/pitch_section.h"
#include "home/sections/privacy_section.h"
#include "home/sections/resource_cards_section.h"
#include "home/update_card.h"
#include "widgets/frame_watcher.h"
#include "widgets/message_host.h"
#include "widgets/page_block.h"
#include "widgets/paragraph_label.h"
#include "widgets/scroll_controller.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// The pictures are compiled into this static library; the linker keeps
// their registration only when something refers to it.
static void registerAssets()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

constexpr int scrollDurationMs = 500;

} // namespace

// The contents of the page's blocks below the language selectors, one
// section per block, made in reading order (which is also the order Tab visits
// their actions). Widgets are made once; a change of language replaces their
// texts in place (each widget on LanguageChange) and the width-dependent
// sections rearrange themselves in their layout pass. The sections know
// nothing of the page: they report what was asked for.
QWidget *HomePage::makeSection(PageSection section)
{
    switch (section) {
    case PageSection::updateCard:
        m_updateCard = new UpdateCard();
        m_updateCard->setLink(m_updateLink);
        connect(m_updateCard, &UpdateCard::linkRequested, this, &HomePage::linkRequested);
        connect(m_updateCard, &UpdateCard::dismissed, this, &HomePage::updateLinkDismissed);
        return m_updateCard;
    case PageSection::hero:
        m_heroSection = new HeroSection();
        return m_heroSection;
    case PageSection::pitch:
        m_pitchSection = new PitchSection();
        connect(m_pitchSection, &PitchSection::linkRequested, this, &HomePage::linkRequested);
        connect(m_pitchSection, &PitchSection::scrollToResourcesRequested, this, &HomePage::scrollToFirstResourceCard);
        return m_pitchSection;
    case PageSection::resourcesHeader:
        m_resourcesHeader = new ParagraphLabel();
        m_resourcesHeader->setObjectName(QStringLiteral("resourcesHeaderText"));
        m_resourcesHeader->setFont(PageFonts::font(20, QFont::Bold));
        m_resourcesHeader->setTextColor(Qt::white);
        m_resourcesHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_resourcesHeader->setPlainParagraph(resourcesHeaderText());
        return m_resourcesHeader;
    case PageSection::resourceCards:
        m_resourceCardsSection = new ResourceCardsSection();
        connect(m_resourceCardsSection, &ResourceCardsSection::linkRequested, this, &HomePage::linkRequested);
        return m_resourceCardsSection;
    case PageSection::callToAction:
        m_callToActionSection = new CallToActionSection();
        connect(m_callToActionSection, &CallToActionSection::linkRequested, this, &HomePage::linkRequested);
        return m_callToActionSection;
    case PageSection::privacy:
        m_privacySection = new PrivacySection();
        connect(m_privacySection, &PrivacySection::linkRequested, this, &HomePage::linkRequested);
        return m_privacySection;
    }
    Q_UNREACHABLE();
}

PageBlock *HomePage::buildNextSection()
{
    if (isFullyBuilt())
        return nullptr;
    registerAssets();
    const auto section = PageSection(m_builtSections);
    PageBlock *target = m_blocks.at(m_builtSections + 1);
    QWidget *content = makeSection(section);
    target->contentLayout()->addWidget(content);
    ++m_builtSections;
    // A section added to a page on screen is shown now rather than in a later
    // turn of the event loop, so that whoever asked for it can reach it at once
    // (unless it has hidden itself, as the update card does without a link).
    if (target->isVisible() && !(content->isHidden() && content->testAttribute(Qt::WA_WState_ExplicitShowHide)))
        content->show();
    return target;
}

void HomePage::buildFirstScreen(const QSize &pageSize)
{
    // Measured as the column will lay itself out: each block at the width of
    // the view (beside its scroll bar, unless the style draws the bar over the
    // page), so that the texts are laid out once, at that width.
    const bool barOverPage
        = m_scrollArea->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, m_scrollArea->verticalScrollBar());
    const int width = pageSize.width() - (barOverPage ? 0 : m_scrollArea->verticalScrollBar()->sizeHint().width());
    const auto heightOf = [width](const PageBlock *block) {
        const int height = block->heightForWidth(width);
        return height >= 0 ? height : block->sizeHint().height();
    };
    int height = heightOf(m_blocks.constFirst());
    while (!isFullyBuilt() && height < pageSize.height())
        height += heightOf(buildNextSection());
}

void HomePage::finishBuilding()
{
    if (isFullyBuilt())
        return;
    while (!isFullyBuilt())
        buildNextSection();
    if (!isVisible())
        return;
    // Whoever asked needs the sections where they will be drawn: the page is
    // laid out, and the scroll area sized to it, now rather than in a later turn.
    FrameWatcher::layOutNow();
}

void HomePage::scheduleNextSection()
{
    if (isFullyBuilt() || m_sectionQueued || m_ended)
        return;
    m_sectionQueued = true;
    // One section per turn of the event loop: a frame, a tap or a key press
    // waiting meanwhile is handled between two sections.
    QTimer::singleShot(0, this, [this] {
        m_sectionQueued = false;
        buildNextSection();
        scheduleNextSection();
    });
}

void HomePage::scrollToFirstResourceCard()
{
    finishBuilding();
    m_scrollController->animateToWidget(m_resourceCardsSection->firstCard(), scrollDurationMs,
                                        ScrollController::easeInOut());
}
