// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_exchange.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <array>

namespace {

// What a socket may hold read but not yet taken; the exchange takes what
// arrives at once, so this only bounds a burst.
constexpr qint64 socketReadBuffer = 256 * 1024;
// Informational answers before the final one; a server that sends more is broken.
constexpr int maxInformationalAnswers = 32;

// Header names and values are the program's own, but a value from a setting
// (the token) must not be able to end the header and start another.
bool isSafeHeaderPart(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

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

// A header value's digits, or -1 when it is not a plain non-negative number.
qint64 parseLength(const QByteArray &value)
{
    if (value.isEmpty() || value.size() > 18)
        return -1;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return -1;
    }
    return value.toLongLong();
}

} // namespace

HttpExchange::HttpExchange(HttpRequest request, std::optional<QSslConfiguration> sslConfiguration, QObject *parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_sslConfiguration(std::move(sslConfiguration))
{ }

HttpExchange::~HttpExchange()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QByteArray HttpExchange::header(const QByteArray &name) const
{
    const QByteArray wanted = name.toLower();
    for (const auto &[headerName, value] : m_headers) {
        if (headerName == wanted)
            return value;
    }
    return {};
}

void HttpExchange::start()
{
    const QUrl &url = m_request.url;
    const bool tls = url.scheme() == QLatin1String("https");
    if (!url.isValid() || (!tls && url.scheme() != QLatin1String("http")) || url.host().isEmpty()) {
        finish(Failure::connection);
        return;
    }
    for (const auto &[name, value] : std::as_const(m_request.headers)) {
        if (!isSafeHeaderPart(name) || !isSafeHeaderPart(value)) {
            finish(Failure::protocol);
            return;
        }
    }
    const QString host = url.host(QUrl::FullyEncoded);
    const quint16 port = quint16(url.port(tls ? 443 : 80));

    QTcpSocket *socket = nullptr;
    if (tls) {
        auto *sslSocket = new QSslSocket(this);
        QSslConfiguration configuration = m_sslConfiguration.value_or(QSslConfiguration::defaultConfiguration());
        configuration.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        sslSocket->setSslConfiguration(configuration);
        connect(sslSocket, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        socket = sslSocket;
    } else {
        socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, &HttpExchange::sendRequest);
    }
    m_socket = socket;
    socket->setReadBufferSize(socketReadBuffer);
    connect(socket, &QTcpSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &HttpExchange::endOfStream);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server that closes the connection ends a body read to the end.
        if (error == QAbstractSocket::RemoteHostClosedError)
            endOfStream();
        else
            finish(Failure::connection);
    });
    if (tls)
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
}

void HttpExchange::abort()
{
    finish(Failure::aborted);
}

void HttpExchange::sendRequest()
{
    if (m_finished || !m_socket || m_state != State::connecting)
        return;
    QByteArray head = m_request.method + ' ' + requestTarget(m_request.url) + " HTTP/1.1\r\n";
    head += "Host: " + hostHeader(m_request.url) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_request.headers))
        head += name + ": " + value + "\r\n";
    if (!m_request.body.isEmpty() || m_request.method == "POST")
        head += "Content-Length: " + QByteArray::number(m_request.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_state = State::statusLine;
    m_socket->write(head + m_request.body);
}

void HttpExchange::readAvailable()
{
    std::array<char, 16 * 1024> buffer;
    while (!m_finished && m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 size = m_socket->read(buffer.data(), qint64(buffer.size()));
        if (size <= 0)
            break;
        consume(buffer.data(), size);
    }
}

