// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "program_submission_service.h"

#include "http_client.h"
#include "http_exchange.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {

using std::chrono::milliseconds;

struct Submission {
    std::shared_ptr<HttpClient> client;
    int maxAttempts;
    milliseconds requestTimeout;
    ProgramSubmissionService::Endpoint endpoint;
    milliseconds pauseUnit;
    milliseconds abandonedReplyGrace;
    QByteArray body;
    // Exchanges of earlier attempts that were left running at their limit.
    QList<QPointer<HttpExchange>> abandoned;
};

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

// The token goes in the Authorization header verbatim; without one, the
// request goes without the header.
void addToken(HttpRequest &request, const QString &token)
{
    if (!token.isEmpty())
        request.headers.append({QByteArrayLiteral("Authorization"), token.toUtf8()});
}

// Leaves an exchange that has not finished to run on: its request may still
// be on its way to the endpoint. Its answer is ignored. It is aborted when the
// submission's next attempt starts (see abortAbandoned) or once grace has
// passed, whichever comes first, so that it neither holds a connection to the
// host nor reads for long. It still belongs to the client.
void abandon(HttpExchange *exchange, milliseconds grace, QList<QPointer<HttpExchange>> &abandoned)
{
    if (exchange->isFinished()) {
        exchange->deleteLater();
        return;
    }
    QObject::connect(exchange, &HttpExchange::finished, exchange, &QObject::deleteLater);
    // The timer goes with the exchange when it finishes first.
    QTimer::singleShot(grace, Qt::PreciseTimer, exchange, [exchange] { exchange->abort(); });
    abandoned.append(exchange);
}

// Once a new attempt starts, the ones before it are over for good.
void abortAbandoned(QList<QPointer<HttpExchange>> &abandoned)
{
    const QList<QPointer<HttpExchange>> exchanges = std::exchange(abandoned, {});
    for (const QPointer<HttpExchange> &exchange : exchanges) {
        if (exchange)
            exchange->abort(); // finishes it, and so deletes it later
    }
}

// Waits until the exchange has finished or `limit` has passed; true when it
// has finished. An exchange is only ever deleted after it has finished.
QCoro::Task<bool> finishedWithin(QPointer<HttpExchange> exchange, milliseconds limit)
{
    if (exchange && !exchange->isFinished())
        co_await qCoro(exchange.data(), &HttpExchange::finished, limit);
    co_return exchange && exchange->isFinished();
}

// QCoro::sleepFor uses a coarse timer, which may end up to 5 % early.
QCoro::Task<> pause(milliseconds duration)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

QCoro::Task<ProgramSubmissionResult> runAttempt(Submission &submission)
{
    abortAbandoned(submission.abandoned);
    QElapsedTimer sinceStart;
    sinceStart.start();
    const milliseconds limit = submission.requestTimeout;

    HttpRequest request{QByteArrayLiteral("POST"),
                        submission.endpoint.url,
                        {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8")}},
                        submission.body};
    addToken(request, submission.endpoint.token);

    QPointer<HttpExchange> exchange = submission.client->send(request);
    int redirects = 0;
    while (true) {
        if (!exchange)
            co_return ProgramSubmissionResult::networkError();
        const milliseconds remaining = limit - milliseconds(sinceStart.elapsed());
        if (remaining <= milliseconds(0)) {
            abandon(exchange, submission.abandonedReplyGrace, submission.abandoned);
            co_return ProgramSubmissionResult::timeout();
        }
        const bool finished = co_await finishedWithin(exchange, remaining);
        if (!exchange)
            co_return ProgramSubmissionResult::networkError();
        if (!finished)
            continue; // its coarse timer may end the wait a little early: the clock decides

        const HttpExchange::Failure failure = exchange->failure();
        const int status = exchange->status();
        const QUrl exchangeUrl = exchange->url();
        const QByteArray location = exchange->header(QByteArrayLiteral("location"));
        exchange->deleteLater();

        // Anything but a whole final answer (a refused or broken connection,
        // TLS, a body cut short, a malformed answer) is no answer at all.
        if (failure != HttpExchange::Failure::none)
            co_return ProgramSubmissionResult::networkError();
        if (status == 200 || status == 201)
            co_return ProgramSubmissionResult::success();
        if (status != 303)
            co_return ProgramSubmissionResult::serverError(status);

        // 303 See Other: fetch the new location with a GET.
        const QUrl target = exchangeUrl.resolved(QUrl::fromEncoded(location));
        if (++redirects > ProgramSubmissionService::maxRedirects || location.isEmpty() || !target.isValid())
            co_return ProgramSubmissionResult::networkError();
        HttpRequest follow{QByteArrayLiteral("GET"), target, {}, {}};
        // The token is only ever sent to the endpoint's own origin.
        if (sameOrigin(target, submission.endpoint.url))
            addToken(follow, submission.endpoint.token);
        exchange = submission.client->send(follow);
    }
}

QCoro::Task<ProgramSubmissionResult> submit(Submission submission)
{
    ProgramSubmissionResult result = ProgramSubmissionResult::networkError();
    for (int attempt = 0; attempt < submission.maxAttempts; ++attempt) {
        result = co_await runAttempt(submission);
        if (result.status == ProgramSubmissionStatus::success)
            co_return result;
        if (attempt + 1 < submission.maxAttempts)
            co_await pause(submission.pauseUnit * (attempt + 1));
    }
    co_return result;
}

} // namespace

ProgramSubmissionService::ProgramSubmissionService(std::shared_ptr<HttpClient> client, int maxAttempts,
                                                   std::chrono::milliseconds requestTimeout, Endpoint endpoint,
                                                   std::chrono::milliseconds pauseUnit,
                                                   std::chrono::milliseconds abandonedReplyGrace)
    : m_client(std::move(client))
    , m_maxAttempts(maxAttempts)
    , m_requestTimeout(requestTimeout)
    , m_endpoint(std::move(endpoint))
    , m_pauseUnit(pauseUnit)
    , m_abandonedReplyGrace(abandonedReplyGrace)
{ }

void ProgramSubmissionService::close()
{
    m_client->close();
}

QByteArray ProgramSubmissionService::requestBody(const QString &program)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("class"), program}}).toJson(QJsonDocument::Compact);
}

QCoro::Task<ProgramSubmissionResult> ProgramSubmissionService::submitProgram(const QString &program) const
{
    // Everything the submission needs is copied into its own frame.
    return submit(Submission{m_client,
                             m_maxAttempts,
                             m_requestTimeout,
                             m_endpoint,
                             m_pauseUnit,
                             m_abandonedReplyGrace,
                             requestBody(program),
                             {}});
}
