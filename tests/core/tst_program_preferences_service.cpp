// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "debug_log_capture.h"
#include "finish_task.h"
#include "temp_preferences.h"

#include "services/program_preferences_service.h"
#include "store/preference_store.h"
#include "store/store_error.h"
#include "store_edits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

using Service = ProgramPreferencesService;

// A choice as Save stores it, once its submission has been confirmed: the
// choice and the record of its submission in one write, then the record
// dropped.
void saveDeliveredChoice(const Service &service, bool isMacOS, const QString &program)
{
    // Records the program under Service::submissionsInProgressKey together with userProgram and
    // hasSeenForm, so a run killed between these two calls leaves a record that
    // recoverInterruptedSubmissions moves into the queue (choiceAndRecordAreOneWrite shows this).
    service.saveProgramAndMarkSubmissionStarted(isMacOS, program);
    // Drops the program from that record; once the record is empty its key leaves the file, which
    // is why the expected objects in the save tests hold only the choice keys.
    service.markSubmissionDelivered(program);
}

} // namespace

// Tests the service against a real preferences file: each slot starts a fresh TempPreferences,
// seeds it with an object or raw bytes, wraps prefs.openStore() in a service, then checks both the
// service's answers and the JSON the file holds. Making a new service over a new store reads the
// file again, which is how these tests model a restart.
class ProgramPreferencesServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each _data slot adds rows that QTest feeds, one run per row, to the slot of the same name
    // without the suffix.
    void shouldAsk_data();
    void shouldAsk();
    void loadFailsOnAKeyOfAnotherType_data();
    void loadFailsOnAKeyOfAnotherType();
    void savedChoiceOffMacOSLeavesMacOSKeysAlone();
    void savedChoiceOnMacOSWritesAllFourKeys();
    void laterSaveOverwritesOnlyTheProgram();
    void queueKeepsOrderAndDuplicates();
    // The pass here is writeBackPendingPrograms with nothing remaining, which empties the queue
    // before new values arrive.
    void queueEmptiedByAPassTakesLaterValues_data();
    void queueEmptiedByAPassTakesLaterValues();
    void writeBackPendingPrograms_data();
    void writeBackPendingPrograms();
    void interruptedSubmissionIsRecoveredAfterRestart();
    void deliveredSubmissionIsNotRecovered();
    void unconfirmedSubmissionIsQueuedInOneWrite();
    void choiceAndRecordAreOneWrite();
    void damagedListsBlockNothing_data();
    void damagedListsBlockNothing();
    void setAsideKeepsEachValueOnceAndABoundedAmount();
};

