// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// One running copy per user, with real second processes.
#include "platform/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Starts a probe on the data folder; owns the process and ends it.
class ProbeProcess
{
public:
    // Starts the probe at SINGLE_INSTANCE_PROBE_PATH with the data folder as its first argument,
    // followed by any further arguments. start() returns before the probe has run, so a test
    // learns what it did only through nextLine. The environment defaults to the system's;
    // folderIsOfThisMachineAndLogon passes one with changed folders.
    explicit ProbeProcess(const QString &dataDirectory, const QStringList &more = {},
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProgram(QStringLiteral(SINGLE_INSTANCE_PROBE_PATH));
        m_process.setArguments(QStringList{dataDirectory} + more);
        m_process.setProcessEnvironment(environment);
        m_process.start();
    }
    // Kills a probe that is still running and waits up to 3 seconds for it. A test that stops
    // early on a failed check therefore still ends its probes when they go out of scope.
    ~ProbeProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // Exactly one object owns the process, so one destructor kills and waits for it.
    ProbeProcess(const ProbeProcess &) = delete;
    ProbeProcess &operator=(const ProbeProcess &) = delete;

    // Waits with this process's event loop running: the test process may be
    // the running copy, which must be able to answer meanwhile.
    QString nextLine(int timeoutMs = 10'000)
    {
        // On timeout this returns "<nothing>", which matches no expected line, so the following
        // QCOMPARE fails and shows that value.
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, timeoutMs))
            return QStringLiteral("<nothing>");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Polls the process state with the event loop running, for the same reason as nextLine.
    bool waitForExit(int timeoutMs = 10'000)
    {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    QProcess &process() { return m_process; }

private:
    // The probe lives as long as this object and no longer.
    QProcess m_process;
};

} // namespace

// Each slot starts real probe processes, or uses this process itself, as the copy that holds the
// lock.
class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laterStartAsksTheRunningCopyAndEnds();
    void lockOfACrashedCopyIsTakenOver();
    void twoStartsAtOnceMakeOneRunningCopy();
    void anotherDataFolderIsAnotherUser();
    void programsStartedByTheRunningCopyDoNotHoldItsLock();
    void plantedFilesAreNeitherFollowedNorWaitedOn_data();
    void plantedFilesAreNeitherFollowedNorWaitedOn();
    void noAnswerInTimeShowsAWindowOfItsOwn();
    void lockRemovedUnderTheRunningCopyIsTakenAgain();
    void folderIsOfThisMachineAndLogon();
};

// This process claims first and is the running copy. Each later probe must print "secondary", exit
// normally with code 0, and cause exactly one activationRequested.
void SingleInstanceTest::laterStartAsksTheRunningCopyAndEnds()
{
    QTemporaryDir data;
    SingleInstance running(data.path());
    QCOMPARE(running.claim(), SingleInstance::Role::primary);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    // Two rounds show that the running copy answers every later start, not only the first. On
    // round 2 the count must reach 2.
    for (int start = 1; start <= 2; ++start) {
        ProbeProcess later(data.path());
        QCOMPARE(later.nextLine(), QStringLiteral("secondary"));
        QVERIFY(later.waitForExit());
        QCOMPARE(later.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process().exitCode(), 0);
        // The signal is only counted once this process's event loop runs, so QTRY_ waits for it.
        QTRY_COMPARE(activations.count(), start);
    }
}

void SingleInstanceTest::lockOfACrashedCopyIsTakenOver()
{
    QTemporaryDir data;
    {
        ProbeProcess crashed(data.path());
        QCOMPARE(crashed.nextLine(), QStringLiteral("primary"));
        crashed.process().kill(); // no chance to release its lock
        QVERIFY(crashed.waitForExit());
        QCOMPARE(crashed.process().exitStatus(), QProcess::CrashExit);
    }
    // The lock file is left on disk, yet the claim below gives primary. An existing file is
    // therefore not taken as a held lock.
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("solvane.lock"))));

    SingleInstance next(data.path());
    QCOMPARE(next.claim(), SingleInstance::Role::primary);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    ProbeProcess later(data.path());
    QCOMPARE(later.nextLine(), QStringLiteral("secondary"));
    QTRY_COMPARE(activations.count(), 1);
}

// Both probes are started before either is read, so they race for the same lock.
void SingleInstanceTest::twoStartsAtOnceMakeOneRunningCopy()
{
    QTemporaryDir data;
    ProbeProcess first(data.path());
    ProbeProcess second(data.path());
    const QString firstRole = first.nextLine();
    const QString secondRole = second.nextLine();
    // Exactly one probe must win. The winner must then print "activated" in answer to the loser's
    // request.
    QCOMPARE(QStringList({firstRole, secondRole}).count(QStringLiteral("primary")), 1);
    QCOMPARE(QStringList({firstRole, secondRole}).count(QStringLiteral("secondary")), 1);
    ProbeProcess &running = firstRole == QLatin1String("primary") ? first : second;
    QCOMPARE(running.nextLine(), QStringLiteral("activated"));
}

