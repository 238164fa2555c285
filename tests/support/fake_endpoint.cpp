// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "fake_endpoint.h"

#include "test_certificates.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace std::chrono_literals;

// State for one accepted connection. The lambdas connected to its socket hold it through
// shared_ptr, so it outlives removal from m_connections. Its index picks its entry in
// m_connectionRecords.
struct FakeEndpoint::Connection {
    QPointer<QTcpSocket> socket;
    int index = 0;
    QByteArray buffer;
    // Responses owed to requests already read, in the order they came.
    QList<Response> owed;
    // The head of owed is waiting for its delay; answers go out in order.
    bool answering = false;
    // Set by markClosed and never cleared. Every handler checks it first, so nothing is written
    // after a drop, a close or shutDown.
    bool closed = false;
    // The body of a streamed response still being written.
    qint64 streamLeft = 0;
    qint64 streamSent = 0;
    // Bytes per second allowed for the streamed body; zero or less means write as fast as the
    // socket drains.
    qint64 streamRate = 0;
    QElapsedTimer streamClock;
    bool closeAfterStream = false;
    // Closes the connection once it has been idle for the endpoint's idle timeout.
    QPointer<QTimer> idleTimer;
};

namespace {

// Reason phrases for status lines. Any status not listed here, 304 among them, gets the
// placeholder phrase "Scripted".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 101:
        return "Switching Protocols";
    case 102:
        return "Processing";
    case 103:
        return "Early Hints";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Scripted";
    }
}

// Informational codes, 204 and 304 get neither Content-Type nor Content-Length in writeFinal, and
// no body except under cutShort.
bool mayHaveBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

// A streamed body is written in pieces of this size, and only while the socket
// holds less than one piece unsent.
constexpr qint64 streamPiece = 64 * 1024;
// How often a rate-limited stream looks whether it may write again.
constexpr auto streamTick = 10ms;

// One shared block of 'x' bytes. stream writes prefixes of it, so a streamed body of any size
// needs no buffer of its own.
const QByteArray &streamFiller()
{
    static const QByteArray filler(streamPiece, 'x');
    return filler;
}

} // namespace

