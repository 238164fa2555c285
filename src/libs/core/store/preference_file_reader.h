// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Turns the bytes of the preference file into its JSON object: exactly, when
// they are one, and otherwise as much of it as can still be read, so that one
// damaged byte does not hide every queued value.
//
//  - A byte order mark, UTF-16 text, and NUL bytes or white space after the
//    closing brace are forms of the same object: nothing is lost, and the
//    file may be written again in the usual form (Readable::whole).
//  - A member whose name or value cannot be read (text that is not UTF-8, a
//    value nested deeper than the JSON parser goes, anything after the
//    object but NUL bytes and white space) is left out, and so is every
//    member after a break in the object's structure; a list keeps the
//    entries that can be read. What was read is returned, and the file must
//    not be rewritten, since that would lose the rest (Readable::part).
//  - When not one member can be read, nothing is (Readable::nothing).
class PreferenceFileReader
{
public:
    enum class Readable {
        // Every member: the file may be rewritten.
        whole,
        // Some members: the file must be kept as it is.
        part,
        // Not an object at all.
        nothing,
    };

    struct Result {
        Readable readable = Readable::nothing;
        QJsonObject values;
        // What was wrong, for the log; empty when the bytes were plain JSON.
        QString problem;
    };

    PreferenceFileReader() = delete;

    static Result read(const QByteArray &content);
};