// A probe using a separate data folder becomes primary, even while this process holds its own
// lock.
void SingleInstanceTest::anotherDataFolderIsAnotherUser()
{
    QTemporaryDir mine;
    QTemporaryDir theirs;
    SingleInstance myCopy(mine.path());
    QCOMPARE(myCopy.claim(), SingleInstance::Role::primary);
    ProbeProcess theirCopy(theirs.path());
    QCOMPARE(theirCopy.nextLine(), QStringLiteral("primary"));
}

// The probe is a child of this process, started while this process holds the lock. If the child
// had inherited the lock, the lock would still be held after reset() and the last claim would not
// give primary.
void SingleInstanceTest::programsStartedByTheRunningCopyDoNotHoldItsLock()
{
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    // Kept on the heap so that reset() can end the running copy while its child keeps running.
    auto running = std::make_unique<SingleInstance>(data.path());
    QCOMPARE(running->claim(), SingleInstance::Role::primary);
    // A program the running copy starts (a browser, say), still running
    // after the copy has ended.
    ProbeProcess started(elsewhere.path());
    QCOMPARE(started.nextLine(), QStringLiteral("primary"));
    running.reset();

    SingleInstance next(data.path());
    QCOMPARE(next.claim(), SingleInstance::Role::primary);
}

void SingleInstanceTest::plantedFilesAreNeitherFollowedNorWaitedOn_data()
{
    QTest::addColumn<QString>("file"); // where something is planted
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("running"); // whether a copy runs already
    // The complaint is a piece of text that the warning must contain. For two rows it is the
    // planted file's name instead of a reason.
    QTest::addColumn<QString>("complaint");
    QTest::newRow("link at the lock to a file elsewhere") << "solvane.lock"
                                                          << "link" << false << "symbolic link";
    QTest::newRow("link at the lock to nothing yet") << "solvane.lock"
                                                     << "dangling" << false << "symbolic link";
    QTest::newRow("link at the request to a file elsewhere") << "solvane.activate"
                                                             << "link" << true << "symbolic link";
    QTest::newRow("FIFO at the lock") << "solvane.lock"
                                      << "fifo" << false << "not a regular file";
    QTest::newRow("FIFO at the request") << "solvane.activate"
                                         << "fifo" << true << "solvane.activate";
    QTest::newRow("folder at the lock") << "solvane.lock"
                                        << "folder" << false << "solvane.lock";
}

void SingleInstanceTest::plantedFilesAreNeitherFollowedNorWaitedOn()
{
#ifndef Q_OS_UNIX
    // Only the Unix branch below plants links and FIFOs.
    QSKIP("links and FIFOs planted in a folder are a Unix matter");
#else
    QFETCH(QString, file);
    QFETCH(QString, what);
    QFETCH(bool, running);
    QFETCH(QString, complaint);
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString planted = data.filePath(file);
    const QString target = elsewhere.filePath(QStringLiteral("precious"));
    // A running copy would take what is planted at its request's place, so it
    // is held still while the later start runs.
    std::unique_ptr<ProbeProcess> runningCopy;
    if (running) {
        runningCopy = std::make_unique<ProbeProcess>(data.path());
        QCOMPARE(runningCopy->nextLine(), QStringLiteral("primary"));
        // SIGSTOP returns 0 on success. If a later check fails, the probe's destructor still kills
        // the stopped process, because SIGKILL also ends a stopped process.
        QCOMPARE(::kill(pid_t(runningCopy->process().processId()), SIGSTOP), 0);
    }
    // Plants one of four things at the file's place: a link to an existing file, a link to a
    // missing file, a FIFO, or a folder.
    if (what == QLatin1String("link")) {
        QFile precious(target);
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.write("keep me");
        precious.close();
        QVERIFY(QFile::link(target, planted));
    } else if (what == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, planted));
    } else if (what == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkpath(planted));
    }

    // The start neither blocks nor writes through the link: it says why the
    // guard cannot work and shows its own window.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("One running copy: .*")
                                            + QRegularExpression::escape(complaint)
                                            + QStringLiteral(".*shows its own window")));
    // The start is built with a 300 ms timeout and must finish its claim within 1000 ms.
    SingleInstance start(data.path(), std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(start.claim(), SingleInstance::Role::primary);
    QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()));
    // With no copy running, the start must report that it is not guarding. With a stopped copy
    // running, either result passes.
    QVERIFY(!start.isGuarding() || running);
    // The link's target must still hold "keep me", and a dangling link's target must still not
    // exist. Either way, nothing was written through the link.
    if (what == QLatin1String("link")) {
        QFile precious(target);
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("keep me"));
    } else if (what == QLatin1String("dangling")) {
        QVERIFY(!QFileInfo::exists(target));
    }
    // Resumes the stopped copy. The probe's destructor then kills it.
    if (runningCopy)
        ::kill(pid_t(runningCopy->process().processId()), SIGCONT);
