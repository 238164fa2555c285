// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "scoped_system_proxy.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <QDataStream>
#include <QIODevice>

namespace {

const wchar_t internetSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const wchar_t connections[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// What Internet Options writes under Connections for a manual proxy: a
// version, a change counter, the kind of setting (3: a named proxy, direct for
// its exceptions), then the proxy, the list of exceptions and a configuration
// script, each as a length and that many bytes.
QByteArray connectionSettings(const QByteArray &server, quint32 counter)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Little-endian 32-bit words; 0x01 | 0x02 makes 3. For server "h:80" and counter 7: 0x46, 7,
    // 3, length 4, the bytes h:80, two zero lengths, then 32 zero bytes, 60 bytes in all.
    stream << quint32(0x46) << counter << quint32(0x01 | 0x02);
    for (const QByteArray &text : {server, QByteArray(), QByteArray()}) {
        stream << quint32(text.size());
        stream.writeRawData(text.constData(), int(text.size()));
    }
    blob.append(32, '\0');
    return blob;
}

void writeValue(const wchar_t *key, const wchar_t *name, DWORD type, const QByteArray &data)
{
    HKEY handle = nullptr;
    // A key that cannot be opened or created ends the whole test run through qFatal.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        qFatal("cannot open the Internet Settings");
    if (type == REG_NONE)
        RegDeleteValueW(handle, name);
    else
        RegSetValueExW(handle, name, 0, type, reinterpret_cast<const BYTE *>(data.constData()), DWORD(data.size()));
    RegCloseKey(handle);
}

ScopedSystemProxy::RegistryValue readRegistryValue(const wchar_t *key, const wchar_t *name)
{
    ScopedSystemProxy::RegistryValue value{key, name, REG_NONE, {}};
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    DWORD type = REG_NONE;
    // The first query, with no buffer, learns only the type and size; the second fills the buffer.
    // The type is kept only if both succeed, so a missing or unreadable value stays REG_NONE and
    // is deleted on restore.
    if (RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        if (RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE *>(value.data.data()), &size)
            == ERROR_SUCCESS)
            value.type = type;
    }
    RegCloseKey(handle);
    return value;
}

QByteArray wideText(const QString &text)
{
    // The UTF-16 code units plus the terminating zero, as REG_SZ stores them: "<local>" has 7
    // characters, so 16 bytes.
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), (text.size() + 1) * 2);
    return bytes;
}

QByteArray dword(quint32 value)
{
    // The value's bytes in host order, which on Windows is the little-endian order REG_DWORD uses.
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

ScopedSystemProxy::ScopedSystemProxy(const QUrl &proxy)
{
    // Host and port only: a URL with host h and port 3128 gives "h:3128"; one with no port gives
    // "h:-1".
    const QString server = QStringLiteral("%1:%2").arg(proxy.host()).arg(proxy.port());
    // Read before anything is written; the destructor writes them back in this order.
    m_saved = {readRegistryValue(internetSettings, L"ProxyEnable"), readRegistryValue(internetSettings, L"ProxyServer"),
               readRegistryValue(internetSettings, L"ProxyOverride"),
               readRegistryValue(connections, L"DefaultConnectionSettings")};
    writeValue(internetSettings, L"ProxyEnable", REG_DWORD, dword(1));
    writeValue(internetSettings, L"ProxyServer", REG_SZ, wideText(server));
    writeValue(internetSettings, L"ProxyOverride", REG_SZ, wideText(QStringLiteral("<local>")));
    // The tick count is used as the blob's change counter.
    writeValue(connections, L"DefaultConnectionSettings", REG_BINARY,
               connectionSettings(server.toLatin1(), quint32(GetTickCount())));
}

ScopedSystemProxy::~ScopedSystemProxy()
{
    for (const RegistryValue &value : std::as_const(m_saved))
        writeValue(value.key, value.name, value.type, value.data);
}

#else

namespace {

const QList<QByteArray> variables{"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"};

} // namespace

ScopedSystemProxy::ScopedSystemProxy(const QUrl &proxy)
{
    for (const QByteArray &name : variables) {
        // nullopt marks an unset variable, kept apart from one set to an empty value, so the
        // destructor can unset it again.
        m_saved.append({name,
                        qEnvironmentVariableIsSet(name.constData())
                            ? std::optional<QByteArray>(qgetenv(name.constData()))
                            : std::nullopt});
    }
    const QByteArray value = proxy.toEncoded();
    // Only the lower-case pair gets the proxy; the upper-case ones and both no_proxy variables are
    // unset while it lives.
    for (const char *name : {"https_proxy", "http_proxy"})
        qputenv(name, value);
    for (const char *name : {"HTTPS_PROXY", "HTTP_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
}

ScopedSystemProxy::~ScopedSystemProxy()
{
    for (const auto &[name, value] : std::as_const(m_saved)) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

#endif
