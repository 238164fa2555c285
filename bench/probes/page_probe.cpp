// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Solvane's start-up, step for step as the application's main runs it
// (src/app/main.cpp), with the production page options, reporting when the
// page's first frame has been drawn and the peak resident memory, then
// quitting. With --until-dialog it waits for the frame that shows the program
// dialog (the first-use question) before it quits. The memory is read once
// the start-up is over: the page made whole and every picture decoded.
// Usage: solvane_bench_page_probe [--until-dialog]
#include "page_state.h"
#include "probe_report.h"

#include "app_controller.h"
#include "application_services.h"
#include "application_setup.h"
#include "home/home_page.h"
#include "main_window.h"
#include "platform/single_instance.h"
#include "widgets/fitted_image.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    const qint64 mainNs = ProbeReport::monotonicNs();
    QApplication application(argc, argv);
    const qint64 applicationNs = ProbeReport::monotonicNs();
    ApplicationSetup::configure(application);
    SingleInstance instance(SingleInstance::defaultDirectory());
    if (instance.claim() == SingleInstance::Role::secondary) {
        std::fputs("another copy of the probe holds this home\n", stderr);
        return 3;
    }
    const qint64 configuredNs = ProbeReport::monotonicNs();

    ApplicationServices services;
    MainWindow window;
    AppController controller(services, *window.homePage());
    window.show();
    const qint64 shownNs = ProbeReport::monotonicNs();
    // The window is made and shown without a wait; its first frame is drawn
    // later, in the event loop, so connecting now misses nothing.

    const bool untilDialog = QCoreApplication::arguments().contains(QStringLiteral("--until-dialog"));
    HomePage *page = window.homePage();
    qint64 firstFrameNs = 0;
    qint64 dialogFrameNs = 0;
    qint64 vmHwmAtFrameKiB = 0;
    QTimer startUpOver;
    startUpOver.setInterval(1);
    QObject::connect(&startUpOver, &QTimer::timeout, page, [page] {
        if (PageState::isWhole(*page) && !FittedImage::hasWaitingPictures())
            QCoreApplication::quit();
    });
    // The lambda refers to main()'s locals: only the event loop run below, in
    // their scope, calls it. clazy:excludeall=lambda-in-connect
    QObject::connect(page, &HomePage::frameDrawn, page, [&, page] {
        const qint64 now = ProbeReport::monotonicNs();
        if (startUpOver.isActive())
            return; // a later frame: the pictures, the rest of the page
        if (!firstFrameNs)
            firstFrameNs = now;
        if (untilDialog) {
            if (dialogFrameNs || !PageState::showsProgramDialog(*page))
                return;
            dialogFrameNs = now;
        }
        vmHwmAtFrameKiB = ProbeReport::statusKiB("VmHWM");
        startUpOver.start();
    });
    QTimer::singleShot(20'000, &application, [] { QCoreApplication::exit(4); });
    const int status = QApplication::exec();

    ProbeReport::print({{QStringLiteral("createdNs"), ProbeReport::createdNs()},
                        {QStringLiteral("mainNs"), mainNs},
                        {QStringLiteral("applicationNs"), applicationNs},
                        {QStringLiteral("configuredNs"), configuredNs},
                        {QStringLiteral("shownNs"), shownNs},
                        {QStringLiteral("firstFrameNs"), firstFrameNs},
                        {QStringLiteral("dialogFrameNs"), dialogFrameNs},
                        {QStringLiteral("dialogRequested"), PageState::showsProgramDialog(*page)},
                        {QStringLiteral("vmHwmKiB"), ProbeReport::statusKiB("VmHWM")},
                        {QStringLiteral("vmHwmAtFrameKiB"), vmHwmAtFrameKiB},
                        {QStringLiteral("width"), window.width()},
                        {QStringLiteral("height"), window.height()}});
    return status;
}
