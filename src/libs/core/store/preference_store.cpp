// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "store/preference_store.h"

#include "logging.h"
#include "store/store_error.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

QString describeType(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// The time of the file system that holds `directory`: the modification time
// of a file made there now. A lock file left by another machine on a shared
// home is dated by the file server's clock, which need not agree with ours.
QDateTime fileSystemNow(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral("/.solvane-clock-XXXXXX"));
    if (probe.open()) {
        QDateTime now = QFileInfo(probe.fileName()).lastModified();
        if (now.isValid())
            return now;
    }
    return QDateTime::currentDateTime();
}

// A lock held longer than any write takes was left behind: by a process that
// ended on another machine (a shared or roaming home), which Qt cannot
// check, or by one that hangs. `now` is the file system's time.
bool isAbandoned(const QString &lockPath, const QDateTime &now)
{
    const QDateTime locked = QFileInfo(lockPath).lastModified();
    if (!locked.isValid())
        return false;
    return std::abs(locked.msecsTo(now)) > PreferenceStore::abandonedLockAge.count();
}

// Replaces the file at `path` with `content` in one rename. QSaveFile::commit()
// does not look at its own final flush: on a full disk it would rename a short
// or empty file over the good one. Every count and the flush are checked here,
// and nothing is committed after a failure; StoreError says `what` failed.
void writeWhole(const QString &path, const QByteArray &content, const QString &what)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("cannot %1: %2").arg(what, file.errorString()));
    const qint64 written = file.write(content);
    if (written != content.size() || !file.flush()) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("only part of the file could be written");
        file.cancelWriting();
        throw StoreError(QStringLiteral("cannot %1: %2").arg(what, reason));
    }
    if (!file.commit())
        throw StoreError(QStringLiteral("cannot %1: %2").arg(what, file.errorString()));
}

// The copies of damaged files beside `filePath` (<name>.damaged-<number>),
// with their numbers, oldest first.
QList<std::pair<quint32, QString>> numberedCopies(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    QList<std::pair<quint32, QString>> numbered;
    const QStringList names
        = QDir(info.absolutePath()).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        bool ok = false;
        const quint32 number = QStringView(name).mid(prefix.size()).toUInt(&ok);
        if (ok && number > 0 && name == prefix + QString::number(number))
            numbered.append({number, info.absolutePath() + QLatin1Char('/') + name});
    }
    std::sort(numbered.begin(), numbered.end());
    return numbered;
}

[[noreturn]] void throwWrongType(const QString &key, const QString &wanted, const QJsonValue &found)
{
    throw StoreError(QStringLiteral("preference \"%1\" holds %2, not %3").arg(key, describeType(found), wanted));
}

} // namespace

PreferenceStore::PreferenceStore(QString filePath)
    : m_filePath(std::move(filePath))
{ }

QString PreferenceStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

void PreferenceStore::load() const
{
    if (m_values)
        return;
    QJsonObject values = readObject(m_filePath);
    // Edits that could not be written are still what reads see.
    for (const Edit &edit : m_unsaved)
        edit(values);
    m_values = std::move(values);
}

QJsonValue PreferenceStore::value(const QString &key) const
{
    load();
    return m_values->value(key);
}

PreferenceStore::FileState PreferenceStore::readFile(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink())
        return {};
    // Opening a FIFO (or a device) would block until someone writes to it,
    // before the first frame and deaf to a close or a termination signal.
    if (!info.isFile())
        throw StoreError(QStringLiteral("cannot read %1: not a regular file").arg(filePath));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    FileState state;
    state.content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    if (state.content.trimmed().isEmpty())
        return state;

    PreferenceFileReader::Result result = PreferenceFileReader::read(state.content);
    state.values = std::move(result.values);
    state.readable = result.readable;
    state.problem = std::move(result.problem);
    return state;
}

QJsonObject PreferenceStore::readObject(const QString &filePath)
{
    FileState state = readFile(filePath);
    const QString path = QDir::toNativeSeparators(filePath);
    switch (state.readable) {
    case PreferenceFileReader::Readable::whole:
        if (!state.problem.isEmpty())
            qCWarning(lcStore).noquote() << QStringLiteral(
                                                "Preferences: %1 is not plain JSON (%2); read in full, and written "
                                                "as plain JSON with the next change")
                                                .arg(path, state.problem);
        break;
    case PreferenceFileReader::Readable::part:
        qCWarning(lcStore).noquote() << QStringLiteral(
                                            "Preferences: %1 is damaged (%2); using what can be read. The next "
                                            "change keeps its bytes in a copy beside it and writes a new file")
                                            .arg(path, state.problem);
        break;
    case PreferenceFileReader::Readable::nothing:
        qCWarning(lcStore).noquote() << QStringLiteral(
                                            "Preferences: %1 is damaged (%2); nothing of it can be read. The next "
                                            "change keeps its bytes in a copy beside it and writes a new file")
                                            .arg(path, state.problem);
        break;
    }
    return std::move(state.values);
}

QStringList PreferenceStore::damagedCopies(const QString &filePath)
{
    const QList<std::pair<quint32, QString>> numbered = numberedCopies(filePath);
    QStringList paths;
    for (const auto &copy : numbered)
        paths.append(copy.second);
    return paths;
}

