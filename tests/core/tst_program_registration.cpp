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
#include "temp_preferences.h"

#include "registration/program_registration.h"
#include "services/program_preferences_service.h"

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

const QString queueKey = ProgramPreferencesService::pendingProgramQueueKey;

ProgramSubmissionStatus statusOf(const QSignalSpy &outcomes, int index)
{
    return outcomes.at(index).at(0).value<ProgramSubmissionResult>().status;
}

} // namespace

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
    void damagedFileStillSendsItsQueue_data();
    void damagedFileStillSendsItsQueue();
    void aChoiceNotStoredIsToldEvenWhenDelivered_data();
    void aChoiceNotStoredIsToldEvenWhenDelivered();

private:
    ProgramRegistration::Options options() const;

    std::unique_ptr<TempPreferences> m_preferences;
    std::unique_ptr<FakeEndpoint> m_endpoint;
};

void ProgramRegistrationTest::init()
{
    m_preferences = std::make_unique<TempPreferences>();
    m_endpoint = std::make_unique<FakeEndpoint>();
    m_endpoint->setDefaultResponse(answer(200));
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
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing stored") << QByteArray() << true;
    QTest::newRow("registered") << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true})") << false;
    QTest::newRow("empty choice") << QByteArray(R"({"userProgram": "", "hasSeenForm": true})") << true;
    QTest::newRow("unreadable") << QByteArray("{ not json") << true;
    QTest::newRow("flag of another type") << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": "yes"})") << true;
}

void ProgramRegistrationTest::asksOnlyWhenTheFormIsToBeFilledIn()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, asks);
    if (!file.isEmpty())
        m_preferences->writeFile(file);
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy requests(&registration, &ProgramRegistration::programRequested);
    registration.loadState();
    QCOMPARE(requests.count(), asks ? 1 : 0);
    if (!file.isEmpty())
        QCOMPARE(m_preferences->readFile(), file);
}

void ProgramRegistrationTest::choiceIsStoredSentToldAndQueuedWhenUnconfirmed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<ProgramSubmissionStatus>("told");
    QTest::addColumn<QStringList>("queue");
    QTest::newRow("confirmed") << 201 << ProgramSubmissionStatus::success << QStringList{};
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
    QSignalSpy submitting(&registration, &ProgramRegistration::submittingChanged);

    const ChoiceOutcome outcome = finishTask(registration.submitChoice(QStringLiteral("Pellaro")));

    // Told once, as the task's value, and never through the signal as well.
    QCOMPARE(outcome.result.status, told);
    QCOMPARE(outcome.fate,
             told == ProgramSubmissionStatus::success ? ChoiceOutcome::Fate::delivered : ChoiceOutcome::Fate::queued);
    QVERIFY(outcome.stored);
    QCOMPARE(outcomes.count(), 0);
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Pellaro")));
    QCOMPARE(m_preferences->readObject().value(QStringLiteral("userProgram")).toString(), QStringLiteral("Pellaro"));
    QVERIFY(m_preferences->readObject().value(QStringLiteral("hasSeenForm")).toBool());
    QCOMPARE(m_preferences->storedList(queueKey), queue);
    QVERIFY(!m_preferences->readObject().contains(ProgramPreferencesService::submissionsInProgressKey));
    QCOMPARE(submitting.count(), 2); // on, then off
    QVERIFY(!registration.isSubmitting());
}

void ProgramRegistrationTest::queueIsSentAtStartTellingOnlyFailures()
{
    m_preferences->writeFile(
        R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["A", "B", "A"]})");
    // A fails all three attempts; B and the second A are delivered.
    m_endpoint->enqueue({answer(503), answer(503), answer(500)});
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);
    QSignalSpy requests(&registration, &ProgramRegistration::programRequested);

    finishTask(registration.resendQueue());

    QCOMPARE(m_endpoint->requests().size(), 5);
    QCOMPARE(m_endpoint->requests().at(3).body, classBody(QStringLiteral("B")));
    QCOMPARE(outcomes.count(), 1);
    QCOMPARE(statusOf(outcomes, 0), ProgramSubmissionStatus::serverError);
    QCOMPARE(m_preferences->storedList(queueKey), QStringList{QStringLiteral("A")});
    QCOMPARE(requests.count(), 0);
}

