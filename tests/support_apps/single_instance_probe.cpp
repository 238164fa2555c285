// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// A later (or competing) start of the application, for the tests of one
// running copy per user. It claims the given folder (or, with --default, the
// application's own folder for it) and prints its role; as the running copy
// it stays, printing "activated" each time a later start asks it to show its
// window, until it is ended.
// Usage: single_instance_probe <folder>|--default [<hand-over wait in ms>]
#include "platform/single_instance.h"

#include <QCoreApplication>

#include <chrono>
#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3)
        return 2;
    const QString folder
        = arguments.at(1) == QLatin1String("--default") ? SingleInstance::defaultDirectory() : arguments.at(1);
    const std::chrono::milliseconds wait(arguments.size() == 3 ? arguments.at(2).toInt()
                                                               : int(SingleInstance::defaultHandOverWait.count()));
    SingleInstance instance(folder, wait);
    if (instance.claim() == SingleInstance::Role::secondary) {
        std::cout << "secondary" << std::endl;
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, [] { std::cout << "activated" << std::endl; });
    std::cout << (instance.isGuarding() ? "primary" : "unguarded") << std::endl;
    return QCoreApplication::exec();
}
