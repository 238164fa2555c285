#include "language.h"

QString languageText(Language language)
{
    switch (language) {
    case Language::en:
        return QStringLiteral("Language.en");
    case Language::es:
        return QStringLiteral("Language.es");
    case Language::pt:
        return QStringLiteral("Language.pt");
    case Language::fr:
        return QStringLiteral("Language.fr");
    }
    return {};
}

QString languageName(Language language)
{
    switch (language) {
    case Language::en:
        return QStringLiteral("English");
    case Language::es:
        return QStringLiteral("Español");
    case Language::pt:
        return QStringLiteral("Português");
    case Language::fr:
        return QStringLiteral("Français");
    }
    return {};
}

QString languageCode(Language language)
{
    return languageText(language).mid(9);
}
