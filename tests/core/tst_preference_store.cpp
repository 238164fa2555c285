// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "finish_task.h"
#include "temp_preferences.h"

#include "services/program_preferences_service.h"
#include "store/preference_store.h"
#include "store/store_error.h"
#include "store_edits.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

namespace {

using Store = std::shared_ptr<PreferenceStore>;

QJsonObject fileObject(const TempPreferences &prefs)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(prefs.readFile(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QJsonObject{{"<not a JSON object>", QString::fromUtf8(prefs.readFile())}};
    return document.object();
}

enum class ReadKind { string, boolean, list };

// The typed read of `kind` as a variant; nullopt for none.
std::optional<QVariant> readAs(const PreferenceStore &store, ReadKind kind, const QString &key)
{
    switch (kind) {
    case ReadKind::string:
        if (const auto value = store.getString(key))
            return QVariant(*value);
        return std::nullopt;
    case ReadKind::boolean:
        if (const auto value = store.getBool(key))
            return QVariant(*value);
        return std::nullopt;
    case ReadKind::list:
        if (const auto value = StoreEdits::stringList(store, key))
            return QVariant(*value);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

class PreferenceStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileIsReadOnFirstUseAndOnce();
    void typedReads_data();
    void typedReads();
    void writesAreVisibleAtOnceAndReachTheFile();
    void removeDropsOnlyThatKey();
    void writesSurviveARestart();
    void fileIsReplacedNotRewrittenInPlace();
    void unknownKeysAreKept();
    void fileWithNothingReadableIsKeptAsACopy_data();
    void fileWithNothingReadableIsKeptAsACopy();
    void damagedFileServesWhatCanBeReadAndIsKeptAsACopy_data();
    void damagedFileServesWhatCanBeReadAndIsKeptAsACopy();
    void damagedCopiesAreBounded();
    void largeDamagedFileOpensInLinearTime();
    void laterUseReadsTheFileAgain();
    void failedDiskWriteIsAStoreError();
    void writeStringListsWritesAllAndDropsEmptyOnes();
    void locksLeftOnOtherMachinesDoNotBlockForGood_data();
    void locksLeftOnOtherMachinesDoNotBlockForGood();
    void aLiveHolderIsWaitedForBriefly();
};

void PreferenceStoreTest::fileIsReadOnFirstUseAndOnce()
{
    TempPreferences prefs;
    QCOMPARE(QFileInfo(prefs.filePath()).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    prefs.writeFile(R"({"greeting": "hello"})");

    // Made before the file changes, read at its first use.
    const Store store = prefs.openStore();
    prefs.writeFile(R"({"greeting": "first use"})");
    QCOMPARE(store->getString("greeting"), std::optional<QString>("first use"));

    // Once read, the file is not read again for reads.
    prefs.writeFile(R"({"greeting": "changed"})");
    QCOMPARE(store->getString("greeting"), std::optional<QString>("first use"));
}

void PreferenceStoreTest::typedReads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected"); // invalid: none
    QTest::addColumn<bool>("wrongType");

    const auto row = [](const char *name, ReadKind kind, const char *key, const QVariant &expected, bool wrongType) {
        QTest::newRow(name) << int(kind) << QString(key) << expected << wrongType;
    };
    row("string", ReadKind::string, "s", QString("text"), false);
    row("empty string is present", ReadKind::string, "empty", QString(""), false);
    row("true", ReadKind::boolean, "t", true, false);
    row("false is present", ReadKind::boolean, "f", false, false);
    row("list", ReadKind::list, "l", QStringList{"a", "b", "a"}, false);
    row("empty list is present", ReadKind::list, "emptyList", QStringList(), false);
    row("absent string", ReadKind::string, "missing", QVariant(), false);
    row("absent bool", ReadKind::boolean, "missing", QVariant(), false);
    row("absent list", ReadKind::list, "missing", QVariant(), false);
    row("string read of a bool", ReadKind::string, "t", QVariant(), true);
    row("string read of a number", ReadKind::string, "n", QVariant(), true);
    row("string read of null", ReadKind::string, "null", QVariant(), true);
    row("string read of a list", ReadKind::string, "l", QVariant(), true);
    row("bool read of the text true", ReadKind::boolean, "textTrue", QVariant(), true);
    row("bool read of a number", ReadKind::boolean, "n", QVariant(), true);
    row("list read of a string", ReadKind::list, "s", QVariant(), true);
    row("list read of an object", ReadKind::list, "o", QVariant(), true);
    row("list holding a number", ReadKind::list, "mixedList", QVariant(), true);
}

void PreferenceStoreTest::typedReads()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    QFETCH(bool, wrongType);

    TempPreferences prefs;
    prefs.writeFile(R"({"s": "text", "empty": "", "t": true, "f": false, "l": ["a", "b", "a"], "emptyList": [],
                        "n": 3, "null": null, "o": {"s": "x"}, "mixedList": ["a", 1], "textTrue": "true"})");
    const Store store = prefs.openStore();

    if (wrongType) {
        QVERIFY_THROWS_EXCEPTION(StoreError, readAs(*store, ReadKind(kind), key));
        return;
    }
    const std::optional<QVariant> value = readAs(*store, ReadKind(kind), key);
    QCOMPARE(value.has_value(), expected.isValid());
    if (value)
        QCOMPARE(*value, expected);
}

void PreferenceStoreTest::writesAreVisibleAtOnceAndReachTheFile()
{
    TempPreferences prefs;
    const Store store = prefs.openStore();

    StoreEdits::setString(*store, "name", "robotics");
    StoreEdits::setBool(*store, "flag", true);
    StoreEdits::setStringList(*store, "queue", {"a", "b"});
    QCOMPARE(store->getString("name"), std::optional<QString>("robotics"));
    QCOMPARE(store->getBool("flag"), std::optional<bool>(true));
    QCOMPARE(StoreEdits::stringList(*store, "queue"), std::optional<QStringList>(QStringList{"a", "b"}));
    const QJsonObject expected{{"name", "robotics"}, {"flag", true}, {"queue", QJsonArray{"a", "b"}}};
    QCOMPARE(fileObject(prefs), expected);

    // An overwrite with another type is a plain replacement.
    StoreEdits::setBool(*store, "name", false);
    QCOMPARE(store->getBool("name"), std::optional<bool>(false));
    QCOMPARE(fileObject(prefs).value("name"), QJsonValue(false));
}

void PreferenceStoreTest::removeDropsOnlyThatKey()
{
    TempPreferences prefs;
    prefs.writeFile(R"({"a": "1", "b": true, "c": ["x"]})");
    const Store store = prefs.openStore();

    store->remove("a");
    QCOMPARE(store->getString("a"), std::nullopt);
    store->remove("never-there");

    QCOMPARE(store->getBool("b"), std::optional<bool>(true));
    const QJsonObject expected{{"b", true}, {"c", QJsonArray{"x"}}};
    QCOMPARE(fileObject(prefs), expected);
}

void PreferenceStoreTest::writesSurviveARestart()
{
    TempPreferences prefs;
    const Store first = prefs.openStore();
    StoreEdits::setString(*first, "program", "scratch");
    StoreEdits::setStringList(*first, "queue", {"a"});

    // Another store on the same file, as another process would open it.
    const Store independent = prefs.openStore();
    QVERIFY(independent != first);
    QCOMPARE(independent->getString("program"), std::optional<QString>("scratch"));
    QCOMPARE(StoreEdits::stringList(*independent, "queue"), std::optional<QStringList>(QStringList{"a"}));

    // What the independent one writes, a new process sees.
    StoreEdits::setBool(*independent, "hasSeenForm", true);
    const Store restarted = prefs.openStore();
    QVERIFY(restarted != first);
    QCOMPARE(restarted->getString("program"), std::optional<QString>("scratch"));
    QCOMPARE(restarted->getBool("hasSeenForm"), std::optional<bool>(true));
}

void PreferenceStoreTest::fileIsReplacedNotRewrittenInPlace()
{
    TempPreferences prefs;
    const QByteArray before = R"({"kept": "old"})";
    prefs.writeFile(before);
    const Store store = prefs.openStore();

    // A reader that opened the file before the write keeps reading a
    // complete old version: the new one arrives as a different file.
    QFile reader(prefs.filePath());
    QVERIFY(reader.open(QIODevice::ReadOnly));
#ifdef Q_OS_WIN
    // Windows does not replace a file that another handle holds open (QFile
    // never shares it for deletion): the write fails, the reader keeps the
    // complete old version, and the write succeeds once the reader is done.
    QVERIFY_THROWS_EXCEPTION(StoreError, StoreEdits::setString(*store, "kept", "new"));
    QCOMPARE(reader.readAll(), before);
    reader.close();
    StoreEdits::setString(*store, "kept", "new");
#else
    StoreEdits::setString(*store, "kept", "new");
    QCOMPARE(reader.readAll(), before);
#endif
    QCOMPARE(fileObject(prefs), QJsonObject({{"kept", "new"}}));

    // No temporary file is left behind next to it.
    const QStringList entries = QDir(QFileInfo(prefs.filePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(entries, QStringList{QFileInfo(prefs.filePath()).fileName()});
}

void PreferenceStoreTest::unknownKeysAreKept()
{
    TempPreferences prefs;
    const QJsonObject foreign{{"other.app.setting", QJsonObject{{"nested", QJsonArray{1, "two", QJsonValue()}}}},
                              {"count", 3.5},
                              {"nothing", QJsonValue()}};
    prefs.writeFile(QJsonDocument(foreign).toJson());
    const Store store = prefs.openStore();

    StoreEdits::setString(*store, "mine", "v");
    store->remove("also-mine");
    StoreEdits::setStringLists(*store, {{"lists", {"x"}}});

    QJsonObject expected = foreign;
    expected.insert("mine", "v");
    expected.insert("lists", QJsonArray{"x"});
    QCOMPARE(fileObject(prefs), expected);
}

void PreferenceStoreTest::fileWithNothingReadableIsKeptAsACopy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut off") << QByteArray(R"({"userProgram": "scr)");
    QTest::newRow("not JSON") << QByteArray("userProgram=scratch\n");
    QTest::newRow("top level list") << QByteArray(R"(["userProgram", "scratch"])");
    QTest::newRow("top level text") << QByteArray(R"("userProgram")");
    QTest::newRow("top level null") << QByteArray("null");
}

void PreferenceStoreTest::fileWithNothingReadableIsKeptAsACopy()
{
    QFETCH(QByteArray, content);
    TempPreferences prefs;
    prefs.writeFile(content);
    const TempPreferences::Copies kept{{QStringLiteral("preferences.json.damaged-1"), content}};

    // Read as holding nothing (the form is asked for again) and left alone.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .* is damaged")));
    const Store store = prefs.openStore();
    QCOMPARE(store->value("userProgram"), QJsonValue(QJsonValue::Undefined));
    QCOMPARE(prefs.readFile(), content);

    // The first change keeps the bytes beside it, then writes a new file.
    auto service = std::make_unique<ProgramPreferencesService>(store);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .* is damaged; its bytes")));
    service->saveProgramAndMarkSubmissionStarted(false, "scratch");
    QCOMPARE(prefs.damagedCopies(), kept);
    QCOMPARE(fileObject(prefs),
             (QJsonObject{{"userProgram", "scratch"},
                          {"hasSeenForm", true},
                          {"programSubmissionsInProgress", QJsonArray{"scratch"}}}));

    // The new file is whole: later changes need no further copy.
    service->markSubmissionDelivered("scratch");
    QCOMPARE(prefs.damagedCopies(), kept);
    QCOMPARE(fileObject(prefs), (QJsonObject{{"userProgram", "scratch"}, {"hasSeenForm", true}}));
}

void PreferenceStoreTest::damagedFileServesWhatCanBeReadAndIsKeptAsACopy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("queue");

    const QByteArray plain(R"({"userProgram": "Pellaro", "pendingProgramQueue": ["A"]})");
    QTest::newRow("NUL bytes after the object") << plain + QByteArray(300, '\0') << false << QStringList{"A"};
    QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + plain << false << QStringList{"A"};
    const QString text = QString::fromUtf8(plain);
    QTest::newRow("UTF-16 with its mark")
        << "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2) << false
        << QStringList{"A"};
    QTest::newRow("something after the object") << plain + R"( {"more": 1})" << true << QStringList{"A"};
    QTest::newRow("a name that is not UTF-8")
        << QByteArray("{\"userProgram\": \"Pellaro\", \"w\xff\xfe\": 1, \"pendingProgramQueue\": [\"A\"]}") << true
        << QStringList{"A"};
    QTest::newRow("the queue twice") << QByteArray(
        R"({"userProgram": "Pellaro", "pendingProgramQueue": ["A"], "pendingProgramQueue": ["B"]})")
                                     << true << QStringList{"A", "B"};
    QTest::newRow("the queue once more behind a byte order mark")
        << QByteArray("{\"userProgram\": \"Pellaro\", \"pendingProgramQueue\": [\"A\"], "
                      "\"\xEF\xBB\xBFpendingProgramQueue\": [\"B\"]}")
        << true << QStringList{"A", "B"};
}

void PreferenceStoreTest::damagedFileServesWhatCanBeReadAndIsKeptAsACopy()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, damaged);
    QFETCH(QStringList, queue);
    TempPreferences prefs;
    prefs.writeFile(content);
    const Store store = prefs.openStore();

