// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "services/program_submission_result.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

// Where program values are sent, and the token that goes with them.
struct ProgramEndpoint {
    QUrl url;
    QString token;
};

// Sends program values to the endpoint. Every outcome is a
// ProgramSubmissionResult; nothing is thrown. Made by the network module
// (see NetworkModule), which is loaded only once something is to be sent.
class ProgramSubmitter
{
public:
    virtual ~ProgramSubmitter() = default;

    virtual QCoro::Task<ProgramSubmissionResult> submitProgram(const QString &program) const = 0;
    // Aborts every submission in flight and makes every later one fail at once.
    virtual void close() = 0;
};
