// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/program_option.h"

#include <QCoreApplication>

namespace {

// The labels are translated in the "ProgramOption" context; names that are the
// same in every language are not.
struct ProgramRow {
    const char *value;
    const char *label;
    const char *shortLabel;
    bool translated;
};

constexpr ProgramRow programTable[] = {
    {"I do not attend a Velmora program", QT_TRANSLATE_NOOP("ProgramOption", "I do not attend a Velmora program"),
     //: The short form of "I do not attend a Velmora program", shown in the closed dropdown.
     QT_TRANSLATE_NOOP("ProgramOption", "Not in a program"), true},
    {"QUENDA", "QUENDA", nullptr, false},
    {"Istrelo School", QT_TRANSLATE_NOOP("ProgramOption", "Istrelo School"), nullptr, true},
    {"Dunvarra Arts", "Dunvarra Arts", nullptr, false},
    {"Colegio Calvessa", QT_TRANSLATE_NOOP("ProgramOption", "Calvessa School"), nullptr, true},
    {"Brenmoor Foundation", QT_TRANSLATE_NOOP("ProgramOption", "Brenmoor Foundation"), nullptr, true},
    {"Tollmere Primary School", QT_TRANSLATE_NOOP("ProgramOption", "Tollmere Primary School"), nullptr, true},
    {"Pellaro", "Pellaro", nullptr, false},
};

QString shown(const char *text, bool translated)
{
    return translated ? QCoreApplication::translate("ProgramOption", text) : QString::fromUtf8(text);
}

} // namespace

QList<ProgramOption> programOptions()
{
    QList<ProgramOption> options;
    for (const ProgramRow &row : programTable) {
        options.append({QString::fromUtf8(row.value), shown(row.label, row.translated),
                        row.shortLabel ? std::optional<QString>(shown(row.shortLabel, row.translated)) : std::nullopt});
    }
    return options;
}
