#include "debug_log_capture.h"
#include "finish_task.h"
#include "launcher_spy.h"
#include "temp_preferences.h"

#include "platform/url_launcher.h"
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
    void onlyAbsoluteWebLinksAreOpened_data();
    void onlyAbsoluteWebLinksAreOpened();
    void launcherOpensNothingButWebUrls_data();
    void launcherOpensNothingButWebUrls();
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
    QVERIFY(NotificationLinkStore::m_loaded);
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
    QVERIFY(NotificationLinkStore::m_loaded);
    QVERIFY(PushNotificationService::m_initialized);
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
    QVERIFY(!NotificationLinkStore::m_loaded);
    QVERIFY(PushNotificationService::m_initialized);
    QCOMPARE(observed(), std::nullopt);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(prefs.readFile(), content);

    // Fixed: a second initialize still does nothing ...
    log.clear();
    writeObject(prefs, {{linkKey, " https://example.org/fixed "}});
    prefs.simulateRestart();
    finishTask(PushNotificationService::initialize());
    QCOMPARE(observed(), std::nullopt);
    QVERIFY(!NotificationLinkStore::m_loaded);

    // ... while a direct load reads the key again.
    finishTask(NotificationLinkStore::load());
    QCOMPARE(observed(), std::optional<QString>("https://example.org/fixed"));
    QVERIFY(NotificationLinkStore::m_loaded);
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

    QCOMPARE(finishTask(PushNotificationService::openWebLink(text)), false);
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
    QCOMPARE(finishTask(PushNotificationService::openWebLink("  https://example.org/other ")), expected);
    QCOMPARE(launcher.opened().last(), "https://example.org/other");
}

void NotificationLinkTest::launcherErrorReachesTheCaller()
{
    LauncherSpy launcher(LauncherSpy::Answer::fails);
    NotificationLinkStore::lastNotificationUrl()->setValue("https://example.org/update");

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, finishTask(PushNotificationService::openLastNotificationUrl()));
    QCOMPARE(launcher.opened(), QStringList{"https://example.org/update"});
}

void NotificationLinkTest::onlyAbsoluteWebLinksAreOpened_data()
{
    // opened: what the launcher receives (QUrl::toString()) and, for the
    // accepted links, its encoded form; both empty for a refused link.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QByteArray>("encoded");
    const auto accepted = [](const char *name, const QString &link, const QString &opened, const QByteArray &encoded) {
        QTest::newRow(name) << link << opened << encoded;
    };
    const auto refused = [](const char *name, const QString &link) { QTest::newRow(name) << link << QString() << QByteArray(); };

    accepted("http", "http://example.org/update", "http://example.org/update", "http://example.org/update");
    accepted("https, port, query, fragment", "https://example.org:8443/news?id=7#top", "https://example.org:8443/news?id=7#top",
             "https://example.org:8443/news?id=7#top");
    accepted("scheme and host in capitals", "HTTPS://Example.ORG/News", "https://example.org/News", "https://example.org/News");
    accepted("letters beyond ASCII", QString::fromUtf8("https://example.org/mise-à-jour"), QString::fromUtf8("https://example.org/mise-à-jour"),
             "https://example.org/mise-%C3%A0-jour");
    accepted("IPv6 host", "http://[::1]/update", "http://[::1]/update", "http://[::1]/update");
    accepted("escaped space shown as a space, escaped new line kept", "https://example.org/a%0Ab?q=%20x", "https://example.org/a%0Ab?q= x",
             "https://example.org/a%0Ab?q=%20x");

    refused("javascript", "javascript:alert(1)");
    refused("file", "file:///home/user/x.desktop");
    refused("smb", "smb://host/share/payload");
    refused("ftp", "ftp://example.org/update");
    refused("mailto", "mailto:team@example.org");
    refused("data", "data:text/html,<script>alert(1)</script>");
    refused("command-line option", "--remote-debugging-port=9222");
    refused("dash before the scheme", "-https://example.org/");
    refused("no scheme", "//example.org/update");
    refused("relative path", "update/news.html");
    refused("absolute path", "/home/user/x.desktop");
    refused("no host, one slash", "https:/update");
    refused("no host, three slashes", "https:///update");
    refused("no host, no slashes", "http:example.org");
    refused("host hidden behind user info", "https://www.velmora.org@evil.example/");
    refused("user and password", "https://user:secret@example.org/");
    refused("empty user info", "https://@example.org/");
    refused("right-to-left override", QStringLiteral("https://example.org/\u202Egpj.exe"));
    refused("escaped right-to-left override", "https://example.org/%E2%80%AEgpj.exe");
    refused("escaped left-to-right isolate in the query", "https://example.org/?q=%E2%81%A6x");
    refused("zero width space in the host", QStringLiteral("https://exa\u200Bmple.org/"));
    refused("no-break space", QStringLiteral("https://example.org/a\u00A0b"));
    refused("escaped no-break space", "https://example.org/a%C2%A0b");
    refused("new line inside", "https://example.org/a\nb");
    refused("line separator", QStringLiteral("https://example.org/a\u2028b"));
    refused("bell", QStringLiteral("https://example.org/a\u0007b"));
    refused("lone surrogate", QStringLiteral("https://example.org/a") + QChar(0xD800) + QStringLiteral("b"));
    // Every bidirectional control, wherever it stands.
    for (const char16_t control : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066', u'\u2067', u'\u2068', u'\u2069',
                                   u'\u200E', u'\u200F', u'\u061C'}) {
        const QString code = QStringLiteral("U+%1").arg(int(control), 4, 16, QLatin1Char('0')).toUpper();
        QTest::addRow("%s in the path", qPrintable(code)) << QStringLiteral("https://example.org/a") + QChar(control) + QStringLiteral("b")
                                                          << QString() << QByteArray();
        QTest::addRow("%s in the fragment", qPrintable(code)) << QStringLiteral("https://example.org/a#") + QChar(control) << QString()
                                                              << QByteArray();
        QTest::addRow("%s first", qPrintable(code)) << QChar(control) + QStringLiteral("https://example.org/") << QString() << QByteArray();
    }
}

