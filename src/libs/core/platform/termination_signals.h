#pragma once

class QCoreApplication;

// A session logout, a shutdown or `kill` ends the program with SIGTERM (a
// terminal with SIGINT). Quitting through the event loop instead of dying on
// the spot lets the window close and the page's end step queue an unconfirmed
// registration. Does nothing where there are no such signals.
class TerminationSignals
{
public:
    TerminationSignals() = delete;

    static void quitApplicationOnSignal(QCoreApplication &application);
};
