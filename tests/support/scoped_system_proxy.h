// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <optional>
#include <utility>

// Sets this user's system proxy, as a school's IT would, while it lives, and
// puts back what was there: on Linux the proxy variables (read through
// libproxy), on Windows the Internet Options' settings in the registry.
class ScopedSystemProxy
{
public:
    explicit ScopedSystemProxy(const QUrl &proxy);
    ~ScopedSystemProxy();
    ScopedSystemProxy(const ScopedSystemProxy &) = delete;
    ScopedSystemProxy &operator=(const ScopedSystemProxy &) = delete;

#ifdef Q_OS_WIN
    // A value under HKEY_CURRENT_USER; type 0 (REG_NONE): there was none.
    struct RegistryValue {
        const wchar_t *key;
        const wchar_t *name;
        quint32 type = 0;
        QByteArray data;
    };
#endif

private:
#ifdef Q_OS_WIN
    QList<RegistryValue> m_saved;
#else
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
#endif
};
