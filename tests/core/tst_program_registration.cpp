// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Program registration without any window: what it asks, sends, tells and
// keeps, against a real local endpoint. Its edge cases (the end step in the
// middle of a send, the queue's order, damaged queues) are in
// tst_registration_edge_cases, against a scripted submitter.
#include "fake_endpoint.h"
#include "finish_task.h"
#include "http_network_module.h"
#include "private_mounts.h"
#include "store_edits.h"
#include "temp_preferences.h"

#include "registration/program_registration.h"
#include "services/program_preferences_service.h"
#include "store/preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Tests ProgramRegistration against a temporary preferences file and a local fake HTTP endpoint,
// with a fresh pair of both for each test. Each test builds a registration from options() and
// drives it through loadState, submitChoice, resendQueue or end. It then checks three things: what
// the endpoint received, what the file or the open store holds under the queue and in-progress
// keys, and what was reported. submitChoice's report comes back as the task's value through
// finishTask. Reports sent through outcomeReady and requests for a choice through programRequested
// are counted with QSignalSpy.
const QString queueKey = ProgramPreferencesService::pendingProgramQueueKey;

// Reads the first argument of the index-th recorded outcomeReady emission as a
// ProgramSubmissionResult and returns its status; index must be below outcomes.count().
ProgramSubmissionStatus statusOf(const QSignalSpy &outcomes, int index)
{
    return outcomes.at(index).at(0).value<ProgramSubmissionResult>().status;
}

} // namespace

// QtTest runs each private slot as a test, with init before and cleanup after it, and a slot
// ending in _data supplies the rows of the slot with the same name.
class ProgramRegistrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void asksOnlyWhenTheFormIsToBeFilledIn_data();
    void asksOnlyWhenTheFormIsToBeFilledIn();
    void choiceIsStoredSentToldAndQueuedWhenUnconfirmed_data();
    void choiceIsStoredSentToldAndQueuedWhenUnconfirmed();
    void queueIsSentAtStartTellingOnlyFailures();
    void damagedFileSendsItsQueueOnce_data();
    void damagedFileSendsItsQueueOnce();
    void aChoiceNotStoredIsToldEvenWhenDelivered_data();
    void aChoiceNotStoredIsToldEvenWhenDelivered();
    void aChoiceNeitherStoredNorDeliveredIsTriedAgain_data();
    void aChoiceNeitherStoredNorDeliveredIsTriedAgain();

private:
    // Points the registration at the fake endpoint with a fixed token and sets short durations,
    // 300ms and 10ms, so each test stays quick.
    ProgramRegistration::Options options() const;

    // Both members are rebuilt by init, so no file, queue or recorded request carries over from
    // one test to the next.
    std::unique_ptr<TempPreferences> m_preferences;
    std::unique_ptr<FakeEndpoint> m_endpoint;
};

void ProgramRegistrationTest::init()
{
    m_preferences = std::make_unique<TempPreferences>();
    m_endpoint = std::make_unique<FakeEndpoint>();
    // The default answer serves every request not queued with enqueue; tests override it when they
    // need another status.
    m_endpoint->setDefaultResponse(answer(200));
    // A failed start fails the test here in init, before any slot runs.
    QVERIFY(m_endpoint->start());
}

void ProgramRegistrationTest::cleanup()
{
    m_endpoint.reset();
    m_preferences.reset();
}

ProgramRegistration::Options ProgramRegistrationTest::options() const
{
    ProgramRegistration::Options result;
    result.endpoint = {m_endpoint->url(), QStringLiteral("test-token")};
    result.networkModule = linkedNetworkModule;
    result.requestTimeout = 300ms;
    result.retryPauseUnit = 10ms;
    result.isMacOS = false;
    return result;
}

void ProgramRegistrationTest::asksOnlyWhenTheFormIsToBeFilledIn_data()
{
    // One row per state of the stored file: its bytes, where empty means no file is written,
    // whether the user must be asked, and a warning pattern.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("warning"); // what the log says, when something cannot be read
    QTest::newRow("nothing stored") << QByteArray() << true << QString();
    QTest::newRow("registered") << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true})") << false
                                << QString();
    // An empty choice counts as no choice, even though the form is marked as seen.
    QTest::newRow("empty choice") << QByteArray(R"({"userProgram": "", "hasSeenForm": true})") << true << QString();
    QTest::newRow("unreadable") << QByteArray("{ not json") << true << QStringLiteral("^Preferences: .* is damaged");
    // A flag of the wrong JSON type makes the stored choice unreadable, so the user is asked
    // again.
    QTest::newRow("flag of another type") << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": "yes"})") << true
                                          << QStringLiteral("^The stored choice cannot be read; asking again: "
                                                            "preference \"hasSeenForm\" holds a string, not a boolean");
}

