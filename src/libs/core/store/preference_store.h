// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "store/preference_file_reader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLockFile>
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
// kept. A file that is not a regular file, or that cannot be opened or read,
// is never touched: every use of the store fails instead, until it can be
// read again.
//
// A damaged file (see PreferenceFileReader: damage that a rewrite would lose
// or change, or no JSON object at all) serves the reads with what can still
// be read of it, and is never written over: the next change first keeps its
// bytes in a copy beside it (preferences.json.damaged-1, -2...; the newest
// few are kept), complete and on the disk, and only then replaces the file
// with what could be read and the change. From then on the deliveries are
// recorded again. One that is only in another form of the same JSON (a byte
// order mark, UTF-16, NUL bytes at its end) is read in full and rewritten as
// plain JSON with the next change, without a copy.
//
// The application makes one store and hands it to the objects that need it.
// It is synchronous: the file is a few kilobytes of JSON.
//
// A change that cannot reach the disk (full disk, read-only folder, lock not
// obtained, no room for the copy of a damaged file) throws StoreError, leaves the file as it was, and is
// kept: it stays visible to reads and is applied again, before anything
// else, by the next change or by writeUnsavedChanges().
class PreferenceStore
{
public:
    using Edit = std::function<void(QJsonObject &)>;

    // A store on `filePath`; nothing is read until it is first used.
    explicit PreferenceStore(QString filePath);
    Q_DISABLE_COPY_MOVE(PreferenceStore)
    ~PreferenceStore() = default;

    // <AppDataLocation>/preferences.json
    static QString defaultFilePath();

    // Typed reads: none for an absent key; StoreError for a value of another
    // type. Each reads the file first unless it has been read already; a
    // file that cannot be read or parsed throws StoreError, and the next use
    // reads it again.
    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    // The raw value, Undefined when absent.
    QJsonValue value(const QString &key) const;

    // Removal, on disk when it returns. Throws StoreError.
    void remove(const QString &key);

    // Applies `edit` to the file as it is on disk now, in one checked atomic
    // rewrite under the lock (see above). Throws StoreError; the edit is then
    // kept for the next write.
    void change(const Edit &edit);

    // Writes the changes that could not be written before, if any. Throws
    // StoreError when they still cannot be written.
    void writeUnsavedChanges();
    bool hasUnsavedChanges() const { return !m_unsaved.isEmpty(); }

    // How long a change waits for a lock that another live process holds
    // before it fails (the change is then kept, see above). A write holds
    // the lock for milliseconds; the window does not freeze for longer.
    static constexpr std::chrono::milliseconds lockWait{1000};
    // A lock file older than this, by the clock of the file system that holds
    // it, is taken over: it was left by a process that ended on another
    // machine (a shared home), or by one that hangs.
    static constexpr std::chrono::milliseconds abandonedLockAge{10000};

    // A damaged file is kept in at most this many copies beside it
    // (preferences.json.damaged-1, -2...); the oldest goes first.
    static constexpr int damagedCopiesKept = 3;
    // The copies of damaged files beside `filePath`, oldest first.
    static QStringList damagedCopies(const QString &filePath);

private:
    // What the file holds; a missing or empty file holds no values.
    struct FileState {
        QByteArray content;
        QJsonObject values;
        PreferenceFileReader::Readable readable = PreferenceFileReader::Readable::whole;
        QString problem;
    };

    // Reads the file unless it has been read already (see the reads above).
    void load() const;
    // Throws StoreError when the file is there but cannot be read.
    static FileState readFile(const QString &filePath);
    // What can be read of the file, with a warning when it is damaged.
    static QJsonObject readObject(const QString &filePath);
    // Keeps the bytes of a damaged file beside it, unless its newest copy
    // holds them already. Throws StoreError when the copy cannot be written.
    static void keepDamagedCopy(const QString &filePath, const QByteArray &content);
    void takeLock(QLockFile &lock) const;
    void apply(QList<Edit> edits);

    QString m_filePath;
    // What the file held at the last read or write, with the unsaved edits
    // applied; filled on first use.
    mutable std::optional<QJsonObject> m_values;
    QList<Edit> m_unsaved;
};
