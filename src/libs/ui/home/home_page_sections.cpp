#include "home/home_page.h"

#include "home/content_card.h"
#include "home/page_fonts.h"
#include "home/sections/call_to_action_section.h"
#include "home/sections/hero_section.h"
#include "home/sections/pitch_section.h"
#include "home/sections/privacy_section.h"
#include "home/sections/resource_cards_section.h"
#include "home/update_card.h"
#include "widgets/message_host.h"
#include "widgets/page_block.h"
#include "widgets/paragraph_label.h"
#include "widgets/scroll_controller.h"

#include <QUrl>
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

// The contents of the page's blocks below the language selectors. Widgets are
// made once; a change of language replaces their texts in place (each widget
// on LanguageChange) and the width-dependent sections rearrange themselves in
// their layout pass.
void HomePage::buildSections()
{
    registerAssets();
    // Made in reading order, which is also the order Tab visits their actions.
    // The sections know nothing of the page: they report what was asked for.
    const auto open = [this](const QUrl &url) { openLink(url.toString()); };

    m_updateCard = new UpdateCard(*m_updateLink);
    connect(m_updateCard, &UpdateCard::messageRequested, this,
            [this](const QString &text) { m_messageHost->showMessage(text); });
    block(QStringLiteral("latestUpdateBlock"))->contentLayout()->addWidget(m_updateCard);

    m_heroSection = new HeroSection();
    block(QStringLiteral("heroSection"))->contentLayout()->addWidget(m_heroSection);

    m_pitchSection = new PitchSection();
    connect(m_pitchSection, &PitchSection::linkActivated, this, open);
    connect(m_pitchSection, &PitchSection::scrollToResourcesRequested, this, &HomePage::scrollToFirstResourceCard);
    block(QStringLiteral("pitchSection"))->contentLayout()->addWidget(m_pitchSection);

    m_resourcesHeader = new ParagraphLabel();
    m_resourcesHeader->setObjectName(QStringLiteral("resourcesHeaderText"));
    m_resourcesHeader->setFont(PageFonts::font(20, QFont::Bold));
    m_resourcesHeader->setTextColor(Qt::white);
    m_resourcesHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    block(QStringLiteral("resourcesHeader"))->contentLayout()->addWidget(m_resourcesHeader);

    m_resourceCardsSection = new ResourceCardsSection();
    connect(m_resourceCardsSection, &ResourceCardsSection::linkActivated, this, open);
    m_firstResourceCard.widget = m_resourceCardsSection->firstCard();
    block(QStringLiteral("resourceCardsSection"))->contentLayout()->addWidget(m_resourceCardsSection);

    m_callToActionSection = new CallToActionSection();
    connect(m_callToActionSection, &CallToActionSection::linkActivated, this, open);
    block(QStringLiteral("callToActionSection"))->contentLayout()->addWidget(m_callToActionSection);

    m_privacySection = new PrivacySection();
    connect(m_privacySection, &PrivacySection::linkActivated, this, open);
    block(QStringLiteral("privacySection"))->contentLayout()->addWidget(m_privacySection);
}

void HomePage::scrollToFirstResourceCard()
{
    QWidget *target = m_firstResourceCard.widget;
    if (!target || !m_scrollController)
        return;
    m_scrollController->animateToWidget(target, scrollDurationMs, ScrollController::easeInOut());
}