// The rows give the rules. Off macOS, only hasSeenForm true with a non-empty userProgram hides the
// form. On macOS, hasSeenFormMacOS must be true and userProgramMacOS non-empty; the generic pair
// alone does not hide the form there.
void ProgramPreferencesServiceTest::shouldAsk_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<bool>("isMacOS");
    QTest::addColumn<bool>("shouldShowForm");

    QTest::newRow("nothing stored") << QJsonObject() << false << true;
    QTest::newRow("nothing stored, macOS") << QJsonObject() << true << true;
    QTest::newRow("saved choice") << QJsonObject{{"hasSeenForm", true}, {"userProgram", "robotics"}} << false << false;
    // An empty program counts as no choice, even with the flag set.
    QTest::newRow("flag with empty program")
        << QJsonObject{{"hasSeenForm", true}, {"userProgram", ""}} << false << true;
    QTest::newRow("program without flag") << QJsonObject{{"userProgram", "v"}} << false << true;
    QTest::newRow("program with flag false")
        << QJsonObject{{"hasSeenForm", false}, {"userProgram", "v"}} << false << true;
    QTest::newRow("flag without program") << QJsonObject{{"hasSeenForm", true}} << false << true;
    // Off macOS the macOS keys are ignored both ways: they neither hide the form here nor reveal
    // it in the next row.
    QTest::newRow("macOS keys do not count elsewhere")
        << QJsonObject{{"hasSeenFormMacOS", true}, {"userProgramMacOS", "m"}} << false << true;
    QTest::newRow("generic keys decide elsewhere") << QJsonObject{{"hasSeenForm", true},
                                                                  {"userProgram", "v"},
                                                                  {"hasSeenFormMacOS", false},
                                                                  {"userProgramMacOS", "m"}}
                                                   << false << false;
    QTest::newRow("macOS keys on macOS") << QJsonObject{{"hasSeenForm", true},
                                                        {"userProgram", "v"},
                                                        {"hasSeenFormMacOS", true},
                                                        {"userProgramMacOS", "m"}}
                                         << true << false;
    QTest::newRow("macOS with only the generic keys")
        << QJsonObject{{"hasSeenForm", true}, {"userProgram", "v"}} << true << true;
    QTest::newRow("macOS with only userProgram") << QJsonObject{{"userProgram", "v"}} << true << true;
    // An empty macOS program shows the form on macOS even though the generic pair is complete; the
    // generic userProgram is not used in its place.
    QTest::newRow("macOS empty program hides userProgram") << QJsonObject{{"hasSeenFormMacOS", true},
                                                                          {"userProgramMacOS", ""},
                                                                          {"hasSeenForm", true},
                                                                          {"userProgram", "v"}}
                                                           << true << true;
    QTest::newRow("macOS flag, program only generic")
        << QJsonObject{{"hasSeenFormMacOS", true}, {"userProgram", "v"}} << true << true;
    // A macOS program without the macOS flag is not enough; a generic flag does not stand in for
    // it.
    QTest::newRow("macOS program without macOS flag")
        << QJsonObject{{"hasSeenForm", true}, {"userProgramMacOS", "m"}, {"userProgram", "v"}} << true << true;
}

void ProgramPreferencesServiceTest::shouldAsk()
{
    QFETCH(QJsonObject, stored);
    QFETCH(bool, isMacOS);
    QFETCH(bool, shouldShowForm);

    TempPreferences prefs;
    // With nothing stored the file is never created, so the check below expects readFile() to
    // return empty bytes rather than an empty object.
    if (!stored.isEmpty())
        prefs.writeObject(stored);
    auto service = std::make_unique<Service>(prefs.openStore());
    // shouldAsk only reads; the comparison after it proves the file is unchanged.
    QCOMPARE(service->shouldAsk(isMacOS), shouldShowForm);

    // Loading writes nothing.
    if (stored.isEmpty())
        QCOMPARE(prefs.readFile(), QByteArray());
    else
        QCOMPARE(prefs.readObject(), stored);
}

void ProgramPreferencesServiceTest::loadFailsOnAKeyOfAnotherType_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<bool>("isMacOS");

    // The text "true" is not accepted as a boolean; a type mismatch is an error, not an unset key.
    QTest::newRow("text flag") << QJsonObject{{"hasSeenForm", "true"}, {"userProgram", "v"}} << false;
    QTest::newRow("boolean program") << QJsonObject{{"hasSeenForm", true}, {"userProgram", true}} << false;
    QTest::newRow("number program on macOS") << QJsonObject{{"userProgramMacOS", 3}} << true;
    // All four keys are read whatever the platform.
    QTest::newRow("macOS flag elsewhere")
        << QJsonObject{{"hasSeenForm", true}, {"userProgram", "v"}, {"hasSeenFormMacOS", 1}} << false;
    QTest::newRow("macOS program elsewhere")
        << QJsonObject{{"hasSeenForm", true}, {"userProgram", "v"}, {"userProgramMacOS", QJsonArray{"m"}}} << false;
    // A JSON null is also a wrong type: it throws on macOS even though both macOS keys are
    // complete and hasSeenForm would not decide the answer there.
    QTest::newRow("generic flag on macOS")
        << QJsonObject{{"hasSeenForm", QJsonValue()}, {"hasSeenFormMacOS", true}, {"userProgramMacOS", "m"}} << true;
}

