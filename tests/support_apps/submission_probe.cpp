// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// A stand-in for the application in tests that need a second process: it
// opens the page against a given endpoint, saves a program choice, and waits.
// Usage: submission_probe <application name> <endpoint url> <program>
#include "app_controller.h"
#include "application_services.h"
#include "home/home_page.h"
#include "http_network_module.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    // The same preference file as the test that started it.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(arguments.at(1));

    ProgramRegistrationOptions options;
    options.endpoint = {QUrl(arguments.at(2)), QStringLiteral("test-token")};
    options.networkModule = linkedNetworkModule;
    ApplicationServices services(options);
    HomePage page;
    AppController controller(services, page);
    QTimer::singleShot(0, &controller, [&controller, program = arguments.at(3)] { controller.submitChoice(program); });
    return QApplication::exec();
}