void PreferenceStore::keepDamagedCopy(const QString &filePath, const QByteArray &content)
{
    const QList<std::pair<quint32, QString>> numbered = numberedCopies(filePath);
    if (!numbered.isEmpty()) {
        // Kept already, by a change that could not write the new file.
        QFile newest(numbered.last().second);
        if (newest.size() == content.size() && newest.open(QIODevice::ReadOnly) && newest.readAll() == content)
            return;
    }
    const qint64 number = numbered.isEmpty() ? 1 : qint64(numbered.last().first) + 1;
    const QFileInfo info(filePath);
    const QString copyPath
        = info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".damaged-%1").arg(number);

    // Complete and on the disk before anything replaces the file: a failure
    // here leaves the file as it is, and the change is kept for later.
    writeWhole(copyPath, content, QStringLiteral("keep a copy of the damaged %1").arg(filePath));
    QStringList copies = damagedCopies(filePath);
    while (copies.size() > damagedCopiesKept) {
        const QString oldest = copies.takeFirst();
        if (!QFile::remove(oldest))
            qCWarning(lcStore).noquote()
                << QStringLiteral("Preferences: cannot remove the old copy %1").arg(QDir::toNativeSeparators(oldest));
    }
    qCWarning(lcStore).noquote() << QStringLiteral("Preferences: %1 is damaged; its bytes are kept in %2, before a new "
                                                   "file takes what could be read")
                                        .arg(QDir::toNativeSeparators(filePath), QDir::toNativeSeparators(copyPath));
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QJsonValue value = this->value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        throwWrongType(key, QStringLiteral("a string"), value);
    return value.toString();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QJsonValue value = this->value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isBool())
        throwWrongType(key, QStringLiteral("a boolean"), value);
    return value.toBool();
}

void PreferenceStore::remove(const QString &key)
{
    change([key](QJsonObject &values) { values.remove(key); });
}

void PreferenceStore::change(const Edit &edit)
{
    QList<Edit> edits = m_unsaved;
    edits.append(edit);
    try {
        apply(std::move(edits));
    } catch (const StoreError &) {
        // Kept, and visible to reads, until a later write gets it to the disk.
        m_unsaved.append(edit);
        if (m_values)
            edit(*m_values);
        throw;
    }
}

void PreferenceStore::writeUnsavedChanges()
{
    if (!m_unsaved.isEmpty())
        apply(m_unsaved);
}

void PreferenceStore::takeLock(QLockFile &lock) const
{
    // A lock of a process of this machine that has ended is taken over at
    // once (Qt checks the process); a live holder is waited for, briefly, as
    // a write takes milliseconds; a lock older than any write is taken over.
    lock.setStaleLockTime(std::chrono::milliseconds::zero());
    const QDeadlineTimer deadline(lockWait);
    const QString lockPath = m_filePath + QStringLiteral(".lock");
    // The file system's time, read once (a file made for it) when the lock
    // is first found taken, then followed on our own clock.
    QDateTime fileSystemStart;
    QElapsedTimer sinceStart;
    std::chrono::milliseconds pause(5);
    while (!lock.tryLock(std::chrono::milliseconds::zero())) {
        if (lock.error() != QLockFile::LockFailedError)
            throw StoreError(QStringLiteral("cannot lock %1 (error %2)").arg(m_filePath).arg(int(lock.error())));
        if (!fileSystemStart.isValid()) {
            fileSystemStart = fileSystemNow(QFileInfo(lockPath).absolutePath());
            sinceStart.start();
        }
        if (isAbandoned(lockPath, fileSystemStart.addMSecs(sinceStart.elapsed()))) {
            qint64 pid = 0;
            QString host;
            QString application;
            lock.getLockInfo(&pid, &host, &application);
            if (lock.removeStaleLockFile()) {
                qCWarning(lcStore).noquote()
                    << QStringLiteral("Preferences: took over %1, older than %2 s, of process %3 on %4")
                           .arg(QDir::toNativeSeparators(lockPath))
                           .arg(abandonedLockAge.count() / 1000)
                           .arg(pid)
                           .arg(host.isEmpty() ? QStringLiteral("an unknown machine") : host);
                continue;
            }
        }
        if (deadline.hasExpired())
            throw StoreError(QStringLiteral("cannot lock %1: another process holds it").arg(m_filePath));
        QThread::msleep(ulong(std::clamp<qint64>(deadline.remainingTime(), 0, pause.count())));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the argument may be m_unsaved, which this clears
void PreferenceStore::apply(QList<Edit> edits)
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw StoreError(QStringLiteral("cannot create %1").arg(info.absolutePath()));

    // Every process of the user edits the file under this lock, so none of
    // them replaces the file with a version that misses another's edit.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    takeLock(lock);

    FileState state = readFile(m_filePath);
    // A damaged file is never written over: its bytes are kept beside it
    // first, and the new file holds what could be read of it.
    if (state.readable != PreferenceFileReader::Readable::whole)
        keepDamagedCopy(m_filePath, state.content);
    QJsonObject values = std::move(state.values);
    for (const Edit &edit : edits)
        edit(values);

    writeWhole(m_filePath, PreferenceFileReader::contentFor(values), QStringLiteral("write %1").arg(m_filePath));

    m_values = std::move(values);
    m_unsaved.clear();
}
