/*
 * Checks the program submission service end to end against a local fake HTTP endpoint that replays
 * scripted answers and records each request with its method, path, headers, body, arrival time and
 * connection. Before each test, `init` makes a fresh client and endpoint; `cleanup` releases both
 * again. A test queues answers with `enqueue` or `setDefaultResponse`, builds a service from a
 * `ServiceSetup` through `makeService`, and drives `submitProgram` to its end with
 * `QCoro::waitFor`. It then compares the returned result and the requests the endpoint saw. The
 * service shares `_client` with the test, so closing or reconfiguring that client also changes
 * what the service does.
 */
#include "fake_endpoint.h"
#include "test_certificates.h"

#include "net/http_client.h"
#include "services/program_submission_service.h"

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Response = FakeEndpoint::Response;
using Responses = QList<FakeEndpoint::Response>;

// These declarations let both types sit in QTest data columns and travel through QVariant, which
// the data-driven tests below need for their rows.
Q_DECLARE_METATYPE(ProgramSubmissionResult)
Q_DECLARE_METATYPE(FakeEndpoint::Response)

char *toString(const ProgramSubmissionResult &result)
{
    // Indexed by the status enum's integer value, so the four names must keep the declaration
    // order of the statuses, from 0 to 3.
    static const char *const names[] = {"success", "timeout", "networkError", "serverError"};
    QByteArray text = names[static_cast<int>(result.status)];
    // The optional code is appended only when it is set, so `serverError(404)` prints "serverError
    // 404" in a failed comparison while `timeout()` prints just "timeout".
    if (result.statusCode)
        text += ' ' + QByteArray::number(*result.statusCode);
    // QTest frees the returned string with delete[], so the text is copied with qstrdup; returning
    // `text.constData()` would point into a buffer that dies at return.
    return qstrdup(text.constData());
}

namespace {

// 56 characters, as deployed tokens are; sent without any scheme word.
const QByteArray token = QByteArrayLiteral("sv7Qm2pLr9TfA4nWc8ZkH3yBd6uJe1oGt5iRb0aNq+Yh/PwXsE3kLm==");

// The pauses between attempts are 1 x and 2 x this in production.
constexpr milliseconds realPauseUnit = 400ms;
// Where a test does not measure the pauses, it keeps them short.
constexpr milliseconds shortPauseUnit = 20ms;
// How far a measured interval may stray from its nominal length. A wait may
// never end early: only the clocks' whole milliseconds may cut a little off.
// The event loop and the loopback round trips add a little.
constexpr qint64 earlyToleranceMs = 2;
// For example, a nominal 400 ms pause passes when measured anywhere from 398 to 650 ms.
constexpr qint64 lateToleranceMs = 250;

// With designated initializers a test overrides only the fields it cares about: `{.requestTimeout
// = 300ms}` keeps three attempts and the 20 ms pause unit.
struct ServiceSetup {
    int maxAttempts = 3;
    milliseconds requestTimeout = 2s;
    milliseconds pauseUnit = shortPauseUnit;
    // Only the abandoned-attempt and held-request tests change this; every other test keeps the
    // service's own default.
    milliseconds abandonedReplyGrace = ProgramSubmissionService::defaultAbandonedReplyGrace;
};

// For example, `repeated(status(503), 3)` scripts one identical answer for each of the three
// default attempts.
Responses repeated(const Response &response, int times)
{
    return Responses(times, response);
}

Response status(int code)
{
    Response response;
    response.status = code;
    return response;
}

// The default location "/second" is the path on which the redirect tests expect the follow-up GET
// to arrive.
Response redirect(int code, const QByteArray &location = QByteArrayLiteral("/second"))
{
    Response response;
    response.status = code;
    response.location = location;
    return response;
}

// The tests use a delay longer than the request limit to force a time-out, e.g. 700 ms against 300
// ms.
Response delayed(int code, milliseconds delay)
{
    Response response;
    response.status = code;
    response.delay = delay;
    return response;
}

// Every test that scripts this answer expects the attempt to end in `networkError`.
Response dropped()
{
    Response response;
    response.drop = true;
    return response;
}

// The tests expect a network error even when the status is 201, so a success code alone does not
// count as success.
Response cutShort(int code)
{
    Response response;
    response.status = code;
    response.cutShort = true;
    return response;
}

// The endpoint takes the request and answers only if a test releases it. Attempts sent to it end
// by time-out, which lets the tests watch when the abandoned connection is closed.
Response held()
{
    Response response;
    response.hold = true;
    return response;
}

} // namespace

