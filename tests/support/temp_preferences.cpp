// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "temp_preferences.h"

#include "store/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

TempPreferences::TempPreferences()
{
    // A location of its own for every fixture: work that an earlier test left
    // running (a resubmission, say) writes to its own file, never to this one.
    static int fixtures = 0;
    // Read only once, so each fixture adds a number to the original name: "app-1", then "app-2",
    // never "app-1-2".
    static const QString baseName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("%1-%2").arg(baseName).arg(++fixtures));
    // Test mode points the standard locations at test folders, keeping the preference file derived
    // from the name away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A file left by an earlier run under the same name would otherwise become this test's
    // starting content.
    QFile::remove(filePath());
}

TempPreferences::~TempPreferences()
{
    // Removes the whole folder, with the damaged copies and anything else the store left beside
    // the file.
    QDir(QFileInfo(filePath()).absolutePath()).removeRecursively();
}

QString TempPreferences::filePath() const
{
    return PreferenceStore::defaultFilePath();
}

void TempPreferences::writeFile(const QByteArray &content) const
{
    // The folder may not exist yet; if the file cannot be opened, nothing is written.
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    QFile file(filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray TempPreferences::readFile() const
{
    QFile file(filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::shared_ptr<PreferenceStore> TempPreferences::openStore() const
{
    return std::make_shared<PreferenceStore>(filePath());
}

TempPreferences::Copies TempPreferences::damagedCopies() const
{
    Copies copies;
    const QStringList paths = PreferenceStore::damagedCopies(filePath());
    for (const QString &path : paths) {
        QFile file(path);
        // An unreadable copy keeps its place in the list, with empty bytes.
        copies.append({QFileInfo(path).fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
    }
    return copies;
}

QStringList storedStringList(const QByteArray &content, const QString &key)
{
    QStringList list;
    // Invalid JSON gives an empty object and an absent key an empty array, so both give an empty
    // list; non-string items become empty strings.
    const QJsonArray values = QJsonDocument::fromJson(content).object().value(key).toArray();
    for (const auto &value : values)
        list.append(value.toString());
    return list;
}

QJsonObject TempPreferences::readObject() const
{
    return QJsonDocument::fromJson(readFile()).object();
}

void TempPreferences::writeObject(const QJsonObject &object) const
{
    writeFile(QJsonDocument(object).toJson());
}

QStringList TempPreferences::storedList(const QString &key) const
{
    return storedStringList(readFile(), key);
}
