// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "platform/single_instance.h"

#include "logging.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

void warnUnguarded(const QString &why)
{
    qCWarning(lcStartup).noquote() << QStringLiteral("One running copy: %1; this start shows its own window.").arg(why);
}

#ifdef Q_OS_WIN

// Opens (or creates) a file of the guard's folder: a link there is opened as
// itself, not followed, and only a file on disk is accepted. Returns
// INVALID_HANDLE_VALUE with the reason in `reason` (and the system's error
// in `error`).
HANDLE openGuardFile(const QString &path, DWORD access, DWORD share, QString &reason, DWORD &error)
{
    const HANDLE handle
        = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()), access, share, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        reason = qt_error_string(int(error));
        return handle;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)
        || (information.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(handle);
        error = ERROR_INVALID_HANDLE;
        reason = QStringLiteral("%1 is not a plain file").arg(QDir::toNativeSeparators(path));
        return INVALID_HANDLE_VALUE;
    }
    error = 0;
    return handle;
}

#else

// Opens (or creates) a file of the guard's folder: never through a symbolic
// link, never waiting (a FIFO would), and only a regular file. Returns the
// descriptor, or -1 with the reason.
int openGuardFile(const QString &path, int access, QString &reason)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        reason = errno == ELOOP ? QStringLiteral("%1 is a symbolic link").arg(path)
                                : QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        reason = QStringLiteral("%1 is not a regular file").arg(path);
        return -1;
    }
    return descriptor;
}

#endif

} // namespace

SingleInstance::SingleInstance(const QString &directory, std::chrono::milliseconds handOverWait, QObject *parent)
    : QObject(parent)
    , m_directory(QDir(directory).absolutePath())
    , m_requestPath(QDir(directory).filePath(QStringLiteral("solvane.activate")))
    , m_lockPath(QDir(directory).filePath(QStringLiteral("solvane.lock")))
    , m_handOverWait(handOverWait)
{
    QDir().mkpath(m_directory);
}

SingleInstance::~SingleInstance()
{
    closeLock();
}

QString SingleInstance::defaultDirectory()
{
#ifdef Q_OS_WIN
    // The roaming data folder follows the user to every machine (a school
    // network keeps it on a server); the local one does not. Each logon
    // session (the console, a Remote Desktop session) has its own copy.
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session))
        session = 0;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/session-")
        + QString::number(session);
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        QString name = QCoreApplication::organizationName() + QLatin1Char('-') + QCoreApplication::applicationName();
        if (name == QLatin1String("-"))
            name = QStringLiteral("solvane");
        return QDir(runtime).filePath(name);
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#endif
}

SingleInstance::Role SingleInstance::claim()
{
    switch (takeLock()) {
    case Lock::taken:
        watchForRequests();
        return Role::primary;
    case Lock::unavailable:
        return Role::primary;
    case Lock::heldByAnother:
        break;
    }
    return askRunningCopyToShow() ? Role::secondary : Role::primary;
}

SingleInstance::Lock SingleInstance::takeLock()
{
    QString reason;
#ifdef Q_OS_WIN
    // Opened for nobody else: a later open fails until this process ends,
    // and the file cannot be removed meanwhile. Handles are not inherited by
    // the programs the application starts.
    DWORD error = 0;
    const HANDLE handle = openGuardFile(m_lockPath, GENERIC_READ | GENERIC_WRITE, 0, reason, error);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error == ERROR_SHARING_VIOLATION)
            return Lock::heldByAnother;
        warnUnguarded(QStringLiteral("cannot take the lock %1").arg(reason));
        return Lock::unavailable;
    }
    m_lockHandle = reinterpret_cast<qintptr>(handle);
    return Lock::taken;
#else
    // Close-on-exec: a browser the application starts must not inherit the
    // lock and hold it after the application has ended.
    const int descriptor = openGuardFile(m_lockPath, O_RDWR, reason);
    if (descriptor < 0) {
        warnUnguarded(QStringLiteral("cannot take the lock: %1").arg(reason));
        return Lock::unavailable;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return Lock::heldByAnother;
        warnUnguarded(
            QStringLiteral("cannot lock %1: %2").arg(m_lockPath, QString::fromLocal8Bit(std::strerror(error))));
        return Lock::unavailable;
    }
    m_lockHandle = descriptor;
    return Lock::taken;