void NotificationLinkTest::onlyAbsoluteWebLinksAreOpened()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QFETCH(QByteArray, encoded);
    const QStringList expected = opened.isEmpty() ? QStringList() : QStringList{opened};
    // A refused link must give false, not the launcher's error.
    LauncherSpy launcher(opened.isEmpty() ? LauncherSpy::Answer::fails : LauncherSpy::Answer::opened);

    bool result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(PushNotificationService::openWebLink(link)));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), expected);
    if (!opened.isEmpty())
        QCOMPARE(launcher.openedUrls().constFirst().toEncoded(), encoded);

    // The same through the stored link, with white space around it.
    NotificationLinkStore::lastNotificationUrl()->setValue(QStringLiteral(" \t") + link + QStringLiteral("\n"));
    result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(PushNotificationService::openLastNotificationUrl()));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), expected + expected);
}

void NotificationLinkTest::launcherOpensNothingButWebUrls_data()
{
    // URLs handed to the launcher directly, as the page's other links are.
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("opened"); // empty: refused
    QUrl noHost;
    noHost.setScheme(QStringLiteral("https"));
    noHost.setPath(QStringLiteral("/update"));
    QUrl userInfo(QStringLiteral("https://example.org/"));
    userInfo.setUserName(QStringLiteral("www.velmora.org"));
    QTest::newRow("site page") << QUrl(QStringLiteral("https://www.velmora.org/donation/")) << "https://www.velmora.org/donation/";
    QTest::newRow("http") << QUrl(QStringLiteral("http://example.org/a")) << "http://example.org/a";
    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/x.desktop")) << QString();
    QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << QString();
    QTest::newRow("smb") << QUrl(QStringLiteral("smb://host/share/payload")) << QString();
    QTest::newRow("command-line option") << QUrl(QStringLiteral("--remote-debugging-port=9222")) << QString();
    QTest::newRow("empty") << QUrl() << QString();
    QTest::newRow("invalid") << QUrl(QStringLiteral("https://example.org/%zz"), QUrl::StrictMode) << QString();
    QTest::newRow("https without host") << noHost << QString();
    QTest::newRow("user info") << userInfo << QString();
    QTest::newRow("escaped right-to-left override") << QUrl(QStringLiteral("https://example.org/%E2%80%AEgpj.exe")) << QString();
}

void NotificationLinkTest::launcherOpensNothingButWebUrls()
{
    QFETCH(QUrl, url);
    QFETCH(QString, opened);
    LauncherSpy launcher(opened.isEmpty() ? LauncherSpy::Answer::fails : LauncherSpy::Answer::opened);

    bool result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(UrlLauncher::openExternal(url)));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), opened.isEmpty() ? QStringList() : QStringList{opened});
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
