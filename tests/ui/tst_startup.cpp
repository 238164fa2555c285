#include "home/home_page.h"
#include "services/push_notification_service.h"
#include "solvane_app.h"
#include "startup.h"
#include "offline_page.h"
#include "temp_preferences.h"

#include <QCoro/QCoroTask>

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
    preferences.writeFile(R"({"userProgram":"QUENDA","hasSeenForm":true,"lastNotificationUrl":"  https://example.org/news  "})");
    PushNotificationService::resetForTesting();

    std::unique_ptr<SolvaneApp> window;
    Startup::run(window, offlinePageOptions());
    // The start-up is done once the window is shown; the link comes later.
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->homePage()->language(), Language::en);
    QVERIFY(!PushNotificationService::lastNotificationUrl()->value());
    QVERIFY(!PushNotificationService::m_initialized);
    QTRY_COMPARE(PushNotificationService::lastNotificationUrl()->value(), QStringLiteral("https://example.org/news"));
    QVERIFY(PushNotificationService::m_initialized);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
