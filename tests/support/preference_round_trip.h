// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "store/preference_file_reader.h"

#include <QJsonDocument>
#include <QString>

// What must hold for any bytes in the preference file: what the reader
// makes of them, written as the store writes it, reads back whole and the
// same, and the store's writer gives the same bytes again. A file called
// whole that Qt reads on its own reads as Qt reads it. Empty when all holds,
// else what does not. The fuzz target and the reader's test share it.
inline QString preferenceRoundTripFailure(const QByteArray &content)
{
    using Readable = PreferenceFileReader::Readable;
    const PreferenceFileReader::Result first = PreferenceFileReader::read(content);
    if (first.readable == Readable::nothing)
        return first.values.isEmpty() ? QString() : QStringLiteral("nothing readable, yet values");
    if (first.readable == Readable::whole) {
        const QJsonDocument qt = QJsonDocument::fromJson(content);
        if (qt.isObject() && qt.object() != first.values)
            return QStringLiteral("whole, but not as Qt reads it");
    }
    const QByteArray written = PreferenceFileReader::contentFor(first.values);
    const PreferenceFileReader::Result second = PreferenceFileReader::read(written);
    if (second.readable != Readable::whole)
        return QStringLiteral("the store's own file is not whole: ") + second.problem;
    if (second.values != first.values)
        return QStringLiteral("a new file does not read back the same values");
    if (PreferenceFileReader::contentFor(second.values) != written)
        return QStringLiteral("a second rewrite writes other bytes");
    return {};
}
