// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/sections/pitch_section.h"
#include "theme/page_colors.h"

#include "home/content_card.h"
#include "home/page_fonts.h"
#include "settings/site_links.h"
#include "widgets/arranged_layout.h"
#include "widgets/paragraph_label.h"

#include <QEvent>

namespace {

// A rich text run styled as a link, without an action of its own.
QString linkSpan(const QString &word)
{
    return QStringLiteral("<span style=\"color:%1; font-weight:700; text-decoration:underline;\">%2</span>")
        .arg(QColor::fromRgba(PageColors::inlineLinkBlue).name().toUpper(), word.toHtmlEscaped());
}

} // namespace

PitchSection::PitchSection(QWidget *parent)
    : RowOrColumnSection(&PitchSection::rowFits, parent)
    , m_learnerCard(new ContentCard(QStringLiteral(":/assets/images/Our-Approach3-300x300.png"), ContentCard::Style{}))
    , m_shareCard(new ContentCard(QStringLiteral(":/assets/images/Our-Approach5-300x300.png"),
                                  ContentCard::Style{.titleToDescriptionGap = 8, .fallbackForMissingImage = false}))
    , m_shareText(ContentCard::richDescriptionLabel())
{
    setObjectName(QStringLiteral("pitch"));
    // Joined in reading order, which is the order Tab visits them.
    m_learnerCard->setParent(this);
    m_shareCard->setParent(this);
    m_learnerCard->setObjectName(QStringLiteral("learnerCard"));
    m_shareCard->setObjectName(QStringLiteral("shareCard"));
    m_shareText->setObjectName(QStringLiteral("shareText"));
    m_shareCard->setDescriptionWidget(m_shareText);

    connect(m_learnerCard, &QAbstractButton::clicked, this, &PitchSection::scrollToResourcesRequested);
    connect(m_shareCard, &QAbstractButton::clicked, this,
            [this] { Q_EMIT linkRequested(SiteLinks::organisationPage(QStringLiteral("/get-in-touch/"))); });

    ArrangedLayout *layout = arrangedLayout();
    layout->addWidget(m_learnerCard);
    layout->addWidget(m_shareCard);
    retranslate();
}

PitchSection::~PitchSection() = default;

void PitchSection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    RowOrColumnSection::changeEvent(event);
}

void PitchSection::retranslate()
{
    m_learnerCard->setTitle(tr("Excited about Coding?"));
    m_learnerCard->setDescription(
        tr("If robotics and coding excite you, look no more. Explore the options below, starting perhaps with ")
        + SiteLinks::firstResourceName() + QLatin1Char('.'));

    m_shareCard->setTitle(tr("Skilled in Programming? Share the love!"));
    const QString lead = tr("Make a difference for our budding engineers. Fill out the ");
    //: The word shown as a link between the two parts of the sentence
    //: ("... Fill out the " + "form" + " and be part of ...").
    const QString linkWord = tr("form");
    const QString trailing
        = tr(" and be part of our growing community that helps girls take their first step in STEM-robotics.");
    // The link word is styled as a link but has no action of its own: a tap
    // on it is a tap on the card.
    m_shareText->setRichRuns(lead.toHtmlEscaped() + linkSpan(linkWord) + trailing.toHtmlEscaped());
    m_shareCard->setAccessibleDescription(m_shareText->plainText());
}

int PitchSection::arrange(const QRect &area, bool row, bool apply)
{
    const int width = area.width();
    int height = 0;
    if (row) {
        // Each card takes half of what is left after the gap; tops aligned.
        const int leftWidth = (width - cardGap) / 2;
        const int rightWidth = width - cardGap - leftWidth;
        const int leftHeight = ArrangedLayout::heightOf(m_learnerCard, leftWidth);
        const int rightHeight = ArrangedLayout::heightOf(m_shareCard, rightWidth);
        if (apply) {
            m_learnerCard->setGeometry(area.left(), area.top(), leftWidth, leftHeight);
            m_shareCard->setGeometry(area.left() + leftWidth + cardGap, area.top(), rightWidth, rightHeight);
        }
        height = std::max(leftHeight, rightHeight);
    } else {
        const int learnerHeight = ArrangedLayout::heightOf(m_learnerCard, width);
        const int shareHeight = ArrangedLayout::heightOf(m_shareCard, width);
        if (apply) {
            m_learnerCard->setGeometry(area.left(), area.top(), width, learnerHeight);
            m_shareCard->setGeometry(area.left(), area.top() + learnerHeight + cardGap, width, shareHeight);
        }
        height = learnerHeight + cardGap + shareHeight;
    }
    return height;
}
