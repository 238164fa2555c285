// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Waiting for the event loop in the bench's own process.
namespace EventWait {

// Runs the event loop until `done` answers true; false when `timeoutMs` passed
// first. It sleeps between events as an idle application does (no busy
// polling that would take the processor from the endpoint's thread).
inline bool until(const std::function<bool()> &done, int timeoutMs = 10'000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // so that the deadline is seen when nothing else happens
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for `milliseconds`, so that work left over from one
// measurement (window system events, deferred deletes) is done before the next.
inline void drain(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!deadline.hasExpired());
}

} // namespace EventWait
