// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "system_proxy_factory.h"

#include "http_client.h"
#include "network_logging.h"

#include <QDebug>
#include <QHostAddress>

namespace {

bool isThisMachine(const QString &host)
{
    QHostAddress address;
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive)
        || (address.setAddress(host) && address.isLoopback());
}

} // namespace

QList<QNetworkProxy> SystemProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    // It starts as NoProxy, so a local host, or a system list with no usable entry, goes direct.
    QNetworkProxy chosen(QNetworkProxy::NoProxy);
    if (!isThisMachine(query.peerHostName())) {
        // The first that can carry an HTTP request; a list from a PAC script
        // may also name FTP proxies, and DIRECT.
        const QList<QNetworkProxy> proxies = systemProxyForQuery(query);
        for (const QNetworkProxy &proxy : proxies) {
            // DIRECT and SOCKS5 can carry HTTP as well; FTP and caching-only entries are passed
            // over.
            if (proxy.type() == QNetworkProxy::NoProxy || proxy.type() == QNetworkProxy::HttpProxy
                || proxy.type() == QNetworkProxy::Socks5Proxy) {
                chosen = proxy;
                break;
            }
        }
    }
    // A SOCKS proxy carries no headers, so only the HTTP kind gets User-Agent.
    if (chosen.type() == QNetworkProxy::HttpProxy)
        chosen.setRawHeader(QByteArrayLiteral("User-Agent"), HttpClient::userAgent());
    qCDebug(lcHttp).noquote() << QStringLiteral("%1 goes through %2")
                                     .arg(query.url().toDisplayString(QUrl::RemovePath | QUrl::RemoveQuery),
                                          describe(chosen));
    // The list always holds exactly one entry, which proxyFor relies on with constFirst.
    return {chosen};
}

QNetworkProxy SystemProxyFactory::proxyFor(const QUrl &url)
{
    // The class keeps no state, so a fresh instance answers as any other would.
    SystemProxyFactory factory;
    return factory.queryProxy(QNetworkProxyQuery(url)).constFirst();
}

QString SystemProxyFactory::describe(const QNetworkProxy &proxy)
{
    switch (proxy.type()) {
    case QNetworkProxy::NoProxy:
        return QStringLiteral("no proxy");
    case QNetworkProxy::HttpProxy:
        return QStringLiteral("the HTTP proxy %1:%2").arg(proxy.hostName()).arg(proxy.port());
    case QNetworkProxy::Socks5Proxy:
        return QStringLiteral("the SOCKS proxy %1:%2").arg(proxy.hostName()).arg(proxy.port());
    // Any other type, such as a caching or FTP proxy, reaches here only when passed in directly.
    default:
        return QStringLiteral("the proxy %1:%2").arg(proxy.hostName()).arg(proxy.port());
    }
}