// Declared at global scope, after the anonymous namespace, so `ServiceSetup` can be a data column
// in `abandonedAttemptsEndInBoundedTime`.
Q_DECLARE_METATYPE(ServiceSetup)

class TestProgramSubmissionService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sendsTheRequestByteForByte_data();
    void sendsTheRequestByteForByte();
    void keepsTheConnectionForLaterSubmissions();
    void classifiesOutcomes_data();
    void classifiesOutcomes();
    void brokenAnswersAreNetworkErrors_data();
    void brokenAnswersAreNetworkErrors();
    void pausesGrowBetweenAttempts();
    void lastAttemptDecidesTheResult();
    void refusedConnectionsFailAfterBothPauses();
    void followsSeeOtherWithGet();
    void answersOtherRedirectsAsServerErrors_data();
    void answersOtherRedirectsAsServerErrors();
    void limitsRedirectsInARow_data();
    void limitsRedirectsInARow();
    void timeLimitSpansRedirects();
    void verifiesTheServerCertificate_data();
    void verifiesTheServerCertificate();
    void closedClientSendsNothingButKeepsPauses();
    void closingTheClientEndsTheAttemptInFlight();
    void submissionOutlivesItsService();
    void concurrentSubmissionsKeepTheirOwnOutcomes();
    void abandonedAttemptsEndInBoundedTime_data();
    void abandonedAttemptsEndInBoundedTime();
    void heldRequestsDoNotStarveLaterSubmissions();

private:
    // The service receives the shared `_client` and the endpoint URL with the raw token. A change
    // to `_client`, such as `close()` or `setSslConfiguration`, therefore reaches every service a
    // test builds.
    std::unique_ptr<ProgramSubmissionService> makeService(const QUrl &url, ServiceSetup setup = {}) const
    {
        return std::make_unique<ProgramSubmissionService>(_client, setup.maxAttempts, setup.requestTimeout,
                                                          ProgramSubmissionService::Endpoint{url, QString::fromUtf8(token)},
                                                          setup.pauseUnit, setup.abandonedReplyGrace);
    }

    // `waitFor` runs an event loop until the task ends, so the endpoint, timers and pauses all
    // make progress meanwhile. The default program gives the body {"class":"Scratch"}.
    static ProgramSubmissionResult submit(const ProgramSubmissionService &service,
                                          const QString &program = QStringLiteral("Scratch"))
    {
        return QCoro::waitFor(service.submitProgram(program));
    }

    // The service holds another reference to this client; `submissionOutlivesItsService` relies on
    // the task alone keeping it alive.
    std::shared_ptr<HttpClient> _client;
    std::unique_ptr<FakeEndpoint> _endpoint;
};

void TestProgramSubmissionService::init()
{
    _client = HttpClient::create();
    _endpoint = std::make_unique<FakeEndpoint>();
    // If the endpoint cannot listen, the test fails here before any request is scripted.
    QVERIFY(_endpoint->start());
}

void TestProgramSubmissionService::cleanup()
{
    _endpoint.reset();
    _client.reset();
    // The client is released through deleteLater(); free it before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestProgramSubmissionService::sendsTheRequestByteForByte_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("plain") << QStringLiteral("Robotics") << QByteArray(R"({"class":"Robotics"})");
    QTest::newRow("double quote and backslash")
        << QStringLiteral(R"(say "hi" \ bye)") << QByteArray(R"({"class":"say \"hi\" \\ bye"})");
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << QByteArray(R"({"class":"a\tb\nc"})");
    QTest::newRow("accented letters") << QString::fromUtf8("Programmation cr\xc3\xa9" "ative")
                                      << QByteArray("{\"class\":\"Programmation cr\xc3\xa9" "ative\"}");
    QTest::newRow("non-Latin text") << QString::fromUtf8("\xd0\xa0\xd0\xbe\xd0\xb1\xd0\xbe\xd1\x82 \xe6\x9c\xba\xe5\x99\xa8\xe4\xba\xba")
                                    << QByteArray("{\"class\":\"\xd0\xa0\xd0\xbe\xd0\xb1\xd0\xbe\xd1\x82 \xe6\x9c\xba\xe5\x99\xa8\xe4\xba\xba\"}");
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xf0\x9f\xa4\x96") << QByteArray("{\"class\":\"\xf0\x9f\xa4\x96\"}");
    QTest::newRow("empty") << QString() << QByteArray(R"({"class":""})");
}

