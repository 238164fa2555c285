#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

// One running copy of the application per user. The first start holds a lock
// file in the user's data folder for its whole run and listens on a local
// socket named after that folder; a later start finds the lock taken, asks
// the running copy over the socket to show its window, and ends. A lock left
// by a copy that crashed is taken over (its process is gone).
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Role {
        // This process is the user's running copy.
        primary,
        // Another copy runs; it has been asked to show its window.
        secondary,
    };

    explicit SingleInstance(const QString &dataDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Decides which copy this process is. A data folder where no lock can be
    // made (no write permission, say) does not stop the application: it then
    // runs as primary, unguarded.
    Role claim();

    // The local socket's name for a data folder: the same for every start of
    // one user, different for another user (or another data folder).
    static QString serverName(const QString &dataDirectory);

    // How long a later start tries to reach a running copy that holds the
    // lock but is not listening yet (it is starting up itself).
    static constexpr std::chrono::milliseconds handOverWait{5000};

Q_SIGNALS:
    // A later start asked this copy to show its window.
    void activationRequested();

private:
    bool listen();
    bool askRunningCopyToShow() const;

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