    if (!QJsonDocument::fromJson(content).isObject() || damaged) // what Qt reads itself needs no word
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Preferences: .* (is damaged|is not plain)")));
    QCOMPARE(store->getString("userProgram"), std::optional<QString>("Pellaro"));
    QCOMPARE(StoreEdits::stringList(*store, "pendingProgramQueue"), std::optional<QStringList>(queue));

    // The next change writes plain JSON, with what was read; a file that
    // would lose or change something by that is kept, byte for byte, beside it.
    if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .* its bytes are kept")));
    StoreEdits::setBool(*store, "hasSeenForm", true);
    QCOMPARE(fileObject(prefs),
             (QJsonObject{{"userProgram", "Pellaro"},
                          {"pendingProgramQueue", QJsonArray::fromStringList(queue)},
                          {"hasSeenForm", true}}));
    const TempPreferences::Copies kept
        = damaged ? TempPreferences::Copies{{"preferences.json.damaged-1", content}} : TempPreferences::Copies{};
    QCOMPARE(prefs.damagedCopies(), kept);
    QVERIFY(!store->hasUnsavedChanges());
}

void PreferenceStoreTest::damagedCopiesAreBounded()
{
    TempPreferences prefs;
    const auto damagedContent
        = [](int round) { return QStringLiteral(R"({"round": %1} and more)").arg(round).toUtf8(); };

    // Damaged again and again (by something else that writes the file): each
    // time a copy, and only the newest few stay.
    const int rounds = PreferenceStore::damagedCopiesKept + 2;
    for (int round = 1; round <= rounds; ++round) {
        prefs.writeFile(damagedContent(round));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .* its bytes are kept")));
        StoreEdits::setBool(*prefs.openStore(), "hasSeenForm", true);
        QCOMPARE(fileObject(prefs), (QJsonObject{{"round", round}, {"hasSeenForm", true}}));
    }
    TempPreferences::Copies newest;
    for (int round = rounds - PreferenceStore::damagedCopiesKept + 1; round <= rounds; ++round)
        newest.append({QStringLiteral("preferences.json.damaged-%1").arg(round), damagedContent(round)});
    QCOMPARE(prefs.damagedCopies(), newest);
}

