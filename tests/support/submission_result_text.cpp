// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "submission_result_text.h"

#include <QByteArray>
#include <QtGlobal>

// QTest deletes the returned text with delete[], hence qstrdup; a status code, when present,
// follows the name after one space.
char *toString(const ProgramSubmissionResult &result)
{
    // Indexed by the enum's value, so this order must match the enum's.
    static const char *const names[] = {"success", "timeout", "networkError", "serverError"};
    QByteArray text = names[static_cast<int>(result.status)];
    if (result.statusCode)
        text += ' ' + QByteArray::number(*result.statusCode);
    return qstrdup(text.constData());
}

char *toString(ChoiceOutcome::Fate fate)
{
    static const char *const names[] = {"delivered", "queued", "ignored"};
    return qstrdup(names[static_cast<int>(fate)]);
}