FakeEndpoint::FakeEndpoint(Transport transport, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
{
    // Until setDefaultResponse is called, any request that finds the script empty gets a 404.
    m_defaultResponse.status = 404;
}

FakeEndpoint::~FakeEndpoint()
{
    // Sockets go with the server; close them first so that none of them
    // reaches back into this half-destroyed object.
    shutDown();
    m_server.reset();
}

bool FakeEndpoint::start()
{
    if (m_transport == Transport::tls) {
        auto server = std::make_unique<QSslServer>();
        // m_otherHostCertificate picks which of the two TestCertificates server configurations is
        // served.
        QSslConfiguration configuration = m_otherHostCertificate ? TestCertificates::otherHostServerConfiguration()
                                                                 : TestCertificates::serverConfiguration();
        // With HTTP/2 offered, ALPN lists h2 first and acceptPending records what was negotiated.
        // Requests are still parsed as HTTP/1.1 text either way.
        if (m_offerHttp2)
            configuration.setAllowedNextProtocols({QByteArrayLiteral("h2"), QByteArrayLiteral("http/1.1")});
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // For TLS this comes once the handshake has succeeded.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeEndpoint::acceptPending);
    // Port 0 lets the system pick a free port, which is then read back into m_port for url().
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    // Request arrival times, connection open and close times and elapsedMs all count from this
    // point.
    m_clock.start();
    return true;
}

void FakeEndpoint::shutDown()
{
    if (m_server)
        m_server->close();
    // m_connections is emptied before the loop, so activeStreamCount no longer counts these
    // connections. Each one is marked closed before its abort, so pending timers and handlers that
    // still hold it return without writing.
    const auto connections = std::exchange(m_connections, {});
    for (const std::shared_ptr<Connection> &connection : connections) {
        markClosed(connection);
        if (connection->socket) {
            connection->socket->abort();
            connection->socket->deleteLater();
        }
    }
}

QUrl FakeEndpoint::url(const QString &path) const
{
    QUrl url;
    url.setScheme(m_transport == Transport::tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

bool FakeEndpoint::waitForRequests(int count, std::chrono::milliseconds limit)
{
    // Runs the event loop while polling the request count; returns false if the limit passes
    // first.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, int(limit.count()));
}

int FakeEndpoint::openConnectionCount() const
{
    // Counts records rather than live connections, so connections already removed by shutDown are
    // still covered.
    return int(std::count_if(m_connectionRecords.cbegin(), m_connectionRecords.cend(),
                             [](const ConnectionRecord &record) { return record.isOpen(); }));
}

int FakeEndpoint::activeStreamCount() const
{
    return int(
        std::count_if(m_connections.cbegin(), m_connections.cend(), [](const std::shared_ptr<Connection> &connection) {
            return !connection->closed && connection->streamLeft > 0;
        }));
}

// The port is released before returning. A connection to it is refused unless something else takes
// the port in the meantime.
quint16 FakeEndpoint::closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void FakeEndpoint::acceptPending()
{
    // Connection::index equals the position of its record in m_connectionRecords, because both are
    // appended together here.
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->index = m_connectionCount++;
        m_connections.append(connection);
        ConnectionRecord record;
        record.openedMs = m_clock.elapsed();
        if (auto *tls = qobject_cast<QSslSocket *>(socket))
            record.protocol = tls->sslConfiguration().nextNegotiatedProtocol();
        m_connectionRecords.append(record);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { readRequests(connection); });
        // bytesWritten resumes a streamed body as the socket drains its queue.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, connection] { stream(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] { markClosed(connection); });
        // The socket deletes itself on disconnect. The QPointer in Connection then reads null,
        // which every handler checks.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Data may have come with the handshake, before readyRead was connected.
        readRequests(connection);
    }
}

void FakeEndpoint::readRequests(const std::shared_ptr<Connection> &connection)
{
    if (connection->closed || !connection->socket)
        return;
    // New bytes count as activity, so a pending idle close is stopped. answerNext arms the timer
    // again once nothing is owed.
    if (connection->idleTimer)
        connection->idleTimer->stop();
    QByteArray &buffer = connection->buffer;
    buffer += connection->socket->readAll();
    while (true) {
        // Requests can arrive split or pipelined. Each turn takes one complete head plus its body
        // from the buffer and leaves any partial rest for the next readyRead.
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        // Splitting on '\n' leaves the '\r' on each line, which trimmed() removes. A header line
        // with no name before its colon is skipped.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // A repeated header is joined with ", ": two Accept lines a and b give "a, b".
            request.headers.insert(name,
                                   request.headers.contains(name) ? request.headers.value(name) + ", " + value : value);
        }
        // A missing or unparsable content-length counts as 0, so a body is read only when its
        // length is declared.
        const qsizetype bodyLength = request.headers.value("content-length", "0").toLongLong();
        // 4 is the length of the blank line after the head. For example, headEnd 50 with a 10-byte
        // body needs 64 bytes buffered.
        const qsizetype total = headEnd + 4 + bodyLength;
        if (buffer.size() < total)
            break;
        request.body = buffer.mid(headEnd + 4, bodyLength);
        buffer.remove(0, total);
        request.arrivalMs = m_clock.elapsed();
        request.connection = connection->index;
        m_requests.append(request);
        // The response is taken from the script when the request arrives, not when it is answered,
        // so script order follows arrival order across all connections.
        Response response = nextResponse();
        // A request that asks for Connection: close gets a closing answer even when the scripted
        // response did not ask for one.
        response.closeAfter = response.closeAfter || request.header("Connection").toLower().contains("close");
        connection->owed.append(response);
        emit requestReceived(int(m_requests.size()) - 1);
        // A receiver may have shut the server down.
        if (connection->closed)
            return;
    }
    // Runs only after every complete request has been queued; owed responses then go out one at a
    // time per connection.
    answerNext(connection);
}

FakeEndpoint::Response FakeEndpoint::nextResponse()
{
    // Once the script is used up, every later request gets a copy of the default response.
    return m_script.isEmpty() ? m_defaultResponse : m_script.takeFirst();
}

void FakeEndpoint::answerNext(const std::shared_ptr<Connection> &connection)
{
    // answering means a response is still in flight: a delay, an interim gap, a stream or a hold.
    // Whatever is in flight calls answerNext when it ends, so answering now would break the order.
    if (connection->answering || connection->closed || !connection->socket)
        return;
    if (connection->owed.isEmpty()) {
        armIdleTimer(connection);
        return;
    }
    const Response response = connection->owed.takeFirst();
    if (response.delay <= 0ms) {
        answer(connection, response);
        return;
    }
    connection->answering = true;
    // The timer's context is the socket, so it never fires after the socket is gone; answer's own
    // checks cover a close in the meantime.
    QTimer::singleShot(response.delay, Qt::PreciseTimer, connection->socket.data(), [this, connection, response] {
        connection->answering = false;
        answer(connection, response);
    });
}

void FakeEndpoint::answer(const std::shared_ptr<Connection> &connection, const Response &response)
{
    QTcpSocket *socket = connection->socket;
    if (connection->closed || !socket)
        return;
    // Each interim status goes out as its own head, then answer runs on the rest after interimGap.
    // For example, interim {100, 103} sends 100, waits, sends 103 with a Link header, waits again,
    // then sends the final answer.
    if (!response.interim.isEmpty()) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.interim.first()) + ' '
            + reasonPhrase(response.interim.first()) + "\r\n";
        if (response.interim.first() == 103)
            head += "Link: </style.css>; rel=preload; as=style\r\n";
        socket->write(head + "\r\n");
        Response rest = response;
        rest.interim.removeFirst();
        connection->answering = true;
        QTimer::singleShot(response.interimGap, Qt::PreciseTimer, socket, [this, connection, rest] {
            connection->answering = false;
            answer(connection, rest);
        });
        return;
    }
    if (response.hold) {
        connection->answering = true; // and nothing after it on this connection
        return;
    }
    // Dropping sends no bytes at all and resets the connection at once.
    if (response.drop) {
        markClosed(connection);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The raw bytes replace the whole answer, and the connection closes after them, so any later
    // owed responses on it are never sent.
    if (!response.raw.isEmpty()) {
        socket->write(response.raw);
        socket->flush();
        markClosed(connection);
        socket->disconnectFromHost();
        return;
    }
    writeFinal(connection, response);
}

