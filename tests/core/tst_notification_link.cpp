#include "debug_log_capture.h"
#include "finish_task.h"
#include "launcher_spy.h"
#include "temp_preferences.h"

#include "services/notification_link_store.h"
#include "services/push_notification_service.h"
#include "store/preference_store.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString linkKey = QStringLiteral("lastNotificationUrl");

void writeObject(const TempPreferences &prefs, const QJsonObject &object)
{
    prefs.writeFile(QJsonDocument(object).toJson());
}

QJsonObject fileObject(const TempPreferences &prefs)
{
    return QJsonDocument::fromJson(prefs.readFile()).object();
}

// The text of the error the store itself gives for the file as it stands now.
QString storeErrorForLinkKey(const TempPreferences &prefs)
{
    try {
        PreferenceStore::openFile(prefs.filePath())->getString(linkKey);
    } catch (const StoreError &error) {
        return error.text();
    }
    return QStringLiteral("<the store reported no error>");
}

std::optional<QString> observed()
{
    return NotificationLinkStore::lastNotificationUrl()->value();
}

} // namespace

class NotificationLinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void serviceSharesTheStoreObservable();
    void loadWithoutALink_data();
    void loadWithoutALink();
    void loadHoldsTheLinkTrimmed();
    void secondLoadReadsNothing();
    void failedLoad_data();
    void failedLoad();
    void openWithoutALinkDoesNotAskTheLauncher_data();
    void openWithoutALinkDoesNotAskTheLauncher();
    void textThatIsNotAUriIsNotOpened_data();
    void textThatIsNotAUriIsNotOpened();
    void openHandsTheTrimmedLinkToTheLauncher_data();
    void openHandsTheTrimmedLinkToTheLauncher();
    void launcherErrorReachesTheCaller();
    void clearEmptiesTheObservableBeforeTheRemoval();
    void clearKeepsNoneWhenTheRemovalFails_data();
    void clearKeepsNoneWhenTheRemovalFails();
    void loadAfterClearReadsNothing();
};

void NotificationLinkTest::init()
{
    PushNotificationService::resetForTesting();
}

void NotificationLinkTest::cleanup()
{
    PushNotificationService::resetForTesting();
}

void NotificationLinkTest::serviceSharesTheStoreObservable()
{
    QVERIFY(NotificationLinkStore::lastNotificationUrl());
    QCOMPARE(PushNotificationService::lastNotificationUrl(), NotificationLinkStore::lastNotificationUrl());
}

void NotificationLinkTest::loadWithoutALink_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("key absent") << QByteArray(R"({"userProgram": "scratch"})");
    QTest::newRow("empty") << QByteArray(R"({"lastNotificationUrl": ""})");
    QTest::newRow("only white space") << QByteArray(R"({"lastNotificationUrl": " \t\n  "})");
}

void NotificationLinkTest::loadWithoutALink()
{
    QFETCH(QByteArray, content);
    TempPreferences prefs;
    if (!content.isEmpty())
        prefs.writeFile(content);
    QSignalSpy changes(NotificationLinkStore::lastNotificationUrl(), &ObservableText::changed);
    const DebugLogCapture log;

    finishTask(NotificationLinkStore::load());

    QCOMPARE(observed(), std::nullopt);
    QCOMPARE(changes.count(), 0);
    QVERIFY(NotificationLinkStore::_loaded);
    QCOMPARE(log.lines(), QStringList());
}

void NotificationLinkTest::loadHoldsTheLinkTrimmed()
{
    TempPreferences prefs;
    writeObject(prefs, {{linkKey, "  \thttps://example.org/update?id=7 \n"}});
    QSignalSpy changes(NotificationLinkStore::lastNotificationUrl(), &ObservableText::changed);

    finishTask(PushNotificationService::initialize());

    QCOMPARE(observed(), std::optional<QString>("https://example.org/update?id=7"));
    QCOMPARE(changes.count(), 1);
    QVERIFY(NotificationLinkStore::_loaded);
    QVERIFY(PushNotificationService::_initialized);
    // Loading only reads.
    QCOMPARE(fileObject(prefs), QJsonObject({{linkKey, "  \thttps://example.org/update?id=7 \n"}}));
}

void NotificationLinkTest::secondLoadReadsNothing()
{
    TempPreferences prefs;
    writeObject(prefs, {{linkKey, "https://example.org/first"}});
    finishTask(NotificationLinkStore::load());
    QCOMPARE(observed(), std::optional<QString>("https://example.org/first"));

    // Even with a changed file and a new store, the first value stays.
    writeObject(prefs, {{linkKey, "https://example.org/second"}});
    prefs.simulateRestart();
    finishTask(NotificationLinkStore::load());
    finishTask(PushNotificationService::initialize());
    finishTask(PushNotificationService::initialize());
    QCOMPARE(observed(), std::optional<QString>("https://example.org/first"));
    QVERIFY(!PreferenceStore::loadedInstance()); // the file was not even opened
}

