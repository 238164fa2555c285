#include "store/preference_store.h"

#include "store/store_error.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include <chrono>

namespace {

std::shared_ptr<PreferenceStore> &sharedInstance()
{
    static std::shared_ptr<PreferenceStore> instance;
    return instance;
}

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

PreferenceStore::PreferenceStore(QString filePath, QJsonObject values)
    : _filePath(std::move(filePath))
    , _values(std::move(values))
{
}

QCoro::Task<std::shared_ptr<PreferenceStore>> PreferenceStore::instance()
{
    if (auto existing = sharedInstance())
        co_return existing;

    // Obtaining the store is asynchronous: the caller's first frame is not held
    // up by the file read.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));

    // Another caller may have loaded it while this one waited.
    if (auto existing = sharedInstance())
        co_return existing;
    auto store = openFile(defaultFilePath());
    sharedInstance() = store;
    co_return store;
}

std::shared_ptr<PreferenceStore> PreferenceStore::loadedInstance()
{
    return sharedInstance();
}

void PreferenceStore::resetSharedInstance()
{
    sharedInstance().reset();
}

QString PreferenceStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

std::shared_ptr<PreferenceStore> PreferenceStore::openFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists())
        return std::shared_ptr<PreferenceStore>(new PreferenceStore(filePath, {}));
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError(QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    if (content.trimmed().isEmpty())
        return std::shared_ptr<PreferenceStore>(new PreferenceStore(filePath, {}));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw StoreError(QStringLiteral("cannot parse %1: %2").arg(filePath, parseError.errorString()));
    if (!document.isObject())
        throw StoreError(QStringLiteral("cannot parse %1: the top level is not an object").arg(filePath));
    return std::shared_ptr<PreferenceStore>(new PreferenceStore(filePath, document.object()));
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QJsonValue value = _values.value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        throwWrongType(key, QStringLiteral("a string"), value);
    return value.toString();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QJsonValue value = _values.value(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isBool())
        throwWrongType(key, QStringLiteral("a boolean"), value);
    return value.toBool();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const QJsonValue value = _values.value(key);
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

QCoro::Task<bool> PreferenceStore::setString(const QString &key, const QString &value)
{
    _values.insert(key, value);
    persist();
    co_return true;
}

QCoro::Task<bool> PreferenceStore::setBool(const QString &key, bool value)
{
    _values.insert(key, value);
    persist();
    co_return true;
}

QCoro::Task<bool> PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    writeStringList(key, value);
    co_return true;
}

QCoro::Task<bool> PreferenceStore::remove(const QString &key)
{
    removeKey(key);
    co_return true;
}

void PreferenceStore::writeStringList(const QString &key, const QStringList &value)
{
    _values.insert(key, QJsonArray::fromStringList(value));
    persist();
}

void PreferenceStore::writeStringLists(const QList<std::pair<QString, QStringList>> &values)
{
    for (const auto &[key, list] : values) {
        if (list.isEmpty())
            _values.remove(key);
        else
            _values.insert(key, QJsonArray::fromStringList(list));
    }
    persist();
}

void PreferenceStore::removeKey(const QString &key)
{
    _values.remove(key);
    persist();
}

void PreferenceStore::persist() const
{
    const QFileInfo info(_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw StoreError(QStringLiteral("cannot create %1").arg(info.absolutePath()));
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(_filePath, file.errorString()));
    file.write(QJsonDocument(_values).toJson(QJsonDocument::Indented));
    if (!file.commit())
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(_filePath, file.errorString()));
}
