// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "http_request.h"

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <optional>

class HttpExchange;
class QNetworkAccessManager;
class QNetworkReply;

// What came of one request that HttpClient sent: the final answer's status
// and headers, or the reason there is none. Its body is read as it arrives
// and dropped, only counted. A reply finishes exactly once, with finished():
// after the whole answer, a failure, or abort(). It belongs to the client.
//
// Qt before 6.8 (Debian 12 has 6.4) takes an interim answer such as
// "102 Processing" or "103 Early Hints" for the final one. Where it has, the
// reply asks once more, over a connection of its own (HttpExchange, through
// the same proxy), which passes over interim answers: the endpoint may see
// the value twice, but its real answer counts.
class HttpReply : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpReply)

public:
    ~HttpReply() override;

    bool isFinished() const { return m_finished; }
    // The final answer's status; none when no whole answer came.
    std::optional<int> status() const { return m_status; }
    // Why no whole answer came, in a few words for the log; empty otherwise.
    const QString &failureReason() const { return m_failureReason; }
    bool wasAborted() const { return m_aborted; }
    // A header of the final answer, empty when absent.
    QByteArray header(const QByteArray &name) const;
    const QUrl &url() const { return m_request.url; }
    qint64 bodyBytes() const;

    // Ends the reply now: a failure, unless it has finished already.
    void abort();

    // Whether the Qt in use takes an interim answer for the final one (see
    // above); the tests count the requests the endpoint sees by it.
    static bool qtTakesInterimAnswersForFinal();

Q_SIGNALS:
    void finished();

private:
    friend class HttpClient;

    HttpReply(HttpRequest request, std::optional<QSslConfiguration> sslConfiguration, QObject *parent);
    // Sends the request through `manager`.
    void start(QNetworkAccessManager *manager);
    void fail(const QString &reason);

    void dropBody();
    void networkReplyFinished();
    // Why the body Qt read is not the whole body the head declares; empty
    // when it is.
    QString bodyProblem(int status) const;
    void askAgainOverOwnConnection();
    void exchangeFinished();
    void finish(std::optional<int> status, const QString &failureReason);

    HttpRequest m_request;
    std::optional<QSslConfiguration> m_sslConfiguration;

    QPointer<QNetworkReply> m_networkReply;
    QPointer<HttpExchange> m_exchange;
    QStringList m_tlsErrors;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    std::optional<int> m_status;
    QString m_failureReason;
    qint64 m_bodyBytes = 0;
    bool m_finished = false;
    bool m_aborted = false;
};