void PreferenceStoreTest::largeDamagedFileOpensInLinearTime()
{
    // 200,000 members, and something after the object: read member by
    // member. Added to a QJsonObject one at a time, they take time growing
    // with the square of their number, some fifty times Qt's own parse of
    // the same members; collected in linear time, a few times it, and fewer
    // than twenty times in the unoptimised build with the sanitizers. The
    // bound is a multiple of Qt's own time, so that it holds on a slow or
    // busy machine as well.
    QByteArray members = R"({"pendingProgramQueue": ["A"])";
    constexpr int count = 200'000;
    for (int i = 0; i < count; ++i)
        members
            += ",\n    \"member" + QByteArray::number(i * 7919 % count) + "\": \"value " + QByteArray::number(i) + '"';
    TempPreferences prefs;
    prefs.writeFile(members + "} and more");

    const auto fastest = [](const std::function<void()> &work) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 2; ++run) {
            QElapsedTimer clock;
            clock.start();
            work();
            best = std::min(best, clock.elapsed());
        }
        return best;
    };
    const qint64 qtParse = fastest([&members] { QVERIFY(QJsonDocument::fromJson(members + '}').isObject()); });
    const qint64 opening = fastest([&prefs] {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Preferences: .* is damaged")));
        QCOMPARE(StoreEdits::stringList(*prefs.openStore(), "pendingProgramQueue"),
                 std::optional<QStringList>(QStringList{"A"}));
    });
    QVERIFY2(opening < 25 * qtParse + 1000,
             qPrintable(QStringLiteral("%1 ms to open, %2 ms for Qt's parse").arg(opening).arg(qtParse)));
}

