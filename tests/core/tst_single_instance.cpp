// One running copy per user, with real second processes.
#include "platform/single_instance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Starts a probe on the data folder; owns the process and ends it.
class ProbeProcess
{
public:
    explicit ProbeProcess(const QString &dataDirectory)
    {
        m_process.setProgram(QStringLiteral(SINGLE_INSTANCE_PROBE_PATH));
        m_process.setArguments({dataDirectory});
        m_process.start();
    }
    ~ProbeProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    ProbeProcess(const ProbeProcess &) = delete;
    ProbeProcess &operator=(const ProbeProcess &) = delete;

    // Waits with this process's event loop running: the test process may be
    // the running copy, which must be able to answer meanwhile.
    QString nextLine(int timeoutMs = 10'000)
    {
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, timeoutMs))
            return QStringLiteral("<nothing>");
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    bool waitForExit(int timeoutMs = 10'000)
    {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laterStartAsksTheRunningCopyAndEnds();
    void lockOfACrashedCopyIsTakenOver();
    void twoStartsAtOnceMakeOneRunningCopy();
    void anotherDataFolderIsAnotherUser();
    void programsStartedByTheRunningCopyDoNotHoldItsLock();
};

void SingleInstanceTest::laterStartAsksTheRunningCopyAndEnds()
{
    QTemporaryDir data;
    SingleInstance running(data.path());
    QCOMPARE(running.claim(), SingleInstance::Role::primary);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    for (int start = 1; start <= 2; ++start) {
        ProbeProcess later(data.path());
        QCOMPARE(later.nextLine(), QStringLiteral("secondary"));
        QVERIFY(later.waitForExit());
        QCOMPARE(later.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process().exitCode(), 0);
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
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("solvane.lock"))));

    SingleInstance next(data.path());
    QCOMPARE(next.claim(), SingleInstance::Role::primary);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    ProbeProcess later(data.path());
    QCOMPARE(later.nextLine(), QStringLiteral("secondary"));
    QTRY_COMPARE(activations.count(), 1);
}

void SingleInstanceTest::twoStartsAtOnceMakeOneRunningCopy()
{
    QTemporaryDir data;
    ProbeProcess first(data.path());
    ProbeProcess second(data.path());
    const QString firstRole = first.nextLine();
    const QString secondRole = second.nextLine();
    QCOMPARE(QStringList({firstRole, secondRole}).count(QStringLiteral("primary")), 1);
    QCOMPARE(QStringList({firstRole, secondRole}).count(QStringLiteral("secondary")), 1);
    ProbeProcess &running = firstRole == QLatin1String("primary") ? first : second;
    QCOMPARE(running.nextLine(), QStringLiteral("activated"));
}

void SingleInstanceTest::anotherDataFolderIsAnotherUser()
{
    QTemporaryDir mine;
    QTemporaryDir theirs;
    SingleInstance myCopy(mine.path());
    QCOMPARE(myCopy.claim(), SingleInstance::Role::primary);
    ProbeProcess theirCopy(theirs.path());
    QCOMPARE(theirCopy.nextLine(), QStringLiteral("primary"));
}

void SingleInstanceTest::programsStartedByTheRunningCopyDoNotHoldItsLock()
{
    QTemporaryDir data;
    QTemporaryDir elsewhere;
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

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
