#pragma once

#include "services/observable_text.h"

#include <QCoro/QCoroTask>

// The last update link stored for the application under "lastNotificationUrl":
// loaded once into a process-wide observable, and cleared on request. Nothing
// in the application writes the key.
class NotificationLinkStore
{
public:
    NotificationLinkStore() = delete;

    static inline const QString preferenceKey = QStringLiteral("lastNotificationUrl");

    // The observable, made on first use; lives until the program ends.
    static ObservableText *lastNotificationUrl();

    // Reads the stored link once. Never fails: an error goes to the debug log
    // and leaves the flag down, so that a later call reads again.
    static QCoro::Task<> load();

    // Sets the observable to none at once, then removes the stored key. Never
    // fails: an error of the removal goes to the debug log.
    static QCoro::Task<> clear();

    // True once a load has completed without error.
    static bool m_loaded;

    // Back to the state of a new process, for tests.
    static void resetForTesting();
};