void ProgramRegistrationTest::asksOnlyWhenTheFormIsToBeFilledIn()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, asks);
    QFETCH(QString, warning);
    if (!file.isEmpty())
        m_preferences->writeFile(file);
    // ignoreMessage also fails the test if no matching warning is logged, so the expected warning
    // is required, not just tolerated.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy requests(&registration, &ProgramRegistration::programRequested);
    registration.loadState();
    // loadState asks at most once, through programRequested.
    QCOMPARE(requests.count(), asks ? 1 : 0);
    // Loading must leave the file byte for byte as it was, damaged rows included.
    if (!file.isEmpty())
        QCOMPARE(m_preferences->readFile(), file);
}

void ProgramRegistrationTest::choiceIsStoredSentToldAndQueuedWhenUnconfirmed_data()
{
    // Columns: the HTTP status the endpoint gives, the status reported back, and the queue left in
    // the file.
    QTest::addColumn<int>("status");
    QTest::addColumn<ProgramSubmissionStatus>("told");
    QTest::addColumn<QStringList>("queue");
    QTest::newRow("confirmed") << 201 << ProgramSubmissionStatus::success << QStringList{};
    // A 500 is reported as serverError, and the choice stays in the queue to be sent again.
    QTest::newRow("server error") << 500 << ProgramSubmissionStatus::serverError << QStringList{"Pellaro"};
}

void ProgramRegistrationTest::choiceIsStoredSentToldAndQueuedWhenUnconfirmed()
{
    QFETCH(int, status);
    QFETCH(ProgramSubmissionStatus, told);
    QFETCH(QStringList, queue);
    m_endpoint->setDefaultResponse(answer(status));
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);

    const ChoiceOutcome outcome = finishTask(registration.submitChoice(QStringLiteral("Pellaro")));

    // Told once, as the task's value, and never through the signal as well.
    QCOMPARE(outcome.result.status, told);
    // The fate is delivered only on success; any other reported status means queued.
    QCOMPARE(outcome.fate,
             told == ProgramSubmissionStatus::success ? ChoiceOutcome::Fate::delivered : ChoiceOutcome::Fate::queued);
    QVERIFY(outcome.stored);
    QCOMPARE(outcomes.count(), 0);
    // The endpoint receives the choice in the body built by classBody.
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Pellaro")));
    QCOMPARE(m_preferences->readObject().value(QStringLiteral("userProgram")).toString(), QStringLiteral("Pellaro"));
    QVERIFY(m_preferences->readObject().value(QStringLiteral("hasSeenForm")).toBool());
    QCOMPARE(m_preferences->storedList(queueKey), queue);
    // Once the send is over, the in-progress key must be gone from the file, whatever the answer.
    QVERIFY(!m_preferences->readObject().contains(ProgramPreferencesService::submissionsInProgressKey));
}

void ProgramRegistrationTest::queueIsSentAtStartTellingOnlyFailures()
{
    // The queue holds A twice, and each entry is sent on its own.
    m_preferences->writeFile(
        R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["A", "B", "A"]})");
    // A fails all three attempts; B and the second A are delivered.
    m_endpoint->enqueue({answer(503), answer(503), answer(500)});
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);
    QSignalSpy requests(&registration, &ProgramRegistration::programRequested);

    finishTask(registration.resendQueue());

    // Three attempts for the first A take requests 0 to 2; B is request 3, and the second A is
    // request 4, both answered by the default 200.
    QCOMPARE(m_endpoint->requests().size(), 5);
    QCOMPARE(m_endpoint->requests().at(3).body, classBody(QStringLiteral("B")));
    // Only the failed A is reported through outcomeReady; the deliveries are not.
    QCOMPARE(outcomes.count(), 1);
    QCOMPARE(statusOf(outcomes, 0), ProgramSubmissionStatus::serverError);
    // Only the entry that failed stays queued; the delivered duplicate is removed.
    QCOMPARE(m_preferences->storedList(queueKey), QStringList{QStringLiteral("A")});
    // Resending the queue never asks the user for a choice.
    QCOMPARE(requests.count(), 0);
}

