// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "services/update_link.h"

#include "logging.h"
#include "platform/link_safety.h"
#include "platform/url_launcher.h"
#include "store/preference_store.h"

#include <QDebug>
#include <QUrl>

UpdateLink::UpdateLink(std::shared_ptr<PreferenceStore> store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
{ }

UpdateLink::~UpdateLink() = default;

void UpdateLink::load()
{
    if (m_loaded)
        return;
    try {
        const QString link = m_store->getString(preferenceKey).value_or(QString()).trimmed();
        m_loaded = true;
        if (!link.isEmpty())
            setValue(link);
    } catch (const std::exception &error) {
        qCDebug(lcLinks).noquote() << QStringLiteral("Update link load failed: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<bool> UpdateLink::open() const
{
    const QString link = m_value.value_or(QString()).trimmed();
    if (link.isEmpty())
        co_return false;
    const bool opened = co_await openWebLink(link);
    co_return opened;
}

QCoro::Task<bool> UpdateLink::openWebLink(const QString &link)
{
    const std::optional<QUrl> url = LinkSafety::webUrl(link.trimmed());
    if (!url)
        co_return false;
    const bool opened = co_await UrlLauncher::openExternal(*url);
    co_return opened;
}

void UpdateLink::clear()
{
    m_loaded = true;
    setValue(std::nullopt);
    try {
        m_store->remove(preferenceKey);
    } catch (const std::exception &error) {
        qCDebug(lcLinks).noquote() << QStringLiteral("Update link clear failed: ") + QString::fromUtf8(error.what());
    }
}

void UpdateLink::setValue(const std::optional<QString> &value)
{
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
}
