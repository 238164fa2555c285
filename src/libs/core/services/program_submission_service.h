#pragma once

#include "services/program_submission_result.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class HttpClient;

// Sends one program value to the organisation's endpoint as a small JSON POST,
// with up to maxAttempts attempts, each limited to requestTimeout from its
// start (redirects included), and pauses of 1 x and 2 x pauseUnit between
// them. Every outcome is a ProgramSubmissionResult; nothing is thrown, logged
// or shown. Submissions keep their own copy of everything they use, so they
// may outlive the service; the client stays alive until they end.
class ProgramSubmissionService
{
public:
    struct Endpoint {
        QUrl url;
        QString token;
    };

    explicit ProgramSubmissionService(std::shared_ptr<HttpClient> client,
                                      int maxAttempts = 3,
                                      std::chrono::milliseconds requestTimeout = std::chrono::seconds(15),
                                      Endpoint endpoint = productionEndpoint(),
                                      std::chrono::milliseconds pauseUnit = std::chrono::milliseconds(400));
    Q_DISABLE_COPY_MOVE(ProgramSubmissionService)
    ~ProgramSubmissionService() = default;

    static Endpoint productionEndpoint();

    // At most this many redirects (303 only) in a row within one attempt.
    static constexpr int maxRedirects = 5;

    QCoro::Task<ProgramSubmissionResult> submitProgram(const QString &program) const;

    // {"class":"<program>"}, compact, UTF-8.
    static QByteArray requestBody(const QString &program);

    int maxAttempts() const { return _maxAttempts; }
    std::chrono::milliseconds requestTimeout() const { return _requestTimeout; }

private:
    std::shared_ptr<HttpClient> _client;
    int _maxAttempts;
    std::chrono::milliseconds _requestTimeout;
    Endpoint _endpoint;
    std::chrono::milliseconds _pauseUnit;
};
