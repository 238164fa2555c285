#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QThread>

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent)
    : QObject(parent)
    , m_dataDirectory(QDir(dataDirectory).absolutePath())
    , m_requestPath(QDir(dataDirectory).filePath(QStringLiteral("solvane.activate")))
    , m_lock(QDir(dataDirectory).filePath(QStringLiteral("solvane.lock")))
{
    QDir().mkpath(dataDirectory);
    // Held for the whole run, however long: only a dead holder makes it stale.
    m_lock.setStaleLockTime(std::chrono::milliseconds::zero());
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim()
{
    if (m_lock.tryLock(std::chrono::milliseconds::zero())) {
        watchForRequests();
        return Role::primary;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Role::primary; // no lock can be made here at all
    askRunningCopyToShow();
    return Role::secondary;
}

void SingleInstance::watchForRequests()
{
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::takeRequest);
    m_watcher->addPath(m_dataDirectory);
    // A request may have come between taking the lock and watching, or
    // been left by a later start whose running copy ended before taking it;
    // either way this copy is the one to show. It is taken once the event
    // loop runs, when the caller of claim() listens for activationRequested.
    QMetaObject::invokeMethod(this, &SingleInstance::takeRequest, Qt::QueuedConnection);
}

void SingleInstance::takeRequest()
{
    // Removing the file is the answer the later start waits for. Several
    // requests at once are one file, and one window to show.
    if (QFile::exists(m_requestPath) && QFile::remove(m_requestPath))
        Q_EMIT activationRequested();
}

bool SingleInstance::askRunningCopyToShow() const
{
    QFile request(m_requestPath);
    if (!request.open(QIODevice::WriteOnly))
        return false;
    request.close();
    // Ended once the running copy has taken the request. The file stays when
    // it does not in time: the running copy takes it later, or the next
    // running copy does when it starts.
    const QDeadlineTimer deadline(handOverWait);
    while (QFile::exists(m_requestPath)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
