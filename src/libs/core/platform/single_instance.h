#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QFileSystemWatcher;

// One running copy of the application per user. The first start holds a lock
// on a file in the user's data folder for its whole run and watches that folder;
// a later start finds the lock taken, leaves a request file beside it for the
// running copy to show its window, waits until the running copy has taken
// the request, and ends. The lock is the system's own lock on an open file
// (flock, or a file opened for nobody else on Windows): it ends with its
// process however that ends, so a copy that crashed leaves no lock behind,
// and taking it writes nothing to the disk.
//
// Everything goes through the user's own data folder: no socket is opened,
// nothing outside this user's files can ask, and the network library is not
// needed for it at start-up.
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

    // How long a later start waits for the running copy to take its request
    // (it may be starting up itself, or busy for a moment).
    static constexpr std::chrono::milliseconds handOverWait{5000};

Q_SIGNALS:
    // A later start asked this copy to show its window.
    void activationRequested();

private:
    enum class Lock { taken, heldByAnother, unavailable };
    Lock takeLock();
    void watchForRequests();
    void takeRequest();
    bool askRunningCopyToShow() const;

    QString m_dataDirectory;
    QString m_requestPath;
    QString m_lockPath;
    // The open lock file: a descriptor, or a HANDLE on Windows.
    qintptr m_lockHandle = -1;
    QFileSystemWatcher *m_watcher = nullptr;
};
