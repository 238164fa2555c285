// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_reply.h"

#include "http_answer_reader.h"
#include "http_client.h"
#include "http_exchange.h"
#include "network_logging.h"
#include "system_proxy_factory.h"

#include <QDebug>
#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QVersionNumber>

namespace {

// Qt turns an answer's status into an error of its own for most statuses of
// 400 and above (the "content" and "server" errors, 400 and 418 as invalid
// operations, 407 as a proxy asking for credentials). With a status, those
// are answers; everything else is a failure on the way.
bool isStatusError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return true;
    case QNetworkReply::ContentReSendError:
        return false;
    default:
        break;
    }
    const int code = int(error);
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

QString describeFailure(const QNetworkReply &reply, const QStringList &tlsErrors, const QNetworkProxy &proxy)
{
    QString detail = reply.errorString();
    const bool throughProxy = proxy.type() != QNetworkProxy::NoProxy;
    switch (reply.error()) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the host name could not be resolved (DNS): %1").arg(detail);
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the connection was refused: %1").arg(detail);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the connection was closed before the whole answer came: %1").arg(detail);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("the connection timed out: %1").arg(detail);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS failed: %1")
            .arg(tlsErrors.isEmpty() ? detail : tlsErrors.join(QStringLiteral("; ")));
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("%1 asks for credentials, and none could be given: %2")
            .arg(SystemProxyFactory::describe(proxy), detail);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("%1 failed: %2").arg(SystemProxyFactory::describe(proxy), detail);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("no network: %1").arg(detail);
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("the answer could not be read: %1").arg(detail);
    default:
        // Qt tells a proxy that refuses a tunnel (403) only by its text.
        if (throughProxy)
            return QStringLiteral("through %1: %2").arg(SystemProxyFactory::describe(proxy), detail);
        return detail;
    }
}

QNetworkRequest networkRequest(const HttpRequest &request, const std::optional<QSslConfiguration> &ssl)
{
    QNetworkRequest networkRequest(request.url);
    // Every attempt is its own: HTTP/1.1 on a connection that closes with
    // the answer. An HTTP/2 connection that the server ends (GOAWAY) or a
    // kept connection that it closed while idle would cost an attempt, or
    // have Qt send the request a second time.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    networkRequest.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, HttpClient::userAgent());
    // Bodies are never compressed, so that the bytes Qt hands over are the
    // ones the head declares (see bodyProblem).
    networkRequest.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (ssl)
        networkRequest.setSslConfiguration(*ssl);
    return networkRequest;
}

} // namespace

bool HttpReply::qtTakesInterimAnswersForFinal()
{
    // 6.8 passes over every interim answer; 6.4 over 100 Continue only.
    return QLibraryInfo::version() < QVersionNumber(6, 8);
}

HttpReply::HttpReply(HttpRequest request, std::optional<QSslConfiguration> sslConfiguration, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_sslConfiguration(std::move(sslConfiguration))
{ }

qint64 HttpReply::bodyBytes() const
{
    return m_bodyBytes + (m_exchange ? m_exchange->answer().bodyBytes() : 0);
}

HttpReply::~HttpReply()
{
    if (m_exchange)
        m_exchange->disconnect(this);
    if (m_networkReply) {
        m_networkReply->disconnect(this);
        m_networkReply->abort();
        // Before a manager of its own, a child of this too: an abort makes
        // Qt's reply tell its manager.
        delete m_networkReply;
    }
}

QByteArray HttpReply::header(const QByteArray &name) const
{
    if (m_exchange)
        return m_exchange->answer().header(name);
    const QByteArray wanted = name.toLower();
    for (const auto &[headerName, value] : m_headers) {
        if (headerName == wanted)
            return value;
    }
    return {};
}

void HttpReply::start(QNetworkAccessManager *manager)
{
    const QNetworkRequest request = networkRequest(m_request, m_sslConfiguration);
    QNetworkReply *reply = nullptr;
    if (m_request.method == "POST")
        reply = manager->post(request, m_request.body);
    else if (m_request.method == "GET")
        reply = manager->get(request);
    else
        reply = manager->sendCustomRequest(request, m_request.method, m_request.body);
    m_networkReply = reply;
    // Qt reads no further ahead of what is taken; the body is taken and
    // dropped as it comes.
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QNetworkReply::readyRead, this, &HttpReply::dropBody);
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Recorded for the log; never ignored.
        for (const QSslError &error : errors)
            m_tlsErrors.append(error.errorString());
    });
    connect(reply, &QNetworkReply::finished, this, &HttpReply::networkReplyFinished);
}

