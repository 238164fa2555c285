// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "test_proxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// Shared by the lambdas on its sockets; the QPointers read null once a socket is deleted. head
// gathers bytes until the blank line, and tunnelling then switches to relaying.
struct TestProxy::Client {
    QPointer<QTcpSocket> socket;
    QPointer<QTcpSocket> upstream;
    QByteArray head;
    bool tunnelling = false;
};

TestProxy::TestProxy(QObject *parent)
    : QObject(parent)
{ }

TestProxy::~TestProxy()
{
    const auto clients = std::exchange(m_clients, {});
    for (const std::shared_ptr<Client> &client : clients) {
        for (QTcpSocket *socket : {client->socket.data(), client->upstream.data()}) {
            if (socket) {
                // Sockets have no parent, so they are deleted here, after being cut off from this
                // object's handlers.
                socket->disconnect(this);
                socket->abort();
                delete socket;
            }
        }
    }
}

bool TestProxy::start()
{
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &TestProxy::acceptPending);
    // Port 0 lets the system choose a free port.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    return true;
}

QUrl TestProxy::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

void TestProxy::acceptPending()
{
    while (m_server->hasPendingConnections()) {
        auto client = std::make_shared<Client>();
        // nextPendingConnection() parents the socket to the server; the proxy deletes it itself
        // instead.
        client->socket = m_server->nextPendingConnection();
        client->socket->setParent(nullptr);
        m_clients.append(client);
        connect(client->socket, &QTcpSocket::readyRead, this, [this, client] { readHead(client); });
        connect(client->socket, &QTcpSocket::disconnected, this, [this, client] { closeClient(client); });
    }
}

void TestProxy::readHead(const std::shared_ptr<Client> &client)
{
    // Bytes kept waiting are flushed by the connected handler in connectUpstream().
    if (client->tunnelling) {
        // Until the way on is open, what comes waits in the socket.
        if (client->upstream && client->upstream->state() == QAbstractSocket::ConnectedState)
            client->upstream->write(client->socket->readAll());
        return;
    }
    client->head += client->socket->readAll();
    // Until the blank line has come, the bytes stay in head and the next read adds to them.
    const qsizetype end = client->head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = client->head.left(end).split('\n');
    const QByteArray early = client->head.mid(end + 4);
    Request request;
    // E.g. "CONNECT registration.test:443 HTTP/1.1" gives method CONNECT and target
    // registration.test:443; missing parts read as empty.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // Recorded before the mode applies, so refused and challenged requests are listed too.
    m_requests.append(request);

    QByteArray refusal;
    if (m_mode == Mode::askForCredentials)
        refusal = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"school\"\r\n"
                  "Content-Length: 0\r\nConnection: close\r\n\r\n";
    else if (m_mode == Mode::refuse)
        refusal = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    if (!refusal.isEmpty()) {
        client->socket->write(refusal);
        client->socket->disconnectFromHost();
        return;
    }
    if (request.method == "CONNECT") {
        // The part after the last colon: "registration.test:443" gives 443; the host is ignored,
        // as every connection goes to 127.0.0.1.
        const quint16 port = quint16(request.target.mid(request.target.lastIndexOf(':') + 1).toUInt());
        connectUpstream(client, port, "HTTP/1.1 200 Connection established\r\n\r\n", early);
        return;
    }
    // A request for an http address: passed on in the form a server expects,
    // without what was meant for the proxy.
    const QUrl url = QUrl::fromEncoded(request.target);
    QByteArray head = request.method + ' ' + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\n";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // Drops Proxy-* headers such as Proxy-Authorization; the Host line stays as sent.
        if (!line.isEmpty() && !line.toLower().startsWith("proxy-"))
            head += line + "\r\n";
    }
    // No greeting: the server's own answer goes back. Port 80 when the address names none.
    connectUpstream(client, quint16(url.port(80)), {}, head + "\r\n" + early);
}

void TestProxy::connectUpstream(const std::shared_ptr<Client> &client, quint16 port, const QByteArray &greeting,
                                const QByteArray &first)
{
    // Set before connecting, so bytes arriving meanwhile take readHead()'s waiting branch instead
    // of being parsed again.
    client->tunnelling = true;
    client->upstream = new QTcpSocket();
    // The client may have gone while connecting; then nothing is sent. Early bytes go ahead of any
    // that arrived later.
    connect(client->upstream, &QTcpSocket::connected, this, [client, greeting, first] {
        if (!client->socket)
            return;
        client->socket->write(greeting);
        client->upstream->write(first + client->socket->readAll());
    });
    connect(client->upstream, &QTcpSocket::readyRead, this, [client] {
        if (client->socket)
            client->socket->write(client->upstream->readAll());
    });
    connect(client->upstream, &QTcpSocket::disconnected, this, [this, client] { closeClient(client); });
    // A failed connection ends the client's connection too.
    connect(client->upstream, &QTcpSocket::errorOccurred, this, [this, client] { closeClient(client); });
    client->upstream->connectToHost(QHostAddress::LocalHost, port);
}

void TestProxy::closeClient(const std::shared_ptr<Client> &client)
{
    // Both sockets' signals lead here; only the first call for a client finds it and tears down.
    if (!m_clients.removeOne(client))
        return;
    for (QTcpSocket *socket : {client->socket.data(), client->upstream.data()}) {
        if (!socket)
            continue;
        socket->disconnect(this);
        // deleteLater, because this may run inside a handler of the socket being closed.
        socket->disconnectFromHost();
        socket->deleteLater();
    }
}
