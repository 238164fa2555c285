#include "platform/termination_signals.h"
#include "solvane_app.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>

namespace {

// The same artwork as the installed hicolor icons, compiled in so that the
// window and the taskbar show it wherever the binary runs, without an icon theme.
QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/solvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SolvaneApp::configure(application);
    QApplication::setWindowIcon(applicationIcon());
    // Wayland compositors match the window to its menu entry (and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Solvane"));
    TerminationSignals::quitApplicationOnSignal(application);

    std::unique_ptr<SolvaneApp> window;
    Startup::run(window);
    return QApplication::exec();
}
