// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "local_endpoint.h"

#include "probes/probe_report.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// The declared length of 11 is exactly the size of the body {"ok":true}. Because the connection is
// kept alive, a client can send its next request on the same socket.
const QByteArray answer = QByteArrayLiteral("HTTP/1.1 200 OK\r\n"
                                            "Content-Type: application/json\r\n"
                                            "Content-Length: 11\r\n"
                                            "Connection: keep-alive\r\n"
                                            "\r\n"
                                            "{\"ok\":true}");

// The length of the first complete request in `buffer`, or 0 when it has
// not all arrived yet.
qsizetype completeRequestLength(const QByteArray &buffer)
{
    // The head ends at the first blank line; until that has arrived, nothing is counted.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return 0;
    qsizetype bodyLength = 0;
    // Header names are compared without regard to case, and the last Content-Length line wins.
    // With no such line, or a value that does not parse, the body counts as empty.
    for (const QByteArray &line : buffer.left(headEnd).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            bodyLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    // For example, a blank line found at 100 and a Content-Length of 11 give 100 + 4 + 11 = 115. A
    // buffer of 110 bytes then returns 0 and waits for more data.
    const qsizetype total = headEnd + 4 + bodyLength;
    return buffer.size() >= total ? total : 0;
}

} // namespace

LocalEndpoint::LocalEndpoint() = default;

LocalEndpoint::~LocalEndpoint()
{
    // The context is deleted inside the endpoint's thread, which takes the server and its sockets
    // with it. This happens while the thread still runs, because a blocking queued call to a
    // stopped thread would never return.
    if (m_context)
        QMetaObject::invokeMethod(
            m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool LocalEndpoint::start()
{
    m_thread.setObjectName(QStringLiteral("bench endpoint"));
    // The thread must run before the blocking call below, or that call would wait forever.
    m_thread.start();
    m_context = new QObject();
    m_context->moveToThread(&m_thread);
    bool listening = false;
    // The call blocks until the lambda has run in the endpoint's thread. That is what makes the
    // reference to `listening` valid, and what sets m_port before start() returns.
    QMetaObject::invokeMethod(
        m_context,
        [this, &listening] {
            auto *server = new QTcpServer(m_context);
            // Port 0 lets the system choose a free port.
            listening = server->listen(QHostAddress::LocalHost, 0);
            m_port = server->serverPort();
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                while (QTcpSocket *socket = server->nextPendingConnection()) {
                    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                    // Each connection has its own buffer, kept alive by the lambda for as long as
                    // the socket exists.
                    auto buffer = std::make_shared<QByteArray>();
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                        buffer->append(socket->readAll());
                        // One read may hold several whole requests. Each one is answered in turn,
                        // and an incomplete remainder stays in the buffer for the next read.
                        while (const qsizetype length = completeRequestLength(*buffer)) {
                            buffer->remove(0, length);
                            // Both counters are atomic because the bench's main thread reads them
                            // while this thread writes them.
                            m_lastArrivalNs = ProbeReport::monotonicNs();
                            ++m_requests;
                            socket->write(answer);
                        }
                    });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                }
            });
        },
        Qt::BlockingQueuedConnection);
    return listening;
}

QUrl LocalEndpoint::url() const
{
    // If start() failed, m_port is still 0 and the URL names port 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/app.php").arg(m_port));
}
