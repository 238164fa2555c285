// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "debug_log_capture.h"
#include "temp_preferences.h"

#include "services/update_link.h"
#include "store/preference_store.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    QCOMPARE(log.lines(), QStringList());

    // Read all the same: a link stored later is not picked up in this run.
    prefs.writeObject({{linkKey, "https://example.org/later"}});
    link.load();
    QCOMPARE(link.value(), std::nullopt);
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
    QCOMPARE(log.lines(), QStringList());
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
