// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

// Adds one row per file of a fuzz target's corpus, compiled into the test as
// the resource folder ":/corpus" (its seeds and every input it once failed
// on), named after the file and holding its bytes in the row's one column.
// False when the corpus holds nothing or a file cannot be read.
[[nodiscard]] inline bool addFuzzCorpusRows()
{
    const QDir corpus(QStringLiteral(":/corpus"));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        return false;
    for (const QString &name : names) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QTest::newRow(qPrintable(name)) << file.readAll();
    }
    return true;
}
