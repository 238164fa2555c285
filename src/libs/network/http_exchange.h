// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "http_answer_reader.h"
#include "http_request.h"

#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <optional>

class QTcpSocket;

// One HTTP/1.1 request over a connection of its own (through `proxy` when
// it is one), its answer read by HttpAnswerReader. It serves only where Qt's
// own client misreads an answer (see HttpReply). It ends exactly once, with
// finished(): after the answer, a failure, or abort().
class HttpExchange : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpExchange)

public:
    HttpExchange(HttpRequest request, const QNetworkProxy &proxy, std::optional<QSslConfiguration> sslConfiguration,
                 QObject *parent = nullptr);
    ~HttpExchange() override;

    // Connects and sends the request. Called once.
    void start();
    void abort();

    bool isFinished() const { return m_finished; }
    // The final answer's status; none when no whole answer came.
    std::optional<int> status() const;
    const QString &failureReason() const { return m_failureReason; }
    const HttpAnswerReader &answer() const { return m_answer; }

Q_SIGNALS:
    void finished();

private:
    void sendRequest();
    void readAvailable();
    void endOfStream();
    void finish(const QString &failureReason);

    HttpRequest m_request;
    QNetworkProxy m_proxy;
    std::optional<QSslConfiguration> m_sslConfiguration;
    QPointer<QTcpSocket> m_socket;
    HttpAnswerReader m_answer;
    QString m_failureReason;
    bool m_sent = false;
    bool m_finished = false;
};
