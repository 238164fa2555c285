/*
 * Desktop bodies of the update hooks: each completes at once, doing nothing.
 */
#include "services/android_update_scheduler.h"

QCoro::Task<> AndroidUpdateScheduler::configureBackgroundChecks()
{
    co_return;
}

QCoro::Task<> AndroidUpdateScheduler::clearLastNotificationUrl()
{
    co_return;
}