// One submission must send exactly one request with a fixed path and content type. The
// Authorization header must equal the bare token, and an exact Content-Length is required with no
// chunked transfer encoding.
void TestProgramSubmissionService::sendsTheRequestByteForByte()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, body);
    _endpoint->enqueue(status(201));
    const auto service = makeService(_endpoint->url());

    QCOMPARE(submit(*service, program), ProgramSubmissionResult::success());

    QCOMPARE(_endpoint->requests().size(), 1);
    const FakeEndpoint::Request &request = _endpoint->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/app.php"));
    QCOMPARE(request.header("Host"), "127.0.0.1:" + QByteArray::number(_endpoint->port()));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(request.header("Authorization"), token);
    QCOMPARE(request.header("Content-Length"), QByteArray::number(body.size()));
    QVERIFY(!request.headers.contains("transfer-encoding"));
    QCOMPARE(request.body, body);
}

// Two submissions on one service must share one connection. No request may ask for "Connection:
// close", both requests carry the same connection id, and the endpoint counts a single accepted
// connection.
void TestProgramSubmissionService::keepsTheConnectionForLaterSubmissions()
{
    _endpoint->enqueue({status(201), status(200)});
    const auto service = makeService(_endpoint->url());

    QCOMPARE(submit(*service, QStringLiteral("Scratch")), ProgramSubmissionResult::success());
    QCOMPARE(submit(*service, QStringLiteral("Python")), ProgramSubmissionResult::success());

    QCOMPARE(_endpoint->requests().size(), 2);
    for (const FakeEndpoint::Request &request : _endpoint->requests())
        QVERIFY2(request.header("Connection").compare("close", Qt::CaseInsensitive) != 0, request.header("Connection"));
    QCOMPARE(_endpoint->requests().at(1).connection, _endpoint->requests().at(0).connection);
    QCOMPARE(_endpoint->connectionCount(), 1);
}

void TestProgramSubmissionService::classifiesOutcomes_data()
{
    QTest::addColumn<Responses>("responses");
    QTest::addColumn<ProgramSubmissionResult>("expected");
    QTest::addColumn<int>("requestCount");

    // The answer comes 700 ms after the request, which is past the 300 ms limit, so that attempt
    // ends as a time-out.
    const Response late = delayed(200, 700ms); // after the 300 ms limit

    QTest::newRow("201 at once") << Responses{status(201)} << ProgramSubmissionResult::success() << 1;
    QTest::newRow("200 at once") << Responses{status(200)} << ProgramSubmissionResult::success() << 1;
    // A success stops the retries, so only two of the three allowed attempts are made.
    QTest::newRow("500 then 201") << Responses{status(500), status(201)} << ProgramSubmissionResult::success() << 2;
    QTest::newRow("503, 503, 500") << Responses{status(503), status(503), status(500)}
                                   << ProgramSubmissionResult::serverError(500) << 3;
    // Only 200 and 201 count as success here; 202, like any other code, is retried and reported
    // with its number.
    QTest::newRow("202 always") << repeated(status(202), 3) << ProgramSubmissionResult::serverError(202) << 3;
    QTest::newRow("400 always") << repeated(status(400), 3) << ProgramSubmissionResult::serverError(400) << 3;
    QTest::newRow("401 always") << repeated(status(401), 3) << ProgramSubmissionResult::serverError(401) << 3;
    QTest::newRow("404 always") << repeated(status(404), 3) << ProgramSubmissionResult::serverError(404) << 3;
    QTest::newRow("407 always") << repeated(status(407), 3) << ProgramSubmissionResult::serverError(407) << 3;
    QTest::newRow("418 always") << repeated(status(418), 3) << ProgramSubmissionResult::serverError(418) << 3;
    QTest::newRow("502 always") << repeated(status(502), 3) << ProgramSubmissionResult::serverError(502) << 3;
    QTest::newRow("time-out then 200") << Responses{late, status(200)} << ProgramSubmissionResult::success() << 2;
    QTest::newRow("time-out always") << repeated(late, 3) << ProgramSubmissionResult::timeout() << 3;
    // The result comes from the last attempt only. The earlier 500 and 404 are forgotten once the
    // third attempt times out.
    QTest::newRow("500, 404, time-out") << Responses{status(500), status(404), late}
                                        << ProgramSubmissionResult::timeout() << 3;
    QTest::newRow("time-out, time-out, 404") << Responses{late, late, status(404)}
                                             << ProgramSubmissionResult::serverError(404) << 3;
}