void ProgramRegistrationTest::damagedFileStillSendsItsQueue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("rewritten"); // whether the delivery can be recorded

    const QByteArray members(R"("userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["A", "B"],)"
                             R"( "programSubmissionsInProgress": ["C"])");
    QTest::newRow("text that is not UTF-8 in another key") << "{" + members + ", \"other\": \"caf\xe9\"}" << false;
    QTest::newRow("nesting deeper than the parser goes in another key")
        << "{" + members + ", \"other\": " + QByteArray(1100, '[') + QByteArray(1100, ']') + "}" << false;
    QTest::newRow("NUL bytes after the object") << "{" + members + "}" + QByteArray(1000, '\0') << true;
}

void ProgramRegistrationTest::damagedFileStillSendsItsQueue()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, rewritten);
    m_preferences->writeFile(file);
    m_endpoint->setDefaultResponse(answer(201));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .*")));
    const auto start = [this] {
        ProgramRegistration registration(m_preferences->openStore(), options());
        QSignalSpy asked(&registration, &ProgramRegistration::programRequested);
        registration.loadState();
        finishTask(registration.resendQueue());
        return asked.count();
    };

    // The user is not asked again, and every queued value goes out, the one
    // left under way by an earlier run included.
    QCOMPARE(start(), 0);
    QStringList sent;
    for (const FakeEndpoint::Request &request : m_endpoint->requests())
        sent << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("class")).toString();
    QCOMPARE(sent, (QStringList{"A", "B", "C"}));

    if (rewritten) {
        QCOMPARE(m_preferences->storedList(queueKey), QStringList{});
        QCOMPARE(m_preferences->readObject().value(QStringLiteral("userProgram")).toString(), QStringLiteral("QUENDA"));
        return;
    }
    // The file keeps what cannot be read, byte for byte; its values go again
    // at the next start: a duplicate, never a loss.
    QCOMPARE(m_preferences->readFile(), file);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .*")));
    QCOMPARE(start(), 0);
    QCOMPARE(m_endpoint->requests().size(), 6);
    QCOMPARE(m_preferences->readFile(), file);
}

void ProgramRegistrationTest::aChoiceNotStoredIsToldEvenWhenDelivered_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("damaged file") << QStringLiteral("file");
    QTest::newRow("a lock that cannot be had") << QStringLiteral("lock");
}

void ProgramRegistrationTest::aChoiceNotStoredIsToldEvenWhenDelivered()
{
    QFETCH(QString, damage);
    const QByteArray damaged("{ \"userProgram\": \"QUENDA\", not json");
    if (damage == QLatin1String("file"))
        m_preferences->writeFile(damaged);
    else // a folder where the lock file must go
        QVERIFY(QDir().mkpath(m_preferences->filePath() + QStringLiteral(".lock")));
    m_endpoint->setDefaultResponse(answer(201));
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);

    const ChoiceOutcome outcome = finishTask(registration.submitChoice(QStringLiteral("Pellaro")));

    // Delivered and told so; and not stored, which the caller is told too.
    QCOMPARE(m_endpoint->requests().size(), 1);
    QCOMPARE(outcome.fate, ChoiceOutcome::Fate::delivered);
    QCOMPARE(outcome.result.status, ProgramSubmissionStatus::success);
    QVERIFY(!outcome.stored);
    QCOMPARE(outcomes.count(), 0);
    if (damage == QLatin1String("file"))
        QCOMPARE(m_preferences->readFile(), damaged);
    else
        QVERIFY(!QFileInfo::exists(m_preferences->filePath()));
    QVERIFY(!registration.isSubmitting());
}

QTEST_GUILESS_MAIN(ProgramRegistrationTest)
#include "tst_program_registration.moc"