void PreferenceStoreTest::laterUseReadsTheFileAgain()
{
    // A folder in the file's place cannot be read...
    TempPreferences prefs;
    QVERIFY(QDir().mkpath(prefs.filePath()));
    const Store store = prefs.openStore();
    QVERIFY_THROWS_EXCEPTION(StoreError, store->getString("userProgram"));

    // ... and is read once it is a file.
    QVERIFY(QDir(prefs.filePath()).removeRecursively());
    prefs.writeFile(R"({"userProgram": "scratch"})");
    QCOMPARE(store->getString("userProgram"), std::optional<QString>("scratch"));
}

void PreferenceStoreTest::failedDiskWriteIsAStoreError()
{
    TempPreferences prefs;
    prefs.writeFile(R"({"a": "1"})");
    const Store store = prefs.openStore();

    // A directory in the file's place cannot be replaced by a file, also for root.
    QVERIFY(QFile::remove(prefs.filePath()));
    QVERIFY(QDir().mkdir(prefs.filePath()));
    const auto cleanUp = qScopeGuard([&] { QDir(prefs.filePath()).removeRecursively(); });

    QVERIFY_THROWS_EXCEPTION(StoreError, StoreEdits::setString(*store, "a", "2"));
    QVERIFY_THROWS_EXCEPTION(StoreError, StoreEdits::setBool(*store, "b", true));
    QVERIFY_THROWS_EXCEPTION(StoreError, StoreEdits::setStringList(*store, "c", {"x"}));
    QVERIFY_THROWS_EXCEPTION(StoreError, store->remove("a"));
    QVERIFY_THROWS_EXCEPTION(StoreError, StoreEdits::setStringLists(*store, {{"c", {"x"}}}));
    QVERIFY(QFileInfo(prefs.filePath()).isDir());
}

