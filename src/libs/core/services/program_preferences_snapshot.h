// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <optional>

// What the page needs to know at start about the stored program choice.
struct ProgramPreferencesSnapshot {
    bool shouldShowForm = true;
    std::optional<QString> program;
};
