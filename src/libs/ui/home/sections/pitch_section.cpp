#include "home/sections/pitch_section.h"
#include "theme/page_colors.h"

#include "home/content_card.h"
#include "home/page_fonts.h"
#include "settings/site_links.h"
#include "widgets/arranged_layout.h"
#include "widgets/paragraph_label.h"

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
            [this] { Q_EMIT linkActivated(QUrl(SiteLinks::organisationPage(QStringLiteral("/get-in-touch/")))); });

    ArrangedLayout *layout = arrangedLayout();
    layout->addWidget(m_learnerCard);
    layout->addWidget(m_shareCard);
}

PitchSection::~PitchSection() = default;

void PitchSection::retranslate(Language language)
{
    m_learnerCard->setTitle(
        pickText(language, QStringLiteral("Excited about Coding?"), QStringLiteral("¿Te gusta la programación?"),
                 QStringLiteral("Empolgado com Programação?"), QStringLiteral("Passionné par la programmation ?")));
    m_learnerCard->setDescription(
        pickText(
            language,
            QStringLiteral(
                "If robotics and coding excite you, look no more. Explore the options below, starting perhaps with "),
            QStringLiteral("Si te apasiona la robótica y la programación, no busques más. Explora las siguientes "
                           "opciones, empezando por "),
            QStringLiteral("Se você gosta de robótica e programação, não procure mais. Explore as próximas opções, "
                           "começando por "),
            QStringLiteral("Si la robotique et la programmation vous passionnent, explorez les options ci-dessous, en "
                           "commençant par "))
        + SiteLinks::firstResourceName() + QLatin1Char('.'));

    m_shareCard->setTitle(pickText(language, QStringLiteral("Skilled in Programming? Share the love!"),
                                   QStringLiteral("¿Tienes habilidades de programación? ¡Comparte tu pasión!"),
                                   QStringLiteral("Você domina programação? Compartilhe a paixão!"),
                                   QStringLiteral("Compétent en programmation ? Partagez votre passion !")));
    const QString lead
        = pickText(language, QStringLiteral("Make a difference for our budding engineers. Fill out the "),
                   QStringLiteral("Marca la diferencia para nuestras ingenieras en ciernes. Completa el "),
                   QStringLiteral("Faça a diferença para nossas futuras engenheiras. Preencha o "),
                   QStringLiteral("Faites la différence pour nos futures ingénieures. Remplissez le "));
    const QString linkWord = pickText(language, QStringLiteral("form"), QStringLiteral("formulario"),
                                      QStringLiteral("formulário"), QStringLiteral("formulaire"));
    const QString trailing = pickText(
        language,
        QStringLiteral(
            " and be part of our growing community that helps girls take their first step in STEM-robotics."),
        QStringLiteral(" y sé parte de nuestra comunidad que ayuda a niñas en robótica y STEM."),
        QStringLiteral(" e faça parte da nossa comunidade que ajuda meninas em robótica e STEM."),
        QStringLiteral(" et rejoignez notre communauté qui aide les filles en robotique et STEM."));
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