void TestProgramSubmissionService::classifiesOutcomes()
{
    QFETCH(Responses, responses);
    QFETCH(ProgramSubmissionResult, expected);
    QFETCH(int, requestCount);
    _endpoint->enqueue(responses);
    // The short limit turns the 700 ms answers into time-outs; the 20 ms pause unit keeps the test
    // fast.
    const auto service = makeService(_endpoint->url(), {.requestTimeout = 300ms});

    QCOMPARE(submit(*service), expected);

    QCOMPARE(_endpoint->requests().size(), requestCount);
    // Every attempt sends the same request.
    for (const FakeEndpoint::Request &request : _endpoint->requests()) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/app.php"));
        QCOMPARE(request.header("Authorization"), token);
        QCOMPARE(request.body, QByteArray(R"({"class":"Scratch"})"));
    }
}

void TestProgramSubmissionService::brokenAnswersAreNetworkErrors_data()
{
    QTest::addColumn<Responses>("responses");
    QTest::addColumn<Response>("thenAlways");

    // With no queued answers, every request gets the default answer, so all attempts see a dropped
    // connection.
    QTest::newRow("dropped") << Responses{} << dropped();
    // A 500 and a time-out come first, but the third attempt's dropped connection decides the
    // result.
    QTest::newRow("500 and a time-out, then dropped") << Responses{status(500), delayed(200, 700ms)} << dropped();
    QTest::newRow("201 cut short") << Responses{} << cutShort(201);
    QTest::newRow("500 cut short") << Responses{} << cutShort(500);
}

void TestProgramSubmissionService::brokenAnswersAreNetworkErrors()
{
    QFETCH(Responses, responses);
    QFETCH(Response, thenAlways);
    _endpoint->enqueue(responses);
    // A default answer is needed because the HTTP layer may resend after a broken connection, so
    // more requests than queued answers may arrive.
    _endpoint->setDefaultResponse(thenAlways);
    const auto service = makeService(_endpoint->url(), {.requestTimeout = 300ms});

    QCOMPARE(submit(*service), ProgramSubmissionResult::networkError());

    // Each attempt reached the server; the HTTP layer may resend a request
    // whose connection broke, so there may be more requests than attempts.
    QVERIFY2(_endpoint->requests().size() >= 3, QByteArray::number(_endpoint->requests().size()));
    for (const FakeEndpoint::Request &request : _endpoint->requests()) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/app.php"));
    }
}

// Three 204 answers use up all attempts. The gaps between arrivals should be 1 x 400 = 400 ms and
// 2 x 400 = 800 ms, timed on the endpoint's own clock.
void TestProgramSubmissionService::pausesGrowBetweenAttempts()
{
    _endpoint->enqueue(repeated(status(204), 3));
    const auto service = makeService(_endpoint->url(), {.pauseUnit = realPauseUnit});

    QCOMPARE(submit(*service), ProgramSubmissionResult::serverError(204));
    // Taken on the endpoint's clock, like the arrival times, so the difference to the last arrival
    // shows whether a pause ran after the last attempt.
    const qint64 endMs = _endpoint->elapsedMs();

    const QList<FakeEndpoint::Request> &requests = _endpoint->requests();
    QCOMPARE(requests.size(), 3);
    const qint64 firstGap = requests.at(1).arrivalMs - requests.at(0).arrivalMs;
    const qint64 secondGap = requests.at(2).arrivalMs - requests.at(1).arrivalMs;
    QVERIFY2(firstGap >= 400 - earlyToleranceMs && firstGap <= 400 + lateToleranceMs, QByteArray::number(firstGap));
    QVERIFY2(secondGap >= 800 - earlyToleranceMs && secondGap <= 800 + lateToleranceMs, QByteArray::number(secondGap));
    // No pause follows the last attempt.
    QVERIFY2(endMs - requests.at(2).arrivalMs < 200, QByteArray::number(endMs - requests.at(2).arrivalMs));
}

