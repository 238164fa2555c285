// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The preference file as more than one process sees it: two copies of the
// application writing to it in turn, a disk that fills up, a file that is not
// a regular file. Each runs the store in real second processes.
#include "store/preference_store.h"
#include "temp_preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

// One preferences_probe process, driven line by line.
class Probe
{
public:
    explicit Probe(const QString &filePath) { start(QStringLiteral(PREFERENCES_PROBE_PATH), {filePath}); }
    Probe(const QString &program, const QStringList &arguments) { start(program, arguments); }

    ~Probe()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    // The line the probe printed when it opened the file.
    QString opened() { return readLine(); }

    QString ask(const QByteArray &command)
    {
        m_process.write(command + '\n');
        return readLine();
    }

    QByteArray dump(const QByteArray &name = {})
    {
        return QByteArray::fromBase64(ask(name.isEmpty() ? "dump" : "dump " + name).toLatin1());
    }
    QString errors() const { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    void start(const QString &program, const QStringList &arguments)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.start();
    }

    QString readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10'000))
                return QStringLiteral("<no answer>");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    mutable QProcess m_process;
};

QJsonObject objectOf(const QByteArray &content)
{
    return QJsonDocument::fromJson(content).object();
}

QStringList queueOf(const QByteArray &content)
{
    return storedStringList(content, QStringLiteral("pendingProgramQueue"));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

class PreferenceProcessesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoProcessesKeepEachOthersQueuedValues_data();
    void twoProcessesKeepEachOthersQueuedValues();
    void fullDiskLeavesTheFileByteForByte();
    void fullDiskKeepsADamagedFileUntilItsCopyIsWhole();
    void fileThatIsNotARegularFileDoesNotBlock();
};

void PreferenceProcessesTest::twoProcessesKeepEachOthersQueuedValues_data()
{
    QTest::addColumn<bool>("firstWritesFirst");
    QTest::newRow("the copy started first writes first") << true;
    QTest::newRow("the copy started second writes first") << false;
}

void PreferenceProcessesTest::twoProcessesKeepEachOthersQueuedValues()
{
    QFETCH(bool, firstWritesFirst);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("preferences.json"));
    writeFile(path, R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["Brenmoor Foundation"],
                       "another.application": {"kept": [1, 2]}})");

    // Both have read the file before either writes.
    Probe first(path);
    Probe second(path);
    QCOMPARE(first.opened(), QStringLiteral("ok"));
    QCOMPARE(second.opened(), QStringLiteral("ok"));
    Probe &earlier = firstWritesFirst ? first : second;
    Probe &later = firstWritesFirst ? second : first;
    QCOMPARE(earlier.ask("enqueue QUENDA"), QStringLiteral("ok"));
    QCOMPARE(later.ask("enqueue Pellaro"), QStringLiteral("ok"));
    QCOMPARE(earlier.ask("enqueue Dunvarra Arts"), QStringLiteral("ok"));

    const QByteArray stored = readFile(path);
    QCOMPARE(queueOf(stored), (QStringList{"Brenmoor Foundation", "QUENDA", "Pellaro", "Dunvarra Arts"}));
    QCOMPARE(objectOf(stored).value(QStringLiteral("userProgram")).toString(), QStringLiteral("QUENDA"));
    QCOMPARE(objectOf(stored).value(QStringLiteral("another.application")).toObject().value(QStringLiteral("kept")),
             QJsonValue(QJsonArray{1, 2}));
    // The lock is gone with the write.
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("preferences.json")});
}

namespace {

// The arguments of unshare that start preferences_probe in a mount namespace
// of its own, on a 64 KiB tmpfs over `folder`, so that the disk can really be
// filled up.
QStringList probeOnSmallDisk(const QString &folder)
{
    QStringList unshare{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        unshare << QStringLiteral("--map-root-user");
#endif
    unshare << QStringLiteral("sh") << QStringLiteral("-c")
            << QStringLiteral("mount -t tmpfs -o size=64k solvane-test \"$1\" && exec \"$2\" \"$1/preferences.json\"")
            << QStringLiteral("sh") << folder << QStringLiteral(PREFERENCES_PROBE_PATH);
    return unshare;
}

// A probe on a small disk of its own; `opened` is its first answer, "<no
// answer>" where no mount namespace can be made.
struct SmallDisk {
    QTemporaryDir folder;
    Probe probe{QStringLiteral("unshare"), probeOnSmallDisk(folder.path())};
    QString opened = probe.opened();
};

} // namespace

void PreferenceProcessesTest::fullDiskLeavesTheFileByteForByte()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a private mount namespace (Linux) for a small file system of its own");
#else
    SmallDisk disk;
    if (disk.opened == QLatin1String("<no answer>"))
        QSKIP(qPrintable(QStringLiteral("no private mount namespace here: ") + disk.probe.errors()));
    QCOMPARE(disk.opened, QStringLiteral("ok"));
    Probe &probe = disk.probe;

