#pragma once

#include "services/observable_text.h"

#include <QCoro/QCoroTask>

// The update link as the start-up code and the page see it: load once, open,
// clear. On this platform no notification arrives here; only what is already
// stored is read.
class PushNotificationService
{
public:
    PushNotificationService() = delete;

    // The same observable as NotificationLinkStore's, not a copy.
    static ObservableText *lastNotificationUrl();

    // Loads the stored link once per run, whatever the load's outcome.
    static QCoro::Task<> initialize();

    // True when the stored link was handed to the system and opened.
    static QCoro::Task<bool> openLastNotificationUrl();

    // False, without asking the launcher, for a text that LinkSafety::webUrl
    // refuses (anything but an absolute http or https link with a host and
    // without hidden characters); otherwise the launcher's answer. Launcher
    // errors reach the caller.
    static QCoro::Task<bool> openWebLink(const QString &link);

    static QCoro::Task<> clearLastNotificationUrl();

    static bool m_initialized;

    static void resetForTesting();
};
