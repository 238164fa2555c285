// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class PreferenceStore;

// Typed writes and a list read on a PreferenceStore, for tests and their
// second processes: each write is one PreferenceStore::change(), the one
// way the application changes the file.
namespace StoreEdits {

void setString(PreferenceStore &store, const QString &key, const QString &value);
void setBool(PreferenceStore &store, const QString &key, bool value);
void setStringList(PreferenceStore &store, const QString &key, const QStringList &value);
// Several lists in one write; an empty list removes its key.
void setStringLists(PreferenceStore &store, const QList<std::pair<QString, QStringList>> &lists);
// The list under `key`, or nothing when the key is absent. Throws StoreError
// when the value is not a list of strings.
std::optional<QStringList> stringList(const PreferenceStore &store, const QString &key);

} // namespace StoreEdits
