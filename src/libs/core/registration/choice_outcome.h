// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "services/program_submission_result.h"

// What became of the user's choice: the one answer of
// ProgramRegistration::submitChoice.
struct ChoiceOutcome {
    enum class Fate {
        // Confirmed by the endpoint.
        delivered,
        // Not confirmed (the result says why): queued, sent again at the next start.
        queued,
        // Not taken, so neither stored nor sent: another choice was being
        // sent, or registration had ended.
        notTaken,
    };

    Fate fate = Fate::notTaken;
    ProgramSubmissionResult result;
    // False when the choice is not on this computer's disk at the end (a
    // read-only folder, a full disk, a lock that cannot be had), whatever its
    // fate: the next start would ask again, so the user must hear of it.
    bool stored = true;
};
