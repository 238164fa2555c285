// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "store/preference_file_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringConverter>
#include <QStringList>

#include <optional>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Finds where the values of a JSON text begin and end without parsing them,
// so that one that cannot be parsed can be passed over. It never recurses:
// nesting of any depth is only counted.
struct Scanner {
    const QByteArray &text;
    qsizetype at = 0;

    bool atEnd() const { return at >= text.size(); }
    char peek() const { return text.at(at); }

    void skipSpace()
    {
        while (!atEnd() && isSpace(peek()))
            ++at;
    }

    // From a double quote to just after the one that ends the string.
    bool skipString()
    {
        ++at;
        while (!atEnd()) {
            const char c = text.at(at++);
            if (c == '\\') {
                if (atEnd())
                    return false;
                ++at;
            } else if (c == '"') {
                return true;
            }
        }
        return false;
    }

    // Past one value of any kind; false when the text ends first.
    bool skipValue()
    {
        if (atEnd())
            return false;
        const char first = peek();
        if (first == '"')
            return skipString();
        if (first == '{' || first == '[') {
            qsizetype depth = 0;
            while (!atEnd()) {
                const char c = peek();
                if (c == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++at;
                if (c == '{' || c == '[') {
                    ++depth;
                } else if (c == '}' || c == ']') {
                    if (--depth == 0)
                        return true;
                }
            }
            return false;
        }
        // A number, true, false or null, up to what follows it.
        const qsizetype start = at;
        while (!atEnd() && !isSpace(peek()) && peek() != ',' && peek() != '}' && peek() != ']')
            ++at;
        return at > start;
    }
};

// One JSON value on its own, parsed by Qt; none when Qt cannot read it.
std::optional<QJsonValue> parseValue(const QByteArray &raw)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + raw + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// The entries of a list that can be read; `whole` turns false when any
// cannot, or the list breaks off.
QJsonArray readableEntries(const QByteArray &raw, bool &whole)
{
    Scanner scanner{raw, 1};
    QJsonArray entries;
    while (true) {
        scanner.skipSpace();
        if (scanner.atEnd()) {
            whole = false;
            break;
        }
        if (scanner.peek() == ']')
            break;
        const qsizetype start = scanner.at;
        if (!scanner.skipValue()) {
            whole = false;
            break;
        }
        if (const auto entry = parseValue(raw.mid(start, scanner.at - start)))
            entries.append(*entry);
        else
            whole = false;
        scanner.skipSpace();
        if (!scanner.atEnd() && scanner.peek() == ',') {
            ++scanner.at;
            continue;
        }
        if (scanner.atEnd() || scanner.peek() != ']')
            whole = false;
        break;
    }
    return entries;
}

// The bytes as UTF-8 without a byte order mark; UTF-16 (with or without its
// mark) is converted. `faithful` turns false when the conversion met
// something that is not text.
QByteArray asUtf8(const QByteArray &content, QStringList &problems, bool &faithful)
{
    if (content.startsWith("\xEF\xBB\xBF")) {
        problems << QStringLiteral("it begins with a byte order mark");
        return content.mid(3);
    }
    std::optional<QStringConverter::Encoding> utf16;
    qsizetype skip = 0;
    if (content.startsWith("\xFF\xFE")) {
        utf16 = QStringConverter::Utf16LE;
        skip = 2;
    } else if (content.startsWith("\xFE\xFF")) {
        utf16 = QStringConverter::Utf16BE;
        skip = 2;
    } else if (content.size() >= 2 && content.at(0) != '\0' && content.at(1) == '\0') {
        utf16 = QStringConverter::Utf16LE;
    } else if (content.size() >= 2 && content.at(0) == '\0' && content.at(1) != '\0') {
        utf16 = QStringConverter::Utf16BE;
    }
    if (!utf16)
        return content;
    problems << QStringLiteral("it is UTF-16 text");
    QStringDecoder decoder(*utf16);
    const QString text = decoder(content.mid(skip));
    if (decoder.hasError()) {
        faithful = false;
        problems << QStringLiteral("not all of it is UTF-16");
    }
    return text.toUtf8();
}

} // namespace

PreferenceFileReader::Result PreferenceFileReader::read(const QByteArray &content)
{
    QJsonParseError strictError;
    const QJsonDocument strict = QJsonDocument::fromJson(content, &strictError);
    if (strictError.error == QJsonParseError::NoError) {
        if (strict.isObject())
            return {Readable::whole, strict.object(), {}};
        return {Readable::nothing, {}, QStringLiteral("the top level is not an object")};
    }

    QStringList problems;
    bool whole = true;
    const QByteArray text = asUtf8(content, problems, whole);
    Scanner scanner{text};
    scanner.skipSpace();
    if (scanner.atEnd() || scanner.peek() != '{')
        return {Readable::nothing, {}, strictError.errorString()};
    ++scanner.at;

    QJsonObject values;
    bool closed = false;
    while (true) {
        scanner.skipSpace();
        if (!scanner.atEnd() && scanner.peek() == '}') {
            ++scanner.at;
            closed = true;
            break;
        }
        if (scanner.atEnd() || scanner.peek() != '"')
            break;
        const qsizetype nameStart = scanner.at;
        if (!scanner.skipString())
            break;
        const QByteArray rawName = text.mid(nameStart, scanner.at - nameStart);
        scanner.skipSpace();
        if (scanner.atEnd() || scanner.peek() != ':')
            break;
        ++scanner.at;
        scanner.skipSpace();
        const qsizetype valueStart = scanner.at;
        if (!scanner.skipValue())
            break;
        const QByteArray rawValue = text.mid(valueStart, scanner.at - valueStart);

        const std::optional<QJsonValue> name = parseValue(rawName);
        if (!name || !name->isString()) {
            whole = false;
            problems << QStringLiteral("a name cannot be read");
        } else if (const std::optional<QJsonValue> value = parseValue(rawValue)) {
            values.insert(name->toString(), *value);
        } else if (rawValue.startsWith('[')) {
            whole = false;
            bool entriesWhole = true;
            values.insert(name->toString(), readableEntries(rawValue, entriesWhole));
            problems << QStringLiteral("not every entry of \"%1\" can be read").arg(name->toString());
        } else {
            whole = false;
            problems << QStringLiteral("the value of \"%1\" cannot be read").arg(name->toString());
        }

        scanner.skipSpace();
        if (!scanner.atEnd() && scanner.peek() == ',') {
            ++scanner.at;
            continue;
        }
        if (!scanner.atEnd() && scanner.peek() == '}') {
            ++scanner.at;
            closed = true;
        }
        break;
    }

    if (!closed) {
        whole = false;
        problems << QStringLiteral("its structure breaks off at byte %1").arg(scanner.at);
    } else {
        // NUL bytes (as a crash can leave at the end of a file) and white
        // space after the object carry nothing.
        bool onlyPadding = true;
        bool padded = false;
        for (qsizetype i = scanner.at; i < text.size(); ++i) {
            const char c = text.at(i);
            if (c == '\0') {
                padded = true;
            } else if (!isSpace(c)) {
                onlyPadding = false;
                break;
            }
        }
        if (!onlyPadding) {
            whole = false;
            problems << QStringLiteral("something follows the object");
        } else if (padded) {
            problems << QStringLiteral("NUL bytes follow the object");
        }
    }
    // Damage that leaves not one member readable is no object to speak of.
    if (!whole && values.isEmpty())
        return {Readable::nothing, {}, problems.join(QStringLiteral("; "))};
    return {whole ? Readable::whole : Readable::part, values, problems.join(QStringLiteral("; "))};
}
