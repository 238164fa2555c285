#include "store/preference_store.h"

#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <chrono>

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

QJsonObject PreferenceStore::readObject(const QString &filePath)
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
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    if (content.trimmed().isEmpty())
        return {};

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw StoreError(QStringLiteral("cannot parse %1: %2").arg(filePath, parseError.errorString()));
    if (!document.isObject())
        throw StoreError(QStringLiteral("cannot parse %1: the top level is not an object").arg(filePath));
    return document.object();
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

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const QJsonValue value = this->value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        throwWrongType(key, QStringLiteral("a list of strings"), value);
    QStringList list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isString())
            throwWrongType(key, QStringLiteral("a list of strings"), value);
        list.append(item.toString());
    }
    return list;
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    change([key, value](QJsonObject &values) { values.insert(key, value); });
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    change([key, value](QJsonObject &values) { values.insert(key, value); });
}

void PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    const QJsonArray array = QJsonArray::fromStringList(value);
    change([key, array](QJsonObject &values) { values.insert(key, array); });
}

void PreferenceStore::setStringLists(const QList<std::pair<QString, QStringList>> &lists)
{
    change([lists](QJsonObject &values) {
        for (const auto &[key, list] : lists) {
            if (list.isEmpty())
                values.remove(key);
            else
                values.insert(key, QJsonArray::fromStringList(list));
        }
    });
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

void PreferenceStore::apply(QList<Edit> edits)
{
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw StoreError(QStringLiteral("cannot create %1").arg(info.absolutePath()));

    // Every process of the user edits the file under this lock, so none of
    // them replaces the file with a version that misses another's edit.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    // A lock held by a process that died is taken over at once (Qt checks the
    // process); only a live holder is waited for.
    lock.setStaleLockTime(std::chrono::milliseconds::zero());
    if (!lock.tryLock(lockWait))
        throw StoreError(QStringLiteral("cannot lock %1 (error %2)").arg(m_filePath).arg(int(lock.error())));

    QJsonObject values = readObject(m_filePath);
    for (const Edit &edit : edits)
        edit(values);

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString()));
    // QSaveFile::commit() does not look at its own final flush: on a full disk
    // it would rename a short or empty file over the good one. Every count and
    // the flush are checked here, and nothing is committed after a failure.
    const QByteArray content = QJsonDocument(values).toJson(QJsonDocument::Indented);
    const qint64 written = file.write(content);
    if (written != content.size() || !file.flush()) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("only part of the file could be written");
        file.cancelWriting();
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(m_filePath, reason));
    }
    if (!file.commit())
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString()));

    m_values = std::move(values);
    m_unsaved.clear();
}