void ProgramPreferencesServiceTest::loadFailsOnAKeyOfAnotherType()
{
    QFETCH(QJsonObject, stored);
    QFETCH(bool, isMacOS);

    TempPreferences prefs;
    prefs.writeObject(stored);
    auto service = std::make_unique<Service>(prefs.openStore());
    // The mismatch surfaces as a StoreError from shouldAsk rather than being read as "ask again".
    QVERIFY_THROWS_EXCEPTION(StoreError, service->shouldAsk(isMacOS));
}

void ProgramPreferencesServiceTest::savedChoiceOffMacOSLeavesMacOSKeysAlone()
{
    TempPreferences prefs;
    // Seeded macOS keys and an unrelated key must come through the save untouched.
    const QJsonObject before{{"userProgramMacOS", "old"}, {"hasSeenFormMacOS", false}, {"unrelated", "x"}};
    prefs.writeObject(before);
    auto service = std::make_unique<Service>(prefs.openStore());

    saveDeliveredChoice(*service, false, "scratch");

    // The expected file is the starting object plus the two generic keys; the record of the
    // submission has already been dropped by delivery.
    QJsonObject expected = before;
    expected.insert("userProgram", "scratch");
    expected.insert("hasSeenForm", true);
    QCOMPARE(prefs.readObject(), expected);

    // Seen in the same run and after a restart.
    QVERIFY(!service->shouldAsk(false));
    // A new store reads the file again, so this checks what was persisted, not what the first
    // store holds in memory.
    service = std::make_unique<Service>(prefs.openStore());
    QVERIFY(!service->shouldAsk(false));
}

void ProgramPreferencesServiceTest::savedChoiceOnMacOSWritesAllFourKeys()
{
    TempPreferences prefs;
    auto service = std::make_unique<Service>(prefs.openStore());

    // On macOS the one program is written under both the generic and the macOS keys.
    saveDeliveredChoice(*service, true, "robotics");

    const QJsonObject expected{{"userProgram", "robotics"},
                               {"hasSeenForm", true},
                               {"userProgramMacOS", "robotics"},
                               {"hasSeenFormMacOS", true}};
    QCOMPARE(prefs.readObject(), expected);
    // Because all four keys are set, the form stays hidden whichever platform asks.
    for (const bool isMacOS : {true, false})
        QVERIFY(!service->shouldAsk(isMacOS));
}

void ProgramPreferencesServiceTest::laterSaveOverwritesOnlyTheProgram()
{
    TempPreferences prefs;
    auto service = std::make_unique<Service>(prefs.openStore());
    saveDeliveredChoice(*service, false, "first");
    // An empty program is stored as given; it does not remove the key.
    saveDeliveredChoice(*service, false, "");

    // The flag stays set; an empty program asks for the form again.
    QCOMPARE(prefs.readObject(), QJsonObject({{"userProgram", ""}, {"hasSeenForm", true}}));
    QVERIFY(service->shouldAsk(false));
}

void ProgramPreferencesServiceTest::queueKeepsOrderAndDuplicates()
{
    TempPreferences prefs;
    auto service = std::make_unique<Service>(prefs.openStore());
    // An absent queue key reads as an empty list, not as an error.
    QCOMPARE(service->pendingPrograms(), QStringList());

    service->queueUnconfirmedSubmission("A");
    service->queueUnconfirmedSubmission("B");
    // Duplicates are kept: each call appends at the end without checking what is already queued.
    service->queueUnconfirmedSubmission("A");

    const QStringList expected{"A", "B", "A"};
    QCOMPARE(service->pendingPrograms(), expected);
    // The file holds the same order as pendingPrograms, so nothing is reordered or merged on
    // writing.
    QCOMPARE(prefs.readObject().value("pendingProgramQueue"), QJsonValue(QJsonArray::fromStringList(expected)));
}

