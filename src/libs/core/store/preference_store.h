#pragma once

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The application's persistent key-value preferences: one JSON object in one
// file under the application data location.
//
// Reads are served from memory. Every write updates memory first, so it is
// visible to later reads at once, and then rewrites the whole file through
// QSaveFile, so the file on disk is always either the old or the new version.
// Writes reach the disk in the order they were made. A file that cannot be read
// or parsed is never overwritten: obtaining the store fails instead, and the
// next attempt reads it again. Keys the program does not know are kept.
class PreferenceStore
{
public:
    Q_DISABLE_COPY_MOVE(PreferenceStore)
    ~PreferenceStore() = default;

    // The one shared instance of the process. The first call loads the file;
    // later calls return the same instance. Throws StoreError when the file
    // cannot be read or parsed.
    static QCoro::Task<std::shared_ptr<PreferenceStore>> instance();

    // The shared instance if it has already been obtained, else nullptr. For
    // work that must finish synchronously, such as the last writes at quit.
    static std::shared_ptr<PreferenceStore> loadedInstance();

    // Forgets the shared instance, so that the next instance() reads the file
    // again. Tests use it to simulate a new process.
    static void resetSharedInstance();

    // <AppDataLocation>/preferences.json
    static QString defaultFilePath();

    // Opens a store on the given file, independent of the shared instance.
    // Throws StoreError when the file exists but cannot be read or parsed.
    static std::shared_ptr<PreferenceStore> openFile(const QString &filePath);

    QString filePath() const { return _filePath; }

    // Typed reads: none for an absent key; StoreError for a value of another type.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    // Writes and removal; each is in memory at once and on disk when the task
    // completes. They answer true; a failed disk write throws StoreError.
    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setBool(const QString &key, bool value);
    QCoro::Task<bool> setStringList(const QString &key, const QStringList &value);
    QCoro::Task<bool> remove(const QString &key);

    // The same writes, finished before they return. Throw StoreError.
    void writeStringList(const QString &key, const QStringList &value);
    void removeKey(const QString &key);

    // Several lists written in one file update: either all reach the disk or
    // none does. An empty list removes its key.
    void writeStringLists(const QList<std::pair<QString, QStringList>> &values);

private:
    PreferenceStore(QString filePath, QJsonObject values);

    void persist() const;

    QString _filePath;
    QJsonObject _values;
};
