// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "bench_config.h"

#include <QJsonObject>
#include <QString>

class BenchEnvironment;
class ResultsTable;

// Start-up time and peak memory of whole processes: the page probe (started
// as main starts the application) with empty and with filled preferences,
// and the floor probe (Qt Widgets showing one label in a window of the same
// size), run in turns.
//
// The time runs from just before QProcess::start() in this process to the
// moment, read by the probe from the same monotonic clock, at which its first
// frame has been drawn. Reading the end in the probe keeps the pipe and this
// process's event loop out of the figure; fork, exec, dynamic linking,
// static initialisers, the QApplication and everything up to the frame are
// in it. Peak memory is the probe's VmHWM just before it exits.
class StartupBench
{
public:
    StartupBench(const BenchConfig &config, const BenchEnvironment &environment);

    // False, with the reason in error(), when a probe failed.
    bool run(ResultsTable &table);
    QString error() const { return m_error; }

private:
    struct Probe;
    // The start-up's phases, each ending at a time the probe reports: exec
    // and dynamic linking up to main, the QApplication, the rest of main's
    // set-up, the window made and shown, and the first frame.
    static constexpr int phaseCount = 5;
    struct Run {
        double phasesMs[phaseCount] = {};
        double startupMs = 0;
        double dialogMs = 0;
        double peakMiB = 0;
        double peakAtFrameMiB = 0;
        int width = 0;
        int height = 0;
    };

    bool runOnce(const Probe &probe, Run &run);

    const BenchConfig &m_config;
    const BenchEnvironment &m_environment;
    QString m_error;
};