    QCOMPARE(probe.ask("payload 12000"), QStringLiteral("ok"));
    QCOMPARE(probe.ask("enqueue Pellaro"), QStringLiteral("ok"));
    const QByteArray before = probe.dump();
    QCOMPARE(queueOf(before), QStringList{QStringLiteral("Pellaro")});

    QCOMPARE(probe.ask("fill"), QStringLiteral("ok"));
    // The rewrite fails, says so, and the file is the old one, byte for byte,
    // with no temporary file left beside it.
    QVERIFY(probe.ask("enqueue QUENDA").startsWith(QLatin1String("error ")));
    QVERIFY(probe.ask("payload 16000").startsWith(QLatin1String("error ")));
    QCOMPARE(probe.dump(), before);
    QCOMPARE(probe.ask("entries"), QStringLiteral("filler,preferences.json"));

    // With room again, the changes that failed are written after all.
    QCOMPARE(probe.ask("unfill"), QStringLiteral("ok"));
    QCOMPARE(probe.ask("write-unsaved"), QStringLiteral("ok"));
    const QByteArray after = probe.dump();
    QCOMPARE(queueOf(after), (QStringList{"Pellaro", "QUENDA"}));
    QCOMPARE(objectOf(after).value(QStringLiteral("payload")).toString().size(), 16000);
#endif
}

void PreferenceProcessesTest::fullDiskKeepsADamagedFileUntilItsCopyIsWhole()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a private mount namespace (Linux) for a small file system of its own");
#else
    SmallDisk disk;
    if (disk.opened == QLatin1String("<no answer>"))
        QSKIP(qPrintable(QStringLiteral("no private mount namespace here: ") + disk.probe.errors()));
    QCOMPARE(disk.opened, QStringLiteral("ok"));
    Probe &probe = disk.probe;

    // A damaged file of some kilobytes, more than the full disk has room for.
    const QByteArray damaged
        = R"({"pendingProgramQueue": ["Pellaro"], "notes": ")" + QByteArray(10000, 'n') + R"("} and more)";
    QCOMPARE(probe.ask("write " + damaged.toBase64()), QStringLiteral("ok"));
    QCOMPARE(probe.ask("fill"), QStringLiteral("ok"));

    // Its copy cannot be written whole: nothing replaces the file, and no
    // part of a copy is left.
    QVERIFY(probe.ask("enqueue QUENDA").startsWith(QLatin1String("error ")));
    QCOMPARE(probe.dump(), damaged);
    QCOMPARE(probe.ask("entries"), QStringLiteral("filler,preferences.json"));

    // With room again: the copy, then the new file with what could be read.
    QCOMPARE(probe.ask("unfill"), QStringLiteral("ok"));
    QCOMPARE(probe.ask("write-unsaved"), QStringLiteral("ok"));
    QCOMPARE(probe.ask("entries"), QStringLiteral("preferences.json,preferences.json.damaged-1"));
    QCOMPARE(probe.dump("preferences.json.damaged-1"), damaged);
    const QByteArray after = probe.dump();
    QCOMPARE(queueOf(after), (QStringList{"Pellaro", "QUENDA"}));
    QCOMPARE(objectOf(after).value(QStringLiteral("notes")).toString().size(), 10000);
#endif
}

void PreferenceProcessesTest::fileThatIsNotARegularFileDoesNotBlock()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are a Unix matter");
#else
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("preferences.json"));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    // Nobody writes to the FIFO: reading it would wait for ever.
    Probe probe(path);
    const QString opened = probe.opened();
    QVERIFY2(opened.startsWith(QLatin1String("error ")), qPrintable(opened));
    QVERIFY(opened.contains(QLatin1String("not a regular file")));
    QVERIFY(QFileInfo::exists(path) && !QFileInfo(path).isFile());
#endif
}

QTEST_GUILESS_MAIN(PreferenceProcessesTest)
#include "tst_preference_processes.moc"
