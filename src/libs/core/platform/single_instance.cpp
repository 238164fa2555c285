#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray activateMessage = QByteArrayLiteral("activate\n");
// The running copy's answer: the request has been read.
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName(dataDirectory))
    , m_lock(QDir(dataDirectory).filePath(QStringLiteral("solvane.lock")))
{
    QDir().mkpath(dataDirectory);
    // Held for the whole run, however long: only a dead holder makes it stale.
    m_lock.setStaleLockTime(std::chrono::milliseconds::zero());
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &dataDirectory)
{
    const QByteArray path = QDir(dataDirectory).absolutePath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("org.velmora.Solvane-") + QString::fromLatin1(digest);
}

SingleInstance::Role SingleInstance::claim()
{
    if (m_lock.tryLock(std::chrono::milliseconds::zero())) {
        listen();
        return Role::primary;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Role::primary; // no lock can be made here at all
    askRunningCopyToShow();
    return Role::secondary;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket of this name is a leftover of a crash.
    QLocalServer::removeServer(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            // The message may already be there when the connection is taken
            // (Windows pipes), arrive later, or come with the disconnection:
            // each of the three reads what has arrived.
            const auto readMessages = [this, socket] {
                while (socket->canReadLine()) {
                    if (socket->readLine() != activateMessage)
                        continue;
                    socket->write(acknowledgement);
                    Q_EMIT activationRequested();
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, readMessages);
            connect(socket, &QLocalSocket::disconnected, this, [socket, readMessages] {
                readMessages();
                socket->deleteLater();
            });
            readMessages();
        }
    });
    return m_server->listen(m_serverName);
}

bool SingleInstance::askRunningCopyToShow() const
{
    // The running copy may have taken the lock a moment ago and not be
    // listening yet: try again for a while.
    const QDeadlineTimer deadline(handOverWait);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(500)) {
            socket.write(activateMessage);
            socket.waitForBytesWritten(1000);
            // Waiting for the answer keeps the connection open until the
            // request has been read: a pipe closed too early on Windows can
            // take the unread request with it.
            bool answered = socket.canReadLine();
            while (!answered && socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                answered = socket.canReadLine();
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(1000);
            return answered;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}