void PreferenceStoreTest::writeStringListsWritesAllAndDropsEmptyOnes()
{
    TempPreferences prefs;
    prefs.writeFile(R"({"gone": ["x"], "kept": "k"})");
    const Store store = prefs.openStore();

    StoreEdits::setStringLists(*store, {{"first", {"1", "2"}}, {"gone", {}}, {"second", {"3"}}});

    QCOMPARE(StoreEdits::stringList(*store, "first"), std::optional<QStringList>(QStringList{"1", "2"}));
    QCOMPARE(StoreEdits::stringList(*store, "gone"), std::nullopt);
    const QJsonObject expected{{"first", QJsonArray{"1", "2"}}, {"second", QJsonArray{"3"}}, {"kept", "k"}};
    QCOMPARE(fileObject(prefs), expected);
}

namespace {

// The lock file another machine's copy of Solvane leaves while it writes the
// shared file (QLockFile's own format: process, application, host), dated
// `age` ago.
void writeForeignLock(const QString &path, std::chrono::seconds age)
{
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.write("4242\nsolvane\nschool-pc-17\n") > 0);
    QVERIFY(lock.flush()); // before dating it: a later flush would date it now
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-age.count()), QFileDevice::FileModificationTime));
}

} // namespace

void PreferenceStoreTest::locksLeftOnOtherMachinesDoNotBlockForGood_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("written");
    QTest::newRow("left an hour ago") << 3600 << true;
    QTest::newRow("left 15 s ago") << 15 << true;
    QTest::newRow("taken just now") << 0 << false;
}

