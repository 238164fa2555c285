#include "home/sections/resource_cards_section.h"

#include "home/content_card.h"
#include "settings/site_links.h"
#include "widgets/arranged_layout.h"
#include "widgets/paragraph_label.h"

namespace {

// The first card's description: the lead sentence naming the first resource,
// then `languagesText` in bold.
QString firstResourceRuns(Language language, const QString &languagesText)
{
    const QString name = SiteLinks::firstResourceName();
    const QString lead = pickText(
        language,
        name + QStringLiteral(" uses engaging tools and videos that lower barriers to learning computer science. "),
        name
            + QStringLiteral(
                " utiliza herramientas y videos atractivos que reducen barreras para aprender informática. "),
        QStringLiteral("O ") + name
            + QStringLiteral(" usa ferramentas e vídeos envolventes que reduzem barreiras para aprender computação. "),
        name
            + QStringLiteral(
                " utilise des outils et vidéos attrayants pour faciliter l'apprentissage de l'informatique. "));
    return lead.toHtmlEscaped() + QStringLiteral("<b>") + languagesText.toHtmlEscaped() + QStringLiteral("</b>");
}

} // namespace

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
        if (index == 0)
            card->setDescriptionWidget(m_firstDescription);
        else
            card->setDescription(QString());
        card->setObjectName(QStringLiteral("resourceCard%1").arg(index + 1));
        connect(card, &QAbstractButton::clicked, this, [this, index] {
            // The language that counts is the one current at the tap.
            Q_EMIT linkActivated(QUrl(cardLink(index, m_language)));
        });
        layout->addWidget(card);
        m_cards.append(card);
    }
    layout->setArrangement([this](const QRect &area, bool apply) { return arrange(area, apply); });
}

ResourceCardsSection::~ResourceCardsSection() = default;

QString ResourceCardsSection::cardLink(int index, Language language)
{
    switch (index) {
    case 0:
        return SiteLinks::httpsLink(SiteLinks::firstResourceHost(), QStringLiteral("/"));
    case 1:
        return SiteLinks::httpsLink(SiteLinks::hourOfCodeHost(), QStringLiteral("/us/learn"));
    case 2:
        return SiteLinks::httpsLink(SiteLinks::freeCodeCampHost(), QStringLiteral("/"));
    default:
        return SiteLinks::httpsLink(SiteLinks::microsoftHost(),
                                    pickText(language, QStringLiteral("/en-us/makecode"),
                                             QStringLiteral("/es-es/makecode"), QStringLiteral("/pt-br/makecode"),
                                             QStringLiteral("/fr-fr/makecode")));
    }
}

void ResourceCardsSection::retranslate(Language language)
{
    m_language = language;
    // Card 1: the first resource's own name in every language.
    m_cards[0]->setTitle(SiteLinks::firstResourceName());
    m_firstDescription->setRichRuns(firstResourceRuns(
        language,
        pickText(language, QStringLiteral("Spanish and English."), QStringLiteral("Español e inglés."),
                 QStringLiteral("Espanhol e inglês."), QStringLiteral("Espagnol et anglais."))));
    m_cards[0]->setAccessibleDescription(m_firstDescription->plainText());

    m_cards[1]->setTitle(pickText(language, QStringLiteral("Hour of Code"), QStringLiteral("Hora del Código"),
                                  QStringLiteral("Hora do Código"), QStringLiteral("Hour of Code")));
    m_cards[1]->setDescription(pickText(
        language, QStringLiteral("A one-hour introduction to computer science with activities for many grade levels."),
        QStringLiteral("Una introducción de una hora a la informática con actividades para muchos niveles."),
        QStringLiteral("Uma introdução de uma hora à computação com atividades para vários níveis."),
        QStringLiteral("Une introduction d'une heure à l'informatique avec des activités pour plusieurs niveaux.")));

    m_cards[2]->setTitle(QStringLiteral("Free Code Camp"));
    m_cards[2]->setDescription(
        pickText(language, QStringLiteral("Learn by building projects in your browser and earn free certifications."),
                 QStringLiteral("Aprende construyendo proyectos en tu navegador y consigue certificaciones gratuitas."),
                 QStringLiteral("Aprenda criando projetos no navegador e obtenha certificações gratuitas."),
                 QStringLiteral(
                     "Apprenez en créant des projets dans votre navigateur et obtenez des certifications gratuites.")));

    m_cards[3]->setTitle(pickText(language, QStringLiteral("Make and Code"),
                                  QStringLiteral("Microsoft Creación y Programación"),
                                  QStringLiteral("Crie e codifique"), QStringLiteral("Concevoir et coder")));
    m_cards[3]->setDescription(pickText(
        language, QStringLiteral("Microsoft MakeCode helps students create games and coding projects online."),
        QStringLiteral("Microsoft MakeCode ayuda a estudiantes a crear juegos y proyectos de programación en línea."),
        QStringLiteral("Microsoft MakeCode ajuda alunos a criar jogos e projetos de programação online."),
        QStringLiteral(
            "Microsoft MakeCode aide les élèves à créer des jeux et des projets de programmation en ligne.")));
}

int ResourceCardsSection::arrange(const QRect &area, bool apply)
{
    const int width = area.width();
    const bool grid = gridFits(width);
    int y = area.top();
    if (grid) {
        // Two rows of two; in each row the cards share the width equally and
        // are aligned at their tops.
        const int leftWidth = (width - gap) / 2;
        const int rightWidth = width - gap - leftWidth;
        for (int row = 0; row < 2; ++row) {
            ContentCard *left = m_cards[2 * row];
            ContentCard *right = m_cards[2 * row + 1];
            const int leftHeight = ArrangedLayout::heightOf(left, leftWidth);
            const int rightHeight = ArrangedLayout::heightOf(right, rightWidth);
            if (apply) {
                left->setGeometry(area.left(), y, leftWidth, leftHeight);
                right->setGeometry(area.left() + leftWidth + gap, y, rightWidth, rightHeight);
            }
            y += std::max(leftHeight, rightHeight) + (row == 0 ? gap : 0);
        }
    } else {
        for (int index = 0; index < m_cards.size(); ++index) {
            ContentCard *card = m_cards[index];
            const int height = ArrangedLayout::heightOf(card, width);
            if (apply)
                card->setGeometry(area.left(), y, width, height);
            y += height + (index + 1 < m_cards.size() ? gap : 0);
        }
    }
    if (apply)
        m_grid = grid;
    return y - area.top();
}
