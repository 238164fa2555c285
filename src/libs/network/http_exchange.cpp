// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_exchange.h"

#include "http_client.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <array>

namespace {

// What a socket may hold read but not yet taken; the exchange takes what
// arrives at once, so this only bounds a burst.
constexpr qint64 socketReadBuffer = 256 * 1024;

QByteArray requestTarget(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

QByteArray hostHeader(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

// m_answer may read m_request here because m_request is declared before it.
HttpExchange::HttpExchange(HttpRequest request, const QNetworkProxy &proxy,
                           std::optional<QSslConfiguration> sslConfiguration, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_proxy(proxy)
    , m_sslConfiguration(std::move(sslConfiguration))
    , m_answer(m_request.method == "HEAD")
{ }

HttpExchange::~HttpExchange()
{
    // Disconnecting first keeps the abort's own signals from calling back into an exchange being
    // destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

std::optional<int> HttpExchange::status() const
{
    if (m_answer.state() != HttpAnswerReader::State::complete)
        return std::nullopt;
    return m_answer.status();
}

void HttpExchange::start()
{
    const QUrl &url = m_request.url;
    const bool tls = url.scheme() == QLatin1String("https");
    if (!url.isValid() || (!tls && url.scheme() != QLatin1String("http")) || url.host().isEmpty()) {
        // A bad address finishes at once, so finished() is emitted before start() returns.
        finish(QStringLiteral("not an http or https address"));
        return;
    }
    QTcpSocket *socket = nullptr;
    if (tls) {
        auto *sslSocket = new QSslSocket(this);
        QSslConfiguration configuration = m_sslConfiguration.value_or(QSslConfiguration::defaultConfiguration());
        // Only HTTP/1.1 is offered by ALPN, since the reader reads HTTP/1.x only.
        configuration.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        sslSocket->setSslConfiguration(configuration);
        connect(sslSocket, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        // The errors are kept, not ignored, so the handshake fails and errorOccurred reports this
        // text rather than the socket's own.
        connect(sslSocket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &error : errors)
                texts.append(error.errorString());
            m_failureReason = QStringLiteral("TLS failed: %1").arg(texts.join(QStringLiteral("; ")));
        });
        socket = sslSocket;
    } else {
        socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, &HttpExchange::sendRequest);
    }
    m_socket = socket;
    // The proxy that Qt's own client used; it tunnels with CONNECT.
    socket->setProxy(m_proxy);
    socket->setReadBufferSize(socketReadBuffer);
    connect(socket, &QTcpSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &HttpExchange::endOfStream);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server that closes the connection ends a body read to the end.
        if (error == QAbstractSocket::RemoteHostClosedError && m_sent)
            endOfStream();
        else
            finish(m_failureReason.isEmpty() ? m_socket->errorString() : m_failureReason);
    });
    const QString host = url.host(QUrl::FullyEncoded);
    // 443 or 80 when the URL names no port.
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    if (tls)
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
}

void HttpExchange::abort()
{
    finish(QStringLiteral("aborted"));
}

void HttpExchange::sendRequest()
{
    // Connected or encrypted may start this; m_sent keeps the request to one sending, and nothing
    // goes out once finished.
    if (m_finished || !m_socket || m_sent)
        return;
    QByteArray head = m_request.method + ' ' + requestTarget(m_request.url) + " HTTP/1.1\r\n";
    head += "Host: " + hostHeader(m_request.url) + "\r\n";
    head += "User-Agent: " + HttpClient::userAgent() + "\r\n";
    for (const auto &[name, value] : std::as_const(m_request.headers))
        head += name + ": " + value + "\r\n";
    // A POST always states its length, "Content-Length: 0" when empty.
    if (!m_request.body.isEmpty() || m_request.method == "POST")
        head += "Content-Length: " + QByteArray::number(m_request.body.size()) + "\r\n";
    // The server closes after the answer, which is what ends a body that runs to the end of the
    // connection.
    head += "Connection: close\r\n\r\n";
    m_sent = true;
    m_socket->write(head + m_request.body);
}

void HttpExchange::readAvailable()
{
    std::array<char, 16 * 1024> buffer;
    // The loop stops as soon as the answer ends or fails, so later bytes are left unread.
    while (!m_finished && m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 size = m_socket->read(buffer.data(), qint64(buffer.size()));
        if (size <= 0)
            break;
        m_answer.read(QByteArrayView(buffer.data(), size));
        if (m_answer.state() == HttpAnswerReader::State::complete)
            finish({});
        else if (m_answer.state() == HttpAnswerReader::State::failed)
            finish(QStringLiteral("the answer could not be read: %1").arg(m_answer.problem()));
    }
}

void HttpExchange::endOfStream()
{
    if (m_finished)
        return;
    // Bytes that came with the disconnect are read before the reader is told the stream ended.
    readAvailable();
    if (m_finished)
        return;
    m_answer.endOfStream();
    if (m_answer.state() == HttpAnswerReader::State::complete)
        finish({});
    else
        finish(QStringLiteral("the answer could not be read: %1").arg(m_answer.problem()));
}

// Runs once; an empty reason means success and closes gracefully, any other aborts the connection.
void HttpExchange::finish(const QString &failureReason)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failureReason = failureReason;
    if (m_socket) {
        // Cut off first so that closing the socket cannot call endOfStream or the error handler
        // again.
        m_socket->disconnect(this);
        if (failureReason.isEmpty())
            m_socket->disconnectFromHost();
        else
            m_socket->abort();
    }
    Q_EMIT finished();
}