void ProgramPreferencesServiceTest::queueEmptiedByAPassTakesLaterValues_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::newRow("empty list") << QStringList();
    QTest::newRow("one value") << QStringList{"B"};
    QTest::newRow("duplicates") << QStringList{"C", "C"};
}

void ProgramPreferencesServiceTest::queueEmptiedByAPassTakesLaterValues()
{
    QFETCH(QStringList, programs);
    TempPreferences prefs;
    // The queue starts as A,B, which the pass below takes in full.
    prefs.writeObject({{"pendingProgramQueue", QJsonArray{"A", "B"}}});
    auto service = std::make_unique<Service>(prefs.openStore());

    // A pass delivers the whole queue; then values that are not confirmed
    // join it.
    service->writeBackPendingPrograms({"A", "B"}, {});
    // Each unconfirmed value appends to the queue the pass just emptied; for the duplicates row, C
    // is queued twice.
    for (const QString &program : std::as_const(programs))
        service->queueUnconfirmedSubmission(program);

    QCOMPARE(service->pendingPrograms(), programs);
    // An empty queue stays as an empty list under its key.
    QCOMPARE(prefs.readObject(), QJsonObject({{"pendingProgramQueue", QJsonArray::fromStringList(programs)}}));
}

// taken is what a resend pass took from the queue, remaining is what of it was not delivered, and
// queueNow is the file's queue when the pass writes back. The result is remaining followed by
// whatever queueNow holds beyond the taken values. For example, taken A,B with remaining B and
// queueNow A,B,C gives B,C.
void ProgramPreferencesServiceTest::writeBackPendingPrograms_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("queueNow");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing added meanwhile")
        << QStringList{"A", "B"} << QStringList{"B"} << QStringList{"A", "B"} << QStringList{"B"};
    QTest::newRow("value added meanwhile")
        << QStringList{"A", "B"} << QStringList{"B"} << QStringList{"A", "B", "C"} << QStringList{"B", "C"};
    // A taken value queued again meanwhile keeps its later copy: A,B,A minus the taken A,B leaves
    // A.
    QTest::newRow("taken value added again")
        << QStringList{"A", "B"} << QStringList{} << QStringList{"A", "B", "A"} << QStringList{"A"};
    QTest::newRow("all delivered") << QStringList{"A"} << QStringList{} << QStringList{"A"} << QStringList{};
    QTest::newRow("nothing taken") << QStringList{} << QStringList{} << QStringList{"C", "D"} << QStringList{"C", "D"};
    QTest::newRow("none delivered, two added")
        << QStringList{"A"} << QStringList{"A"} << QStringList{"A", "D", "E"} << QStringList{"A", "D", "E"};
}

void ProgramPreferencesServiceTest::writeBackPendingPrograms()
{
    QFETCH(QStringList, taken);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, queueNow);
    QFETCH(QStringList, expected);

    TempPreferences prefs;
    // The seeded queue stands for the file as another part of the program left it while the pass
    // was sending.
    prefs.writeObject({{"pendingProgramQueue", QJsonArray::fromStringList(queueNow)}});
    auto service = std::make_unique<Service>(prefs.openStore());

    // Both results are checked: what the service reports and what the file now holds.
    service->writeBackPendingPrograms(taken, remaining);

    QCOMPARE(service->pendingPrograms(), expected);
    QCOMPARE(prefs.readObject().value("pendingProgramQueue"), QJsonValue(QJsonArray::fromStringList(expected)));
}

