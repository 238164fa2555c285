#include "home/solvane_home_page.h"

#include "home/page_fonts.h"
#include "home/sections/call_to_action_section.h"
#include "home/sections/hero_section.h"
#include "home/sections/pitch_section.h"
#include "home/sections/privacy_section.h"
#include "home/sections/resource_cards_section.h"
#include "home/update_card.h"
#include "home/white_box.h"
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
// made once; a change of language replaces their texts in place
// (retranslateSections) and the width-dependent sections rearrange
// themselves in their layout pass.
void SolvaneHomePage::buildSections()
{
    registerAssets();
    // Made in reading order, which is also the order Tab visits their actions.
    // The sections know nothing of the page: they report what was asked for.
    const auto openLink = [this](const QUrl &url) { _launchUrl(url.toString()); };

    _updateCard = new UpdateCard();
    connect(_updateCard, &UpdateCard::messageRequested, this, [this](const QString &text) {
        _messageHost->showMessage(text);
    });
    block(QStringLiteral("latestUpdateBlock"))->contentLayout()->addWidget(_updateCard);

    _heroSection = new HeroSection();
    block(QStringLiteral("heroSection"))->contentLayout()->addWidget(_heroSection);

    _pitchSection = new PitchSection();
    connect(_pitchSection, &PitchSection::linkActivated, this, openLink);
    connect(_pitchSection, &PitchSection::scrollToResourcesRequested, this, &SolvaneHomePage::_scrollToTime8Box);
    block(QStringLiteral("pitchSection"))->contentLayout()->addWidget(_pitchSection);

    _resourcesHeader = new ParagraphLabel();
    _resourcesHeader->setObjectName(QStringLiteral("resourcesHeaderText"));
    _resourcesHeader->setFont(PageFonts::font(20, QFont::Bold));
    _resourcesHeader->setTextColor(Qt::white);
    _resourcesHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    block(QStringLiteral("resourcesHeader"))->contentLayout()->addWidget(_resourcesHeader);

    _resourceCardsSection = new ResourceCardsSection();
    connect(_resourceCardsSection, &ResourceCardsSection::linkActivated, this, openLink);
    _time8Key.widget = _resourceCardsSection->firstCard();
    block(QStringLiteral("resourceCardsSection"))->contentLayout()->addWidget(_resourceCardsSection);

    _callToActionSection = new CallToActionSection();
    connect(_callToActionSection, &CallToActionSection::linkActivated, this, openLink);
    block(QStringLiteral("callToActionSection"))->contentLayout()->addWidget(_callToActionSection);

    _privacySection = new PrivacySection();
    connect(_privacySection, &PrivacySection::linkActivated, this, openLink);
    block(QStringLiteral("privacySection"))->contentLayout()->addWidget(_privacySection);
}

void SolvaneHomePage::retranslateSections()
{
    _updateCard->retranslate(_language);
    _heroSection->retranslate(_language);
    _pitchSection->retranslate(_language);
    _resourcesHeader->setPlainParagraph(tr(QStringLiteral("Get started or improve your coding with these resources:"),
                                           QStringLiteral("Comienza o mejora tu programación con estos recursos:"),
                                           QStringLiteral("Comece ou aprimore sua programação com estes recursos:"),
                                           QStringLiteral("Commencez ou améliorez votre programmation avec ces ressources :")));
    _resourceCardsSection->retranslate(_language);
    _callToActionSection->retranslate(_language);
    _privacySection->retranslate(_language);
}

void SolvaneHomePage::_scrollToTime8Box()
{
    QWidget *target = _time8Key.widget;
    if (!target || !_scrollController)
        return;
    _scrollController->animateToWidget(target, scrollDurationMs, ScrollController::easeInOut());
}
