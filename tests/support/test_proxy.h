// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>

class QTcpServer;

// An HTTP proxy on 127.0.0.1, as a school's proxy in front of every site: it
// tunnels CONNECT (HTTPS) and passes on requests for http addresses. It
// records each request it is asked for and, as told, serves it, asks for
// credentials (407, Basic) or refuses it (403). Whatever host name a request
// names leads to 127.0.0.1 at the port it names, so a name no resolver knows
// can stand for the endpoint: the client behind a proxy never resolves it.
class TestProxy : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestProxy)

public:
    enum class Mode { tunnel, askForCredentials, refuse };

    struct Request {
        QByteArray method;
        QByteArray target;                     // host:port for a CONNECT, the whole address otherwise
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit TestProxy(QObject *parent = nullptr);
    ~TestProxy() override;

    // Listens on a free port of 127.0.0.1.
    [[nodiscard]] bool start();
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>, as a proxy setting names it.
    QUrl url() const;

    void setMode(Mode mode) { m_mode = mode; }
    const QList<Request> &requests() const { return m_requests; }

private:
    struct Client;

    void acceptPending();
    void readHead(const std::shared_ptr<Client> &client);
    // Connects to 127.0.0.1:port and carries bytes both ways; `greeting` goes
    // back to the client once connected, `first` on to the server.
    void connectUpstream(const std::shared_ptr<Client> &client, quint16 port, const QByteArray &greeting,
                         const QByteArray &first);
    void closeClient(const std::shared_ptr<Client> &client);

    std::unique_ptr<QTcpServer> m_server;
    quint16 m_port = 0;
    Mode m_mode = Mode::tunnel;
    QList<Request> m_requests;
    QList<std::shared_ptr<Client>> m_clients;
};
