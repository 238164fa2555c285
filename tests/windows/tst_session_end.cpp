// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Windows ends applications at log-off and shut-down with window messages,
// not signals: WM_QUERYENDSESSION asks, WM_ENDSESSION tells, and once the
// latter has been answered the system may end the process at any moment.
// A registration still being sent must be in the queue by then.
#include "fake_endpoint.h"
#include "services/program_preferences_service.h"
#include "temp_preferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <windows.h>

using namespace std::chrono_literals;

namespace {

struct WindowSearch {
    DWORD processId = 0;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter)
{
    auto *search = reinterpret_cast<WindowSearch *>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (processId == search->processId && IsWindowVisible(window)
        && QString::fromWCharArray(title) == QLatin1String("Solvane")) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level window titled "Solvane" of the process, waiting for it.
HWND applicationWindow(qint64 processId)
{
    WindowSearch search;
    search.processId = DWORD(processId);
    const bool found = QTest::qWaitFor(
        [&search] {
            EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        20000);
    return found ? search.found : nullptr;
}

} // namespace

class SessionEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionEndQueuesAnUnconfirmedRegistration_data();
    void sessionEndQueuesAnUnconfirmedRegistration();
};

void SessionEndTest::sessionEndQueuesAnUnconfirmedRegistration_data()
{
    QTest::addColumn<LPARAM>("reason");
    QTest::newRow("log-off") << LPARAM(ENDSESSION_LOGOFF);
    QTest::newRow("shut-down") << LPARAM(0);
}

void SessionEndTest::sessionEndQueuesAnUnconfirmedRegistration()
{
    QFETCH(LPARAM, reason);
    TempPreferences preferences;
    FakeEndpoint endpoint;
    QVERIFY(endpoint.start());
    // The endpoint does not answer before the session ends.
    FakeEndpoint::Response late;
    late.delay = 30s;
    endpoint.setDefaultResponse(late);

    // The application on Windows' own platform, with real windows.
    QProcess probe;
    probe.setProgram(QStringLiteral(SESSION_END_PROBE_PATH));
    probe.setArguments({QCoreApplication::organizationName(), QCoreApplication::applicationName(),
                        endpoint.url().toString(), QStringLiteral("Brenmoor Foundation"), QStringLiteral("-platform"),
                        QStringLiteral("windows")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start();
    QVERIFY(probe.waitForStarted());
    QVERIFY(endpoint.waitForRequests(1, 20s));
    QCOMPARE(preferences.storedList(ProgramPreferencesService::submissionsInProgressKey),
             QStringList{QStringLiteral("Brenmoor Foundation")});
    QCOMPARE(preferences.storedList(ProgramPreferencesService::pendingProgramQueueKey), QStringList{});

    const HWND window = applicationWindow(probe.processId());
    QVERIFY(window);
    DWORD_PTR answer = 0;
    QVERIFY(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, reason, SMTO_ABORTIFHUNG, 10000, &answer));
    QCOMPARE(answer, DWORD_PTR(TRUE)); // the session may end
    QVERIFY(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, reason, SMTO_ABORTIFHUNG, 10000, &answer));
    // From here on the system may end the process without a further message.
    probe.kill();
    QVERIFY(probe.waitForFinished(10000));

    QCOMPARE(preferences.storedList(ProgramPreferencesService::pendingProgramQueueKey),
             QStringList{QStringLiteral("Brenmoor Foundation")});
    QCOMPARE(preferences.storedList(ProgramPreferencesService::submissionsInProgressKey), QStringList{});
    QCOMPARE(endpoint.requests().size(), 1);
}

QTEST_MAIN(SessionEndTest)
#include "tst_session_end.moc"
