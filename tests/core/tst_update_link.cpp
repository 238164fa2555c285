// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "debug_log_capture.h"
#include "finish_task.h"
#include "launcher_spy.h"
#include "temp_preferences.h"

#include "platform/url_launcher.h"
#include "services/update_link.h"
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

// The text of the error the store itself gives for the file as it stands now.
QString storeErrorForLinkKey(const TempPreferences &prefs)
{
    try {
        PreferenceStore(prefs.filePath()).getString(linkKey);
    } catch (const StoreError &error) {
        return error.text();
    }
    return QStringLiteral("<the store reported no error>");
}

// Stores `text` as the update link and has `link` read it.
void storeLink(const TempPreferences &prefs, UpdateLink &link, const QString &text)
{
    prefs.writeObject({{linkKey, text}});
    link.load();
}

} // namespace

class UpdateLinkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

void UpdateLinkTest::loadWithoutALink_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("key absent") << QByteArray(R"({"userProgram": "scratch"})");
    QTest::newRow("empty") << QByteArray(R"({"lastNotificationUrl": ""})");
    QTest::newRow("only white space") << QByteArray(R"({"lastNotificationUrl": " \t\n  "})");
}

void UpdateLinkTest::loadWithoutALink()
{
    QFETCH(QByteArray, content);
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    if (!content.isEmpty())
        prefs.writeFile(content);
    QSignalSpy changes(&link, &UpdateLink::changed);
    const DebugLogCapture log;

    link.load();

    QCOMPARE(link.value(), std::nullopt);
    QCOMPARE(changes.count(), 0);
    QVERIFY(link.isLoaded());
    QCOMPARE(log.lines(), QStringList());
}

void UpdateLinkTest::loadHoldsTheLinkTrimmed()
{
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    prefs.writeObject({{linkKey, "  \thttps://example.org/update?id=7 \n"}});
    QSignalSpy changes(&link, &UpdateLink::changed);

    link.load();

    QCOMPARE(link.value(), std::optional<QString>("https://example.org/update?id=7"));
    QCOMPARE(changes.count(), 1);
    QVERIFY(link.isLoaded());
    QVERIFY(link.isLoaded());
    // Loading only reads.
    QCOMPARE(prefs.readObject(), QJsonObject({{linkKey, "  \thttps://example.org/update?id=7 \n"}}));
}

void UpdateLinkTest::secondLoadReadsNothing()
{
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    prefs.writeObject({{linkKey, "https://example.org/first"}});
    link.load();
    QCOMPARE(link.value(), std::optional<QString>("https://example.org/first"));

    // Even with a changed file, the first value stays for the run.
    prefs.writeObject({{linkKey, "https://example.org/second"}});
    link.load();
    QCOMPARE(link.value(), std::optional<QString>("https://example.org/first"));
}

void UpdateLinkTest::failedLoad_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
    QTest::newRow("number under the key") << QByteArray(R"({"lastNotificationUrl": 42})");
    QTest::newRow("list under the key") << QByteArray(R"({"lastNotificationUrl": ["https://example.org"]})");
    QTest::newRow("a folder in the file's place") << QByteArray();
}

void UpdateLinkTest::failedLoad()
{
    QFETCH(QByteArray, content);
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    if (content.isEmpty())
        QVERIFY(QDir().mkpath(prefs.filePath()));
    else
        prefs.writeFile(content);
    const QString expectedLine = QStringLiteral("Update link load failed: ") + storeErrorForLinkKey(prefs);
    QSignalSpy changes(&link, &UpdateLink::changed);
    DebugLogCapture log;

    link.load();

    QCOMPARE(log.lines(), QStringList{expectedLine});
    QVERIFY(!link.isLoaded());
    QCOMPARE(link.value(), std::nullopt);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(prefs.readFile(), content);

    // Once the file is fixed, the next run reads it.
    log.clear();
    QDir(prefs.filePath()).removeRecursively();
    prefs.writeObject({{linkKey, " https://example.org/fixed "}});
    UpdateLink nextRun(prefs.openStore());
    nextRun.load();
    QCOMPARE(nextRun.value(), std::optional<QString>("https://example.org/fixed"));
    QVERIFY(nextRun.isLoaded());
    QCOMPARE(log.lines(), QStringList());
}

