#include "platform/single_instance.h"
#include "solvane_app.h"
#include "startup.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SolvaneApp::configure(application);

    // One window per user: a second start shows the running copy's window and ends.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (instance.claim() == SingleInstance::Role::secondary)
        return 0;

    std::unique_ptr<SolvaneApp> window;
    Startup::run(window);
    QObject::connect(&instance, &SingleInstance::activationRequested, &application, [&window] {
        if (window)
            window->showAndActivate();
    });
    return QApplication::exec();
}