void ProgramPreferencesServiceTest::interruptedSubmissionIsRecoveredAfterRestart()
{
    TempPreferences prefs;
    // What a run killed before either submission was accounted for leaves.
    prefs.writeObject({{"pendingProgramQueue", QJsonArray{"A"}},
                       {"userProgram", "B"},
                       {Service::submissionsInProgressKey, QJsonArray{"B", "C"}}});
    auto service = std::make_unique<Service>(prefs.openStore());

    // Recovery appends each recorded program after the existing queue (A, then B and C) and drops
    // the record key in the same file; userProgram is left as it was.
    service->recoverInterruptedSubmissions();
    QCOMPARE(service->pendingPrograms(), QStringList({"A", "B", "C"}));
    const QJsonObject expected{{"pendingProgramQueue", QJsonArray{"A", "B", "C"}}, {"userProgram", "B"}};
    QCOMPARE(prefs.readObject(), expected);

    // A second recovery finds nothing left to move.
    service = std::make_unique<Service>(prefs.openStore());
    // The record was removed by the first recovery, so nothing is appended twice.
    service->recoverInterruptedSubmissions();
    QCOMPARE(service->pendingPrograms(), QStringList({"A", "B", "C"}));
}

void ProgramPreferencesServiceTest::deliveredSubmissionIsNotRecovered()
{
    TempPreferences prefs;
    prefs.writeObject({{Service::submissionsInProgressKey, QJsonArray{"B", "C"}}});
    auto service = std::make_unique<Service>(prefs.openStore());

    service->markSubmissionDelivered("B");
    service->markSubmissionDelivered("C");
    // Delivering both entries empties the record, and the key leaves the file entirely.
    QCOMPARE(prefs.readObject(), QJsonObject());

    service = std::make_unique<Service>(prefs.openStore());
    // With no record left, recovery queues nothing and writes nothing.
    service->recoverInterruptedSubmissions();
    QCOMPARE(service->pendingPrograms(), QStringList());
    QCOMPARE(prefs.readObject(), QJsonObject());
}

void ProgramPreferencesServiceTest::unconfirmedSubmissionIsQueuedInOneWrite()
{
    TempPreferences prefs;
    prefs.writeObject(
        {{"pendingProgramQueue", QJsonArray{"A"}}, {Service::submissionsInProgressKey, QJsonArray{"B", "C"}}});
    auto service = std::make_unique<Service>(prefs.openStore());

    // Queues B and removes it from the in-progress record, leaving C.
    service->queueUnconfirmedSubmission("B");

    // Queued and no longer in progress, in the same file version.
    const QStringList inProgress = StoreEdits::stringList(*prefs.openStore(), Service::submissionsInProgressKey)
                                       .value_or(QStringList{"<absent>"});
    // The independent store reads the file rather than the service's view; "<absent>" would show
    // here if the key had been dropped instead of left holding C.
    QCOMPARE(inProgress, QStringList{"C"});
    const QJsonObject expected{{"pendingProgramQueue", QJsonArray{"A", "B"}},
                               {Service::submissionsInProgressKey, QJsonArray{"C"}}};
    QCOMPARE(prefs.readObject(), expected);

    // Queueing C empties the record, so its key is removed and only the queue remains.
    service->queueUnconfirmedSubmission("C");
    QCOMPARE(prefs.readObject(), QJsonObject({{"pendingProgramQueue", QJsonArray{"A", "B", "C"}}}));

    // Nothing is queued twice after a restart.
    service = std::make_unique<Service>(prefs.openStore());
    // No record is left, so recovery after the restart adds nothing to A,B,C.
    service->recoverInterruptedSubmissions();
    QCOMPARE(service->pendingPrograms(), QStringList({"A", "B", "C"}));
}

