#pragma once

#include <QCoro/QCoroTask>

// The hook for background update checks. Only one platform has such checks;
// on the desktop both operations do nothing and complete at once.
class AndroidUpdateScheduler
{
public:
    AndroidUpdateScheduler() = delete;

    static QCoro::Task<> configureBackgroundChecks();
    static QCoro::Task<> clearLastNotificationUrl();
};
