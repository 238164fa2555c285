// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_client.h"

std::shared_ptr<HttpClient> HttpClient::create()
{
    return std::shared_ptr<HttpClient>(new HttpClient(), [](HttpClient *client) { client->deleteLater(); });
}

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{ }

HttpClient::~HttpClient() = default;

HttpExchange *HttpClient::send(HttpRequest request)
{
    if (m_closed)
        return nullptr;
    m_inFlight.removeIf([](const QPointer<HttpExchange> &e) { return e.isNull() || e->isFinished(); });
    auto *exchange = new HttpExchange(std::move(request), m_sslConfiguration, this);
    m_inFlight.append(exchange);
    exchange->start();
    return exchange;
}

void HttpClient::close()
{
    if (m_closed)
        return;
    m_closed = true;
    const auto inFlight = std::exchange(m_inFlight, {});
    for (const QPointer<HttpExchange> &exchange : inFlight) {
        if (exchange)
            exchange->abort();
    }
}

void HttpClient::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}
