// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "startup_bench.h"

#include "bench_environment.h"
#include "probes/probe_report.h"
#include "results_table.h"
#include "samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <optional>

namespace {

// Returns the path compiled into the bench when a file exists there, and otherwise the file name
// joined to the bench's own directory. The fallback is not checked, so a probe absent from both
// places shows up as a failed start in runOnce.
QString probePath(const char *builtPath, const QString &fileName)
{
    // Next to the bench when the build tree has moved since it was built.
    const QString path = QString::fromLocal8Bit(builtPath);
    return QFileInfo::exists(path) ? path : QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
}

// The filled probe's preference file, written byte for byte before each of its runs.
const QByteArray registeredUser = QByteArrayLiteral(R"({"hasSeenForm": true, "userProgram": "QUENDA"})");

// The goals, as ratios to the floor.
constexpr double firstFrameLimit = 1.25;
constexpr double dialogFrameLimit = 1.5;
constexpr double memoryLimit = 1.3;

// Takes the medians of both sample sets, with the floor as the baseline. For example, a floor
// median of 200 ms and ours of 230 ms give 1.15, which is within 1.25 and is shown as "1.15 ×".
ResultRow ratioRow(const QString &id, const QString &measure, const QString &unit, const Samples &ours,
                   const Samples &floor, double limit)
{
    ResultRow row = ResultRow::medians(
        id, measure, unit, ours, floor,
        QStringLiteral("floor probe: QApplication and one QLabel window of the same size"), QStringLiteral("floor"));
    row.goal = QStringLiteral("≤ %1 × floor").arg(limit);
    const double ratio = *row.ratio();
    // A ratio exactly equal to the limit still meets the goal.
    row.met = ratio <= limit;
    row.judged = QString::number(ratio, 'f', 2) + QStringLiteral(" ×");
    return row;
}

} // namespace

// One kind of child process. Its name picks its preference file and environment from
// BenchEnvironment.
struct StartupBench::Probe {
    QString name;
    QString program;
    QStringList arguments;
    std::optional<QByteArray> preferences; // none: no preference file at all
};

StartupBench::StartupBench(const BenchConfig &config, const BenchEnvironment &environment)
    : m_config(config)
    , m_environment(environment)
{ }

// Fills run only after every check has passed, so on failure run is left untouched and the reason
// is in m_error.
bool StartupBench::runOnce(const Probe &probe, Run &run)
{
    const QString preferences = m_environment.preferencesFile(probe.name);
    // Removed first so that a file left by an earlier run, such as a filled one, never reaches a
    // probe that wants no file.
    QFile::remove(preferences);
    if (probe.preferences) {
        QDir().mkpath(QFileInfo(preferences).absolutePath());
        QFile file(preferences);
        // A failed open or a short write both count as failure.
        if (!file.open(QIODevice::WriteOnly) || file.write(*probe.preferences) != probe.preferences->size()) {
            m_error = QStringLiteral("cannot write %1").arg(preferences);
            return false;
        }
    }

    QProcess process;
    process.setProgram(probe.program);
    process.setArguments(probe.arguments);
    process.setProcessEnvironment(m_environment.probeEnvironment(probe.name));
    // Keeps stderr out of the stdout line parsed as the report, and keeps it for the failure
    // message.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Read before start() so that fork and exec fall inside the figure.
    const qint64 startNs = ProbeReport::monotonicNs();
    process.start();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 probe failed (exit %2): %3")
                      .arg(probe.name)
                      .arg(process.exitCode())
                      .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return false;
    }
    // Only the last line is the report. On empty output the split gives one empty line, which
    // parses to an empty object and is caught just below.
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    const QJsonObject report = QJsonDocument::fromJson(lines.last()).object();
    const qint64 firstFrameNs = report.value(QStringLiteral("firstFrameNs")).toInteger();
    // A missing key reads as 0, so a missing or unparsable report, or one dated before the start,
    // is rejected here.
    if (firstFrameNs <= startNs) {
        m_error
            = QStringLiteral("%1 probe reported no frame: %2").arg(probe.name, QString::fromLocal8Bit(lines.last()));
        return false;
    }
    // For example, a start at 1,000,000,000 ns and a frame at 1,180,000,000 ns give 180 ms.
    run.startupMs = double(firstFrameNs - startNs) / 1e6;
    qint64 phaseStart = startNs;
    int phase = 0;
    // Each phase runs from the previous timestamp to this one. Because the last key is
    // firstFrameNs, the five phases always add up to startupMs.
    for (const char *end : {"mainNs", "applicationNs", "configuredNs", "shownNs", "firstFrameNs"}) {
        const qint64 phaseEnd = report.value(QLatin1String(end)).toInteger();
        run.phasesMs[phase++] = double(phaseEnd - phaseStart) / 1e6;
        phaseStart = phaseEnd;
    }
    const qint64 dialogFrameNs = report.value(QStringLiteral("dialogFrameNs")).toInteger();
    // Set to 0 when the probe reports no dialog frame; run() rejects that only for the empty
    // probe.
    run.dialogMs = dialogFrameNs > startNs ? double(dialogFrameNs - startNs) / 1e6 : 0;
    run.peakMiB = double(report.value(QStringLiteral("vmHwmKiB")).toInteger()) / 1024.0;
    // When the at-frame key is absent, this equals the peak. For example, 81920 KiB gives 80 MiB.
    run.peakAtFrameMiB = double(report.value(QStringLiteral("vmHwmAtFrameKiB"))
                                    .toInteger(report.value(QStringLiteral("vmHwmKiB")).toInteger()))
        / 1024.0;
    run.width = report.value(QStringLiteral("width")).toInt();
    run.height = report.value(QStringLiteral("height")).toInt();
    return true;
}