void TestProgramSubmissionService::lastAttemptDecidesTheResult()
{
    // 500, then a time-out, then a refused connection: the server goes away
    // during the second pause.
    _endpoint->enqueue({status(500), delayed(200, 3s)});
    // Timeline: attempt 1 gets a 500, a 400 ms pause follows, and attempt 2 times out after 200
    // ms. An 800 ms pause follows. The shutdown 450 ms after request 1 falls inside that pause, so
    // attempt 3 is refused, gives networkError, and leaves two recorded requests.
    connect(_endpoint.get(), &FakeEndpoint::requestReceived, _endpoint.get(), [this](int index) {
        if (index == 1)
            QTimer::singleShot(450ms, _endpoint.get(), &FakeEndpoint::shutDown);
    });
    const auto service = makeService(_endpoint->url(), {.requestTimeout = 200ms, .pauseUnit = realPauseUnit});

    QCOMPARE(submit(*service), ProgramSubmissionResult::networkError());
    QCOMPARE(_endpoint->requests().size(), 2);
}

// Every attempt is refused at once, so the time taken is just the two pauses: 400 + 800 = 1200 ms.
void TestProgramSubmissionService::refusedConnectionsFailAfterBothPauses()
{
    QUrl url = _endpoint->url();
    url.setPort(FakeEndpoint::closedPort());
    const auto service = makeService(url, {.pauseUnit = realPauseUnit});

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(submit(*service), ProgramSubmissionResult::networkError());
    const qint64 elapsed = clock.elapsed();

    QVERIFY2(elapsed >= 1200 - earlyToleranceMs && elapsed <= 1200 + lateToleranceMs, QByteArray::number(elapsed));
}

// A 303 is followed with a GET to the Location path, with no body and no Content-Type. The 200
// answer to that GET makes the submission a success.
void TestProgramSubmissionService::followsSeeOtherWithGet()
{
    _endpoint->enqueue({redirect(303), status(200)});
    const auto service = makeService(_endpoint->url());

    QCOMPARE(submit(*service), ProgramSubmissionResult::success());

    const QList<FakeEndpoint::Request> &requests = _endpoint->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).method, QByteArray("POST"));
    QCOMPARE(requests.at(0).path, QByteArray("/app.php"));
    QCOMPARE(requests.at(1).method, QByteArray("GET"));
    QCOMPARE(requests.at(1).path, QByteArray("/second"));
    QVERIFY(requests.at(1).body.isEmpty());
    QVERIFY(!requests.at(1).headers.contains("content-type"));
}

void TestProgramSubmissionService::answersOtherRedirectsAsServerErrors_data()
{
    QTest::addColumn<int>("code");
    for (const int code : {301, 302, 307, 308})
        QTest::addRow("%d", code) << code;
}

// Other redirect codes are not followed: each of the three attempts POSTs to /app.php again, and
// the last code is reported as a server error.
void TestProgramSubmissionService::answersOtherRedirectsAsServerErrors()
{
    QFETCH(int, code);
    _endpoint->enqueue(repeated(redirect(code), 3));
    const auto service = makeService(_endpoint->url());

    QCOMPARE(submit(*service), ProgramSubmissionResult::serverError(code));

    QCOMPARE(_endpoint->requests().size(), 3);
    for (const FakeEndpoint::Request &request : _endpoint->requests()) {
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/app.php"));
    }
}

void TestProgramSubmissionService::limitsRedirectsInARow_data()
{
    QTest::addColumn<int>("redirects");
    QTest::addColumn<ProgramSubmissionResult>("expected");

    QTest::newRow("five, then 200") << 5 << ProgramSubmissionResult::success();
    QTest::newRow("six") << 6 << ProgramSubmissionResult::networkError();
}