bool HttpExchange::takeLine(const char *&data, const char *end, QByteArray &line)
{
    const char *newline = std::find(data, end, '\n');
    const qsizetype size = newline - data;
    m_headSize += size + (newline != end ? 1 : 0);
    if (m_headSize > maxHeadSize) {
        finish(Failure::protocol);
        return false;
    }
    m_line.append(data, size);
    if (newline == end) {
        data = end;
        return false;
    }
    data = newline + 1;
    line = std::exchange(m_line, {});
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

void HttpExchange::consume(const char *data, qsizetype size)
{
    const char *const end = data + size;
    while (data < end && !m_finished) {
        QByteArray line;
        switch (m_state) {
        case State::connecting:
        case State::done:
            return;
        case State::statusLine:
            if (!takeLine(data, end, line))
                return;
            if (line.isEmpty())
                break; // a stray empty line before an answer is passed over
            if (!startAnswer(line)) {
                finish(Failure::protocol);
                return;
            }
            m_state = State::headers;
            break;
        case State::headers:
            if (!takeLine(data, end, line))
                return;
            if (line.isEmpty()) {
                endHead();
            } else if (!addHeader(line)) {
                finish(Failure::protocol);
                return;
            }
            break;
        case State::body:
        case State::chunkData: {
            qint64 taken = end - data;
            if (m_framing != Framing::untilClose)
                taken = std::min(taken, m_bodyLeft);
            data += taken;
            m_bodyBytes += taken;
            if (m_framing == Framing::untilClose)
                break;
            m_bodyLeft -= taken;
            if (m_bodyLeft == 0) {
                if (m_state == State::body)
                    finish(Failure::none);
                else
                    m_state = State::chunkEnd;
            }
            break;
        }
        case State::chunkSize: {
            if (!takeLine(data, end, line))
                return;
            m_headSize = 0; // the limit holds for each chunk's line, not for all of them
            const qsizetype extensions = line.indexOf(';');
            const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
            bool ok = !digits.isEmpty() && digits.size() <= 15;
            const qint64 chunk = ok ? digits.toLongLong(&ok, 16) : -1;
            if (!ok || chunk < 0) {
                finish(Failure::protocol);
                return;
            }
            m_bodyLeft = chunk;
            m_state = chunk == 0 ? State::trailers : State::chunkData;
            break;
        }
        case State::chunkEnd:
            if (!takeLine(data, end, line))
                return;
            m_headSize = 0;
            if (!line.isEmpty()) {
                finish(Failure::protocol);
                return;
            }
            m_state = State::chunkSize;
            break;
        case State::trailers:
            if (!takeLine(data, end, line))
                return;
            if (line.isEmpty())
                finish(Failure::none);
            break;
        }
    }
}

bool HttpExchange::startAnswer(const QByteArray &statusLine)
{
    // HTTP/1.x SP 3DIGIT [SP reason]
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' ')
        return false;
    const QByteArray code = statusLine.mid(9, 3);
    if (parseLength(code) < 100 || (statusLine.size() > 12 && statusLine.at(12) != ' '))
        return false;
    m_status = code.toInt();
    m_headers.clear();
    return true;
}

bool HttpExchange::addHeader(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = line.left(colon);
    if (name.contains(' ') || name.contains('\t'))
        return false;
    m_headers.append({name.toLower(), line.mid(colon + 1).trimmed()});
    return true;
}

void HttpExchange::endHead()
{
    m_headSize = 0;
    if (m_status < 200) {
        // Informational: the final answer is still to come. 101 would
        // switch protocols, which this request never asks for.
        if (m_status == 101 || ++m_informationalAnswers > maxInformationalAnswers) {
            finish(Failure::protocol);
            return;
        }
        m_status = 0;
        m_headers.clear();
        m_state = State::statusLine;
        return;
    }
    if (m_request.method == "HEAD" || m_status == 204 || m_status == 304) {
        finish(Failure::none);
        return;
    }
    const QByteArray transferEncoding = header("transfer-encoding").toLower();
    if (!transferEncoding.isEmpty()) {
        // Chunked when it is the last coding; any other ends with the connection.
        const bool chunked = transferEncoding.split(',').last().trimmed() == "chunked";
        m_framing = chunked ? Framing::chunked : Framing::untilClose;
        m_state = chunked ? State::chunkSize : State::body;
        return;
    }
    QByteArray declared;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        if (name != "content-length")
            continue;
        // Repeated lengths (or a list) must all agree.
        for (const QByteArray &part : value.split(',')) {
            const QByteArray length = part.trimmed();
            if (!declared.isEmpty() && declared != length) {
                finish(Failure::protocol);
                return;
            }
            declared = length;
        }
    }
    if (declared.isEmpty()) {
        m_framing = Framing::untilClose;
        m_state = State::body;
        return;
    }
    const qint64 length = parseLength(declared);
    if (length < 0) {
        finish(Failure::protocol);
        return;
    }
    m_framing = Framing::length;
    m_bodyLeft = length;
    m_state = State::body;
    if (length == 0)
        finish(Failure::none);
}

void HttpExchange::endOfStream()
{
    if (m_finished)
        return;
    readAvailable();
    if (m_finished)
        return;
    if (m_state == State::body && m_framing == Framing::untilClose)
        finish(Failure::none);
    else if (m_state == State::body || m_state == State::chunkSize || m_state == State::chunkData
             || m_state == State::chunkEnd || m_state == State::trailers)
        finish(Failure::cutShort);
    else
        finish(Failure::connection);
}

void HttpExchange::finish(Failure failure)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failure = failure;
    m_state = State::done;
    if (m_socket) {
        m_socket->disconnect(this);
        if (failure == Failure::none)
            m_socket->disconnectFromHost();
        else
            m_socket->abort();
    }
    Q_EMIT finished();
}
