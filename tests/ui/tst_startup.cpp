// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "app_controller.h"
#include "home/home_page.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "services/update_link.h"
#include "temp_preferences.h"

#include <QSignalSpy>
#include <QTest>

class StartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsThePageBeforeTheStoredLinkIsRead();
};

void StartupTest::showsThePageBeforeTheStoredLinkIsRead()
{
    TempPreferences preferences;
    preferences.writeFile(
        R"({"userProgram":"QUENDA","hasSeenForm":true,"lastNotificationUrl":"  https://example.org/news  "})");
    ApplicationServices services(offlinePageOptions());
    const UpdateLink &link = services.updateLink();

    // As main starts the application.
    MainWindow window;
    AppController controller(services, *window.homePage());
    window.show();
    // The start-up is done once the window is shown; the link comes later.
    QVERIFY(window.isVisible());
    QCOMPARE(markedLanguage(*window.homePage()), Language::en);
    QVERIFY(!link.value());
    QSignalSpy frames(window.homePage(), &HomePage::frameDrawn);
    QTRY_COMPARE(link.value(), QStringLiteral("https://example.org/news"));
    // Read once the first frame has been drawn.
    QVERIFY(frames.count() >= 1);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
