// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "registration/choice_outcome.h"
#include "services/program_submission_result.h"

// How QCOMPARE prints a submission's result ("serverError 500") and a
// choice's fate ("queued") when a comparison fails.
char *toString(const ProgramSubmissionResult &result);
char *toString(ChoiceOutcome::Fate fate);