void NotificationLinkTest::failedLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("number under the key") << QByteArray(R"({"lastNotificationUrl": 42})");
    QTest::newRow("list under the key") << QByteArray(R"({"lastNotificationUrl": ["https://example.org"]})");
    QTest::newRow("corrupt file") << QByteArray(R"({"lastNotificationUrl": "https://exa)");
    QTest::newRow("top level not an object") << QByteArray(R"(["https://example.org"])");
}

void NotificationLinkTest::failedLoad()
{
    QFETCH(QByteArray, content);
    TempPreferences prefs;
    prefs.writeFile(content);
    const QString expectedLine = QStringLiteral("NotificationLinkStore load failed: ") + storeErrorForLinkKey(prefs);
    QSignalSpy changes(NotificationLinkStore::lastNotificationUrl(), &ObservableText::changed);
    DebugLogCapture log;

    finishTask(PushNotificationService::initialize());

    QCOMPARE(log.lines(), QStringList{expectedLine});
    QVERIFY(!NotificationLinkStore::_loaded);
    QVERIFY(PushNotificationService::_initialized);
    QCOMPARE(observed(), std::nullopt);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(prefs.readFile(), content);

    // Fixed: a second initialize still does nothing ...
    log.clear();
    writeObject(prefs, {{linkKey, " https://example.org/fixed "}});
    prefs.simulateRestart();
    finishTask(PushNotificationService::initialize());
    QCOMPARE(observed(), std::nullopt);
    QVERIFY(!NotificationLinkStore::_loaded);

    // ... while a direct load reads the key again.
    finishTask(NotificationLinkStore::load());
    QCOMPARE(observed(), std::optional<QString>("https://example.org/fixed"));
    QVERIFY(NotificationLinkStore::_loaded);
    QCOMPARE(log.lines(), QStringList());
}

void NotificationLinkTest::openWithoutALinkDoesNotAskTheLauncher_data()
{
    QTest::addColumn<QVariant>("link"); // invalid: none
    QTest::newRow("none") << QVariant();
    QTest::newRow("empty") << QVariant(QString(""));
    QTest::newRow("white space") << QVariant(QString(" \t \n"));
}

void NotificationLinkTest::openWithoutALinkDoesNotAskTheLauncher()
{
    QFETCH(QVariant, link);
    LauncherSpy launcher(LauncherSpy::Answer::opened);
    NotificationLinkStore::lastNotificationUrl()->setValue(link.isValid() ? std::optional(link.toString()) : std::nullopt);

    QCOMPARE(finishTask(PushNotificationService::openLastNotificationUrl()), false);
    QCOMPARE(launcher.opened(), QStringList());
}

void NotificationLinkTest::textThatIsNotAUriIsNotOpened_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("space in the host") << "http://exa mple.com/ bad";
    QTest::newRow("colon first") << "::not a uri";
    QTest::newRow("open IPv6 bracket") << "http://[::1/update";
    QTest::newRow("bad percent escape") << "https://example.org/%zz";
}

void NotificationLinkTest::textThatIsNotAUriIsNotOpened()
{
    QFETCH(QString, text);
    LauncherSpy launcher(LauncherSpy::Answer::opened);

    QCOMPARE(finishTask(PushNotificationService::_openUrl(text)), false);
    QCOMPARE(launcher.opened(), QStringList());

    // The same through the stored link.
    NotificationLinkStore::lastNotificationUrl()->setValue(text);
    QCOMPARE(finishTask(PushNotificationService::openLastNotificationUrl()), false);
    QCOMPARE(launcher.opened(), QStringList());
}

void NotificationLinkTest::openHandsTheTrimmedLinkToTheLauncher_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("opened") << int(LauncherSpy::Answer::opened) << true;
    QTest::newRow("refused") << int(LauncherSpy::Answer::refused) << false;
}

void NotificationLinkTest::openHandsTheTrimmedLinkToTheLauncher()
{
    QFETCH(int, answer);
    QFETCH(bool, expected);
    TempPreferences prefs;
    writeObject(prefs, {{linkKey, "\n https://example.org/updates/2024?lang=de \t"}});
    finishTask(PushNotificationService::initialize());
    LauncherSpy launcher{LauncherSpy::Answer(answer)};
    launcher.setDelay(5);

    QCOMPARE(finishTask(PushNotificationService::openLastNotificationUrl()), expected);
    QCOMPARE(launcher.opened(), QStringList{"https://example.org/updates/2024?lang=de"});
    // Opening does not clear the link.
    QCOMPARE(observed(), std::optional<QString>("https://example.org/updates/2024?lang=de"));

    // The direct call trims as well.
    QCOMPARE(finishTask(PushNotificationService::_openUrl("  https://example.org/other ")), expected);
    QCOMPARE(launcher.opened().last(), "https://example.org/other");
}

