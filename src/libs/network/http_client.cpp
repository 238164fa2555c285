// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_client.h"

#include "network_logging.h"
#include "system_proxy_factory.h"

#include <QAuthenticator>
#include <QDebug>
#include <QNetworkAccessManager>

namespace {

// A header value comes from a setting (the token) and must not be able to end
// its line and start another.
bool isSafeHeaderPart(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

} // namespace

std::shared_ptr<HttpClient> HttpClient::create()
{
    return std::shared_ptr<HttpClient>(new HttpClient(), [](HttpClient *client) { client->deleteLater(); });
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{ }

HttpClient::~HttpClient()
{
    // Replies go before the manager they send through: an abort makes Qt's
    // reply tell its manager.
    qDeleteAll(findChildren<HttpReply *>(Qt::FindDirectChildrenOnly));
}

QNetworkAccessManager *HttpClient::makeManager(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    manager->setProxyFactory(new SystemProxyFactory());
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Credentials are never filled in here. Where the proxy allows NTLM or
    // Negotiate, Qt on Windows then answers with the logged-on user's own,
    // through the system; a proxy that wants anything else refuses, and the
    // attempt fails with that reason.
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, manager,
            [](const QNetworkProxy &proxy, QAuthenticator *authenticator) {
                qCDebug(lcHttp).noquote() << QStringLiteral("The proxy %1:%2 asks for credentials (realm \"%3\")")
                                                 .arg(proxy.hostName())
                                                 .arg(proxy.port())
                                                 .arg(authenticator->realm());
            });
    return manager;
}

QNetworkAccessManager *HttpClient::sharedManager()
{
    if (!m_sharedManager)
        m_sharedManager = makeManager(this);
    return m_sharedManager;
}

QByteArray HttpClient::userAgent()
{
    return QByteArrayLiteral("Solvane/" SOLVANE_VERSION);
}

HttpReply *HttpClient::send(const HttpRequest &request)
{
    if (m_closed)
        return nullptr;
    m_inFlight.removeIf([](const QPointer<HttpReply> &reply) { return reply.isNull() || reply->isFinished(); });
    auto *reply = new HttpReply(request, m_sslConfiguration, this);
    for (const auto &[name, value] : request.headers) {
        if (!isSafeHeaderPart(name) || !isSafeHeaderPart(value)) {
            reply->fail(QStringLiteral("the header \"%1\" holds a line break or a NUL byte; nothing was sent")
                            .arg(QString::fromLatin1(name)));
            return reply;
        }
    }
    // Where Qt takes an interim answer for the final one, the real answer is
    // left unread on that connection, and Qt would hand it to the next request
    // that reuses it: there every request has a manager, and so connections,
    // of its own.
    reply->start(HttpReply::qtTakesInterimAnswersForFinal() ? makeManager(reply) : sharedManager());
    m_inFlight.append(reply);
    return reply;
}

void HttpClient::close()
{
    if (m_closed)
        return;
    m_closed = true;
    const auto inFlight = std::exchange(m_inFlight, {});
    for (const QPointer<HttpReply> &reply : inFlight) {
        if (reply)
            reply->abort();
    }
}

void HttpClient::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}
