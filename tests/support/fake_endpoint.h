#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QTcpServer;

// A real HTTP/1.1 server on 127.0.0.1 for network tests, plain or over TLS
// (with the certificate from TestCertificates). Every request that arrives is
// recorded and takes the next scripted response from a queue; connections stay
// open for further requests as long as the client wants them.
class FakeEndpoint : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeEndpoint)

public:
    enum class Transport { plain, tls };

    struct Response {
        int status = 200;
        // How long the request waits before it is answered (or dropped).
        std::chrono::milliseconds delay{0};
        // Close the connection instead of answering.
        bool drop = false;
        // Send the head and only half the body, then close the connection.
        bool cutShort = false;
        // Sent as the Location header when not empty.
        QByteArray location;
        QByteArray body = QByteArrayLiteral("{\"ok\":true}");
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        qint64 arrivalMs = 0; // since start(), on the clock of elapsedMs()
        int connection = 0;   // which TCP connection it came on, counted from 0

        QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    };

    explicit FakeEndpoint(Transport transport = Transport::plain, QObject *parent = nullptr);
    ~FakeEndpoint() override;

    // Listens on a free port of 127.0.0.1 and starts the clock.
    [[nodiscard]] bool start();
    // Stops listening and closes every connection, so that later connections
    // are refused.
    void shutDown();

    quint16 port() const { return _port; }
    QUrl url(const QString &path = QStringLiteral("/app.php")) const;

    void enqueue(const Response &response) { _script.append(response); }
    void enqueue(const QList<Response> &responses) { _script.append(responses); }
    // Answers requests that find the queue empty.
    void setDefaultResponse(const Response &response) { _defaultResponse = response; }

    const QList<Request> &requests() const { return _requests; }
    int connectionCount() const { return _connectionCount; }
    qint64 elapsedMs() const { return _clock.elapsed(); }

    // Runs the event loop until at least count requests have arrived.
    [[nodiscard]] bool waitForRequests(int count, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // A port of 127.0.0.1 that was free a moment ago and has no listener.
    static quint16 closedPort();

signals:
    // Emitted once the request is recorded, before it is answered.
    void requestReceived(int index);

private:
    struct Connection;

    void acceptPending();
    void readRequests(const std::shared_ptr<Connection> &connection);
    void answerNext(const std::shared_ptr<Connection> &connection);
    void answer(const std::shared_ptr<Connection> &connection, const Response &response);
    Response nextResponse();

    Transport _transport;
    std::unique_ptr<QTcpServer> _server;
    quint16 _port = 0;
    QElapsedTimer _clock;
    QList<Response> _script;
    Response _defaultResponse;
    QList<Request> _requests;
    QList<std::shared_ptr<Connection>> _connections;
    int _connectionCount = 0;
};
