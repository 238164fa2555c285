// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "platform/termination_signals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the signal handler, [1] is watched by the event loop.
int terminationSockets[2] = {-1, -1};

void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

void TerminationSignals::quitApplicationOnSignal(QCoreApplication &application)
{
    // Only write() is safe inside a signal handler, so the handler just wakes
    // the event loop through a socket pair.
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
#elif defined(Q_OS_WIN)
#include <QMetaObject>

#include <atomic>

#include <windows.h>

namespace {

std::atomic<bool> quitRequested{false};

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI onConsoleControl(DWORD event)
{
    // A second event ends the program at once, should quitting hang.
    if (quitRequested.exchange(true))
        return FALSE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // The system ends the process as soon as this returns: hold it until
        // main returns (which ends this thread) or the system's own limit.
        Sleep(INFINITE);
    }
    return TRUE;
}

} // namespace

void TerminationSignals::quitApplicationOnSignal(QCoreApplication &)
{
    // The window system's log-off and shut-down arrive as window messages
    // (WM_QUERYENDSESSION, WM_ENDSESSION), which Qt turns into aboutToQuit
    // before the process may be ended. This covers a program started from a
    // console: Ctrl+C, Ctrl+Break, the console window closed.
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}
#else
void TerminationSignals::quitApplicationOnSignal(QCoreApplication &) { }
#endif