void FakeEndpoint::writeFinal(const std::shared_ptr<Connection> &connection, const Response &response)
{
    QTcpSocket *socket = connection->socket;
    QByteArray message
        = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.location.isEmpty())
        message += "Location: " + response.location + "\r\n";
    if (response.closeAfter)
        message += "Connection: close\r\n";
    const bool withBody = mayHaveBody(response.status);
    if (withBody) {
        message += "Content-Type: application/json\r\n";
        // Content-Length announces the streamed size when one is set, and otherwise the size of
        // the literal body.
        const qint64 bodySize = response.streamedBodySize > 0 ? response.streamedBodySize : response.body.size();
        message += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    }
    message += "\r\n";
    // cutShort sends the full head, Content-Length included, but only half the body. The default
    // 11-byte body gives 5 bytes, and then the connection closes.
    if (response.cutShort) {
        socket->write(message + response.body.left(response.body.size() / 2));
        socket->flush();
        markClosed(connection);
        socket->disconnectFromHost();
        return;
    }
    // answering stays set until stream has written every byte of streamLeft, which holds back any
    // later owed responses.
    if (withBody && response.streamedBodySize > 0) {
        socket->write(message);
        connection->answering = true;
        connection->closeAfterStream = response.closeAfter;
        connection->streamLeft = response.streamedBodySize;
        connection->streamSent = 0;
        connection->streamRate = response.bytesPerSecond;
        connection->streamClock.start();
        stream(connection);
        return;
    }
    if (withBody)
        message += response.body;
    socket->write(message);
    if (response.closeAfter) {
        closeAfterWriting(connection);
        return;
    }
    // The connection stays open: move on to the next owed response, or arm the idle timer when
    // none is owed.
    answerNext(connection);
}

