// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Solvane's benchmarks: start-up and memory against Qt's own floor, the page's
// language switch, relayout and scroll, the registration path and the
// preference queue. One run measures everything, prints a Markdown table and
// writes the same figures, with their samples' summaries, as JSON.
//
// Usage: solvane_bench [--quick] [--only <parts>] [--cpu <n>|all] [--json <file>]
//   --quick  tiny counts: proves that every measurement completes, in seconds;
//            its figures mean nothing.
//   --only   a comma-separated choice of startup, preferences, page, submission
//            (for profiling one part; the README's table comes from all).
//   --cpu    the processor the bench, its threads and its probes run on
//            (default: the last one it may use); "all" leaves them free.
//            Processors of one machine can differ in speed (on a virtual
//            machine by 30 %), so runs free to move between them give figures
//            that jump between two levels.
#include "bench_config.h"
#include "bench_environment.h"
#include "local_endpoint.h"
#include "page_bench.h"
#include "preferences_bench.h"
#include "results_table.h"
#include "startup_bench.h"
#include "submission_bench.h"

#include "application_setup.h"
#include "main_window.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

QString firstLineWith(const QString &path, const QString &prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix.toLatin1()))
            return QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
    }
    return {};
}

// Keeps this process, every thread it starts and every process it spawns on
// one processor; -1 when that did not work.
int pinToProcessor(int wanted)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return -1;
    int processor = wanted;
    if (processor < 0) {
        for (int candidate = 0; candidate < CPU_SETSIZE; ++candidate) {
            if (CPU_ISSET(candidate, &allowed))
                processor = candidate;
        }
    }
    if (processor < 0 || processor >= CPU_SETSIZE || !CPU_ISSET(processor, &allowed))
        return -1;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    return sched_setaffinity(0, sizeof(one), &one) == 0 ? processor : -1;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    BenchConfig config;
    QString jsonPath;
    const QStringList allParts{QStringLiteral("startup"), QStringLiteral("preferences"), QStringLiteral("page"),
                               QStringLiteral("submission")};
    QStringList parts = allParts;
    bool pin = true;
    int processor = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            config = BenchConfig::quickConfig();
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            parts = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','));
            for (const QString &part : std::as_const(parts)) {
                if (!allParts.contains(part)) {
                    std::fprintf(stderr, "unknown part %s; the parts are %s\n", qPrintable(part),
                                 qPrintable(allParts.join(QLatin1Char(','))));
                    return 2;
                }
            }
        } else if (std::strcmp(argv[i], "--cpu") == 0 && i + 1 < argc) {
            ++i;
            pin = std::strcmp(argv[i], "all") != 0;
            processor = pin ? std::atoi(argv[i]) : -1;
        } else if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc) {
            jsonPath = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--only <parts>] [--cpu <n>|all] [--json <file>]\n", argv[0]);
            return 2;
        }
    }

    const int pinnedTo = pin ? pinToProcessor(processor) : -1;
    if (pin && pinnedTo < 0) {
        std::fprintf(stderr, "solvane_bench: cannot keep the bench on processor %d\n", processor);
        return 2;
    }

    BenchEnvironment environment;
    if (!environment.isValid()) {
        say(QStringLiteral("solvane_bench: cannot make a temporary directory"));
        return 1;
    }
    environment.applyToThisProcess();
    QApplication application(argc, argv);
    ApplicationSetup::configure(application);
    if (jsonPath.isEmpty())
        jsonPath = QCoreApplication::applicationDirPath() + QStringLiteral("/solvane-bench.json");

    QJsonObject meta{
        {QStringLiteral("mode"), config.quick ? QStringLiteral("quick") : QStringLiteral("full")},
        {QStringLiteral("parts"), QJsonArray::fromStringList(parts)},
        {QStringLiteral("date"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("buildType"), QStringLiteral(SOLVANE_BENCH_BUILD_TYPE)},
        {QStringLiteral("compiler"), QStringLiteral(__VERSION__)},
        {QStringLiteral("qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("platform"), QGuiApplication::platformName()},
        {QStringLiteral("system"), QSysInfo::prettyProductName()},
        {QStringLiteral("kernel"), QSysInfo::kernelVersion()},
        {QStringLiteral("cpu"), firstLineWith(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"))},
        {QStringLiteral("cpus"), int(sysconf(_SC_NPROCESSORS_ONLN))},
        {QStringLiteral("pinnedToProcessor"), pin ? QJsonValue(pinnedTo) : QJsonValue(QStringLiteral("all"))},
        {QStringLiteral("loadAverageBefore"), loadAverage()},
        {QStringLiteral("counts"),
         QJsonObject{{QStringLiteral("startupRuns"), config.startupRuns},
                     {QStringLiteral("languageSwitches"), config.languageSwitches},
                     {QStringLiteral("relayoutStep"), config.relayoutStep},
                     {QStringLiteral("scrollAnimations"), config.scrollAnimations},
                     {QStringLiteral("submissions"), config.submissions},
                     {QStringLiteral("retryValues"), config.retryValues},
                     {QStringLiteral("retryRounds"), config.retryRounds},
                     {QStringLiteral("queueEntries"), config.queueEntries},
                     {QStringLiteral("preferenceRepeats"), config.preferenceRepeats}}}};
    const QString buildType = QStringLiteral(SOLVANE_BENCH_BUILD_TYPE);
    if (buildType != QLatin1String("Release") && buildType != QLatin1String("RelWithDebInfo"))
        say(QStringLiteral("solvane_bench: this is a %1 build; its figures are not the application's").arg(buildType));

    QElapsedTimer total;
    total.start();
    ResultsTable table;
    LocalEndpoint endpoint;
    if (!endpoint.start()) {
        say(QStringLiteral("solvane_bench: the local endpoint cannot listen"));
        return 1;
    }

    // Processes first, while this one is still small: its size is what every
    // fork of a probe copies.
    if (parts.contains(QStringLiteral("startup"))) {
        say(QStringLiteral("== start-up and memory (%1 runs per probe)").arg(config.startupRuns));
        StartupBench startup(config, environment);
        if (!startup.run(table)) {
            say(QStringLiteral("solvane_bench: start-up: ") + startup.error());
            return 1;
        }
    }
    if (parts.contains(QStringLiteral("preferences"))) {
        say(QStringLiteral("== preferences"));
        PreferencesBench(config).run(table);
    }
    if (parts.contains(QStringLiteral("page"))) {
        say(QStringLiteral("== language switch, relayout, scroll"));
        PageBench page(config, endpoint.url());
        if (!page.run(table)) {
            say(QStringLiteral("solvane_bench: page: ") + page.error());
            return 1;
        }
    }
    if (parts.contains(QStringLiteral("submission"))) {
        say(QStringLiteral("== submission and resubmission"));
        SubmissionBench submission(config, endpoint);
        if (!submission.run(table)) {
            say(QStringLiteral("solvane_bench: submission: ") + submission.error());
            return 1;
        }
    }

    meta.insert(QStringLiteral("loadAverageAfter"), loadAverage());
    meta.insert(QStringLiteral("seconds"), double(total.elapsed()) / 1000.0);
    std::fputs(qPrintable(table.markdown()), stdout);
    std::fflush(stdout);

    QFile json(jsonPath);
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || json.write(QJsonDocument(table.json(meta)).toJson()) < 0) {
        say(QStringLiteral("solvane_bench: cannot write ") + jsonPath);
        return 1;
    }
    say(QStringLiteral("%1 run, %2 s, load average %3 before and %4 after; JSON: %5")
            .arg(meta.value(QStringLiteral("mode")).toString())
            .arg(meta.value(QStringLiteral("seconds")).toDouble(), 0, 'f', 1)
            .arg(meta.value(QStringLiteral("loadAverageBefore")).toString(), loadAverage(),
                 QFileInfo(jsonPath).absoluteFilePath()));
    const QStringList missed = table.missedGoals();
    if (!missed.isEmpty() && !config.quick)
        say(QStringLiteral("goals missed: ") + missed.join(QStringLiteral("; ")));
    return 0;
}
