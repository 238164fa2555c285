// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "services/update_link.h"

#include "logging.h"
#include "store/preference_store.h"

#include <QDebug>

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
        // m_loaded is set only after getString returns, so a throw leaves it false and a later
        // load() reads again.
        const QString link = m_store->getString(preferenceKey).value_or(QString()).trimmed();
        m_loaded = true;
        // A stored value of only spaces trims to empty, leaves the link none and emits nothing.
        if (!link.isEmpty())
            setValue(link);
    } catch (const std::exception &error) {
        qCDebug(lcLinks).noquote() << QStringLiteral("Update link load failed: ") + QString::fromUtf8(error.what());
    }
}

void UpdateLink::clear()
{
    // Set before the removal, so even if remove throws, no later load() in this run brings the
    // link back.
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
    // Equal values emit nothing: clearing a link that is already none sends no changed().
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT changed();
}
