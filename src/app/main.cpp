// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "app_controller.h"
#include "application_services.h"
#include "application_setup.h"
#include "main_window.h"
#include "platform/installed_copies.h"
#include "platform/single_instance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationSetup::configure(application);

    // Where both installers installed a copy, the user's own is the one
    // that runs: the machine's copy starts it and ends.
    if (InstalledCopies::startUsersOwnCopyInstead())
        return 0;

    // One window per user and logon: a second start shows the running copy's
    // window and ends.
    SingleInstance instance(SingleInstance::defaultDirectory());
    if (instance.claim() == SingleInstance::Role::secondary)
        return 0;

    // The services, the window presenting them, and the controller between
    // the two; the services start once the window has drawn its first frame.
    ApplicationServices services;
    MainWindow window;
    AppController controller(services, *window.homePage());
    window.show();
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::showAndActivate);
    return QApplication::exec();
}
