// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

class QCoreApplication;

// On POSIX systems a session logout, a shutdown or `kill` ends the program
// with SIGTERM (a terminal with SIGINT); on Windows a console sends its
// control events (Ctrl+C, the console closed). Quitting through the event
// loop instead of dying on the spot lets the window close and the page's end
// step queue an unconfirmed registration. Windows' log-off and shut-down come
// as window messages, which Qt itself turns into aboutToQuit.
class TerminationSignals
{
public:
    TerminationSignals() = delete;

    static void quitApplicationOnSignal(QCoreApplication &application);
};
