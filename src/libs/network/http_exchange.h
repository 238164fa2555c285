// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>
#include <utility>

class QTcpSocket;

// One HTTP/1.1 request.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    // Sent in this order, after Host and before Content-Length and Connection.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// One HTTP/1.1 request and its answer, over a connection of its own that
// closes with the answer. The registration sends one small request now and
// then, so a kept connection would save little, and one that the server has
// closed while idle would cost a real attempt or, resent by the network
// layer, a duplicate. HTTP/2 is never spoken.
//
// The answer is the final one: informational answers (100, 102, 103 ...) are
// read and passed over. Its body is not kept, only counted; an answer whose
// body ends before its declared length (or its last chunk) is cut short and
// counts as a failure. The exchange ends exactly once, with finished(): after
// the answer, a failure, or abort().
//
// TLS uses the platform's standard configuration unless one is given; its
// checks are never switched off.
class HttpExchange : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpExchange)

public:
    enum class Failure {
        none,
        // Could not connect, TLS failed, or the connection broke.
        connection,
        // The answer ended before its body was whole.
        cutShort,
        // Not an HTTP/1.x answer, or one beyond the limits below.
        protocol,
        aborted,
    };

    HttpExchange(HttpRequest request, std::optional<QSslConfiguration> sslConfiguration, QObject *parent = nullptr);
    ~HttpExchange() override;

    // Connects and sends the request. Called once.
    void start();
    // Ends the exchange now (a failure, unless it has already ended).
    void abort();

    bool isFinished() const { return m_finished; }
    Failure failure() const { return m_failure; }
    // The final answer's status, 0 without one.
    int status() const { return m_status; }
    // A header of the final answer (the first of that name), empty when absent.
    QByteArray header(const QByteArray &name) const;
    qint64 bodyBytes() const { return m_bodyBytes; }
    const QUrl &url() const { return m_request.url; }

    // An answer's head may not be larger than this.
    static constexpr qsizetype maxHeadSize = 64 * 1024;

Q_SIGNALS:
    void finished();

private:
    enum class State { connecting, statusLine, headers, body, chunkSize, chunkData, chunkEnd, trailers, done };
    enum class Framing { none, length, chunked, untilClose };

    void sendRequest();
    void readAvailable();
    void consume(const char *data, qsizetype size);
    bool takeLine(const char *&data, const char *end, QByteArray &line);
    bool startAnswer(const QByteArray &statusLine);
    bool addHeader(const QByteArray &line);
    void endHead();
    void endOfStream();
    void finish(Failure failure);

    HttpRequest m_request;
    std::optional<QSslConfiguration> m_sslConfiguration;
    QPointer<QTcpSocket> m_socket;
    State m_state = State::connecting;
    Framing m_framing = Framing::none;
    QByteArray m_line;
    qsizetype m_headSize = 0;
    int m_informationalAnswers = 0;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers; // names in lower case
    qint64 m_bodyLeft = 0;
    qint64 m_bodyBytes = 0;
    Failure m_failure = Failure::none;
    bool m_finished = false;
};
