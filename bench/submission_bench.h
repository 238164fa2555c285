// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench_config.h"

#include <QString>

class LocalEndpoint;
class ResultsTable;

// The registration path against a local endpoint that answers at once, beside
// the bare round trip of the same request through a plain
// QNetworkAccessManager, in turns:
//
// - Save: HomePage::submitProgramChoice up to MessageHost::messageShown
//   of the success message (the choice stored, the submission recorded, the
//   request, the message).
// - Resubmission: resendPendingPrograms over a stored queue, up to
//   the queue written back, per value.
class SubmissionBench
{
public:
    SubmissionBench(const BenchConfig &config, LocalEndpoint &endpoint);

    bool run(ResultsTable &table);
    QString error() const { return m_error; }

private:
    const BenchConfig &m_config;
    LocalEndpoint &m_endpoint;
    QString m_error;
};
