// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "finish_task.h"
#include "launcher_spy.h"

#include "platform/link_safety.h"
#include "platform/url_launcher.h"

#include <QTest>

// Which link texts become a URL to open, and which URLs the launcher hands to
// the system: the two gates every link of the application passes.
class LinkSafetyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyAbsoluteWebLinksAreAccepted_data();
    void onlyAbsoluteWebLinksAreAccepted();
    void launcherOpensNothingButWebUrls_data();
    void launcherOpensNothingButWebUrls();
};

void LinkSafetyTest::onlyAbsoluteWebLinksAreAccepted_data()
{
    // opened: the URL to open as QUrl::toString() gives it (what the launcher
    // receives), and its encoded form; both empty for a refused link.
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

    refused("space in the host", "http://exa mple.com/ bad");
    refused("colon first", "::not a uri");
    refused("open IPv6 bracket", "http://[::1/update");
    refused("bad percent escape", "https://example.org/%zz");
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

void LinkSafetyTest::onlyAbsoluteWebLinksAreAccepted()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QFETCH(QByteArray, encoded);

    const std::optional<QUrl> url = LinkSafety::webUrl(link);

    QCOMPARE(url.has_value(), !opened.isEmpty());
    if (url) {
        QCOMPARE(url->toString(), opened);
        QCOMPARE(url->toEncoded(), encoded);
        // What is accepted passes the launcher's own gate too.
        QVERIFY(LinkSafety::isWebUrl(*url));
    }
}

void LinkSafetyTest::launcherOpensNothingButWebUrls_data()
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

void LinkSafetyTest::launcherOpensNothingButWebUrls()
{
    QFETCH(QUrl, url);
    QFETCH(QString, opened);
    LauncherSpy launcher(opened.isEmpty() ? LauncherSpy::Answer::fails : LauncherSpy::Answer::opened);

    bool result = !opened.isEmpty();
    QVERIFY_THROWS_NO_EXCEPTION(result = finishTask(UrlLauncher::openExternal(url)));
    QCOMPARE(result, !opened.isEmpty());
    QCOMPARE(launcher.opened(), opened.isEmpty() ? QStringList() : QStringList{opened});
}

QTEST_GUILESS_MAIN(LinkSafetyTest)
#include "tst_link_safety.moc"