#endif
}

void SingleInstance::closeLock()
{
    if (m_lockHandle == -1)
        return;
#ifdef Q_OS_WIN
    CloseHandle(reinterpret_cast<HANDLE>(m_lockHandle));
#else
    ::close(int(m_lockHandle));
#endif
    m_lockHandle = -1;
}

void SingleInstance::watchForRequests()
{
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::folderChanged);
    if (!m_watcher->addPath(m_directory))
        qCWarning(lcStartup).noquote() << QStringLiteral(
                                              "One running copy: cannot watch %1; later starts cannot reach this one")
                                              .arg(QDir::toNativeSeparators(m_directory));
    // A request may have come between taking the lock and watching, or
    // been left by a later start whose running copy ended before taking it;
    // either way this copy is the one to show. It is taken once the event
    // loop runs, when the caller of claim() listens for activationRequested.
    QMetaObject::invokeMethod(this, &SingleInstance::takeRequest, Qt::QueuedConnection);
}

void SingleInstance::folderChanged()
{
    keepTheLock();
    takeRequest();
}

void SingleInstance::takeRequest()
{
    // Removing the file is the answer the later start waits for. Several
    // requests at once are one file, and one window to show. Whatever stands
    // there is removed as itself: a link, not what it points to.
    const QFileInfo request(m_requestPath);
    if ((request.exists() || request.isSymLink()) && QFile::remove(m_requestPath))
        Q_EMIT activationRequested();
}

void SingleInstance::keepTheLock()
{
#ifndef Q_OS_WIN
    // On Windows the open lock file cannot be removed. Elsewhere it can, and
    // a later start would then make and lock a new one: take the file at the
    // lock's place again, so that later starts keep finding this copy.
    if (m_lockHandle == -1)
        return;
    struct stat held { };
    struct stat named { };
    if (::fstat(int(m_lockHandle), &held) == 0 && ::lstat(QFile::encodeName(m_lockPath).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return;
    QString reason;
    const int descriptor = openGuardFile(m_lockPath, O_RDWR, reason);
    if (descriptor < 0) {
        qCWarning(lcStartup).noquote() << QStringLiteral(
                                              "One running copy: the lock was removed and cannot be made again (%1);"
                                              " later starts will show windows of their own")
                                              .arg(reason);
        return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        qCWarning(lcStartup).noquote() << QStringLiteral(
            "One running copy: the lock was removed, and another copy holds the new one");
        return;
    }
    closeLock();
    m_lockHandle = descriptor;
    qCWarning(lcStartup).noquote()
        << QStringLiteral("One running copy: the lock %1 was removed; it is taken again").arg(m_lockPath);
#endif
}

bool SingleInstance::askRunningCopyToShow()
{
    QString reason;
#ifdef Q_OS_WIN
    DWORD error = 0;
    const HANDLE request = openGuardFile(m_requestPath, GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, reason, error);
    if (request == INVALID_HANDLE_VALUE) {
        warnUnguarded(QStringLiteral("cannot ask the running copy (%1)").arg(reason));
        return false;
    }
    CloseHandle(request);
#else
    const int request = openGuardFile(m_requestPath, O_WRONLY, reason);
    if (request < 0) {
        warnUnguarded(QStringLiteral("cannot ask the running copy (%1)").arg(reason));
        return false;
    }
    ::close(request);
#endif
    // Ended once the running copy has taken the request. The file stays when
    // it does not in time: the running copy takes it later, or the next
    // running copy does when it starts.
    const QDeadlineTimer deadline(m_handOverWait);
    while (QFileInfo::exists(m_requestPath)) {
        if (deadline.hasExpired()) {
            warnUnguarded(QStringLiteral("the running copy did not answer within %1 ms").arg(m_handOverWait.count()));
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}
