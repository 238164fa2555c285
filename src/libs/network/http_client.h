// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "http_reply.h"
#include "http_request.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class QNetworkAccessManager;

// The registration's HTTP client: Qt's own (QNetworkAccessManager), with the
// system's proxy settings, IPv4 and IPv6 tried side by side, and TLS verified
// as the platform does. Every request goes out as HTTP/1.1 with "Connection:
// close", so that none rides on a connection the server may be closing, which
// Qt would then send again; redirects are never followed here (the caller
// decides); the body of an answer is never kept. Closing aborts every request
// in flight and makes every later one fail at once.
//
// Held through std::shared_ptr by everything that sends with it, and deleted
// through deleteLater(), so a coroutine that finishes inside a reply's
// finished handler never destroys the client under that reply.
class HttpClient : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    static std::shared_ptr<HttpClient> create();
    ~HttpClient() override;

    // A started request, which belongs to the client; nullptr once the client
    // is closed. A request the client cannot send as it is (a header value
    // with a line break in it) comes back finished, as a failure.
    HttpReply *send(const HttpRequest &request);

    void close();
    bool isClosed() const { return m_closed; }

    // TLS settings for every request. The default is the platform's
    // standard configuration; tests use it to trust a certificate authority of
    // their own, never to switch validation off.
    void setSslConfiguration(const QSslConfiguration &configuration);

    // "Solvane/<version>", sent with every request.
    static QByteArray userAgent();

private:
    explicit HttpClient(QObject *parent = nullptr);

    // A manager set up for the registration's requests.
    static QNetworkAccessManager *makeManager(QObject *parent);
    QNetworkAccessManager *sharedManager();

    QNetworkAccessManager *m_sharedManager = nullptr;
    QList<QPointer<HttpReply>> m_inFlight;
    std::optional<QSslConfiguration> m_sslConfiguration;
    bool m_closed = false;
};
