/*
 * Static front for the update link that forwards to NotificationLinkStore. initialize loads the
 * store once, guarded by the m_initialized flag, which is set only after the load returns. Opening
 * reads the store's observable and passes the text through openWebLink, where LinkSafety filters
 * it before UrlLauncher is asked. resetForTesting clears the flag and the store together, so the
 * next initialize loads again.
 */
#include "services/push_notification_service.h"

#include "platform/link_safety.h"
#include "platform/url_launcher.h"
#include "services/notification_link_store.h"

#include <QUrl>

#include <optional>

bool PushNotificationService::m_initialized = false;

ObservableText *PushNotificationService::lastNotificationUrl()
{
    return NotificationLinkStore::lastNotificationUrl();
}

QCoro::Task<> PushNotificationService::initialize()
{
    if (m_initialized)
        co_return;
    co_await NotificationLinkStore::load();
    m_initialized = true;
}

QCoro::Task<bool> PushNotificationService::openLastNotificationUrl()
{
    // A missing link and one of only white space both give false, without asking the launcher.
    const QString link = lastNotificationUrl()->value().value_or(QString()).trimmed();
    if (link.isEmpty())
        co_return false;
    const bool opened = co_await openWebLink(link);
    co_return opened;
}

QCoro::Task<bool> PushNotificationService::openWebLink(const QString &link)
{
    // Trimmed again because openWebLink is also called directly with untrimmed text.
    const std::optional<QUrl> url = LinkSafety::webUrl(link.trimmed());
    if (!url)
        co_return false;
    const bool opened = co_await UrlLauncher::openExternal(*url);
    co_return opened;
}

QCoro::Task<> PushNotificationService::clearLastNotificationUrl()
{
    co_await NotificationLinkStore::clear();
}

void PushNotificationService::resetForTesting()
{
    m_initialized = false;
    NotificationLinkStore::resetForTesting();
}