void ProgramPreferencesServiceTest::choiceAndRecordAreOneWrite()
{
    TempPreferences prefs;
    prefs.writeObject({{"pendingProgramQueue", QJsonArray{"A"}}});
    auto service = std::make_unique<Service>(prefs.openStore());

    // One call stores the choice, sets the flag and records the submission.
    service->saveProgramAndMarkSubmissionStarted(false, "Pellaro");
    const QJsonObject expected{{"pendingProgramQueue", QJsonArray{"A"}},
                               {"userProgram", "Pellaro"},
                               {"hasSeenForm", true},
                               {Service::submissionsInProgressKey, QJsonArray{"Pellaro"}}};
    QCOMPARE(prefs.readObject(), expected);

    // Killed now: the next start neither asks (the form is filled in) nor
    // forgets the value (it joins the queue).
    service = std::make_unique<Service>(prefs.openStore());
    QVERIFY(!service->shouldAsk(false));
    service->recoverInterruptedSubmissions();
    QCOMPARE(service->pendingPrograms(), QStringList({"A", "Pellaro"}));
}

void ProgramPreferencesServiceTest::damagedListsBlockNothing_data()
{
    QTest::addColumn<QByteArray>("stored");
    // pendingPrograms serves only the text items, before any repair.
    QTest::addColumn<QStringList>("readable"); // what the resend pass sends
    QTest::addColumn<QByteArray>("repaired");  // the file after the start's recovery
    QTest::addColumn<int>("logLines");

    // A queue stored as a single text is read as a one-item list and rewritten as an array; this
    // needs no log line because nothing is set aside.
    QTest::newRow("queue is a text") << QByteArray(R"({"pendingProgramQueue": "A"})") << QStringList{"A"}
                                     << QByteArray(R"({"pendingProgramQueue": ["A"]})") << 0;
    // Non-text items move, in order, to a key named after the queue with Unreadable appended, and
    // one line is logged.
    QTest::newRow("queue holds non-texts")
        << QByteArray(R"({"pendingProgramQueue": ["A", 7, null, "B"]})") << QStringList{"A", "B"}
        << QByteArray(R"({"pendingProgramQueue": ["A", "B"], "pendingProgramQueueUnreadable": [7, null]})") << 1;
    // A whole object in the queue's place is set aside as one entry, and the queue becomes an
    // empty array.
    QTest::newRow("queue is an object")
        << QByteArray(R"({"pendingProgramQueue": {"x": 1}})") << QStringList{}
        << QByteArray(R"({"pendingProgramQueue": [], "pendingProgramQueueUnreadable": [{"x": 1}]})") << 1;
    // The damaged record's text item C still joins the queue; only the 5 is set aside.
    QTest::newRow("record of submissions under way damaged")
        << QByteArray(R"({"pendingProgramQueue": ["A"], "programSubmissionsInProgress": ["C", 5]})") << QStringList{"A"}
        << QByteArray(R"({"pendingProgramQueue": ["A", "C"], "programSubmissionsInProgressUnreadable": [5]})") << 1;
}

void ProgramPreferencesServiceTest::damagedListsBlockNothing()
{
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, readable);
    QFETCH(QByteArray, repaired);
    QFETCH(int, logLines);
    TempPreferences prefs;
    prefs.writeFile(stored);
    auto service = std::make_unique<Service>(prefs.openStore());

    QCOMPARE(service->pendingPrograms(), readable);
    // The capture starts after the read above, so it counts only the lines logged by recovery.
    const DebugLogCapture log;
    service->recoverInterruptedSubmissions();
    QCOMPARE(prefs.readObject(), QJsonDocument::fromJson(repaired).object());
    QCOMPARE(log.lines().size(), logLines);

    // Later writes go on working, and keep what was set aside.
    service->saveProgramAndMarkSubmissionStarted(false, "D");
    service->queueUnconfirmedSubmission("D");
    QStringList expectedQueue;
    const QJsonArray repairedQueue = QJsonDocument::fromJson(repaired).object().value("pendingProgramQueue").toArray();
    for (const auto &value : repairedQueue)
        expectedQueue.append(value.toString());
    // The queue is the repaired one plus D, appended by queueUnconfirmedSubmission.
    QCOMPARE(service->pendingPrograms(), expectedQueue << "D");
    QVERIFY(!prefs.readObject().contains(Service::submissionsInProgressKey));
    // Every set-aside key from the repair must survive the later writes unchanged.
    for (const QString &key : QJsonDocument::fromJson(repaired).object().keys()) {
        if (key.endsWith(QLatin1String("Unreadable")))
            QCOMPARE(prefs.readObject().value(key), QJsonDocument::fromJson(repaired).object().value(key));
    }
}

