#include "application_services.h"
#include "application_setup.h"
#include "main_window.h"
#include "platform/single_instance.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationSetup::configure(application);

    // One window per user and logon: a second start shows the running copy's
    // window and ends.
    SingleInstance instance(SingleInstance::defaultDirectory());
    if (instance.claim() == SingleInstance::Role::secondary)
        return 0;

    ApplicationServices services;
    std::unique_ptr<MainWindow> window;
    Startup::run(window, services);
    QObject::connect(&instance, &SingleInstance::activationRequested, &application, [&window] {
        if (window)
            window->showAndActivate();
    });
    return QApplication::exec();
}