// With one attempt and five 303s, the sixth request is a GET answered by the queued 200. With six
// 303s, the sixth request gets another 303 that is not followed, and the queued 200 is never used.
// Both cases record six requests.
void TestProgramSubmissionService::limitsRedirectsInARow()
{
    QFETCH(int, redirects);
    QFETCH(ProgramSubmissionResult, expected);
    _endpoint->enqueue(repeated(redirect(303), redirects));
    _endpoint->enqueue(status(200));
    const auto service = makeService(_endpoint->url(), {.maxAttempts = 1});

    QCOMPARE(submit(*service), expected);

    // The POST and five GETs; a sixth redirect is not followed.
    const QList<FakeEndpoint::Request> &requests = _endpoint->requests();
    QCOMPARE(requests.size(), 6);
    QCOMPARE(requests.first().method, QByteArray("POST"));
    for (qsizetype i = 1; i < requests.size(); ++i) {
        QCOMPARE(requests.at(i).method, QByteArray("GET"));
        QCOMPARE(requests.at(i).path, QByteArray("/second"));
    }
}

void TestProgramSubmissionService::timeLimitSpansRedirects()
{
    // Each answer alone comes well within the limit; together they do not.
    Response seeOther = redirect(303);
    // Each answer takes 350 ms, within the 600 ms limit, but the two together take 700 ms.
    seeOther.delay = 350ms;
    _endpoint->enqueue({seeOther, delayed(200, 350ms)});
    const auto service = makeService(_endpoint->url(), {.maxAttempts = 1, .requestTimeout = 600ms});

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(submit(*service), ProgramSubmissionResult::timeout());
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(_endpoint->requests().size(), 2);
    QCOMPARE(_endpoint->requests().at(1).path, QByteArray("/second"));
    // The limit is not cut short either: the clock started before the attempt did.
    QVERIFY2(elapsed >= 600 && elapsed <= 600 + lateToleranceMs, QByteArray::number(elapsed));
}

void TestProgramSubmissionService::verifiesTheServerCertificate_data()
{
    QTest::addColumn<bool>("trustTestAuthority");
    QTest::addColumn<ProgramSubmissionResult>("expected");
    QTest::addColumn<int>("requestCount");

    QTest::newRow("test authority trusted") << true << ProgramSubmissionResult::success() << 1;
    QTest::newRow("platform default trust") << false << ProgramSubmissionResult::networkError() << 0;
}

// The TLS endpoint's certificate is accepted only if the client trusts the test authority. Under
// default trust the handshake fails before any HTTP request, so none is recorded and the result is
// a network error.
void TestProgramSubmissionService::verifiesTheServerCertificate()
{
    QFETCH(bool, trustTestAuthority);
    QFETCH(ProgramSubmissionResult, expected);
    QFETCH(int, requestCount);
    FakeEndpoint secureEndpoint(FakeEndpoint::Transport::tls);
    QVERIFY(secureEndpoint.start());
    secureEndpoint.setDefaultResponse(status(201));
    if (trustTestAuthority)
        _client->setSslConfiguration(TestCertificates::clientTrustingAuthority());
    const auto service = makeService(secureEndpoint.url());

    QCOMPARE(submit(*service), expected);

    QCOMPARE(secureEndpoint.requests().size(), requestCount);
    if (requestCount > 0) {
        QCOMPARE(secureEndpoint.requests().first().path, QByteArray("/app.php"));
        QCOMPARE(secureEndpoint.requests().first().body, QByteArray(R"({"class":"Scratch"})"));
    }
}

// A closed client never connects, yet each failed attempt is still followed by its pause, so the
// submission takes 400 + 800 = 1200 ms.
void TestProgramSubmissionService::closedClientSendsNothingButKeepsPauses()
{
    _endpoint->setDefaultResponse(status(201));
    const auto service = makeService(_endpoint->url(), {.pauseUnit = realPauseUnit});
    _client->close();

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(submit(*service), ProgramSubmissionResult::networkError());
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(_endpoint->connectionCount(), 0);
    QVERIFY(_endpoint->requests().isEmpty());
    QVERIFY2(elapsed >= 1200 - earlyToleranceMs && elapsed <= 1200 + lateToleranceMs, QByteArray::number(elapsed));
}

