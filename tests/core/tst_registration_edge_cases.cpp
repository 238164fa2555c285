// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Program registration at its edges, against a scripted submitter: the end
// step while a choice or a resend pass is being sent, the order in
// which the queue is sent and kept, a damaged queue, and the retry policy
// registration gives its submitter. The test holds and releases each answer
// itself, so nothing here depends on timing; tst_program_registration sends
// through the real network module to a local endpoint.
#include "finish_task.h"
#include "scripted_submitter.h"
#include "submission_result_text.h"
#include "temp_preferences.h"

#include "registration/program_registration.h"
#include "services/program_preferences_service.h"
#include "settings/app_endpoints.h"
#include "store/preference_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using Service = ProgramPreferencesService;
using Result = ProgramSubmissionResult;
using Results = QList<ProgramSubmissionResult>;

const QString queueKey = Service::pendingProgramQueueKey;
const QString recordKey = Service::submissionsInProgressKey;

// The results told through outcomeReady, in order.
Results told(const QSignalSpy &outcomes)
{
    Results results;
    for (const QList<QVariant> &arguments : outcomes)
        results.append(arguments.at(0).value<Result>());
    return results;
}

// Queues `programs` as another copy of the application does with values it
// could not deliver, on the same file.
void queueFromAnotherCopy(const TempPreferences &preferences, const QStringList &programs)
{
    const Service otherCopy(preferences.openStore());
    for (const QString &program : programs)
        otherCopy.queueUnconfirmedSubmission(program);
}

QByteArray utf16WithMark(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class RegistrationEdgeCasesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void endStepDuringAChoiceQueuesItOnce_data();
    void endStepDuringAChoiceQueuesItOnce();
    void endStepDuringAPassDropsOnlyWhatWasDelivered_data();
    void endStepDuringAPassDropsOnlyWhatWasDelivered();
    void passSendsInQueueOrderAndKeepsWhatCameMeanwhile_data();
    void passSendsInQueueOrderAndKeepsWhatCameMeanwhile();
    void damagedQueueGivesUpEveryReadableValue_data();
    void damagedQueueGivesUpEveryReadableValue();
    void submitterIsMadeAtTheFirstSendWithTheRetryPolicy_data();
    void submitterIsMadeAtTheFirstSendWithTheRetryPolicy();

private:
    ProgramRegistration::Options options() const;
    ScriptedSubmitter &submitter() const { return m_network->submitter(); }

    std::unique_ptr<TempPreferences> m_preferences;
    std::unique_ptr<ScriptedNetworkModule> m_network;
};

void RegistrationEdgeCasesTest::init()
{
    m_preferences = std::make_unique<TempPreferences>();
    m_network = std::make_unique<ScriptedNetworkModule>();
}

void RegistrationEdgeCasesTest::cleanup()
{
    m_network.reset();
    m_preferences.reset();
}

ProgramRegistration::Options RegistrationEdgeCasesTest::options() const
{
    ProgramRegistration::Options result;
    result.networkModule = m_network->provider();
    result.isMacOS = false;
    return result;
}

void RegistrationEdgeCasesTest::endStepDuringAChoiceQueuesItOnce_data()
{
    QTest::addColumn<bool>("destroyed"); // the end step by the destructor, else end()
    QTest::addColumn<Result>("lateAnswer");

    QTest::newRow("ended, then confirmed late") << false << Result::success();
    QTest::newRow("ended, then refused late") << false << Result::serverError(500);
    QTest::newRow("destroyed, then confirmed late") << true << Result::success();
    QTest::newRow("destroyed, then the abort's network error") << true << Result::networkError();
}

