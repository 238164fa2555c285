// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class PreferenceStore;

// The last update link stored for the application under "lastNotificationUrl",
// as the start-up code and the update card see it: read once per run, shown,
// cleared. Nothing in the application writes the key; on these platforms no
// notification arrives, only what is already stored is read. Opening it is
// the controller's, as for every other link.
class UpdateLink : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateLink)

public:
    static inline const QString preferenceKey = QStringLiteral("lastNotificationUrl");

    explicit UpdateLink(std::shared_ptr<PreferenceStore> store, QObject *parent = nullptr);
    ~UpdateLink() override;

    // The link, trimmed; none before it is read, when none is stored, and after clear().
    std::optional<QString> value() const { return m_value; }

    // Reads the stored link, unless it has been read (or cleared) in this run
    // already. Never fails: an error goes to the debug log and leaves the link
    // unread, so that a later call reads again.
    void load();

    // Sets the link to none at once (listeners are told before the file
    // changes), then removes the stored key. Never fails: an error of the
    // removal goes to the debug log. Nothing is read again in this run.
    void clear();

Q_SIGNALS:
    void changed();

private:
    void setValue(const std::optional<QString> &value);

    std::shared_ptr<PreferenceStore> m_store;
    std::optional<QString> m_value;
    bool m_loaded = false;
};
