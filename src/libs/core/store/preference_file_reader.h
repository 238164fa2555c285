// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Turns the bytes of the preference file into its JSON object: exactly, when
// they are one, and otherwise as much of it as can still be read, so that one
// damaged byte does not hide every queued value. The names and values are
// those Qt's JSON parser reads.
//
//  - A byte order mark, UTF-16 text, and NUL bytes or white space after the
//    closing brace are forms of the same object: nothing is lost, and the
//    file may be written again in the usual form (Readable::whole).
//  - A member whose name or value cannot be read (text that is not UTF-8, a
//    value nested deeper than the JSON parser goes, anything after the
//    object but NUL bytes and white space) is left out, and so is every
//    member after a break in the object's structure; a list keeps the
//    entries that can be read, also when the file breaks off inside it.
//  - Names that Qt would merge (the same name twice, also when spelt with
//    escapes, or once more after a byte order mark that Qt drops) are
//    damage too. The members are merged here, so that no value goes
//    unseen: lists (and single values among them) are joined, oldest first;
//    of other values the last one counts, as for Qt. Inside a value, such
//    names are merged as Qt merges them.
//  - A file is whole only if what the store writes for the values read
//    (contentFor()) reads back to the same values; whatever was read of a
//    damaged file is also such values (Readable::part).
//  - When not one member can be read, nothing is (Readable::nothing).
//
// The time taken grows with the size of the file, not faster: a damaged file
// of hundreds of thousands of members is read in about a second.
class PreferenceFileReader
{
public:
    enum class Readable {
        // Every member, and a rewrite would read back the same.
        whole,
        // Some members, or not as the file has them: a rewrite would lose
        // or change something of the file.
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
    // The bytes the store writes for `values`: indented UTF-8 JSON.
    static QByteArray contentFor(const QJsonObject &values);
};
