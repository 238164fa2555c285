// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "http_exchange.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <memory>
#include <optional>

// The registration's HTTP client: it starts HttpExchanges and can be closed.
// Closing aborts every exchange in flight and makes every later one fail at
// once. Held through std::shared_ptr by everything that sends with it, and
// deleted through deleteLater(), so a coroutine that finishes inside an
// exchange's finished handler never destroys the client under that exchange.
class HttpClient : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    static std::shared_ptr<HttpClient> create();
    ~HttpClient() override;

    // A started exchange, which belongs to the client; nullptr once the
    // client is closed.
    HttpExchange *send(HttpRequest request);

    void close();
    bool isClosed() const { return m_closed; }

    // TLS settings applied to every exchange. The default is the platform's
    // standard configuration; tests use it to trust a certificate authority of
    // their own, never to switch validation off.
    void setSslConfiguration(const QSslConfiguration &configuration);

private:
    explicit HttpClient(QObject *parent = nullptr);

    QList<QPointer<HttpExchange>> m_inFlight;
    std::optional<QSslConfiguration> m_sslConfiguration;
    bool m_closed = false;
};
