#include "home/solvane_home_page.h"

#include "home/page_fonts.h"
#include "home/sections/call_to_action_section.h"
#include "home/sections/hero_section.h"
#include "home/sections/pitch_section.h"
#include "home/sections/privacy_section.h"
#include "home/sections/resource_cards_section.h"
#include "home/update_card.h"
#include "home/white_box.h"
#include "settings/site_links.h"
#include "widgets/page_block.h"
#include "widgets/paragraph_label.h"
#include "widgets/scroll_controller.h"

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
    _updateCard = _buildLastNotificationLinkCard();
    block(QStringLiteral("latestUpdateBlock"))->contentLayout()->addWidget(_updateCard);

    _heroSection = new HeroSection(this);
    block(QStringLiteral("heroSection"))->contentLayout()->addWidget(_heroSection);

    _pitchSection = new PitchSection(this);
    block(QStringLiteral("pitchSection"))->contentLayout()->addWidget(_pitchSection);

    _resourcesHeader = new ParagraphLabel();
    _resourcesHeader->setObjectName(QStringLiteral("resourcesHeaderText"));
    _resourcesHeader->setFont(PageFonts::font(20, QFont::Bold));
    _resourcesHeader->setTextColor(Qt::white);
    _resourcesHeader->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    block(QStringLiteral("resourcesHeader"))->contentLayout()->addWidget(_resourcesHeader);

    _resourceCardsSection = new ResourceCardsSection(this, &_time8Key);
    block(QStringLiteral("resourceCardsSection"))->contentLayout()->addWidget(_resourceCardsSection);

    _callToActionSection = new CallToActionSection(this);
    block(QStringLiteral("callToActionSection"))->contentLayout()->addWidget(_callToActionSection);

    _privacySection = new PrivacySection(this);
    block(QStringLiteral("privacySection"))->contentLayout()->addWidget(_privacySection);
}

void SolvaneHomePage::retranslateSections()
{
    _updateCard->retranslate();
    _heroSection->retranslate();
    _pitchSection->retranslate();
    _resourcesHeader->setPlainParagraph(tr(QStringLiteral("Get started or improve your coding with these resources:"),
                                           QStringLiteral("Comienza o mejora tu programación con estos recursos:"),
                                           QStringLiteral("Comece ou aprimore sua programação com estes recursos:"),
                                           QStringLiteral("Commencez ou améliorez votre programmation avec ces ressources :")));
    _resourceCardsSection->retranslate();
    _callToActionSection->retranslate();
    _privacySection->retranslate();
}

UpdateCard *SolvaneHomePage::_buildLastNotificationLinkCard()
{
    return new UpdateCard(this);
}

WhiteBox *SolvaneHomePage::_buildWhiteBox(const QString &imagePath,
                                          const QString &title,
                                          const QString &description,
                                          QWidget *descriptionWidget,
                                          IdentityKey *key)
{
    auto *box = new WhiteBox(imagePath, WhiteBox::Style{});
    box->setTitle(title);
    if (descriptionWidget)
        box->setDescriptionWidget(descriptionWidget);
    else
        box->setDescription(description);
    if (key)
        key->widget = box;
    return box;
}

QString SolvaneHomePage::_resourceRichText(const QString &languagesText) const
{
    const QString name = SiteLinks::firstResourceName();
    const QString lead = tr(name + QStringLiteral(" uses engaging tools and videos that lower barriers to learning computer science. "),
                            name + QStringLiteral(" utiliza herramientas y videos atractivos que reducen barreras para aprender informática. "),
                            QStringLiteral("O ") + name + QStringLiteral(" usa ferramentas e vídeos envolventes que reduzem barreiras para aprender computação. "),
                            name + QStringLiteral(" utilise des outils et vidéos attrayants pour faciliter l'apprentissage de l'informatique. "));
    return lead.toHtmlEscaped() + QStringLiteral("<b>") + languagesText.toHtmlEscaped() + QStringLiteral("</b>");
}

QString SolvaneHomePage::_linkSpan(const QString &word) const
{
    return QStringLiteral("<span style=\"color:#059BBE; font-weight:700; text-decoration:underline;\">%1</span>").arg(word.toHtmlEscaped());
}

void SolvaneHomePage::_scrollToTime8Box()
{
    QWidget *target = _time8Key.widget;
    if (!target || !_scrollController)
        return;
    _scrollController->animateToWidget(target, scrollDurationMs, ScrollController::easeInOut());
}
