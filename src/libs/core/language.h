// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <array>

// The page's interface language. It is chosen by the user on the page and is
// independent of the system locale.
enum class Language { en, es, pt, fr };

// Every language the page offers, in the order of its selectors: the
// language, its code (the suffix of its catalogue, translations/solvane_<code>.ts;
// none for English, the texts' own language) and its name in itself. A new
// language is one value above, one row here and its catalogue.
struct LanguageEntry {
    Language language;
    const char *code;
    const char *name; // UTF-8
};
inline constexpr std::array<LanguageEntry, 4> languageTable{{
    {Language::en, "en", "English"},
    {Language::es, "es", "Español"},
    {Language::pt, "pt", "Português"},
    {Language::fr, "fr", "Français"},
}};

// The languages alone, in the same order.
inline constexpr auto allLanguages = [] {
    std::array<Language, languageTable.size()> languages{};
    for (size_t i = 0; i < languageTable.size(); ++i)
        languages[i] = languageTable[i].language;
    return languages;
}();

// The language's name in itself ("Español"), as its selectors show it.
QString languageName(Language language);

// "en", "es", "pt", "fr": the suffix of the language's catalogue.
QString languageCode(Language language);
