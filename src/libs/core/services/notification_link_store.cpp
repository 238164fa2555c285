/*
 * Loads the stored update link into a shared observable and clears it; load reads the store once
 * per process unless it fails, and both tasks log store errors to the debug log instead of
 * throwing.
 */
#include "services/notification_link_store.h"

#include "store/preference_store.h"
#include "store/store_error.h"

#include <QDebug>

bool NotificationLinkStore::m_loaded = false;

namespace {

QString errorText(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

} // namespace

ObservableText *NotificationLinkStore::lastNotificationUrl()
{
    static auto *observable = new ObservableText();
    return observable;
}

QCoro::Task<> NotificationLinkStore::load()
{
    if (m_loaded)
        co_return;
    try {
        const auto store = co_await PreferenceStore::instance();
        // Surrounding whitespace is trimmed; a missing key or a blank text leaves the observable
        // unchanged.
        const QString link = store->getString(preferenceKey).value_or(QString()).trimmed();
        if (!link.isEmpty())
            lastNotificationUrl()->setValue(link);
        m_loaded = true;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("NotificationLinkStore load failed: ") + errorText(error);
    }
}

QCoro::Task<> NotificationLinkStore::clear()
{
    // Cleared before the store is awaited, so listeners see none even when the removal fails.
    lastNotificationUrl()->setValue(std::nullopt);
    try {
        const auto store = co_await PreferenceStore::instance();
        co_await store->remove(preferenceKey);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("NotificationLinkStore clear failed: ") + errorText(error);
    }
}

void NotificationLinkStore::resetForTesting()
{
    m_loaded = false;
    lastNotificationUrl()->setValue(std::nullopt);
}