void RegistrationEdgeCasesTest::endStepDuringAChoiceQueuesItOnce()
{
    QFETCH(bool, destroyed);
    QFETCH(Result, lateAnswer);
    m_preferences->writeObject({{queueKey, QJsonArray{"Brenmoor"}}});
    auto registration = std::make_unique<ProgramRegistration>(m_preferences->openStore(), options());
    QSignalSpy outcomes(registration.get(), &ProgramRegistration::outcomeReady);
    submitter().script({ScriptedSubmitter::held()});

    QCoro::Task<ChoiceOutcome> choice = registration->submitChoice(QStringLiteral("Dunvarra Arts"));
    QTRY_COMPARE(submitter().heldPrograms(), QStringList{"Dunvarra Arts"});

    // The end step, and the checks, with no event loop in between: the
    // process may end right after it.
    if (destroyed)
        registration.reset();
    else
        registration->end();
    const QByteArray atTheEnd = m_preferences->readFile();
    QCOMPARE(m_preferences->storedList(queueKey), (QStringList{"Brenmoor", "Dunvarra Arts"}));
    QVERIFY(!m_preferences->readObject().contains(recordKey));
    QCOMPARE(m_preferences->readObject().value(Service::userProgramKey), QJsonValue("Dunvarra Arts"));
    QCOMPARE(m_preferences->readObject().value(Service::hasSeenFormKey), QJsonValue(true));
    QVERIFY(submitter().isClosed());

    // Nothing more is sent: neither another choice nor the queue.
    if (registration) {
        QCOMPARE(finishTask(registration->submitChoice(QStringLiteral("QUENDA"))).fate, ChoiceOutcome::Fate::notTaken);
        finishTask(registration->resendQueue());
    }
    QCOMPARE(submitter().sent(), QStringList{"Dunvarra Arts"});

    // The answer that comes after the end changes nothing: the value stays
    // queued once, and nobody is told anything but its own task's value.
    submitter().release(lateAnswer);
    QTRY_VERIFY(choice.isReady());
    QCOMPARE(finishTask(std::move(choice)).fate, ChoiceOutcome::Fate::queued);
    QCOMPARE(m_preferences->readFile(), atTheEnd);
    QCOMPARE(outcomes.count(), 0);
    QCOMPARE(submitter().sent(), QStringList{"Dunvarra Arts"});
}

void RegistrationEdgeCasesTest::endStepDuringAPassDropsOnlyWhatWasDelivered_data()
{
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<Results>("answeredFirst");       // the values before the one on its way at the end
    QTest::addColumn<QStringList>("queuedMeanwhile"); // by another copy, while that value is on its way
    QTest::addColumn<bool>("destroyed");
    QTest::addColumn<QStringList>("left");

    const Result ok = Result::success();
    QTest::newRow("the first value on its way")
        << QStringList{"A", "B", "C"} << Results{} << QStringList{} << false << QStringList{"A", "B", "C"};
    QTest::newRow("one delivered, the next on its way")
        << QStringList{"A", "B", "C"} << Results{ok} << QStringList{} << false << QStringList{"B", "C"};
    QTest::newRow("refused, delivered, then the end")
        << QStringList{"A", "B", "C", "D"} << Results{Result::serverError(500), ok} << QStringList{} << true
        << QStringList{"A", "C", "D"};
    QTest::newRow("a value delivered that is queued twice")
        << QStringList{"A", "B", "A"} << Results{ok, ok} << QStringList{} << false << QStringList{"A"};
    QTest::newRow("values queued meanwhile, one of them delivered before")
        << QStringList{"A", "B"} << Results{ok} << QStringList{"X", "A"} << true << QStringList{"B", "X", "A"};
}

void RegistrationEdgeCasesTest::endStepDuringAPassDropsOnlyWhatWasDelivered()
{
    QFETCH(QStringList, queue);
    QFETCH(Results, answeredFirst);
    QFETCH(QStringList, queuedMeanwhile);
    QFETCH(bool, destroyed);
    QFETCH(QStringList, left);
    m_preferences->writeObject({{queueKey, QJsonArray::fromStringList(queue)}});
    for (const Result &result : answeredFirst)
        submitter().script({ScriptedSubmitter::now(result)});
    submitter().script({ScriptedSubmitter::held()});
    auto registration = std::make_unique<ProgramRegistration>(m_preferences->openStore(), options());
    QSignalSpy outcomes(registration.get(), &ProgramRegistration::outcomeReady);

    QCoro::Task<> pass = registration->resendQueue();
    QTRY_COMPARE(submitter().heldPrograms(), QStringList{queue.at(answeredFirst.size())});
    queueFromAnotherCopy(*m_preferences, queuedMeanwhile);
    const auto toldBeforeTheEnd = outcomes.count();

    if (destroyed)
        registration.reset();
    else
        registration->end();
    const QByteArray atTheEnd = m_preferences->readFile();
    QCOMPARE(m_preferences->storedList(queueKey), left);

    // The pass, cut short, sends and tells nothing more, and writes nothing
    // more when its last answer comes.
    submitter().release();
    QTRY_VERIFY(pass.isReady());
    QCOMPARE(submitter().sent(), queue.first(answeredFirst.size() + 1));
    QCOMPARE(m_preferences->readFile(), atTheEnd);
    QCOMPARE(outcomes.count(), toldBeforeTheEnd);
}

