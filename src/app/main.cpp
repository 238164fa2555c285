#include "services/android_update_scheduler.h"
#include "services/push_notification_service.h"
#include "solvane_app.h"

#include <QCoro/QCoroTask>

#include <QApplication>

namespace {

QCoro::Task<> startUp(std::unique_ptr<SolvaneApp> &window)
{
    co_await AndroidUpdateScheduler::configureBackgroundChecks();
    window = std::make_unique<SolvaneApp>();
    window->show();
    // Not waited for: the page is drawn before the stored link has been read.
    PushNotificationService::initialize();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    SolvaneApp::configure(application);

    std::unique_ptr<SolvaneApp> window;
    startUp(window);
    return QApplication::exec();
}
