// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QString>

#include <optional>

// One row of the program table. `value` is what is stored and sent, the same
// in every language; `label` and `shortLabel` are shown.
struct ProgramOption {
    QString value;
    QString label;
    std::optional<QString> shortLabel;
};

// The eight programs, in their fixed order, labelled in the language of the
// installed translator.
QList<ProgramOption> programOptions();
