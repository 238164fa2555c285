// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "language.h"

namespace {

// A linear search of the table. A value with no row falls back to the first row, English.
const LanguageEntry &entry(Language language)
{
    for (const LanguageEntry &each : languageTable) {
        if (each.language == language)
            return each;
    }
    return languageTable.front();
}

} // namespace

QString languageName(Language language)
{
    return QString::fromUtf8(entry(language).name);
}

QString languageCode(Language language)
{
    return QString::fromLatin1(entry(language).code);
}