void TestProgramSubmissionService::closingTheClientEndsTheAttemptInFlight()
{
    // Without the close the answer would come after 3 s and the limit is 5 s.
    _endpoint->enqueue(delayed(201, 3s));
    // This answers any request after the first; the test checks that no such request arrives.
    _endpoint->setDefaultResponse(status(201));
    QElapsedTimer sinceClose;
    // The client is closed as soon as the first request arrives, and the clock starts at the same
    // moment, so the elapsed time counts only what follows the close.
    connect(_endpoint.get(), &FakeEndpoint::requestReceived, this, [this, &sinceClose] {
        sinceClose.start();
        _client->close();
    });
    const auto service = makeService(_endpoint->url(), {.requestTimeout = 5s, .pauseUnit = 50ms});

    QCOMPARE(submit(*service), ProgramSubmissionResult::networkError());
    const qint64 elapsed = sinceClose.elapsed();

    // The attempt in flight ends at once; the two later ones fail without
    // sending, after their pauses of 50 and 100 ms.
    QCOMPARE(_endpoint->requests().size(), 1);
    QVERIFY2(elapsed >= 150 - earlyToleranceMs && elapsed <= 150 + lateToleranceMs, QByteArray::number(elapsed));
}

// The service and the test's own client reference are dropped while the submission is still
// pending. The weak pointer shows the task alone keeps the client, and the second attempt still
// carries the same body and token.
void TestProgramSubmissionService::submissionOutlivesItsService()
{
    _endpoint->enqueue({delayed(500, 150ms), delayed(201, 150ms)});
    const std::weak_ptr<HttpClient> client = _client;
    {
        auto service = makeService(_endpoint->url());
        QCoro::Task<ProgramSubmissionResult> submission = service->submitProgram(QStringLiteral("Scratch"));
        service.reset();
        // The submission alone now keeps the client.
        _client.reset();
        QVERIFY(!client.expired());

        QCOMPARE(QCoro::waitFor(submission), ProgramSubmissionResult::success());
    }

    QCOMPARE(_endpoint->requests().size(), 2);
    QCOMPARE(_endpoint->requests().at(1).body, QByteArray(R"({"class":"Scratch"})"));
    QCOMPARE(_endpoint->requests().at(1).header("Authorization"), token);
    // The client is freed through deleteLater, so the posted deletes must run before it can
    // expire.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(client.expired());
}

// The first submission's 201 is delayed by 500 ms. The test waits for its request to arrive before
// queuing the three 503s, so the queue gives the delayed answer to the first submission and the
// 503s to the second.
void TestProgramSubmissionService::concurrentSubmissionsKeepTheirOwnOutcomes()
{
    _endpoint->enqueue(delayed(201, 500ms));
    const auto service = makeService(_endpoint->url());

    QCoro::Task<ProgramSubmissionResult> first = service->submitProgram(QStringLiteral("Scratch"));
    QVERIFY(_endpoint->waitForRequests(1));
    _endpoint->enqueue(repeated(status(503), 3));
    QCoro::Task<ProgramSubmissionResult> second = service->submitProgram(QStringLiteral("Python"));

    // The second submission finishes its three attempts, with 20 ms and 40 ms pauses, while the
    // first is still waiting. This shows each submission keeps its own state on a shared service.
    QCOMPARE(QCoro::waitFor(second), ProgramSubmissionResult::serverError(503));
    QVERIFY(!first.isReady());
    QCOMPARE(QCoro::waitFor(first), ProgramSubmissionResult::success());

    const QList<FakeEndpoint::Request> &requests = _endpoint->requests();
    QCOMPARE(requests.size(), 4);
    QCOMPARE(requests.at(0).body, QByteArray(R"({"class":"Scratch"})"));
    for (qsizetype i = 1; i < requests.size(); ++i)
        QCOMPARE(requests.at(i).body, QByteArray(R"({"class":"Python"})"));
}

// earliestCloseMs is traced from the setups: 300 ms limit + 200 ms pause = 500 when the next
// attempt closes the held connection, and 300 ms limit + 500 ms grace = 800 when the grace ends
// it.
void TestProgramSubmissionService::abandonedAttemptsEndInBoundedTime_data()
{
    QTest::addColumn<Responses>("responses");
    QTest::addColumn<ServiceSetup>("setup");
    QTest::addColumn<ProgramSubmissionResult>("expected");
    QTest::addColumn<qint64>("earliestCloseMs"); // after the submission started
    QTest::addColumn<bool>("byNextAttempt");

    // The grace is far longer than the test: only the next attempt can end it.
    QTest::newRow("by the next attempt")
        << Responses{held(), status(201)}
        << ServiceSetup{.maxAttempts = 2, .requestTimeout = 300ms, .pauseUnit = 200ms, .abandonedReplyGrace = 60s}
        << ProgramSubmissionResult::success() << qint64(300 + 200) << true;
    QTest::newRow("by the grace after the last attempt")
        << Responses{held()} << ServiceSetup{.maxAttempts = 1, .requestTimeout = 300ms, .abandonedReplyGrace = 500ms}
        << ProgramSubmissionResult::timeout() << qint64(300 + 500) << false;
    QTest::newRow("by the grace after a 303")
        << Responses{redirect(303), held()}
        << ServiceSetup{.maxAttempts = 1, .requestTimeout = 300ms, .abandonedReplyGrace = 500ms}
        << ProgramSubmissionResult::timeout() << qint64(300 + 500) << false;
}