void UpdateLinkTest::openWithoutALinkDoesNotAskTheLauncher_data()
{
    QTest::addColumn<QVariant>("text"); // invalid: none
    QTest::newRow("none") << QVariant();
    QTest::newRow("empty") << QVariant(QString(""));
    QTest::newRow("white space") << QVariant(QString(" \t \n"));
}

void UpdateLinkTest::openWithoutALinkDoesNotAskTheLauncher()
{
    QFETCH(QVariant, text);
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    LauncherSpy launcher(LauncherSpy::Answer::opened);
    if (text.isValid())
        storeLink(prefs, link, text.toString());
    else
        link.load();

    QCOMPARE(finishTask(link.open()), false);
    QCOMPARE(launcher.opened(), QStringList());
}

void UpdateLinkTest::textThatIsNotAUriIsNotOpened_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("space in the host") << "http://exa mple.com/ bad";
    QTest::newRow("colon first") << "::not a uri";
    QTest::newRow("open IPv6 bracket") << "http://[::1/update";
    QTest::newRow("bad percent escape") << "https://example.org/%zz";
}

void UpdateLinkTest::textThatIsNotAUriIsNotOpened()
{
    QFETCH(QString, text);
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    LauncherSpy launcher(LauncherSpy::Answer::opened);

    QCOMPARE(finishTask(UpdateLink::openWebLink(text)), false);
    QCOMPARE(launcher.opened(), QStringList());

    // The same through the stored link.
    storeLink(prefs, link, text);
    QCOMPARE(finishTask(link.open()), false);
    QCOMPARE(launcher.opened(), QStringList());
}

void UpdateLinkTest::openHandsTheTrimmedLinkToTheLauncher_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("opened") << int(LauncherSpy::Answer::opened) << true;
    QTest::newRow("refused") << int(LauncherSpy::Answer::refused) << false;
}

void UpdateLinkTest::openHandsTheTrimmedLinkToTheLauncher()
{
    QFETCH(int, answer);
    QFETCH(bool, expected);
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    prefs.writeObject({{linkKey, "\n https://example.org/updates/2024?lang=de \t"}});
    link.load();
    LauncherSpy launcher{LauncherSpy::Answer(answer)};
    launcher.setDelay(5);

    QCOMPARE(finishTask(link.open()), expected);
    QCOMPARE(launcher.opened(), QStringList{"https://example.org/updates/2024?lang=de"});
    // Opening does not clear the link.
    QCOMPARE(link.value(), std::optional<QString>("https://example.org/updates/2024?lang=de"));

    // The direct call trims as well.
    QCOMPARE(finishTask(UpdateLink::openWebLink("  https://example.org/other ")), expected);
    QCOMPARE(launcher.opened().last(), "https://example.org/other");
}

void UpdateLinkTest::launcherErrorReachesTheCaller()
{
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    LauncherSpy launcher(LauncherSpy::Answer::fails);
    storeLink(prefs, link, "https://example.org/update");

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, finishTask(link.open()));
    QCOMPARE(launcher.opened(), QStringList{"https://example.org/update"});
}

