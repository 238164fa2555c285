// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class PreferenceStore;

// Points the application's preference file at a fresh, empty location for
// the duration of a test.
class TempPreferences
{
public:
    TempPreferences();
    ~TempPreferences();
    TempPreferences(const TempPreferences &) = delete;
    TempPreferences &operator=(const TempPreferences &) = delete;

    QString filePath() const;
    // Replaces the file's content as another process (or a user) would.
    void writeFile(const QByteArray &content) const;
    QByteArray readFile() const;
    // The file as a JSON object (empty when it is not one), and written as one.
    QJsonObject readObject() const;
    void writeObject(const QJsonObject &object) const;
    // The texts of the list stored under `key` in the file (see
    // storedStringList()).
    QStringList storedList(const QString &key) const;
    // A store on the file, reading it afresh as a new process would.
    std::shared_ptr<PreferenceStore> openStore() const;
    // The copies of damaged files that the store kept beside the file, oldest
    // first: each one's name and bytes.
    using Copies = QList<std::pair<QString, QByteArray>>;
    Copies damagedCopies() const;
};

// The texts of the list stored under `key` in a preference file's content;
// empty when the key is absent or the content is not a JSON object.
QStringList storedStringList(const QByteArray &content, const QString &key);
