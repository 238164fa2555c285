#include "program_submission_service.h"

#include "http_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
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
    // Replies of earlier attempts that were left running at their limit.
    QList<QPointer<QNetworkReply>> abandoned;
};

// A reply in flight and the number of its body's bytes read so far.
struct Exchange {
    QPointer<QNetworkReply> reply;
    std::shared_ptr<qint64> bodyBytes;
};

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Only a 303 may be followed, and only for this POST, so redirects are
    // handled here rather than by the network layer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

// Reads what has arrived of a reply's body into nothing and returns how many
// bytes that was.
qint64 discardArrived(QNetworkReply *reply)
{
    qint64 discarded = 0;
    while (reply->isOpen() && reply->bytesAvailable() > 0) {
        const qint64 skipped = reply->skip(reply->bytesAvailable());
        if (skipped <= 0)
            break;
        discarded += skipped;
    }
    return discarded;
}

// Nothing of an answer's body is used, so it is dropped as it arrives instead
// of piling up in the reply: an answer may be large or never end. Only its
// length is kept, to tell a whole body from one cut short.
Exchange discardingBody(QNetworkReply *reply)
{
    Exchange exchange{reply, std::make_shared<qint64>(0)};
    if (reply) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [reply, bodyBytes = exchange.bodyBytes] { *bodyBytes += discardArrived(reply); });
    }
    return exchange;
}

// Leaves a reply that has not finished to run on: its request may still be on
// its way to the endpoint. Its answer is ignored and its body still dropped as
// it comes. It is aborted when the submission's next attempt starts (see
// abortAbandoned) or once grace has passed, whichever comes first, so that it
// neither holds one of the client's connections to the host nor reads for
// long. It still belongs to the client, which frees it when it finishes.
void abandon(QNetworkReply *reply, milliseconds grace, QList<QPointer<QNetworkReply>> &abandoned)
{
    if (reply->isFinished()) {
        reply->deleteLater();
        return;
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The timer goes with the reply when it finishes first.
    QTimer::singleShot(grace, Qt::PreciseTimer, reply, [reply] { reply->abort(); });
    abandoned.append(reply);
}

// Once a new attempt starts, the ones before it are over for good.
void abortAbandoned(QList<QPointer<QNetworkReply>> &abandoned)
{
    const QList<QPointer<QNetworkReply>> replies = std::exchange(abandoned, {});
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply && reply->isRunning())
            reply->abort(); // finishes it, and so deletes it later
    }
}

// Qt reports most 4xx and 5xx answers through an error code of their own;
// such an answer is still complete. Any other error means that no complete
// answer arrived, even when its status line did.
bool isErrorForHttpStatus(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError)
        || error == QNetworkReply::ProtocolInvalidOperationError     // 400 and 418
        || error == QNetworkReply::ProxyAuthenticationRequiredError; // 407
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

    QNetworkRequest request = makeRequest(submission.endpoint.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    request.setRawHeader(QByteArrayLiteral("Authorization"), submission.endpoint.token.toUtf8());

    Exchange exchange = discardingBody(submission.client->post(request, submission.body));
    int redirects = 0;
    while (true) {
        const QPointer<QNetworkReply> &reply = exchange.reply;
        if (!reply)
            co_return ProgramSubmissionResult::networkError();
        const milliseconds remaining = limit - milliseconds(sinceStart.elapsed());
        if (remaining <= milliseconds(0)) {
            abandon(reply, submission.abandonedReplyGrace, submission.abandoned);
            co_return ProgramSubmissionResult::timeout();
        }
        const bool finished = co_await qCoro(reply.data()).waitForFinished(remaining);
        if (!reply)
            co_return ProgramSubmissionResult::networkError();
        if (!finished)
            continue; // its coarse timer may end the wait a little early: the clock decides

        // A connection that closes partway through a body of known length
        // ends the reply as if it were whole: only the count tells.
        const qint64 bodySize = *exchange.bodyBytes + discardArrived(reply);
        const QVariant declaredSize = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool cutShort = declaredSize.isValid() && bodySize < declaredSize.toLongLong();
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        const QUrl replyUrl = reply->url();
        const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        reply->deleteLater();

        if (!statusAttribute.isValid() || cutShort || (error != QNetworkReply::NoError && !isErrorForHttpStatus(error)))
            co_return ProgramSubmissionResult::networkError();
        const int status = statusAttribute.toInt();
        if (status == 200 || status == 201)
            co_return ProgramSubmissionResult::success();
        if (status != 303)
            co_return ProgramSubmissionResult::serverError(status);

        // 303 See Other: fetch the new location with a GET.
        if (++redirects > ProgramSubmissionService::maxRedirects || location.isEmpty())
            co_return ProgramSubmissionResult::networkError();
        const QUrl target = replyUrl.resolved(location);
        QNetworkRequest follow = makeRequest(target);
        // The token is only ever sent to the endpoint's own origin.
        if (sameOrigin(target, submission.endpoint.url))
            follow.setRawHeader(QByteArrayLiteral("Authorization"), submission.endpoint.token.toUtf8());
        exchange = discardingBody(submission.client->get(follow));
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