#endif
}

// This process holds the lock directly through the operating system, with no SingleInstance, so no
// request is ever answered.
void SingleInstanceTest::noAnswerInTimeShowsAWindowOfItsOwn()
{
    // A copy that holds the lock but does not answer (hung, or busy for long):
    // this process, holding the lock the way a running copy does, without
    // watching for requests.
    QTemporaryDir data;
    const QString lock = data.filePath(QStringLiteral("solvane.lock"));
#ifdef Q_OS_WIN
    // Share mode 0 keeps any other handle from opening the file while this one is open.
    // OPEN_ALWAYS creates the file if it is absent.
    const HANDLE held
        = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(lock).utf16()),
                      GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    // The handle, and so the lock, is released only when the test ends, after all its checks.
    const auto release = qScopeGuard([held] { CloseHandle(held); });
#else
    const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT, 0600);
    // LOCK_NB makes the check fail at once, instead of waiting, if the lock cannot be had. The
    // folder is new, so nobody else should hold it.
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
    const auto release = qScopeGuard([held] { ::close(held); });
#endif

    QElapsedTimer clock;
    clock.start();
    // The probe gets "400" as an extra argument. The test expects it to print "unguarded" no
    // sooner than 400 ms after it starts.
    ProbeProcess later(data.path(), {QStringLiteral("400")});
    QCOMPARE(later.nextLine(), QStringLiteral("unguarded"));
    QVERIFY2(clock.elapsed() >= 400, QByteArray::number(clock.elapsed()));
    // The probe is still running after giving up, so it has not ended as a later start does when
    // it is answered.
    QVERIFY(later.process().state() == QProcess::Running); // its window stays
    // The request is left for the running copy, to show its window when it
    // comes back.
    QVERIFY(QFileInfo::exists(data.filePath(QStringLiteral("solvane.activate"))));
}

void SingleInstanceTest::lockRemovedUnderTheRunningCopyIsTakenAgain()
{
#ifdef Q_OS_WIN
    QSKIP("Windows does not let the lock be removed while it is open");
#else
    QTemporaryDir data;
    ProbeProcess running(data.path());
    QCOMPARE(running.nextLine(), QStringLiteral("primary"));
    const QString lock = data.filePath(QStringLiteral("solvane.lock"));
    // The file is removed while the running copy has it open and locked. Unix allows this.
    QVERIFY(QFile::remove(lock));

    // The running copy notices and locks a new file at the same place, so
    // that a later start still finds it.
    QTRY_VERIFY(QFileInfo::exists(lock));
    ProbeProcess later(data.path());
    // The new file must be locked by the running copy: the later start finds it held and gets its
    // request answered.
    QCOMPARE(later.nextLine(), QStringLiteral("secondary"));
    QCOMPARE(running.nextLine(), QStringLiteral("activated"));
#endif
}

// Probes given "--default" instead of a folder choose their own data folder. This test checks
// where that folder is.
void SingleInstanceTest::folderIsOfThisMachineAndLogon()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifdef Q_OS_WIN
    // The local application data folder, never the roaming one, in a folder
    // of this logon session.
    ProbeProcess start(QStringLiteral("--default"), {}, environment);
    QCOMPARE(start.nextLine(), QStringLiteral("primary"));
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    const QString roaming = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    const QFileInfoList sessions
        = QDir(local + QStringLiteral("/Velmora/Solvane")).entryInfoList({QStringLiteral("session-*")}, QDir::Dirs);
    QCOMPARE(sessions.size(), 1);
    QVERIFY(QFileInfo::exists(sessions.first().filePath() + QStringLiteral("/solvane.lock")));
    QVERIFY(!QFileInfo::exists(roaming + QStringLiteral("/Velmora/Solvane/solvane.lock")));
#else
    // The user's runtime folder, which is this machine's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    ProbeProcess start(QStringLiteral("--default"), {}, environment);
    QCOMPARE(start.nextLine(), QStringLiteral("primary"));
    QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("Velmora-Solvane/solvane.lock"))));
    // HOME was never created, so the default start wrote nothing under it.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("home"))));
#endif
    // The same environment leads the later start to the same lock. It gets secondary, and the
    // first probe prints "activated".
    ProbeProcess later(QStringLiteral("--default"), {}, environment);
    QCOMPARE(later.nextLine(), QStringLiteral("secondary"));
    QCOMPARE(start.nextLine(), QStringLiteral("activated"));
}

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