void PreferenceStoreTest::locksLeftOnOtherMachinesDoNotBlockForGood()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, written);
    TempPreferences prefs;
    prefs.writeFile(R"({"pendingProgramQueue": ["A"]})");
    const QString lockPath = prefs.filePath() + QStringLiteral(".lock");
    writeForeignLock(lockPath, std::chrono::seconds(ageSeconds));
    PreferenceStore store(prefs.filePath());

    if (written)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("took over .* on school-pc-17")));
    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    try {
        StoreEdits::setStringList(store, QStringLiteral("pendingProgramQueue"),
                                  {QStringLiteral("A"), QStringLiteral("B")});
    } catch (const StoreError &) {
        failed = true;
    }
    const qint64 elapsed = clock.elapsed();

    // Never a freeze: a lock left behind is taken over at once, one that is
    // in use is waited for no longer than lockWait.
    QVERIFY2(elapsed < PreferenceStore::lockWait.count() + 500, QByteArray::number(elapsed));
    QCOMPARE(failed, !written);
    if (written) {
        QVERIFY2(elapsed < 500, QByteArray::number(elapsed));
        QCOMPARE(fileObject(prefs).value("pendingProgramQueue").toArray(), (QJsonArray{"A", "B"}));
        QVERIFY(!QFileInfo::exists(lockPath));
        return;
    }
    // The change is kept, and written once the lock has been left long enough.
    QCOMPARE(fileObject(prefs).value("pendingProgramQueue").toArray(), QJsonArray{"A"});
    QVERIFY(store.hasUnsavedChanges());
    writeForeignLock(lockPath, std::chrono::seconds(60));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("took over .* on school-pc-17")));
    store.writeUnsavedChanges();
    QCOMPARE(fileObject(prefs).value("pendingProgramQueue").toArray(), (QJsonArray{"A", "B"}));
}

void PreferenceStoreTest::aLiveHolderIsWaitedForBriefly()
{
    TempPreferences prefs;
    prefs.writeFile(R"({"hasSeenForm": true})");
    QLockFile holder(prefs.filePath() + QStringLiteral(".lock"));
    QVERIFY(holder.tryLock(0));
    PreferenceStore store(prefs.filePath());

    // Released (by another thread) while the change waits: it goes through.
    QElapsedTimer clock;
    clock.start();
    std::thread releaser([&holder] {
        // The holder's 300 ms are the case under test, not a wait for
        // something to happen: a live process that keeps the lock for a
        // while, shorter than lockWait. The store gives no sign that it has
        // begun to wait, and the check below (at least 250 ms) shows that
        // the change did wait for the holder rather than find the lock free.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.unlock();
    });
    StoreEdits::setBool(store, QStringLiteral("hasSeenForm"), false);
    releaser.join();
    QVERIFY2(clock.elapsed() >= 250, QByteArray::number(clock.elapsed()));
    QCOMPARE(fileObject(prefs).value("hasSeenForm"), QJsonValue(false));

    // Held throughout: the change fails after lockWait, not later.
    QVERIFY(holder.tryLock(0));
    clock.restart();
    QVERIFY_THROWS_EXCEPTION(StoreError, StoreEdits::setBool(store, QStringLiteral("hasSeenForm"), true));
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= PreferenceStore::lockWait.count() - 50 && elapsed < PreferenceStore::lockWait.count() + 500,
             QByteArray::number(elapsed));
    QVERIFY(store.hasUnsavedChanges());
}

QTEST_GUILESS_MAIN(PreferenceStoreTest)
#include "tst_preference_store.moc"
