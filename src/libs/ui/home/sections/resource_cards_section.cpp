// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/sections/resource_cards_section.h"

#include "home/content_card.h"
#include "settings/site_links.h"
#include "widgets/arranged_layout.h"
#include "widgets/paragraph_label.h"

#include <QEvent>

namespace {

// The first card's description: the lead sentence naming the first resource,
// then `languagesText` in bold.
QString firstResourceRuns(const QString &languagesText)
{
    //: %1 is the name of the first resource (a learning site), the same in every language.
    const QString lead = ResourceCardsSection::tr(
                             "%1 uses engaging tools and videos that lower barriers to learning computer science. ")
                             .arg(SiteLinks::firstResourceName());
    // Both parts are escaped before the bold tags are added, so markup characters in a translation
    // appear as typed. The lead's trailing space separates it from the bold text.
    return lead.toHtmlEscaped() + QStringLiteral("<b>") + languagesText.toHtmlEscaped() + QStringLiteral("</b>");
}

} // namespace

// Four cards are built in image order; the index of each one is also its link's case in
// cardLink().
ResourceCardsSection::ResourceCardsSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resourceCards"));
    m_firstDescription = ContentCard::richDescriptionLabel();
    m_firstDescription->setObjectName(QStringLiteral("firstResourceText"));
    const std::array<const char *, 4> images{"time8-300x295.png", "time4-300x295.png", "time5-300x295.png",
                                             "time6-300x295.png"};
    auto *layout = new ArrangedLayout(this);
    for (int index = 0; index < int(images.size()); ++index) {
        const QString path = QStringLiteral(":/assets/images/") + QLatin1String(images[index]);
        auto *card = new ContentCard(path, ContentCard::Style{}, this);
        // Only the first card gets the rich label; the others get an empty plain description until
        // retranslate() fills it.
        if (index == 0)
            card->setDescriptionWidget(m_firstDescription);
        else
            card->setDescription(QString());
        card->setObjectName(QStringLiteral("resourceCard%1").arg(index + 1));
        // `index` is copied into the lambda, and the link is built at each tap, not when the card
        // is created.
        connect(card, &QAbstractButton::clicked, this, [this, index] {
            // The language that counts is the one current at the tap.
            Q_EMIT linkRequested(cardLink(index));
        });
        layout->addWidget(card);
        m_cards.append(card);
    }
    // The layout calls arrange() with its area, both to measure and to place the cards.
    layout->setArrangement([this](const QRect &area, bool apply) { return arrange(area, apply); });
    // This must follow the loop, because retranslate() indexes m_cards[0] to m_cards[3] directly.
    retranslate();
}

ResourceCardsSection::~ResourceCardsSection() = default;

void ResourceCardsSection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Cases 0 to 2 give fixed links. Every other index, which here means card 4, takes its path from
// the translation, so that link follows the current language.
QString ResourceCardsSection::cardLink(int index)
{
    switch (index) {
    case 0:
        return SiteLinks::httpsLink(SiteLinks::firstResourceHost(), QStringLiteral("/"));
    case 1:
        return SiteLinks::httpsLink(SiteLinks::hourOfCodeHost(), QStringLiteral("/us/learn"));
    case 2:
        return SiteLinks::httpsLink(SiteLinks::freeCodeCampHost(), QStringLiteral("/"));
    default:
        //: The path of Microsoft MakeCode's site in this language.
        return SiteLinks::httpsLink(SiteLinks::microsoftHost(), tr("/en-us/makecode"));
    }
}

void ResourceCardsSection::retranslate()
{
    // Card 1: the first resource's own name in every language.
    m_cards[0]->setTitle(SiteLinks::firstResourceName());
    //: The languages the first resource is offered in.
    m_firstDescription->setRichRuns(firstResourceRuns(tr("Spanish and English.")));
    // The accessible description comes from the label's plain text, so screen readers get the
    // sentence without its bold markup.
    m_cards[0]->setAccessibleDescription(m_firstDescription->plainText());

    m_cards[1]->setTitle(tr("Hour of Code"));
    m_cards[1]->setDescription(
        tr("A one-hour introduction to computer science with activities for many grade levels."));

    // This title is kept the same in every language.
    m_cards[2]->setTitle(QStringLiteral("Free Code Camp"));
    m_cards[2]->setDescription(tr("Learn by building projects in your browser and earn free certifications."));

    m_cards[3]->setTitle(tr("Make and Code"));
    m_cards[3]->setDescription(tr("Microsoft MakeCode helps students create games and coding projects online."));
}

int ResourceCardsSection::arrange(const QRect &area, bool apply)
{
    // The width alone chooses between the two-by-two grid and the single column.
    return gridFits(area.width()) ? arrangeGrid(area, apply) : arrangeColumn(area, apply);
}

int ResourceCardsSection::arrangeGrid(const QRect &area, bool apply)
{
    // Two rows of two; in each row the cards share the width equally and
    // are aligned at their tops.
    const int leftWidth = (area.width() - gap) / 2;
    const int rightWidth = area.width() - gap - leftWidth;
    int y = area.top();
    for (int row = 0; row < 2; ++row) {
        // Cards are paired by index: 0 with 1 in the first row, 2 with 3 in the second, which
        // takes at least four cards.
        ContentCard *left = m_cards[2 * row];
        ContentCard *right = m_cards[2 * row + 1];
        const int leftHeight = ArrangedLayout::heightOf(left, leftWidth);
        const int rightHeight = ArrangedLayout::heightOf(right, rightWidth);
        if (apply) {
            left->setGeometry(area.left(), y, leftWidth, leftHeight);
            right->setGeometry(area.left() + leftWidth + gap, y, rightWidth, rightHeight);
        }
        // Each row is as tall as its taller card. The gap is added only after the first row, so
        // the height does not end in a gap.
        y += std::max(leftHeight, rightHeight) + (row == 0 ? gap : 0);
    }
    return y - area.top();
}

int ResourceCardsSection::arrangeColumn(const QRect &area, bool apply)
{
    int y = area.top();
    for (int index = 0; index < m_cards.size(); ++index) {
        ContentCard *card = m_cards[index];
        const int height = ArrangedLayout::heightOf(card, area.width());
        if (apply)
            card->setGeometry(area.left(), y, area.width(), height);
        // The gap goes between cards only; after the last card nothing is added.
        y += height + (index + 1 < m_cards.size() ? gap : 0);
    }
    return y - area.top();
}
