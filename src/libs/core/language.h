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

// "Language.en" and so on; used for diagnostics only, nothing on screen shows it.
QString languageText(Language language);

// Picks one of four texts by the cascade en, es, pt, and French for anything else.
QString pickText(Language language, const QString &en, const QString &es, const QString &pt, const QString &fr);

// A user-visible text in its four versions, English, Spanish, Portuguese, French.
struct LocalizedText {
    QString en;
    QString es;
    QString pt;
    QString fr;

    QString in(Language language) const { return pickText(language, en, es, pt, fr); }
};
