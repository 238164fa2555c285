// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QNetworkProxyFactory>

// The proxy this user's system names for an address, as a browser of theirs
// would use it: on Windows the Internet Options (with PAC and WPAD), on Linux
// the proxy variables and the desktop's settings, as Qt reads them. An
// address of this machine itself never goes through a proxy. An HTTP proxy is
// told who is asking (User-Agent: Solvane/<version>, with its CONNECT too), so
// that a school's proxy log can tell our requests apart.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    // The first proxy that can carry an HTTP request, else NoProxy.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query = QNetworkProxyQuery()) override;

    static QNetworkProxy proxyFor(const QUrl &url);
    // "the HTTP proxy host:port", for the log.
    static QString describe(const QNetworkProxy &proxy);
};
