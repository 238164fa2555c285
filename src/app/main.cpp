#include "solvane_app.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SolvaneApp::configure(application);

    std::unique_ptr<SolvaneApp> window;
    Startup::run(window);
    return QApplication::exec();
}
