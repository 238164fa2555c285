// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench_config.h"

class ResultsTable;

// The preference service with a long stored queue, beside what any program
// must do with the same file: ProgramPreferencesService::load and
// getPendingPrograms from a fresh store (the first read of a new process)
// beside QFile::readAll + QJsonDocument::fromJson, and queueUnconfirmedSubmission
// beside one atomic rewrite of the same document through QSaveFile.
class PreferencesBench
{
public:
    explicit PreferencesBench(const BenchConfig &config);

    void run(ResultsTable &table) const;

private:
    const BenchConfig &m_config;
};
