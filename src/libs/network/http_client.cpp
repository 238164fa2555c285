#include "http_client.h"

#include <QNetworkReply>
#include <QNetworkRequest>

std::shared_ptr<HttpClient> HttpClient::create()
{
    return std::shared_ptr<HttpClient>(new HttpClient(), [](HttpClient *client) { client->deleteLater(); });
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{ }

HttpClient::~HttpClient() = default;

QNetworkReply *HttpClient::post(QNetworkRequest request, const QByteArray &body)
{
    if (m_closed)
        return nullptr;
    prepare(request);
    return track(m_manager.post(request, body));
}

QNetworkReply *HttpClient::get(QNetworkRequest request)
{
    if (m_closed)
        return nullptr;
    prepare(request);
    return track(m_manager.get(request));
}

void HttpClient::close()
{
    if (m_closed)
        return;
    m_closed = true;
    const auto inFlight = std::exchange(m_inFlight, {});
    for (const QPointer<QNetworkReply> &reply : inFlight) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

void HttpClient::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}

void HttpClient::prepare(QNetworkRequest &request) const
{
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
}

QNetworkReply *HttpClient::track(QNetworkReply *reply)
{
    m_inFlight.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull() || r->isFinished(); });
    m_inFlight.append(reply);
    return reply;
}