void RegistrationEdgeCasesTest::passSendsInQueueOrderAndKeepsWhatCameMeanwhile_data()
{
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<Results>("answers");             // one per value sent, in the order sent
    QTest::addColumn<int>("heldAt");                  // the value sent with this index waits for the test; -1: none
    QTest::addColumn<QStringList>("queuedMeanwhile"); // by another copy, while it waits
    QTest::addColumn<QString>("choiceMeanwhile");     // saved by the user while it waits; empty: none
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<Results>("toldResults");

    const Result ok = Result::success();
    const Result refused = Result::serverError(503);
    const Result timeout = Result::timeout();
    QTest::newRow("all delivered") << QStringList{"A", "B", "C"} << Results{ok, ok, ok} << -1 << QStringList{}
                                   << QString() << QStringList{"A", "B", "C"} << QStringList{} << Results{};
    QTest::newRow("failures stay in their order")
        << QStringList{"A", "B", "C", "D"} << Results{refused, ok, timeout, ok} << -1 << QStringList{} << QString()
        << QStringList{"A", "B", "C", "D"} << QStringList{"A", "C"} << Results{refused, timeout};
    QTest::newRow("a value queued twice, delivered once")
        << QStringList{"A", "B", "A", "C"} << Results{ok, refused, refused, ok} << -1 << QStringList{} << QString()
        << QStringList{"A", "B", "A", "C"} << QStringList{"B", "A"} << Results{refused, refused};
    QTest::newRow("another copy queues values meanwhile")
        << QStringList{"A", "B", "C"} << Results{ok, refused, ok} << 1 << QStringList{"X", "A"} << QString()
        << QStringList{"A", "B", "C"} << QStringList{"B", "X", "A"} << Results{refused};
    QTest::newRow("a choice not confirmed meanwhile")
        << QStringList{"A", "B"} << Results{refused, refused, ok} << 0 << QStringList{} << QStringLiteral("Y")
        << QStringList{"A", "Y", "B"} << QStringList{"A", "Y"} << Results{refused};
    QTest::newRow("a choice confirmed meanwhile")
        << QStringList{"A", "B"} << Results{ok, ok, timeout} << 0 << QStringList{} << QStringLiteral("Y")
        << QStringList{"A", "Y", "B"} << QStringList{"B"} << Results{timeout};
}

void RegistrationEdgeCasesTest::passSendsInQueueOrderAndKeepsWhatCameMeanwhile()
{
    QFETCH(QStringList, queue);
    QFETCH(Results, answers);
    QFETCH(int, heldAt);
    QFETCH(QStringList, queuedMeanwhile);
    QFETCH(QString, choiceMeanwhile);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, left);
    QFETCH(Results, toldResults);
    m_preferences->writeObject({{Service::userProgramKey, "QUENDA"},
                                {Service::hasSeenFormKey, true},
                                {queueKey, QJsonArray::fromStringList(queue)}});
    for (int index = 0; index < answers.size(); ++index) {
        submitter().script(
            {index == heldAt ? ScriptedSubmitter::held(answers.at(index)) : ScriptedSubmitter::now(answers.at(index))});
    }
    ProgramRegistration registration(m_preferences->openStore(), options());
    QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);

    QCoro::Task<> pass = registration.resendQueue();
    if (heldAt >= 0) {
        QTRY_COMPARE(submitter().heldPrograms(), QStringList{queue.at(heldAt)});
        queueFromAnotherCopy(*m_preferences, queuedMeanwhile);
        if (!choiceMeanwhile.isEmpty()) {
            const ChoiceOutcome outcome = finishTask(registration.submitChoice(choiceMeanwhile));
            QCOMPARE(outcome.result, answers.at(heldAt + 1));
        }
        submitter().release();
    }
    finishTask(std::move(pass));

    // One value at a time, in the queue's order; the choice goes out at once.
    QCOMPARE(submitter().sent(), sent);
    // What failed stays in its order, what came meanwhile after it.
    QCOMPARE(m_preferences->storedList(queueKey), left);
    QVERIFY(!m_preferences->readObject().contains(recordKey));
    QCOMPARE(told(outcomes), toldResults);
}

