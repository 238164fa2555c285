// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QFileSystemWatcher;

// One running copy of the application per user and logon. The first start
// holds a lock on a file in a folder of this machine and logon for its whole
// run and watches that folder; a later start finds the lock taken, leaves a
// request file beside it for the running copy to show its window, waits
// until the running copy has taken the request, and ends. The lock is the
// system's own lock on an open file (flock, or a file opened for nobody else
// on Windows): it ends with its process however that ends, so a copy that
// crashed leaves no lock behind, and taking it writes nothing to the disk.
//
// The folder is never one that a network redirects (see defaultDirectory()),
// so the same user logged on at two machines, or twice at one, gets a window
// at each. Files planted in it (a link to a file elsewhere, a FIFO, a folder)
// are neither followed nor waited on. Where the guard cannot work (a folder
// that cannot be written, such a planted file, a running copy that does not
// answer in time), the start logs why and shows its own window: a second
// window is better than none.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Role {
        // This process is the running copy (or runs unguarded).
        primary,
        // Another copy runs; it has been asked to show its window.
        secondary,
    };

    // How long a later start waits for the running copy to take its request
    // (it may be starting up itself, or busy for a moment).
    static constexpr std::chrono::milliseconds defaultHandOverWait{5000};

    explicit SingleInstance(const QString &directory, std::chrono::milliseconds handOverWait = defaultHandOverWait,
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // A folder of this machine and this logon that no network redirects:
    // on Windows the local (not roaming) application data folder, one
    // subfolder per logon session; elsewhere the user's runtime folder
    // ($XDG_RUNTIME_DIR) when there is one, else the local application data
    // folder.
    static QString defaultDirectory();

    // Decides which copy this process is.
    Role claim();
    // Whether this process holds the lock (false when it runs unguarded).
    bool isGuarding() const { return m_lockHandle != -1; }

Q_SIGNALS:
    // A later start asked this copy to show its window.
    void activationRequested();

private:
    enum class Lock { taken, heldByAnother, unavailable };
    Lock takeLock();
    void watchForRequests();
    void folderChanged();
    void takeRequest();
    void keepTheLock();
    bool askRunningCopyToShow();
    void closeLock();

    QString m_directory;
    QString m_requestPath;
    QString m_lockPath;
    std::chrono::milliseconds m_handOverWait;
    // The open lock file: a descriptor, or a HANDLE on Windows.
    qintptr m_lockHandle = -1;
    QFileSystemWatcher *m_watcher = nullptr;
};
