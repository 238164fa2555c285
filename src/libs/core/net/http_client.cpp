/*
 * Sends GET and POST requests through one QNetworkAccessManager, applying the optional SSL
 * configuration to each request and remembering its replies so that close() can abort those still
 * running. Once close() has run, get() and post() return nullptr instead of sending. Objects from
 * create() are deleted through deleteLater, on their thread's event loop.
 */
#include "net/http_client.h"

#include <QNetworkReply>
#include <QNetworkRequest>

std::shared_ptr<HttpClient> HttpClient::create()
{
    // The custom deleter means dropping the last shared_ptr schedules deletion rather than
    // deleting at once.
    return std::shared_ptr<HttpClient>(new HttpClient(), [](HttpClient *client) { client->deleteLater(); });
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient() = default;

QNetworkReply *HttpClient::post(QNetworkRequest request, const QByteArray &body)
{
    if (_closed)
        return nullptr;
    prepare(request);
    return track(_manager.post(request, body));
}

QNetworkReply *HttpClient::get(QNetworkRequest request)
{
    if (_closed)
        return nullptr;
    prepare(request);
    return track(_manager.get(request));
}

void HttpClient::close()
{
    if (_closed)
        return;
    _closed = true;
    // The list is swapped out first, so aborting walks a copy that nothing else changes.
    const auto inFlight = std::exchange(_inFlight, {});
    for (const QPointer<QNetworkReply> &reply : inFlight) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

void HttpClient::setSslConfiguration(const QSslConfiguration &configuration)
{
    _sslConfiguration = configuration;
}

void HttpClient::prepare(QNetworkRequest &request) const
{
    if (_sslConfiguration)
        request.setSslConfiguration(*_sslConfiguration);
}

QNetworkReply *HttpClient::track(QNetworkReply *reply)
{
    // Deleted or finished replies are pruned only here, on each new request.
    _inFlight.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull() || r->isFinished(); });
    _inFlight.append(reply);
    return reply;
}