void ProgramRegistrationTest::damagedFileSendsItsQueueOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("damaged"); // kept as a copy beside the new file

    // Every row carries A and B in the queue and C under the in-progress key, so all three must go
    // out.
    const QByteArray members(R"("userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["A", "B"],)"
                             R"( "programSubmissionsInProgress": ["C"])");
    QTest::newRow("text that is not UTF-8 in another key") << "{" + members + ", \"other\": \"caf\xe9\"}" << true;
    QTest::newRow("nesting deeper than the parser goes in another key")
        << "{" + members + ", \"other\": " + QByteArray(1100, '[') + QByteArray(1100, ']') + "}" << true;
    QTest::newRow("something after the object") << "{" + members + "} {\"userProgram\": \"X\"}" << true;
    // Trailing NUL bytes are the only damage in these rows that leaves no copy behind.
    QTest::newRow("NUL bytes after the object") << "{" + members + "}" + QByteArray(1000, '\0') << false;
    // A second queue behind a byte order mark, which Qt drops: both lists
    // are sent, rather than one lost.
    QTest::newRow("the queue once more behind a byte order mark")
        << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["A"],)"
                      R"( "programSubmissionsInProgress": ["C"], )"
                      "\"\xEF\xBB\xBFpendingProgramQueue\": [\"B\"]}")
        << true;
    // The file ends inside the queue's array, yet A and B are still recovered.
    QTest::newRow("cut off inside the queue")
        << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true, "programSubmissionsInProgress": ["C"],)"
                      R"( "pendingProgramQueue": ["A", "B")")
        << true;
}

void ProgramRegistrationTest::damagedFileSendsItsQueueOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, damaged);
    m_preferences->writeFile(file);
    m_endpoint->setDefaultResponse(answer(201));
    // Each call builds a new registration on the same file, loads it and resends, then returns how
    // often the user was asked; the registration is destroyed when the lambda returns.
    const auto start = [this] {
        ProgramRegistration registration(m_preferences->openStore(), options());
        QSignalSpy asked(&registration, &ProgramRegistration::programRequested);
        registration.loadState();
        finishTask(registration.resendQueue());
        return asked.count();
    };
    // Collects the "class" member of every request body the endpoint has recorded, across both
    // starts.
    const auto sent = [this] {
        QStringList programs;
        for (const FakeEndpoint::Request &request : m_endpoint->requests())
            programs << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("class")).toString();
        return programs;
    };

    // The user is not asked again, and every queued value goes out, the one
    // left under way by an earlier run included.
    QCOMPARE(start(), 0);
    // C is sent although it was only under the in-progress key, not in the queue.
    QCOMPARE(sent(), (QStringList{"A", "B", "C"}));

    // The deliveries are recorded in a new file; a damaged one is kept, byte
    // for byte, beside it.
    QCOMPARE(m_preferences->storedList(queueKey), QStringList{});
    QCOMPARE(m_preferences->readObject().value(QStringLiteral("userProgram")).toString(), QStringLiteral("QUENDA"));
    const TempPreferences::Copies kept
        = damaged ? TempPreferences::Copies{{"preferences.json.damaged-1", file}} : TempPreferences::Copies{};
    QCOMPARE(m_preferences->damagedCopies(), kept);

    // So the next start sends nothing again.
    QCOMPARE(start(), 0);
    // The second start adds no request, so the count stays at three.
    QCOMPARE(sent().size(), 3);
}

void ProgramRegistrationTest::aChoiceNotStoredIsToldEvenWhenDelivered_data()
{
    // "file" puts a folder at the preferences path; "lock" puts one at that path plus ".lock".
    QTest::addColumn<QString>("damage");
    QTest::newRow("a folder in the file's place") << QStringLiteral("file");
    QTest::newRow("a lock that cannot be had") << QStringLiteral("lock");
}

void ProgramRegistrationTest::aChoiceNotStoredIsToldEvenWhenDelivered()
{
    QFETCH(QString, damage);
    // A folder where the file or the lock file must go.
    const QString folder = m_preferences->filePath() + (damage == QLatin1String("lock") ? QStringLiteral(".lock") : "");
    QVERIFY(QDir().mkpath(folder));
    m_endpoint->setDefaultResponse(answer(201));
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);

    const ChoiceOutcome outcome = finishTask(registration.submitChoice(QStringLiteral("Pellaro")));

    // Delivered and told so; and not stored, which the caller is told too.
    QCOMPARE(m_endpoint->requests().size(), 1);
    QCOMPARE(outcome.fate, ChoiceOutcome::Fate::delivered);
    QCOMPARE(outcome.result.status, ProgramSubmissionStatus::success);
    // Delivery and storing are reported apart: delivered, yet not stored.
    QVERIFY(!outcome.stored);
    // As with a stored choice, the report comes only as the task's value, not through the signal.
    QCOMPARE(outcomes.count(), 0);
    // The registration neither removes the folder nor writes a file in its place.
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo(m_preferences->filePath()).isFile());
}