void NotificationLinkTest::launcherErrorReachesTheCaller()
{
    LauncherSpy launcher(LauncherSpy::Answer::fails);
    NotificationLinkStore::lastNotificationUrl()->setValue("https://example.org/update");

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, finishTask(PushNotificationService::openLastNotificationUrl()));
    QCOMPARE(launcher.opened(), QStringList{"https://example.org/update"});
}

void NotificationLinkTest::clearEmptiesTheObservableBeforeTheRemoval()
{
    TempPreferences prefs;
    writeObject(prefs, {{linkKey, "https://example.org/update"}, {"userProgram", "scratch"}});
    finishTask(PushNotificationService::initialize());
    QCOMPARE(observed(), std::optional<QString>("https://example.org/update"));
    // A new store has to be obtained, so the removal cannot finish at once.
    prefs.simulateRestart();
    std::optional<QString> seenByListener = QStringLiteral("<not notified>");
    QObject::connect(NotificationLinkStore::lastNotificationUrl(), &ObservableText::changed, this,
                     [&seenByListener] { seenByListener = observed(); });
    const auto disconnect = qScopeGuard(
        [this] { QObject::disconnect(NotificationLinkStore::lastNotificationUrl(), nullptr, this, nullptr); });
    const DebugLogCapture log;

    auto clearing = PushNotificationService::clearLastNotificationUrl();

    QVERIFY(!clearing.isReady());
    QCOMPARE(observed(), std::nullopt);
    QCOMPARE(seenByListener, std::nullopt);
    QCOMPARE(fileObject(prefs).value(linkKey), QJsonValue("https://example.org/update"));

    finishTask(std::move(clearing));
    QCOMPARE(observed(), std::nullopt);
    QCOMPARE(fileObject(prefs), QJsonObject({{"userProgram", "scratch"}}));
    QCOMPARE(log.lines(), QStringList());
}

void NotificationLinkTest::clearKeepsNoneWhenTheRemovalFails_data()
{
    QTest::addColumn<bool>("storeUnobtainable");
    QTest::newRow("store cannot be obtained") << true;
    QTest::newRow("file cannot be written") << false;
}

void NotificationLinkTest::clearKeepsNoneWhenTheRemovalFails()
{
    QFETCH(bool, storeUnobtainable);
    TempPreferences prefs;
    writeObject(prefs, {{linkKey, "https://example.org/update"}});
    finishTask(PushNotificationService::initialize());
    QCOMPARE(observed(), std::optional<QString>("https://example.org/update"));

    QString expectedLine = QStringLiteral("NotificationLinkStore clear failed: ");
    QByteArray corrupt = R"({"lastNotificationUrl": "https://exa)";
    if (storeUnobtainable) {
        prefs.writeFile(corrupt);
        prefs.simulateRestart();
        expectedLine += storeErrorForLinkKey(prefs);
    } else {
        // A directory in the file's place: QSaveFile cannot replace it.
        QVERIFY(QFile::remove(prefs.filePath()));
        QVERIFY(QDir().mkdir(prefs.filePath()));
    }
    const auto cleanUp = qScopeGuard([&] { QDir(prefs.filePath()).removeRecursively(); });
    const DebugLogCapture log;

    auto clearing = NotificationLinkStore::clear();
    QCOMPARE(observed(), std::nullopt);
    finishTask(std::move(clearing));

    QCOMPARE(observed(), std::nullopt);
    QCOMPARE(log.lines().size(), 1);
    if (storeUnobtainable) {
        QCOMPARE(log.lines().first(), expectedLine);
        QCOMPARE(prefs.readFile(), corrupt);
    } else {
        QVERIFY2(log.lines().first().startsWith(expectedLine), qPrintable(log.lines().first()));
        QVERIFY(log.lines().first().size() > expectedLine.size());
        QVERIFY(QFileInfo(prefs.filePath()).isDir());
    }

    // The observable stays none for the rest of the run.
    finishTask(NotificationLinkStore::load());
    QCOMPARE(observed(), std::nullopt);
}

void NotificationLinkTest::loadAfterClearReadsNothing()
{
    TempPreferences prefs;
    writeObject(prefs, {{linkKey, "https://example.org/update"}});
    finishTask(NotificationLinkStore::load());
    finishTask(NotificationLinkStore::clear());
    QCOMPARE(fileObject(prefs), QJsonObject());

    // A link that reappears in the file is not picked up in this run.
    writeObject(prefs, {{linkKey, "https://example.org/again"}});
    prefs.simulateRestart();
    finishTask(NotificationLinkStore::load());
    QCOMPARE(observed(), std::nullopt);
}

QTEST_GUILESS_MAIN(NotificationLinkTest)
#include "tst_notification_link.moc"
