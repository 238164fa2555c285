// A later (or competing) start of the application, for the tests of one
// running copy per user. It claims the given data folder and prints its role;
// as the running copy it stays, printing "activated" each time a later start
// asks it to show its window, until it is ended.
// Usage: single_instance_probe <data folder>
#include "platform/single_instance.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    SingleInstance instance(arguments.at(1));
    if (instance.claim() == SingleInstance::Role::secondary) {
        std::cout << "secondary" << std::endl;
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, [] { std::cout << "activated" << std::endl; });
    std::cout << "primary" << std::endl;
    return QCoreApplication::exec();
}