void ProgramPreferencesServiceTest::setAsideKeepsEachValueOnceAndABoundedAmount()
{
    TempPreferences prefs;
    // The key where recovery puts the queue's non-text items.
    const QString asideKey = Service::setAsideKey(Service::pendingProgramQueueKey);
    // A start that meets the given damage in the queue, beside what an earlier
    // start set aside (as a program that keeps writing it would leave it).
    const auto startWithDamage = [&prefs](const QJsonArray &damage) {
        // Starting from the file as it stands keeps what earlier starts set aside.
        QJsonObject stored = prefs.readObject();
        // The readable A comes first, so each start leaves a queue of exactly A.
        QJsonArray queue{QStringLiteral("A")};
        for (const auto &item : damage)
            queue.append(item);
        stored.insert(Service::pendingProgramQueueKey, queue);
        prefs.writeObject(stored);
        // A short-lived service per start; recovery is what moves the damage aside.
        Service(prefs.openStore()).recoverInterruptedSubmissions();
    };

    // The same damage at thirty starts is set aside once.
    for (int start = 0; start < 30; ++start)
        startWithDamage({7, QJsonValue::Null, QJsonObject{{"x", 1}}});
    // Thirty starts with the same three damaged items leave each item once, so entries already set
    // aside are not added again.
    QCOMPARE(prefs.readObject().value(asideKey).toArray(), (QJsonArray{7, QJsonValue::Null, QJsonObject{{"x", 1}}}));
    QCOMPARE(prefs.readObject().value(Service::pendingProgramQueueKey).toArray(), QJsonArray{QStringLiteral("A")});

    // New damage at every start: the oldest entries go, with a warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("keeps at most 32 entries .* dropped")));
    // Forty distinct entries exceed the entry cap, so the oldest go first. With the cap of 32
    // named in the warning, the three earlier entries and starts 0 to 7 are dropped, leaving
    // starts 8 to 39.
    for (int start = 0; start < 40; ++start)
        startWithDamage({QJsonObject{{"start", start}}});
    QJsonArray aside = prefs.readObject().value(asideKey).toArray();
    QCOMPARE(aside.size(), Service::maxSetAsideEntries);
    // The first kept start is 40 minus the cap, as the dropping runs oldest first.
    QCOMPARE(aside.first(), QJsonValue(QJsonObject{{"start", 40 - Service::maxSetAsideEntries}}));
    QCOMPARE(aside.last(), QJsonValue(QJsonObject{{"start", 39}}));

    // Large entries are bounded by their size as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("keeps at most .* dropped")));
    // Two entries of 10000 characters each push the set-aside list past its byte bound.
    startWithDamage({QJsonObject{{"big", QString(10000, QLatin1Char('x'))}},
                     QJsonObject{{"big", QString(10000, QLatin1Char('y'))}}});
    aside = prefs.readObject().value(asideKey).toArray();
    // The size of the compact array is allowed two bytes above maxSetAsideBytes, the room for its
    // enclosing brackets.
    QVERIFY(QJsonDocument(aside).toJson(QJsonDocument::Compact).size() <= Service::maxSetAsideBytes + 2);
    // The newest large entry is kept, so older ones are dropped first here too.
    QCOMPARE(aside.last().toObject().value("big").toString(), QString(10000, QLatin1Char('y')));
    // Setting damage aside never touches the readable queue; a fresh store still reads just A.
    QCOMPARE(Service(prefs.openStore()).pendingPrograms(), QStringList{QStringLiteral("A")});
}

// Runs every slot without creating a GUI application. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ProgramPreferencesServiceTest)
#include "tst_program_preferences_service.moc"
