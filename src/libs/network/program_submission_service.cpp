// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "program_submission_service.h"

#include "http_client.h"
#include "network_logging.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <QDebug>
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
    ProgramEndpoint endpoint;
    milliseconds pauseUnit;
    milliseconds abandonedReplyGrace;
    QByteArray body;
    // Replies of earlier attempts that were left running at their limit.
    QList<QPointer<HttpReply>> abandoned;
};

// How one attempt ended: its result, and for a failure the reason the log gives.
struct AttemptOutcome {
    ProgramSubmissionResult result;
    QString failureReason;
    // Where the attempt ended up, when a 303 took it elsewhere.
    QUrl redirectedTo;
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

QString hostOf(const QUrl &url)
{
    return url.port() == -1 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

// Leaves a reply that has not finished to run on: its request may still be
// on its way to the endpoint. Its answer is ignored. It is aborted when the
// submission's next attempt starts (see abortAbandoned) or once grace has
// passed, whichever comes first, so that it neither holds a connection to the
// host nor reads for long. It still belongs to the client.
void abandon(HttpReply *reply, milliseconds grace, QList<QPointer<HttpReply>> &abandoned)
{
    if (reply->isFinished()) {
        reply->deleteLater();
        return;
    }
    QObject::connect(reply, &HttpReply::finished, reply, &QObject::deleteLater);
    // The timer goes with the reply when it finishes first.
    QTimer::singleShot(grace, Qt::PreciseTimer, reply, [reply] { reply->abort(); });
    abandoned.append(reply);
}

// Once a new attempt starts, the ones before it are over for good.
void abortAbandoned(QList<QPointer<HttpReply>> &abandoned)
{
    const QList<QPointer<HttpReply>> replies = std::exchange(abandoned, {});
    for (const QPointer<HttpReply> &reply : replies) {
        if (reply)
            reply->abort(); // finishes it, and so deletes it later
    }
}

// Waits until the reply has finished or `limit` has passed; true when it has
// finished. A reply is only ever deleted after it has finished.
QCoro::Task<bool> finishedWithin(QPointer<HttpReply> reply, milliseconds limit)
{
    if (reply && !reply->isFinished())
        co_await qCoro(reply.data(), &HttpReply::finished, limit);
    co_return reply && reply->isFinished();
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

QString describeDuration(milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(duration.count() / 1000);
    return QStringLiteral("%1 ms").arg(duration.count());
}

AttemptOutcome failed(ProgramSubmissionResult result, QString reason)
{
    return {result, std::move(reason), {}};
}

QCoro::Task<AttemptOutcome> runAttempt(Submission &submission)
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

    QPointer<HttpReply> reply = submission.client->send(request);
    int redirects = 0;
    QUrl redirectedTo;
    while (true) {
        if (!reply)
            co_return failed(ProgramSubmissionResult::networkError(), QStringLiteral("the application is closing"));
        const milliseconds remaining = limit - milliseconds(sinceStart.elapsed());
        if (remaining <= milliseconds(0)) {
            abandon(reply, submission.abandonedReplyGrace, submission.abandoned);
            co_return AttemptOutcome{ProgramSubmissionResult::timeout(),
                                     QStringLiteral("no whole answer within %1").arg(describeDuration(limit)),
                                     redirectedTo};
        }
        const bool finished = co_await finishedWithin(reply, remaining);
        if (!reply)
            co_return failed(ProgramSubmissionResult::networkError(), QStringLiteral("the application is closing"));
        if (!finished)
            continue; // its coarse timer may end the wait a little early: the clock decides

        const std::optional<int> status = reply->status();
        const QString failureReason = reply->failureReason();
        const QUrl replyUrl = reply->url();
        const QByteArray location = reply->header(QByteArrayLiteral("location"));
        reply->deleteLater();

        // Anything but a whole final answer (a refused or broken connection,
        // TLS, a proxy, a body cut short, a malformed answer) is no answer at all.
        if (!status)
            co_return AttemptOutcome{ProgramSubmissionResult::networkError(), failureReason, redirectedTo};
        if (*status == 200 || *status == 201)
            co_return AttemptOutcome{ProgramSubmissionResult::success(), {}, redirectedTo};
        if (*status != 303)
            co_return AttemptOutcome{ProgramSubmissionResult::serverError(*status),
                                     QStringLiteral("the server answered %1").arg(*status), redirectedTo};

        // 303 See Other: fetch the new location with a GET.
        const QUrl target = replyUrl.resolved(QUrl::fromEncoded(location));
        if (location.isEmpty() || !target.isValid())
            co_return AttemptOutcome{ProgramSubmissionResult::networkError(),
                                     QStringLiteral("a 303 answer without a usable Location"), redirectedTo};
        if (++redirects > ProgramSubmissionService::maxRedirects)
            co_return AttemptOutcome{
                ProgramSubmissionResult::networkError(),
                QStringLiteral("more than %1 redirects in a row").arg(ProgramSubmissionService::maxRedirects),
                redirectedTo};
        redirectedTo = target;
        HttpRequest follow{QByteArrayLiteral("GET"), target, {}, {}};
        // The token is only ever sent to the endpoint's own origin.
        if (sameOrigin(target, submission.endpoint.url))
            addToken(follow, submission.endpoint.token);
        reply = submission.client->send(follow);
    }
}

// One line per failed attempt, for whoever looks after the network the
// application is on: where it went and why it failed. Never the token.
void logFailedAttempt(const Submission &submission, int attempt, const AttemptOutcome &outcome)
{
    QString where = hostOf(submission.endpoint.url);
    if (outcome.redirectedTo.isValid() && !sameOrigin(outcome.redirectedTo, submission.endpoint.url))
        where += QStringLiteral(" (redirected to %1)").arg(hostOf(outcome.redirectedTo));
    qCWarning(lcHttp).noquote() << QStringLiteral("Registration attempt %1 of %2 to %3 failed: %4")
                                       .arg(attempt + 1)
                                       .arg(submission.maxAttempts)
                                       .arg(where, outcome.failureReason);
}

QCoro::Task<ProgramSubmissionResult> submit(Submission submission)
{
    ProgramSubmissionResult result = ProgramSubmissionResult::networkError();
    for (int attempt = 0; attempt < submission.maxAttempts; ++attempt) {
        const AttemptOutcome outcome = co_await runAttempt(submission);
        result = outcome.result;
        if (result.status == ProgramSubmissionStatus::success) {
            qCDebug(lcHttp).noquote() << QStringLiteral("Registration delivered to %1 at attempt %2 of %3")
                                             .arg(hostOf(submission.endpoint.url))
                                             .arg(attempt + 1)
                                             .arg(submission.maxAttempts);
            co_return result;
        }
        logFailedAttempt(submission, attempt, outcome);
        if (attempt + 1 < submission.maxAttempts)
            co_await pause(submission.pauseUnit * (attempt + 1));
    }
    co_return result;
}

} // namespace

ProgramSubmissionService::ProgramSubmissionService(std::shared_ptr<HttpClient> client, int maxAttempts,
                                                   std::chrono::milliseconds requestTimeout, ProgramEndpoint endpoint,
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