void TestProgramSubmissionService::abandonedAttemptsEndInBoundedTime()
{
    QFETCH(Responses, responses);
    QFETCH(ServiceSetup, setup);
    QFETCH(ProgramSubmissionResult, expected);
    QFETCH(qint64, earliestCloseMs);
    QFETCH(bool, byNextAttempt);
    _endpoint->enqueue(responses);
    const auto service = makeService(_endpoint->url(), setup);

    const qint64 startMs = _endpoint->elapsedMs();
    QCOMPARE(submit(*service), expected);

    const QList<FakeEndpoint::Request> &requests = _endpoint->requests();
    // When the next attempt ends the wait, the held request is the first one; otherwise it is the
    // last, after any 303.
    const FakeEndpoint::Request &heldRequest = byNextAttempt ? requests.first() : requests.last();
    const auto heldConnection = [this, &heldRequest] { return _endpoint->connectionRecords().at(heldRequest.connection); };
    // This polls for up to 5 s until the endpoint sees the held connection close.
    QTRY_VERIFY_WITH_TIMEOUT(!heldConnection().isOpen(), 5000);
    // Abandoned, not aborted: the connection stayed open past the attempt's limit.
    const qint64 closedAfterMs = heldConnection().closedMs - startMs;
    QVERIFY2(closedAfterMs >= earliestCloseMs - earlyToleranceMs, QByteArray::number(closedAfterMs));
    if (byNextAttempt) {
        QCOMPARE(requests.size(), 2);
        QVERIFY(requests.at(1).connection != heldRequest.connection);
        // Closed as the next attempt started: the server sees the end of the
        // old connection no later than the request on the new one.
        const qint64 closedBeforeNextMs = requests.at(1).arrivalMs - heldConnection().closedMs;
        // The close and the next arrival are seen in separate events on the endpoint, so 20 ms of
        // reordering is allowed.
        QVERIFY2(closedBeforeNextMs >= -20, QByteArray::number(closedBeforeNextMs));
    } else {
        QVERIFY2(closedAfterMs <= earliestCloseMs + lateToleranceMs, QByteArray::number(closedAfterMs));
    }
}

// Four programs with three 250 ms attempts each give twelve time-outs. Every request must still
// reach the server while earlier connections sit in their 400 ms grace.
void TestProgramSubmissionService::heldRequestsDoNotStarveLaterSubmissions()
{
    // As the resubmission pass sends queued values, one after another, to a
    // server that takes every request and never answers.
    _endpoint->setDefaultResponse(held());
    const QStringList programs{QStringLiteral("Scratch"), QStringLiteral("Python"), QStringLiteral("Robotics"),
                               QStringLiteral("Web")};
    const auto service = makeService(_endpoint->url(), {.requestTimeout = 250ms, .abandonedReplyGrace = 400ms});

    for (const QString &program : programs)
        QCOMPARE(submit(*service, program), ProgramSubmissionResult::timeout());

    // Every attempt of every value reached the server.
    QCOMPARE(_endpoint->requests().size(), 3 * programs.size());
    // Request i belongs to program i / 3 because each submission makes exactly three attempts in
    // turn.
    for (qsizetype i = 0; i < _endpoint->requests().size(); ++i)
        QCOMPARE(_endpoint->requests().at(i).body, ProgramSubmissionService::requestBody(programs.at(i / 3)));
    // And nothing is left open once the last grace has passed.
    QTRY_COMPARE_WITH_TIMEOUT(_endpoint->openConnectionCount(), 0, 2000);
}

// This runs the tests under a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestProgramSubmissionService)
#include "tst_program_submission_service.moc"
