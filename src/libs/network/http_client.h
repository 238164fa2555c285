#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <memory>
#include <optional>

class QNetworkReply;
class QNetworkRequest;

// The page's one HTTP client: a QNetworkAccessManager that can be closed.
// Closing aborts every request in flight and makes every later request fail at
// once. Held through std::shared_ptr by everything that sends with it, and
// deleted through deleteLater(), so a coroutine that finishes inside a reply's
// finished handler never destroys the manager under that reply.
class HttpClient : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)

public:
    static std::shared_ptr<HttpClient> create();
    ~HttpClient() override;

    // nullptr once the client is closed. The reply belongs to the client.
    QNetworkReply *post(QNetworkRequest request, const QByteArray &body);
    QNetworkReply *get(QNetworkRequest request);

    void close();
    bool isClosed() const { return m_closed; }

    // TLS settings applied to every request. The default is the platform's
    // standard configuration; tests use it to trust a certificate authority of
    // their own, never to switch validation off.
    void setSslConfiguration(const QSslConfiguration &configuration);

private:
    explicit HttpClient(QObject *parent = nullptr);

    QNetworkReply *track(QNetworkReply *reply);
    void prepare(QNetworkRequest &request) const;

    QNetworkAccessManager m_manager;
    QList<QPointer<QNetworkReply>> m_inFlight;
    std::optional<QSslConfiguration> m_sslConfiguration;
    bool m_closed = false;
};
