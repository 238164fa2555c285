// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "preferences_bench.h"

#include "probes/probe_report.h"
#include "results_table.h"
#include "samples.h"

#include "services/program_preferences_service.h"
#include "store/preference_store.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Converts the nanoseconds elapsed on the probes' clock since startNs into milliseconds, the unit
// of every row this bench adds. For example, 2,500,000 ns gives 2.5 ms.
double msSince(qint64 startNs)
{
    return double(ProbeReport::monotonicNs() - startNs) / 1e6;
}

// Builds the document the store will find on disk: the form marked as seen, a user program, and a
// pending queue of `entries` strings. The expression i % 7 + 1 cycles the names through 1..7, so
// 10 entries read 1..7 and then 1..3, and the queue holds repeated values.
QJsonObject storedDocument(int entries)
{
    QJsonArray queue;
    for (int i = 0; i < entries; ++i)
        queue.append(QStringLiteral("Velmora program %1").arg(i % 7 + 1));
    return {{ProgramPreferencesService::hasSeenFormKey, true},
            {ProgramPreferencesService::userProgramKey, QStringLiteral("QUENDA")},
            {ProgramPreferencesService::pendingProgramQueueKey, queue}};
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Creates the parent directory first, because the store's default path may not exist yet on a
    // fresh home. If the open fails, nothing is written and the caller is not told.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// What any reader of the file does: read it and parse it. The document is
// returned, so that freeing it is not timed (the store keeps its own).
QJsonDocument readAndParse(const QString &path)
{
    QFile file(path);
    // An unreadable file yields a null document. The caller's isObject check turns that into a
    // warning instead of a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

// What any durable, atomic rewrite of the document does.
void rewrite(const QString &path, const QJsonObject &document)
{
    // Writes to a sibling path ending in ".baseline", so the timed baseline never replaces the
    // file the store reads. QSaveFile writes to a temporary file and replaces the target only on
    // commit.
    QSaveFile file(path + QStringLiteral(".baseline"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
        file.commit();
    }
}

// Wraps ResultRow::medians with the unit fixed to ms, and stores the baseline's summary in the
// details under "baseline".
ResultRow row(const QString &id, const QString &measure, const Samples &ours, const Samples &baseline,
              const QString &baselineName)
{
    return ResultRow::medians(id, measure, QStringLiteral("ms"), ours, baseline, baselineName,
                              QStringLiteral("baseline"));
}

} // namespace

PreferencesBench::PreferencesBench(const BenchConfig &config)
    : m_config(config)
{ }

void PreferencesBench::run(ResultsTable &table) const
{
    // Uses the store's own default path, so both the service and the baseline work on the file the
    // application would use. The file is removed again at the end of run.
    const QString path = PreferenceStore::defaultFilePath();
    // Kept mutable because the enqueue baseline later appends to it in step with the service's
    // queue.
    QJsonObject document = storedDocument(m_config.queueEntries);
    const QByteArray content = QJsonDocument(document).toJson(QJsonDocument::Indented);
    writeFile(path, content);

    // One sample set per measure. The parse set is the shared baseline of both the load row and
    // the getPendingPrograms row.
    Samples load, pending, parse;
    // Each measurement starts from the same state: no store, nothing parsed.
    for (int i = 0; i < m_config.preferenceRepeats; ++i) {
        {
            // A new process: a new store reads the file again.
            const qint64 start = ProbeReport::monotonicNs();
            // The store is constructed inside the timed span, so whatever it does on creation and
            // first read counts toward the load figure.
            const ProgramPreferencesService fresh(std::make_shared<PreferenceStore>(path));
            // The call is what is timed; its answer is discarded, and Q_UNUSED only silences the
            // unused-variable warning.
            const bool ask = fresh.shouldAsk(false);
            // The clock is read before the block ends, so destroying the service and its store is
            // not timed.
            load.add(msSince(start));
            Q_UNUSED(ask);
        }
        {
            const qint64 start = ProbeReport::monotonicNs();
            const ProgramPreferencesService fresh(std::make_shared<PreferenceStore>(path));
            const QStringList queue = fresh.pendingPrograms();
            pending.add(msSince(start));
            // A length other than the one written means the store did not read the generated
            // document. This is only a warning, and the figure is still recorded.
            if (queue.size() != m_config.queueEntries)
                qWarning("the stored queue read back with %d entries", int(queue.size()));
        }
        {
            const qint64 start = ProbeReport::monotonicNs();
            // The baseline: the same file read and parsed directly, with no store involved.
            const QJsonDocument parsed = readAndParse(path);
            parse.add(msSince(start));
            if (!parsed.isObject())
                qWarning("the stored document did not read back as a JSON object");
        }
    }

    const QString goal = QStringLiteral("< 20 ms");
    const QString parseName = QStringLiteral("QFile::readAll + QJsonDocument::fromJson of the same file");
    const QString entries = QString::number(m_config.queueEntries);
    ResultRow loadRow = row(QStringLiteral("preferences.load"),
                            QStringLiteral("Preferences: `load` with a %1-entry queue, fresh store").arg(entries), load,
                            parse, parseName);
    loadRow.goal = goal;
    // The goal looks only at Solvane's median, not at the ratio. For example, a median of 12.4 ms
    // is met, and judged reads "12.4 ms".
    loadRow.met = loadRow.ours < 20;
    loadRow.judged = ResultsTable::withUnit(loadRow.ours, loadRow.unit);
    table.add(loadRow);

    ResultRow pendingRow
        = row(QStringLiteral("preferences.getPendingPrograms"),
              QStringLiteral("Preferences: `getPendingPrograms`, %1 entries, fresh store").arg(entries), pending, parse,
              parseName);
    pendingRow.goal = goal;
    pendingRow.met = pendingRow.ours < 20;
    pendingRow.judged = ResultsTable::withUnit(pendingRow.ours, pendingRow.unit);
    table.add(pendingRow);

    // Appending a value that was not confirmed, as a Save whose submission
    // failed does: the store is loaded (as it is after start-up); every call
    // rewrites the whole file.
    const ProgramPreferencesService service(std::make_shared<PreferenceStore>(path));
    // Reads the queue once before the loop, so the store is already loaded. The loop then times
    // only the append and its rewrite, not a first read.
    service.pendingPrograms();
    Samples enqueue, write;
    for (int i = 0; i < m_config.preferenceRepeats; ++i) {
        qint64 start = ProbeReport::monotonicNs();
        service.queueUnconfirmedSubmission(QStringLiteral("QUENDA"));
        enqueue.add(msSince(start));

        // The baseline document grows in lockstep with the service's queue. After N repeats, both
        // sides have written queues of entries+1 up to entries+N, so each pair of figures compares
        // documents of the same length.
        QJsonArray queue = document.value(ProgramPreferencesService::pendingProgramQueueKey).toArray();
        queue.append(QStringLiteral("QUENDA"));
        document.insert(ProgramPreferencesService::pendingProgramQueueKey, queue);
        start = ProbeReport::monotonicNs();
        rewrite(path, document);
        write.add(msSince(start));
    }
    table.add(row(QStringLiteral("preferences.queueUnconfirmedSubmission"),
                  QStringLiteral("Preferences: `queueUnconfirmedSubmission` onto %1 entries").arg(entries), enqueue,
                  write, QStringLiteral("one QSaveFile rewrite of the same document (with its commit)")));

    // One change of a small file, as Save makes several: every write is a
    // durable, atomic rewrite, so its cost is mostly the disk's flush.
    const QJsonObject small{{ProgramPreferencesService::hasSeenFormKey, true},
                            {ProgramPreferencesService::userProgramKey, QStringLiteral("QUENDA")}};
    // Replaces the long-queue file with a two-key document, so the singleWrite figure reflects a
    // small file rather than the queue.
    writeFile(path, QJsonDocument(small).toJson());
    const auto store = std::make_shared<PreferenceStore>(path);
    store->value(ProgramPreferencesService::hasSeenFormKey); // read once, as after start-up
    Samples change, smallWrite;
    for (int i = 0; i < m_config.preferenceRepeats; ++i) {
        qint64 start = ProbeReport::monotonicNs();
        // The inserted value equals the stored one, so the document keeps the same content and
        // size across iterations, like the baseline's unchanged `small`.
        store->change([](QJsonObject &values) { values.insert(ProgramPreferencesService::hasSeenFormKey, true); });
        change.add(msSince(start));
        start = ProbeReport::monotonicNs();
        rewrite(path, small);
        smallWrite.add(msSince(start));
    }
    table.add(row(QStringLiteral("preferences.singleWrite"),
                  QStringLiteral("Preferences: one change of a small file (`PreferenceStore::change`)"), change,
                  smallWrite, QStringLiteral("one QSaveFile rewrite of the same document (with its commit)")));

    // Both the baseline's sibling file and the store's file are removed, so nothing from the bench
    // is left at the default path.
    QFile::remove(path + QStringLiteral(".baseline"));
    QFile::remove(path);
}