void UpdateLinkTest::onlyAbsoluteWebLinksAreOpened_data()
{
    // opened: what the launcher receives (QUrl::toString()) and, for the
    // accepted links, its encoded form; both empty for a refused link.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QByteArray>("encoded");
    const auto accepted = [](const char *name, const QString &link, const QString &opened, const QByteArray &encoded) {
        QTest::newRow(name) << link << opened << encoded;
    };
    const auto refused
        = [](const char *name, const QString &link) { QTest::newRow(name) << link << QString() << QByteArray(); };

    accepted("http", "http://example.org/update", "http://example.org/update", "http://example.org/update");
    accepted("https, port, query, fragment", "https://example.org:8443/news?id=7#top",
             "https://example.org:8443/news?id=7#top", "https://example.org:8443/news?id=7#top");
    accepted("scheme and host in capitals", "HTTPS://Example.ORG/News", "https://example.org/News",
             "https://example.org/News");
    accepted("letters beyond ASCII", QString::fromUtf8("https://example.org/mise-à-jour"),
             QString::fromUtf8("https://example.org/mise-à-jour"), "https://example.org/mise-%C3%A0-jour");
    accepted("IPv6 host", "http://[::1]/update", "http://[::1]/update", "http://[::1]/update");
    accepted("escaped space shown as a space, escaped new line kept", "https://example.org/a%0Ab?q=%20x",
             "https://example.org/a%0Ab?q= x", "https://example.org/a%0Ab?q=%20x");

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
    for (const char16_t control : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066', u'\u2067',
                                   u'\u2068', u'\u2069', u'\u200E', u'\u200F', u'\u061C'}) {
        const QString code = QStringLiteral("U+%1").arg(int(control), 4, 16, QLatin1Char('0')).toUpper();
        QTest::addRow("%s in the path", qPrintable(code)) << QStringLiteral("https://example.org/a") + QChar(control)
                + QStringLiteral("b") << QString() << QByteArray();
        QTest::addRow("%s in the fragment", qPrintable(code))
            << QStringLiteral("https://example.org/a#") + QChar(control) << QString() << QByteArray();
        QTest::addRow("%s first", qPrintable(code))
            << QChar(control) + QStringLiteral("https://example.org/") << QString() << QByteArray();
    }
}

void UpdateLinkTest::onlyAbsoluteWebLinksAreOpened()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QFETCH(QByteArray, encoded);
    const QStringList expected = opened.isEmpty() ? QStringList() : QStringList{opened};
    // A refused link must give false, not the launcher's error.
    TempPreferences prefs;
    UpdateLink stored(prefs.openStore());
    LauncherSpy launcher(opened.isEmpty() ? LauncherSpy::Answer::fails : LauncherSpy::Answer::opened);

    bool result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(UpdateLink::openWebLink(link)));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), expected);
    if (!opened.isEmpty())
        QCOMPARE(launcher.openedUrls().constFirst().toEncoded(), encoded);

    // The same through the stored link, with white space around it, for
    // every text the preference file can hold (JSON has no lone surrogate).
    const QString storedText = QStringLiteral(" \t") + link + QStringLiteral("\n");
    storeLink(prefs, stored, storedText);
    if (PreferenceStore(prefs.filePath()).getString(linkKey) != storedText)
        return;
    result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(stored.open()));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), expected + expected);
}

void UpdateLinkTest::launcherOpensNothingButWebUrls_data()
{
    // URLs handed to the launcher directly, as the page's other links are.
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("opened"); // empty: refused
    QUrl noHost;
    noHost.setScheme(QStringLiteral("https"));
    noHost.setPath(QStringLiteral("/update"));
    QUrl userInfo(QStringLiteral("https://example.org/"));
    userInfo.setUserName(QStringLiteral("www.velmora.org"));
    QTest::newRow("site page") << QUrl(QStringLiteral("https://www.velmora.org/donation/"))
                               << "https://www.velmora.org/donation/";
    QTest::newRow("http") << QUrl(QStringLiteral("http://example.org/a")) << "http://example.org/a";
    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/x.desktop")) << QString();
    QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << QString();
    QTest::newRow("smb") << QUrl(QStringLiteral("smb://host/share/payload")) << QString();
    QTest::newRow("command-line option") << QUrl(QStringLiteral("--remote-debugging-port=9222")) << QString();
    QTest::newRow("empty") << QUrl() << QString();
    QTest::newRow("invalid") << QUrl(QStringLiteral("https://example.org/%zz"), QUrl::StrictMode) << QString();
    QTest::newRow("https without host") << noHost << QString();
    QTest::newRow("user info") << userInfo << QString();
    QTest::newRow("escaped right-to-left override")
        << QUrl(QStringLiteral("https://example.org/%E2%80%AEgpj.exe")) << QString();
}