void RegistrationEdgeCasesTest::damagedQueueGivesUpEveryReadableValue_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Results>("answers"); // one per value sent, in the order sent
    QTest::addColumn<QStringList>("sent");
    // Whether a rewrite would lose something of the file (damage outside
    // the lists' entries), so that it is kept, byte for byte, beside the new one.
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("left");     // the stored queue afterwards
    QTest::addColumn<QJsonObject>("setAside"); // the set-aside lists afterwards

    const Result ok = Result::success();
    const Result refused = Result::serverError(500);
    QTest::newRow("non-texts among the queued values")
        << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true,)"
                      R"( "pendingProgramQueue": ["A", 7, null, "B", {"x": 1}, "C"]})")
        << Results{ok, refused, ok} << QStringList{"A", "B", "C"} << false << QStringList{"B"}
        << QJsonObject{{"pendingProgramQueueUnreadable", QJsonArray{7, QJsonValue::Null, QJsonObject{{"x", 1}}}}};
    QTest::newRow("non-texts in the record of values under way")
        << QByteArray(R"({"pendingProgramQueue": ["A"], "programSubmissionsInProgress": [true, "C", []]})")
        << Results{refused, ok} << QStringList{"A", "C"} << false << QStringList{"A"}
        << QJsonObject{{"programSubmissionsInProgressUnreadable", QJsonArray{true, QJsonArray{}}}};
    QTest::newRow("a lone text for a queue, a number for a record")
        << QByteArray(R"({"pendingProgramQueue": "A", "programSubmissionsInProgress": 3})") << Results{refused}
        << QStringList{"A"} << false << QStringList{"A"}
        << QJsonObject{{"programSubmissionsInProgressUnreadable", QJsonArray{3}}};
    QTest::newRow("UTF-16 with its mark, a non-text in the queue")
        << utf16WithMark(R"({"pendingProgramQueue": ["A", false, "B"]})") << Results{refused, ok}
        << QStringList{"A", "B"} << false << QStringList{"A"}
        << QJsonObject{{"pendingProgramQueueUnreadable", QJsonArray{false}}};

    QTest::newRow("something after the object")
        << QByteArray(R"({"pendingProgramQueue": ["A", 7, "B"]} {"pendingProgramQueue": ["Z"]})")
        << Results{ok, refused} << QStringList{"A", "B"} << true << QStringList{"B"}
        << QJsonObject{{"pendingProgramQueueUnreadable", QJsonArray{7}}};
    QTest::newRow("cut off after the record")
        << QByteArray(R"({"pendingProgramQueue": ["A", "B"], "programSubmissionsInProgress": ["C"],)"
                      R"( "userProgram": "QU)")
        << Results{ok, ok, ok} << QStringList{"A", "B", "C"} << true << QStringList{} << QJsonObject{};
    QTest::newRow("a break in the structure after the queue")
        << QByteArray(R"({"pendingProgramQueue": ["A", null, "B"] "userProgram": "QUENDA"})") << Results{refused, ok}
        << QStringList{"A", "B"} << true << QStringList{"A"}
        << QJsonObject{{"pendingProgramQueueUnreadable", QJsonArray{QJsonValue::Null}}};
    QTest::newRow("a queued value that is not UTF-8")
        << QByteArray("{\"pendingProgramQueue\": [\"A\", \"\xff\xfe\", \"B\"], \"hasSeenForm\": true}")
        << Results{ok, refused} << QStringList{"A", "B"} << true << QStringList{"B"} << QJsonObject{};
    QTest::newRow("the queue twice, cut off inside the second")
        << QByteArray(R"({"pendingProgramQueue": ["A", 7], "hasSeenForm": true, "pendingProgramQueue": ["B", "C)")
        << Results{refused, ok} << QStringList{"A", "B"} << true << QStringList{"A"}
        << QJsonObject{{"pendingProgramQueueUnreadable", QJsonArray{7}}};
}

