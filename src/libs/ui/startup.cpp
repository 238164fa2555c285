#include "startup.h"

#include "services/push_notification_service.h"
#include "solvane_app.h"

void Startup::run(std::unique_ptr<SolvaneApp> &window, HomePageOptions options)
{
    window = std::make_unique<SolvaneApp>(std::move(options));
    window->show();
    // Not waited for: the page is drawn before the stored link has been read.
    PushNotificationService::initialize();
}
