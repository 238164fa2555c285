// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <stdexcept>

// Failure of a preference store call: the file cannot be read or written, or
// a key holds a value of another type than the one asked for.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }

    QString text() const { return QString::fromStdString(what()); }
};
