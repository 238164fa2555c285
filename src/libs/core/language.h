#pragma once

#include <QString>

#include <array>

// The page's interface language. It is chosen by the user on the page and is
// independent of the system locale.
enum class Language { en, es, pt, fr };

// All four languages in the order the page offers them.
inline constexpr std::array<Language, 4> allLanguages{Language::en, Language::es, Language::pt, Language::fr};

// The language's name in itself ("Español"), as its selectors show it.
QString languageName(Language language);

// "en", "es", "pt", "fr": the suffix of the language's catalogue.
QString languageCode(Language language);

// "Language.en" and so on; used for diagnostics only, nothing on screen shows it.
QString languageText(Language language);
