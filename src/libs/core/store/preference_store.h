#pragma once

#include <QCoro/QCoroTask>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The application's persistent key-value preferences: one JSON object in one
// file under the application data location.
//
// Reads are served from memory. Every change is an edit of the JSON object
// (set a key, append to a list, drop one value...) applied to the file as it
// is on disk right now: under a lock file shared by every process of the
// user, the file is read again, the edit is applied to what was read, and
// the whole file is replaced through QSaveFile, every write checked, so the
// file on disk is always either the old or the new version and no process
// overwrites what another one wrote. Keys the program does not know are
// kept. A file that cannot be read or parsed, or that is not a regular file,
// is never overwritten: obtaining the store fails instead, and the next
// attempt reads it again.
//
// A change that cannot reach the disk (full disk, lock not obtained, file
// damaged meanwhile) throws StoreError, leaves the file as it was, and is
// kept: it stays visible to reads and is applied again, before anything
// else, by the next change or by writeUnsavedChanges().
class PreferenceStore
{
public:
    using Edit = std::function<void(QJsonObject &)>;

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

    QString filePath() const { return m_filePath; }

    // Typed reads: none for an absent key; StoreError for a value of another type.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    // The raw value, Undefined when absent.
    QJsonValue value(const QString &key) const { return m_values.value(key); }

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

    // Applies `edit` to the file as it is on disk now, in one checked atomic
    // rewrite under the lock (see above). Throws StoreError; the edit is then
    // kept for the next write.
    void change(const Edit &edit);

    // Writes the changes that could not be written before, if any. Throws
    // StoreError when they still cannot be written.
    void writeUnsavedChanges();
    bool hasUnsavedChanges() const { return !m_unsaved.isEmpty(); }

    // How long a change waits for another process's lock before it fails.
    static constexpr std::chrono::milliseconds lockWait{5000};

private:
    PreferenceStore(QString filePath, QJsonObject values);

    static QJsonObject readObject(const QString &filePath);
    void apply(QList<Edit> edits);

    QString m_filePath;
    QJsonObject m_values;
    QList<Edit> m_unsaved;
};