void ProgramRegistrationTest::aChoiceNeitherStoredNorDeliveredIsTriedAgain_data()
{
    // The row name tells which step finally writes the file.
    QTest::addColumn<bool>("endpointComesBack"); // while the window is open, else only the end step is left

    QTest::newRow("delivered once the endpoint is back, stored once the folder is writable") << true;
    QTest::newRow("the folder writable again by the end step") << false;
}

void ProgramRegistrationTest::aChoiceNeitherStoredNorDeliveredIsTriedAgain()
{
    QFETCH(bool, endpointComesBack);
    // A read-only data folder, which stops root too, needs a mount namespace.
    if (!PrivateMounts::inside()) {
        const PrivateMounts::Outcome outcome = PrivateMounts::runCurrentTestInside();
        if (outcome.kind == PrivateMounts::Outcome::Kind::unavailable)
            QSKIP(qPrintable(QStringLiteral("no private mount namespace here: ") + outcome.output));
        QVERIFY2(outcome.kind == PrivateMounts::Outcome::Kind::passed, qPrintable(outcome.output));
        // The outer run ends here; the run inside the namespace does the checks below.
        return;
    }
    const QString folder = QFileInfo(m_preferences->filePath()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    QString error;
    QVERIFY2(PrivateMounts::makeReadOnly(folder, error), qPrintable(error));
    bool readOnly = true;
    // If a check fails and returns early, the guard makes the folder writable again, so later
    // tests can use it.
    const auto writable = qScopeGuard([&] {
        if (readOnly)
            PrivateMounts::makeWritable(folder, error);
    });
    // The store is kept so that StoreEdits can read the queue held in memory while the file cannot
    // be written.
    const auto store = m_preferences->openStore();
    ProgramRegistration::Options tries = options();
    // With a first pause of 1h, no later try comes within the test's waits, which leaves only the
    // end step.
    tries.laterTryPauses = {endpointComesBack ? 20ms : 1h, 40ms};
    auto registration = std::make_unique<ProgramRegistration>(store, tries);
    // Every send fails with 503 until a row changes the answer.
    m_endpoint->setDefaultResponse(answer(503));

    // Neither stored nor delivered: the user reads that it will be tried
    // again, and that it is not on this computer.
    const ChoiceOutcome outcome = finishTask(registration->submitChoice(QStringLiteral("Pellaro")));
    QCOMPARE(outcome.fate, ChoiceOutcome::Fate::queued);
    QCOMPARE(outcome.result.status, ProgramSubmissionStatus::serverError);
    QVERIFY(!outcome.stored);
    // The read-only folder means no file was created.
    QVERIFY(!QFileInfo::exists(m_preferences->filePath()));
    // The queue exists only in the open store, holding the choice.
    QCOMPARE(StoreEdits::stringList(*store, queueKey), std::optional<QStringList>(QStringList{"Pellaro"}));

    if (endpointComesBack) {
        // Tried again while the window is open: delivered once the endpoint
        // takes it, though still not stored.
        m_endpoint->setDefaultResponse(answer(201));
        // QTRY_COMPARE polls while the event loop runs, until a later try delivers the choice and
        // empties the queue.
        QTRY_COMPARE(StoreEdits::stringList(*store, queueKey), std::optional<QStringList>(QStringList{}));
        QCOMPARE(m_endpoint->requests().last().body, classBody(QStringLiteral("Pellaro")));
        QVERIFY(!QFileInfo::exists(m_preferences->filePath()));
    }

    // And stored as soon as the folder can be written: by a later try, or
    // at the latest by the end step.
    QVERIFY2(PrivateMounts::makeWritable(folder, error), qPrintable(error));
    readOnly = false;
    // end is called only when no later try will come; in the other row a later try writes the
    // file.
    if (!endpointComesBack)
        registration->end();
    QTRY_COMPARE(m_preferences->readObject().value(QStringLiteral("userProgram")).toString(),
                 QStringLiteral("Pellaro"));
    QVERIFY(m_preferences->readObject().value(QStringLiteral("hasSeenForm")).toBool());
    // The file's queue is empty when the choice was delivered; otherwise the choice is still
    // waiting to be sent.
    QCOMPARE(m_preferences->storedList(queueKey), endpointComesBack ? QStringList{} : QStringList{"Pellaro"});
    QVERIFY(!m_preferences->readObject().contains(ProgramPreferencesService::submissionsInProgressKey));
    // Destroying the registration must send nothing more, so the request count stays as it was.
    const qsizetype requests = m_endpoint->requests().size();
    registration.reset();
    QCOMPARE(m_endpoint->requests().size(), requests);
}

// QTEST_GUILESS_MAIN provides main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(ProgramRegistrationTest)
#include "tst_program_registration.moc"
