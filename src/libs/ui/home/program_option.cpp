#include "home/program_option.h"

namespace {

struct ProgramRow {
    const char *value;
    LocalizedText label;
    std::optional<LocalizedText> shortLabel;
};

LocalizedText same(const QString &text)
{
    return {text, text, text, text};
}

const QList<ProgramRow> &programTable()
{
    static const QList<ProgramRow> rows{
        {"I do not attend a Velmora program",
         {QStringLiteral("I do not attend a Velmora program"), QStringLiteral("No asisto a ningún programa de Velmora"),
          QStringLiteral("Não participo de nenhum programa da Velmora"),
          QStringLiteral("Je ne participe à aucun programme Velmora")},
         LocalizedText{QStringLiteral("Not in a program"), QStringLiteral("No asisto"), QStringLiteral("Não participo"),
                       QStringLiteral("Ne participe pas")}},
        {"QUENDA", same(QStringLiteral("QUENDA")), std::nullopt},
        {"Istrelo School",
         {QStringLiteral("Istrelo School"), QStringLiteral("Colegio Istrelo"), QStringLiteral("Escola Istrelo"),
          QStringLiteral("École Istrelo")},
         std::nullopt},
        {"Dunvarra Arts", same(QStringLiteral("Dunvarra Arts")), std::nullopt},
        {"Colegio Calvessa",
         {QStringLiteral("Calvessa School"), QStringLiteral("Colegio Calvessa"), QStringLiteral("Escola Calvessa"),
          QStringLiteral("École Colegio Calvessa")},
         std::nullopt},
        {"Brenmoor Foundation",
         {QStringLiteral("Brenmoor Foundation"), QStringLiteral("Fundación Brenmoor"),
          QStringLiteral("Fundação Brenmoor"), QStringLiteral("Fondation Brenmoor")},
         std::nullopt},
        {"Tollmere Primary School",
         {QStringLiteral("Tollmere Primary School"), QStringLiteral("Escuela Primaria Tollmere"),
          QStringLiteral("Escola Primária Tollmere"), QStringLiteral("École Primaire Tollmere")},
         std::nullopt},
        {"Pellaro", same(QStringLiteral("Pellaro")), std::nullopt},
    };
    return rows;
}

} // namespace

QList<ProgramOption> programOptions(Language language)
{
    QList<ProgramOption> options;
    for (const ProgramRow &row : programTable()) {
        options.append({QString::fromUtf8(row.value), row.label.in(language),
                        row.shortLabel ? std::optional<QString>(row.shortLabel->in(language)) : std::nullopt});
    }
    return options;
}
