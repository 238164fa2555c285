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

QString pickText(Language language, const QString &en, const QString &es, const QString &pt, const QString &fr)
{
    if (language == Language::en)
        return en;
    if (language == Language::es)
        return es;
    if (language == Language::pt)
        return pt;
    return fr;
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
