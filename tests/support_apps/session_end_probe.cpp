// The application as main sets it up (SolvaneApp::configure, the window),
// for the test that ends a Windows session under it: it opens the window
// against a given endpoint, saves a program choice, and waits.
// Usage: session_end_probe <organization> <application name> <endpoint url> <program>
#include "home/home_page.h"
#include "solvane_app.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    SolvaneApp::configure(application);
    // The same preference file as the test that started it.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(arguments.at(1));
    QCoreApplication::setApplicationName(arguments.at(2));

    HomePageOptions options;
    options.endpoint = {QUrl(arguments.at(3)), QStringLiteral("test-token")};
    SolvaneApp window(options);
    window.show();
    QTimer::singleShot(0, &window, [&window, program = arguments.at(4)] { window.homePage()->submitProgramChoice(program); });
    return QApplication::exec();
}