// A warm-up pass, then startupRuns rotated rounds, then rows written to the table. Any failed
// probe ends it at once.
bool StartupBench::run(ResultsTable &table)
{
    const QString pageProbe = probePath(SOLVANE_BENCH_PAGE_PROBE, QStringLiteral("solvane_bench_page_probe"));
    const QString floorProbe = probePath(SOLVANE_BENCH_FLOOR_PROBE, QStringLiteral("solvane_bench_floor_probe"));
    const Probe empty{QStringLiteral("empty"), pageProbe, {QStringLiteral("--until-dialog")}, std::nullopt};
    const Probe filled{QStringLiteral("filled"), pageProbe, {}, registeredUser};

    // One unmeasured run of each first: the files are in the page cache for
    // every measured run, and the page tells the floor its window size.
    Run warmUp;
    // Both page runs write into the same Run, so the filled run's window size is the one handed to
    // the floor.
    if (!runOnce(empty, warmUp) || !runOnce(filled, warmUp))
        return false;
    // Built only after the warm-up, because its arguments are the page's reported width and
    // height.
    const Probe floor{QStringLiteral("floor"),
                      floorProbe,
                      {QString::number(warmUp.width), QString::number(warmUp.height)},
                      std::nullopt};
    if (!runOnce(floor, warmUp))
        return false;

    // In turns, the order rotating each round, so that drift of the machine
    // during the run reaches all three alike.
    const std::array<const Probe *, 3> probes{&floor, &empty, &filled};
    // Indexed by position in probes: 0 is the floor, 1 is empty and 2 is filled. phases is indexed
    // by probe, then by phase.
    Samples startup[3], peak[3], peakAtFrame[3], dialog, phases[3][phaseCount];
    for (int round = 0; round < m_config.startupRuns; ++round) {
        for (int turn = 0; turn < 3; ++turn) {
            // Round 0 runs the floor, empty, filled; round 1 runs empty, filled, floor; round 2
            // runs filled, floor, empty. Every probe runs once per round, so each set holds
            // startupRuns samples.
            const int which = (round + turn) % 3;
            Run run;
            if (!runOnce(*probes[which], run))
                return false;
            startup[which].add(run.startupMs);
            for (int phase = 0; phase < phaseCount; ++phase)
                phases[which][phase].add(run.phasesMs[phase]);
            peak[which].add(run.peakMiB);
            peakAtFrame[which].add(run.peakAtFrameMiB);
            // Only the empty probe is asked to reach the dialog; a run without it aborts the whole
            // bench.
            if (which == 1) {
                if (run.dialogMs <= 0) {
                    m_error = QStringLiteral("the empty-preferences probe never showed the program dialog");
                    return false;
                }
                dialog.add(run.dialogMs);
            }
        }
    }

    // Each round's own ratio: the runs of a round are seconds apart, so this
    // one is the least touched by the machine's drift.
    const auto pairedRatios = [&startup](int which) {
        // Pairs by index, which is valid because each probe has exactly one sample per round. For
        // example, empty at 240 ms and floor at 200 ms in one round give 1.2.
        Samples ratios;
        for (int round = 0; round < startup[0].count(); ++round)
            ratios.add(startup[which].values().at(round) / startup[0].values().at(round));
        return ratios.summary();
    };
    const auto phaseMedians = [&phases](int which) {
        QJsonObject medians;
        int phase = 0;
        // The names follow the order of the report keys read in runOnce.
        for (const char *name : {"toMain", "application", "restOfMainSetUp", "windowMadeAndShown", "toFirstFrame"})
            medians.insert(QLatin1String(name), phases[which][phase++].median());
        return medians;
    };
    // By now warmUp holds the floor warm-up's report, so these are the dimensions the floor
    // reported.
    const QString size = QStringLiteral("%1 × %2").arg(warmUp.width).arg(warmUp.height);
    ResultRow emptyRow
        = ratioRow(QStringLiteral("startup.empty"),
                   QStringLiteral("Start-up to first frame, empty preferences (dialog requested), %1").arg(size),
                   QStringLiteral("ms"), startup[1], startup[0], firstFrameLimit);
    emptyRow.details.insert(QStringLiteral("phaseMedians"), phaseMedians(1));
    emptyRow.details.insert(QStringLiteral("floorPhaseMedians"), phaseMedians(0));
    emptyRow.details.insert(QStringLiteral("ratioPerRound"), pairedRatios(1));
    table.add(emptyRow);
    ResultRow filledRow = ratioRow(QStringLiteral("startup.filled"),
                                   QStringLiteral("Start-up to first frame, filled preferences (no dialog)"),
                                   QStringLiteral("ms"), startup[2], startup[0], firstFrameLimit);
    filledRow.details.insert(QStringLiteral("phaseMedians"), phaseMedians(2));
    filledRow.details.insert(QStringLiteral("floorPhaseMedians"), phaseMedians(0));
    filledRow.details.insert(QStringLiteral("ratioPerRound"), pairedRatios(2));
    table.add(filledRow);

    // The dialog frame is judged against the floor's first frame, not against the empty probe's
    // own first frame.
    table.add(ratioRow(QStringLiteral("startup.dialogShown"),
                       QStringLiteral("Start-up to the frame showing the program dialog, empty preferences"),
                       QStringLiteral("ms"), dialog, startup[0], dialogFrameLimit));

    // The page's probes read the peak once the start-up is over (the page
    // whole, every picture decoded); the floor's, after its first frame.
    ResultRow emptyMemory
        = ratioRow(QStringLiteral("memory.empty"),
                   QStringLiteral("Peak resident memory (VmHWM), empty preferences, dialog shown, start-up over"),
                   QStringLiteral("MiB"), peak[1], peak[0], memoryLimit);
    // Only the start-up-over peak is judged; the peak at the measured frame is kept as a detail.
    emptyMemory.details.insert(QStringLiteral("atMeasuredFrame"), peakAtFrame[1].summary());
    table.add(emptyMemory);
    ResultRow filledMemory = ratioRow(QStringLiteral("memory.filled"),
                                      QStringLiteral("Peak resident memory (VmHWM), filled preferences, start-up over"),
                                      QStringLiteral("MiB"), peak[2], peak[0], memoryLimit);
    filledMemory.details.insert(QStringLiteral("atMeasuredFrame"), peakAtFrame[2].summary());
    table.add(filledMemory);
    return true;
}
