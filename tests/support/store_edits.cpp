// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "store_edits.h"

#include "store/preference_store.h"
#include "store/store_error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace StoreEdits {

void setString(PreferenceStore &store, const QString &key, const QString &value)
{
    // Each edit lambda captures key and value by copy, so it needs nothing from the caller's
    // frame.
    store.change([key, value](QJsonObject &values) { values.insert(key, value); });
}

void setBool(PreferenceStore &store, const QString &key, bool value)
{
    store.change([key, value](QJsonObject &values) { values.insert(key, value); });
}

void setStringList(PreferenceStore &store, const QString &key, const QStringList &value)
{
    // The array is built once, in the capture, before change() is called.
    store.change([key, array = QJsonArray::fromStringList(value)](QJsonObject &values) { values.insert(key, array); });
}

void setStringLists(PreferenceStore &store, const QList<std::pair<QString, QStringList>> &lists)
{
    // Several lists in one change() call; an empty list removes its key rather than storing [].
    // Pairs are applied in order, so for a key given twice the later pair wins.
    store.change([lists](QJsonObject &values) {
        for (const auto &[key, list] : lists) {
            if (list.isEmpty())
                values.remove(key);
            else
                values.insert(key, QJsonArray::fromStringList(list));
        }
    });
}

std::optional<QStringList> stringList(const PreferenceStore &store, const QString &key)
{
    const QJsonValue value = store.value(key);
    // An absent key gives nullopt, not an error; a present value of any shape other than an array
    // of strings throws StoreError.
    if (value.isUndefined())
        return std::nullopt;
    const auto wrongType
        = [&] { return StoreError(QStringLiteral("preference \"%1\" is not a list of strings").arg(key)); };
    if (!value.isArray())
        throw wrongType();
    QStringList list;
    const QJsonArray items = value.toArray();
    for (const auto &item : items) {
        // One non-string item fails the whole list: ["a", 1] throws rather than giving ["a"].
        if (!item.isString())
            throw wrongType();
        list.append(item.toString());
    }
    return list;
}

} // namespace StoreEdits
