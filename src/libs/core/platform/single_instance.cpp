#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent)
    : QObject(parent)
    , m_dataDirectory(QDir(dataDirectory).absolutePath())
    , m_requestPath(QDir(dataDirectory).filePath(QStringLiteral("solvane.activate")))
    , m_lockPath(QDir(dataDirectory).filePath(QStringLiteral("solvane.lock")))
{
    QDir().mkpath(dataDirectory);
}

SingleInstance::~SingleInstance()
{
    if (m_lockHandle == -1)
        return;
#ifdef Q_OS_WIN
    CloseHandle(reinterpret_cast<HANDLE>(m_lockHandle));
#else
    ::close(int(m_lockHandle));
#endif
}

SingleInstance::Role SingleInstance::claim()
{
    switch (takeLock()) {
    case Lock::taken:
        watchForRequests();
        return Role::primary;
    case Lock::unavailable:
        return Role::primary; // no lock can be made here at all
    case Lock::heldByAnother:
        break;
    }
    askRunningCopyToShow();
    return Role::secondary;
}

SingleInstance::Lock SingleInstance::takeLock()
{
#ifdef Q_OS_WIN
    // Opened for nobody else: a later open fails until this process ends.
    // Handles are not inherited by the programs the application starts.
    const HANDLE handle
        = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_lockPath).utf16()),
                      GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? Lock::heldByAnother : Lock::unavailable;
    m_lockHandle = reinterpret_cast<qintptr>(handle);
    return Lock::taken;
#else
    // Close-on-exec: a browser the application starts must not inherit the
    // lock and hold it after the application has ended.
    const int descriptor = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return Lock::unavailable;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(descriptor);
        return held ? Lock::heldByAnother : Lock::unavailable;
    }
    m_lockHandle = descriptor;
    return Lock::taken;
#endif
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