void HttpReply::fail(const QString &reason)
{
    finish(std::nullopt, reason);
}

void HttpReply::abort()
{
    if (m_finished)
        return;
    m_aborted = true;
    finish(std::nullopt, QStringLiteral("aborted"));
}

void HttpReply::dropBody()
{
    if (!m_networkReply)
        return;
    while (m_networkReply->bytesAvailable() > 0) {
        const qint64 skipped = m_networkReply->skip(m_networkReply->bytesAvailable());
        if (skipped <= 0)
            break;
        m_bodyBytes += skipped;
    }
}

void HttpReply::networkReplyFinished()
{
    QNetworkReply *reply = m_networkReply;
    if (m_finished || !reply)
        return;
    dropBody();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !isStatusError(reply->error())) {
        // The proxy is asked for again only to name it in the log.
        fail(describeFailure(*reply, m_tlsErrors, SystemProxyFactory::proxyFor(m_request.url)));
        return;
    }
    const int code = status.toInt();
    if (code < 200) {
        if (code != 101 && qtTakesInterimAnswersForFinal() && !m_exchange) {
            qCDebug(lcHttp).noquote() << QStringLiteral("Qt %1 took an interim answer (%2) for the final one; asking "
                                                        "again over a connection of our own")
                                             .arg(QLibraryInfo::version().toString())
                                             .arg(code);
            askAgainOverOwnConnection();
            return;
        }
        fail(QStringLiteral("an interim answer (%1) came as the final one").arg(code));
        return;
    }
    for (const auto &[name, value] : reply->rawHeaderPairs())
        m_headers.append({name.toLower(), value});
    if (const QString problem = bodyProblem(code); !problem.isEmpty()) {
        fail(problem);
        return;
    }
    finish(code, {});
}

void HttpReply::askAgainOverOwnConnection()
{
    m_networkReply->disconnect(this);
    m_networkReply->deleteLater();
    m_exchange = new HttpExchange(m_request, SystemProxyFactory::proxyFor(m_request.url), m_sslConfiguration, this);
    connect(m_exchange, &HttpExchange::finished, this, &HttpReply::exchangeFinished);
    m_exchange->start();
}

void HttpReply::exchangeFinished()
{
    if (m_finished || !m_exchange)
        return;
    finish(m_exchange->status(), m_exchange->failureReason());
}

QString HttpReply::bodyProblem(int status) const
{
    // Qt finishes a reply whose connection ends before its declared length
    // has come, or whose length is no number, as if it were whole. A body
    // that runs to its chunked end, or to the end of the connection, is as
    // Qt reads it.
    if (status == 204 || status == 304 || m_request.method == "HEAD"
        || !m_networkReply->rawHeader(QByteArrayLiteral("Transfer-Encoding")).isEmpty()
        || !m_networkReply->hasRawHeader(QByteArrayLiteral("Content-Length")))
        return {};
    const std::optional<qint64> length
        = HttpAnswerReader::declaredLength(m_networkReply->rawHeader(QByteArrayLiteral("Content-Length")));
    if (!length)
        return QStringLiteral("the answer could not be read: its Content-Length is not one plain number");
    if (m_bodyBytes != *length)
        return QStringLiteral("the connection was closed before the whole answer came: %1 of %2 bytes")
            .arg(m_bodyBytes)
            .arg(*length);
    return {};
}

void HttpReply::finish(std::optional<int> status, const QString &failureReason)
{
    if (m_finished)
        return;
    m_finished = true;
    m_status = status;
    m_failureReason = failureReason;
    if (m_networkReply) {
        m_networkReply->disconnect(this);
        if (!m_networkReply->isFinished())
            m_networkReply->abort();
    }
    if (m_exchange)
        m_exchange->abort();
    Q_EMIT finished();
}