void FakeEndpoint::closeAfterWriting(const std::shared_ptr<Connection> &connection)
{
    markClosed(connection);
    // disconnectFromHost lets bytes already queued go out before the close, unlike abort.
    connection->socket->disconnectFromHost();
}

void FakeEndpoint::stream(const std::shared_ptr<Connection> &connection)
{
    QTcpSocket *socket = connection->socket;
    if (connection->closed || !socket || connection->streamLeft <= 0)
        return;
    // Writes only while less than one piece is queued, so about 64 KiB at most waits in the
    // socket; bytesWritten brings control back for more.
    while (connection->streamLeft > 0 && socket->bytesToWrite() < streamPiece) {
        qint64 size = std::min(streamPiece, connection->streamLeft);
        if (connection->streamRate > 0) {
            // allowed is the rate's budget so far minus the bytes already sent. For example,
            // 100000 B/s after 250 ms allows 25000 minus streamSent. A result of zero or less ends
            // the loop until more time has passed.
            const qint64 allowed
                = connection->streamRate * connection->streamClock.elapsed() / 1000 - connection->streamSent;
            size = std::min(size, allowed);
        }
        if (size <= 0)
            break;
        socket->write(streamFiller().constData(), size);
        connection->streamLeft -= size;
        connection->streamSent += size;
        m_streamedBytes += size;
    }
    if (connection->streamLeft <= 0) {
        connection->answering = false;
        if (connection->closeAfterStream) {
            closeAfterWriting(connection);
            return;
        }
        answerNext(connection);
        return;
    }
    // A rate-limited stream comes back when it may write again; any other
    // comes back through bytesWritten.
    if (connection->streamRate > 0 && socket->bytesToWrite() == 0)
        QTimer::singleShot(streamTick, Qt::PreciseTimer, socket, [this, connection] { stream(connection); });
}

void FakeEndpoint::armIdleTimer(const std::shared_ptr<Connection> &connection)
{
    // An idle timeout of zero or less turns idle closing off.
    if (m_idleTimeout <= 0ms || !connection->socket || connection->closed)
        return;
    if (!connection->idleTimer) {
        // Created once per connection with the socket as parent, so it goes with the socket; each
        // later arm only restarts it.
        connection->idleTimer = new QTimer(connection->socket);
        connection->idleTimer->setSingleShot(true);
        connection->idleTimer->setTimerType(Qt::PreciseTimer);
        connect(connection->idleTimer, &QTimer::timeout, this, [this, connection] {
            // At timeout it closes only if the connection is still idle: nothing in flight,
            // nothing owed and no partial request in the buffer.
            if (connection->closed || connection->answering || !connection->owed.isEmpty()
                || !connection->buffer.isEmpty() || !connection->socket)
                return;
            markClosed(connection);
            connection->socket->disconnectFromHost();
        });
    }
    connection->idleTimer->start(m_idleTimeout);
}

void FakeEndpoint::markClosed(const std::shared_ptr<Connection> &connection)
{
    connection->closed = true;
    // The index matches the record's position set in acceptPending. closedMs is set only while the
    // record is open, so later calls keep the first close time.
    ConnectionRecord &record = m_connectionRecords[connection->index];
    if (record.isOpen())
        record.closedMs = m_clock.elapsed();
}

// Shorthand for a scripted response with only status and delay set; every other field keeps its
// default.
FakeEndpoint::Response answer(int status, std::chrono::milliseconds delay)
{
    FakeEndpoint::Response response;
    response.status = status;
    response.delay = delay;
    return response;
}

QByteArray classBody(const QString &program)
{
    // Compact JSON holding one member: program "P" gives {"class":"P"}.
    return QJsonDocument(QJsonObject{{QStringLiteral("class"), program}}).toJson(QJsonDocument::Compact);
}
