#include "services/android_update_scheduler.h"
#include "services/push_notification_service.h"
#include "solvane_app.h"

#include <QCoro/QCoroTask>

#include <QApplication>
#include <QIcon>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The same artwork as the installed hicolor icons, compiled in so that the
// window and the taskbar show it wherever the binary runs, without an icon theme.
QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/solvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

#ifdef Q_OS_UNIX
// [0] is written by the signal handler, [1] is watched by the event loop.
int terminationSockets[2] = {-1, -1};

void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSockets[0], &byte, 1);
    errno = savedErrno;
}

// A session logout, a shutdown or `kill` ends the program with SIGTERM (a
// terminal with SIGINT). Quitting through the event loop instead of dying on
// the spot lets the window close and the page's end step queue an unconfirmed
// registration. Only write() is safe inside a signal handler, so the handler
// just wakes the event loop through a socket pair.
void quitOnTerminationSignals(QApplication &application)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationSockets) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationSockets[1], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t consumed = ::read(terminationSockets[1], &byte, 1);
        // A second signal ends the program at once, should quitting hang.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#endif

QCoro::Task<> startUp(std::unique_ptr<SolvaneApp> &window)
{
    co_await AndroidUpdateScheduler::configureBackgroundChecks();
    window = std::make_unique<SolvaneApp>();
    window->show();
    // Not waited for: the page is drawn before the stored link has been read.
    PushNotificationService::initialize();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SolvaneApp::configure(application);
    QApplication::setWindowIcon(applicationIcon());
    // Wayland compositors match the window to its menu entry (and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Solvane"));
#ifdef Q_OS_UNIX
    quitOnTerminationSignals(application);
#endif

    std::unique_ptr<SolvaneApp> window;
    startUp(window);
    return QApplication::exec();
}
