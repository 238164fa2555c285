// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The application as main sets it up (ApplicationSetup::configure, the window),
// for the test that ends a Windows session under it: it opens the window
// against a given endpoint, saves a program choice, and waits.
// Usage: session_end_probe <organization> <application name> <endpoint url> <program>
#include "app_controller.h"
#include "application_services.h"
#include "application_setup.h"
#include "home/home_page.h"
#include "http_network_module.h"
#include "main_window.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    ApplicationSetup::configure(application);
    // The same preference file as the test that started it.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(arguments.at(1));
    QCoreApplication::setApplicationName(arguments.at(2));

    ProgramRegistrationOptions options;
    options.endpoint = {QUrl(arguments.at(3)), QStringLiteral("test-token")};
    options.networkModule = linkedNetworkModule;
    ApplicationServices services(options);
    MainWindow window;
    AppController controller(services, *window.homePage());
    window.show();
    // As a user's Save: once the window has drawn its first frame, after
    // registration has started (the controller starts it on that frame).
    QObject::connect(
        window.homePage(), &HomePage::frameDrawn, &controller,
        [&controller, program = arguments.at(4)] { controller.submitChoice(program); }, Qt::SingleShotConnection);
    return QApplication::exec();
}
