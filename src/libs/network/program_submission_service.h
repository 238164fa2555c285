// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "services/program_submission_result.h"
#include "services/program_submitter.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <chrono>
#include <memory>

class HttpClient;

// Sends one program value to the organisation's endpoint as a small JSON POST,
// with up to maxAttempts attempts, each limited to requestTimeout from its
// start (redirects included), and pauses of 1 x and 2 x pauseUnit between
// them. Every outcome is a ProgramSubmissionResult; nothing is thrown or
// shown, and every failed attempt leaves one line in the log (solvane.network)
// with its reason. Submissions keep their own copy of everything they use, so
// they may outlive the service; the client stays alive until they end.
//
// Requests go through HttpClient (Qt's client: the system's proxy, HTTP/1.1,
// one connection per request). Only a 303 is followed, with a GET, and the
// token goes only to the endpoint's own origin. Without a token no
// Authorization header is sent. An attempt that reaches its limit is
// abandoned, not aborted, since its request may still reach the endpoint; its
// reply runs on, its answer ignored, until the submission's next attempt
// starts or abandonedReplyGrace has passed, and is aborted then.
class ProgramSubmissionService : public ProgramSubmitter
{
public:
    ProgramSubmissionService(std::shared_ptr<HttpClient> client, int maxAttempts,
                             std::chrono::milliseconds requestTimeout, ProgramEndpoint endpoint,
                             std::chrono::milliseconds pauseUnit = std::chrono::milliseconds(400),
                             std::chrono::milliseconds abandonedReplyGrace = defaultAbandonedReplyGrace);
    Q_DISABLE_COPY_MOVE(ProgramSubmissionService)
    ~ProgramSubmissionService() override = default;

    // At most this many redirects (303 only) in a row within one attempt.
    static constexpr int maxRedirects = 5;

    // How long a reply abandoned at its attempt's limit may still run when no
    // later attempt of its submission ends it first, in practice after the
    // last attempt. It gives a request that is slow to get through, and an
    // answer just under way, a little more time. It is well above either
    // pause, so within a submission the next attempt is what ends an
    // abandoned reply, and well under an attempt's 15 s limit, so a pass over
    // queued values that all time out holds at most one abandoned reply beside
    // the one in flight: a small part of the six connections the network
    // layer opens to one host.
    static constexpr std::chrono::milliseconds defaultAbandonedReplyGrace{5000};

    QCoro::Task<ProgramSubmissionResult> submitProgram(const QString &program) const override;
    // Closes the client: what is in flight is aborted, later submissions fail at once.
    void close() override;

    // {"class":"<program>"}, compact, UTF-8.
    static QByteArray requestBody(const QString &program);

    int maxAttempts() const { return m_maxAttempts; }
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }
    std::chrono::milliseconds abandonedReplyGrace() const { return m_abandonedReplyGrace; }

private:
    std::shared_ptr<HttpClient> m_client;
    int m_maxAttempts;
    std::chrono::milliseconds m_requestTimeout;
    ProgramEndpoint m_endpoint;
    std::chrono::milliseconds m_pauseUnit;
    std::chrono::milliseconds m_abandonedReplyGrace;
};