void UpdateLinkTest::launcherOpensNothingButWebUrls()
{
    QFETCH(QUrl, url);
    QFETCH(QString, opened);
    LauncherSpy launcher(opened.isEmpty() ? LauncherSpy::Answer::fails : LauncherSpy::Answer::opened);

    bool result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(UrlLauncher::openExternal(url)));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), opened.isEmpty() ? QStringList() : QStringList{opened});
}

void UpdateLinkTest::clearEmptiesTheObservableBeforeTheRemoval()
{
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    prefs.writeObject({{linkKey, "https://example.org/update"}, {"userProgram", "scratch"}});
    link.load();
    QCOMPARE(link.value(), std::optional<QString>("https://example.org/update"));
    // What a listener sees, and what the file holds, when it is told.
    std::optional<QString> seenByListener = QStringLiteral("<not notified>");
    QJsonValue storedWhenTold;
    QObject::connect(&link, &UpdateLink::changed, this, [&] {
        seenByListener = link.value();
        storedWhenTold = prefs.readObject().value(linkKey);
    });
    const DebugLogCapture log;

    link.clear();

    QCOMPARE(seenByListener, std::nullopt);
    QCOMPARE(storedWhenTold, QJsonValue("https://example.org/update"));
    QCOMPARE(link.value(), std::nullopt);
    QCOMPARE(prefs.readObject(), QJsonObject({{"userProgram", "scratch"}}));
    QCOMPARE(log.lines(), QStringList());
}

void UpdateLinkTest::clearKeepsNoneWhenTheRemovalFails_data()
{
    QTest::addColumn<QString>("blocked"); // a folder in the place of the file, or of its lock file
    QTest::newRow("a lock that cannot be had") << QStringLiteral(".lock");
    QTest::newRow("file cannot be written") << QString();
}

void UpdateLinkTest::clearKeepsNoneWhenTheRemovalFails()
{
    QFETCH(QString, blocked);
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    prefs.writeObject({{linkKey, "https://example.org/update"}});
    link.load();
    QCOMPARE(link.value(), std::optional<QString>("https://example.org/update"));

    // A folder where the file or its lock file must go: QSaveFile cannot
    // replace the one, QLockFile cannot make the other.
    const QString folder = prefs.filePath() + blocked;
    if (blocked.isEmpty())
        QVERIFY(QFile::remove(prefs.filePath()));
    QVERIFY(QDir().mkdir(folder));
    const auto cleanUp = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    const DebugLogCapture log;

    link.clear();

    QCOMPARE(link.value(), std::nullopt);
    const QString expectedLine = QStringLiteral("Update link clear failed: ");
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith(expectedLine), qPrintable(log.lines().first()));
    QVERIFY(log.lines().first().size() > expectedLine.size());
    QVERIFY(QFileInfo(folder).isDir());

    // The observable stays none for the rest of the run.
    link.load();
    QCOMPARE(link.value(), std::nullopt);
}

void UpdateLinkTest::loadAfterClearReadsNothing()
{
    TempPreferences prefs;
    UpdateLink link(prefs.openStore());
    prefs.writeObject({{linkKey, "https://example.org/update"}});
    link.load();
    link.clear();
    QCOMPARE(prefs.readObject(), QJsonObject());

    // A link that reappears in the file is not picked up in this run.
    prefs.writeObject({{linkKey, "https://example.org/again"}});
    link.load();
    QCOMPARE(link.value(), std::nullopt);
}

QTEST_GUILESS_MAIN(UpdateLinkTest)
#include "tst_update_link.moc"