void RegistrationEdgeCasesTest::damagedQueueGivesUpEveryReadableValue()
{
    QFETCH(QByteArray, file);
    QFETCH(Results, answers);
    QFETCH(QStringList, sent);
    QFETCH(bool, damaged);
    QFETCH(QStringList, left);
    QFETCH(QJsonObject, setAside);
    m_preferences->writeFile(file);
    for (const Result &result : answers)
        submitter().script({ScriptedSubmitter::now(result)});
    const auto start = [this] {
        ProgramRegistration registration(m_preferences->openStore(), options());
        QSignalSpy outcomes(&registration, &ProgramRegistration::outcomeReady);
        finishTask(registration.resendQueue());
        return told(outcomes);
    };

    // Every readable value goes out, in its order; each failure is told.
    Results failures;
    for (const Result &result : answers) {
        if (result != Result::success())
            failures.append(result);
    }
    QCOMPARE(start(), failures);
    QCOMPARE(submitter().sent(), sent);

    // What was not a value is set aside once; what failed stays queued. A
    // file that a rewrite would cut short is kept beside the new one.
    QCOMPARE(m_preferences->storedList(queueKey), left);
    QVERIFY(!m_preferences->readObject().contains(recordKey));
    for (auto it = setAside.constBegin(); it != setAside.constEnd(); ++it)
        QCOMPARE(m_preferences->readObject().value(it.key()), it.value());
    for (const QString &key : m_preferences->readObject().keys()) {
        if (key.endsWith(QLatin1String("Unreadable")))
            QVERIFY2(setAside.contains(key), qPrintable(key));
    }
    const TempPreferences::Copies kept
        = damaged ? TempPreferences::Copies{{"preferences.json.damaged-1", file}} : TempPreferences::Copies{};
    QCOMPARE(m_preferences->damagedCopies(), kept);

    // Nothing readable is lost: the next start sends what is left.
    start();
    QCOMPARE(submitter().sent().mid(sent.size()), left);
}

void RegistrationEdgeCasesTest::submitterIsMadeAtTheFirstSendWithTheRetryPolicy_data()
{
    QTest::addColumn<bool>("productionValues");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("maxAttempts");
    QTest::addColumn<int>("requestTimeoutMs");
    QTest::addColumn<int>("pauseUnitMs");

    // Three attempts, each limited to 15 s, with pauses of 1 x and 2 x 400 ms
    // between them (the submitter's own tests measure the pauses).
    QTest::newRow("production values") << true << AppEndpoints::programSubmissionUrl()
                                       << AppEndpoints::programSubmissionToken() << 3 << 15000 << 400;
    QTest::newRow("as configured") << false << QUrl(QStringLiteral("https://127.0.0.1:8443/app.php"))
                                   << QStringLiteral("test-token") << 5 << 250 << 30;
}

void RegistrationEdgeCasesTest::submitterIsMadeAtTheFirstSendWithTheRetryPolicy()
{
    QFETCH(bool, productionValues);
    QFETCH(QUrl, url);
    QFETCH(QString, token);
    QFETCH(int, maxAttempts);
    QFETCH(int, requestTimeoutMs);
    QFETCH(int, pauseUnitMs);
    ProgramRegistration::Options configured = options();
    if (!productionValues) {
        configured.endpoint = {url, token};
        configured.maxAttempts = maxAttempts;
        configured.requestTimeout = std::chrono::milliseconds(requestTimeoutMs);
        configured.retryPauseUnit = std::chrono::milliseconds(pauseUnitMs);
    }
    ProgramRegistration registration(m_preferences->openStore(), configured);

    // A start with nothing to send makes no submitter (nor loads the module).
    registration.loadState();
    finishTask(registration.resendQueue());
    QVERIFY(m_network->requestedSettings().isEmpty());

    // The first value sent: one submitter, with the policy as configured.
    submitter().script({ScriptedSubmitter::now(Result::serverError(502))});
    const ChoiceOutcome outcome = finishTask(registration.submitChoice(QStringLiteral("Pellaro")));
    QCOMPARE(m_network->requestedSettings().size(), 1);
    const ProgramSubmitterSettings &settings = m_network->requestedSettings().first();
    QCOMPARE(settings.endpoint.url, url);
    QCOMPARE(settings.endpoint.token, token);
    QCOMPARE(settings.maxAttempts, maxAttempts);
    QCOMPARE(int(settings.requestTimeout.count()), requestTimeoutMs);
    QCOMPARE(int(settings.pauseUnit.count()), pauseUnitMs);

    // The attempts are the submitter's: registration hands a value over once
    // and takes the last attempt's result as it is.
    QCOMPARE(submitter().sent(), QStringList{"Pellaro"});
    QCOMPARE(outcome.fate, ChoiceOutcome::Fate::queued);
    QCOMPARE(outcome.result, Result::serverError(502));

    // Later values go through the same submitter.
    finishTask(registration.resendQueue());
    QCOMPARE(submitter().sent(), (QStringList{"Pellaro", "Pellaro"}));
    QCOMPARE(m_network->requestedSettings().size(), 1);
    QCOMPARE(m_preferences->storedList(queueKey), QStringList{});
}

QTEST_GUILESS_MAIN(RegistrationEdgeCasesTest)
#include "tst_registration_edge_cases.moc"
