// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "store/preference_file_reader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>
#include <numeric>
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

    // Past one value of any kind; false when the text ends first, also right
    // after a number or a word, which may have been cut short.
    bool skipValue()
    {
        if (atEnd())
            return false;
        const char first = peek();
        if (first == '"')
            return skipString();
        if (first == '{' || first == '[')
            return skipContainer();
        return skipWord();
    }

    // An object or a list, nested to any depth, up to its closing bracket.
    bool skipContainer()
    {
        qsizetype depth = 0;
        while (!atEnd()) {
            const char c = peek();
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    // A number, true, false or null, up to what follows it.
    bool skipWord()
    {
        const qsizetype start = at;
        while (!atEnd() && !isSpace(peek()) && peek() != ',' && peek() != '}' && peek() != ']')
            ++at;
        return at > start && !atEnd();
    }
};

// How many member names a JSON text holds, in objects at any depth: the
// strings followed by a colon. Where Qt's parser read fewer members, it
// merged names that stand more than once.
qsizetype nameCount(const QByteArray &text)
{
    Scanner scanner{text};
    qsizetype names = 0;
    while (!scanner.atEnd()) {
        if (scanner.peek() != '"') {
            ++scanner.at;
            continue;
        }
        if (!scanner.skipString())
            break;
        scanner.skipSpace();
        if (!scanner.atEnd() && scanner.peek() == ':')
            ++names;
    }
    return names;
}

// The members of every object in `value`, nested ones included. Only lists
// and objects are taken out of their container: a list of texts costs no copy.
qsizetype memberCount(const QJsonValue &value)
{
    qsizetype members = 0;
    const auto addNested = [&members](const auto &entry) {
        if (entry.isObject() || entry.isArray())
            members += memberCount(QJsonValue(entry));
    };
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        members += object.size();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            addNested(it.value());
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const auto &entry : array)
            addNested(entry);
    }
    return members;
}

// One JSON value on its own, parsed by Qt; none when Qt cannot read it.
std::optional<QJsonValue> parseValue(const QByteArray &raw)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + raw + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

// A member's name as Qt reads it, from its quoted form; none when Qt cannot.
// Plain ASCII, nearly every name, needs no parser.
std::optional<QString> parseName(const QByteArray &raw)
{
    const QByteArray inner = raw.mid(1, raw.size() - 2);
    if (std::all_of(inner.cbegin(), inner.cend(), [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; }))
        return QString::fromLatin1(inner);
    const std::optional<QJsonValue> name = parseValue(raw);
    if (!name || !name->isString())
        return std::nullopt;
    return name->toString();
}

// A name in a message: quoted, and shortened when long.
QString quoted(const QString &name)
{
    constexpr qsizetype longest = 40;
    QString shown = name.left(longest);
    for (QChar &c : shown) {
        if (c.unicode() < 0x20)
            c = QLatin1Char('?');
    }
    return QLatin1Char('"') + shown + (name.size() > longest ? QStringLiteral("...\"") : QStringLiteral("\""));
}

// What was wrong with a file, for one log line: each kind of problem once,
// and no more than a few, however damaged the file is.
class Problems
{
public:
    void add(const QString &problem)
    {
        if (m_texts.contains(problem))
            return;
        if (m_texts.size() < shown)
            m_texts.append(problem);
        else
            ++m_more;
    }
    QString text() const
    {
        QString joined = m_texts.join(QStringLiteral("; "));
        if (m_more > 0)
            joined += QStringLiteral("; and %1 more").arg(m_more);
        return joined;
    }

private:
    static constexpr qsizetype shown = 6;
    QStringList m_texts;
    qsizetype m_more = 0;
};

// The entries of a list that can be read, up to where it breaks off; `whole`
// turns false when any cannot be read, or the list breaks off.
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

// Qt writes U+FEFF as it is, and drops it when it begins a string it reads
// again: escaped, it reads back.
QByteArray escapingByteOrderMarks(QByteArray json)
{
    return json.replace("\xEF\xBB\xBF", "\\ufeff");
}

// A value as the store writes it, on one line.
QByteArray compactJson(const QJsonValue &value)
{
    const QByteArray list = escapingByteOrderMarks(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return list.mid(1, list.size() - 2);
}

// The members read, in the order of the file, each name once. A name that
// comes again is merged into its first member: when any of its values is a
// list, they are joined, oldest first (a single value among them counts as
// one entry), so that no queued value goes unseen; otherwise the last value
// counts, as for Qt.
class Members
{
public:
    // `rawName` and `rawValue` are the member's JSON text, which Qt reads as
    // `name` and `value`. False when `name` was there already.
    bool add(const QString &name, const QByteArray &rawName, const QJsonValue &value, const QByteArray &rawValue)
    {
        const auto found = m_index.constFind(name);
        if (found == m_index.constEnd()) {
            m_index.insert(name, m_members.size());
            m_members.append({name, rawName, rawValue, value, {}, value.isArray(), 1});
            m_bytes += rawName.size() + rawValue.size() + 2;
            return true;
        }
        Member &member = m_members[*found];
        if (member.count == 1)
            appendEntries(member.entries, member.value);
        appendEntries(member.entries, value);
        member.value = value;
        member.rawValue = rawValue;
        member.hasList = member.hasList || value.isArray();
        ++member.count;
        return false;
    }

    bool isEmpty() const { return m_members.isEmpty(); }

    // Qt's parser builds the object from the members' text, in one pass and
    // one sort, where adding them one by one would take far longer.
    QJsonObject object() const
    {
        QByteArray text;
        text.reserve(m_bytes + 2);
        text.append('{');
        for (const Member &member : m_members) {
            if (text.size() > 1)
                text.append(',');
            text.append(member.rawName).append(':');
            if (member.count > 1 && member.hasList)
                text.append(compactJson(member.entries));
            else
                text.append(member.rawValue);
        }
        text.append('}');
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error == QJsonParseError::NoError)
            return document.object();
        // Every piece is text that Qt has read on its own; should the whole
        // still be refused, the members are added one by one: slow, but
        // nothing is lost.
        Q_ASSERT_X(false, "Members::object", qPrintable(error.errorString()));
        QJsonObject object;
        for (const Member &member : m_members)
            object.insert(member.name, member.count > 1 && member.hasList ? QJsonValue(member.entries) : member.value);
        return object;
    }

private:
    struct Member {
        QString name;
        QByteArray rawName;
        // The text of the last value read, and that value.
        QByteArray rawValue;
        QJsonValue value;
        // Every value read, lists spread out, once the name has come again.
        QJsonArray entries;
        bool hasList = false;
        qsizetype count = 0;
    };

    static void appendEntries(QJsonArray &entries, const QJsonValue &value)
    {
        if (!value.isArray()) {
            entries.append(value);
            return;
        }
        const QJsonArray list = value.toArray();
        for (const auto &entry : list)
            entries.append(entry);
    }

    QList<Member> m_members;
    QHash<QString, qsizetype> m_index;
    qsizetype m_bytes = 0;
};

// The bytes as UTF-8 without a byte order mark; UTF-16 (with or without its
// mark) is converted. `faithful` turns false when the conversion met
// something that is not text.
QByteArray asUtf8(const QByteArray &content, Problems &problems, bool &faithful)
{
    if (content.startsWith("\xEF\xBB\xBF")) {
        problems.add(QStringLiteral("it begins with a byte order mark"));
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
    problems.add(QStringLiteral("it is UTF-16 text"));
    QStringDecoder decoder(*utf16);
    const QString text = decoder(content.mid(skip));
    if (decoder.hasError()) {
        faithful = false;
        problems.add(QStringLiteral("not all of it is UTF-16"));
    }
    return text.toUtf8();
}

// What a rewrite of `values` reads back.
QJsonObject rewritten(const QJsonObject &values)
{
    return QJsonDocument::fromJson(PreferenceFileReader::contentFor(values)).object();
}

// Whether Qt may have read `values` otherwise than a rewrite of them reads
// back. What the store writes reads back the same, but for one thing: Qt
// drops U+FEFF where a string of the UTF-8 text it reads begins with it, and
// a name that loses it may then stand beside its twin, which a rewrite
// merges. Without the mark in the text (a mark before the object is none of
// its strings) there is nothing to look for, and the rewrite, which costs
// about two parses, is left out. The fuzz target checks the whole round trip.
bool mayNotReadBack(const QByteArray &utf8, const QJsonObject &values)
{
    const QByteArrayView mark("\xEF\xBB\xBF");
    const qsizetype from = utf8.startsWith(mark) ? mark.size() : 0;
    return utf8.indexOf(mark, from) >= 0 && rewritten(values) != values;
}

// Reads a file that Qt's parser does not take whole, member by member, and
// says what was wrong with it.
class DamagedObjectReader
{
public:
    explicit DamagedObjectReader(const QByteArray &content)
        : m_text(asUtf8(content, m_problems, m_whole))
    { }

    // `notJson` is why Qt's parser refused the file.
    PreferenceFileReader::Result read(const QString &notJson)
    {
        using Readable = PreferenceFileReader::Readable;
        m_scanner.skipSpace();
        if (m_scanner.atEnd() || m_scanner.peek() != '{')
            return {Readable::nothing, {}, notJson};
        ++m_scanner.at;

        if (readMembers())
            checkWhatFollows();
        else
            damage(QStringLiteral("its structure breaks off at byte %1").arg(m_scanner.at));
        // Damage that leaves not one member readable is no object to speak of.
        if (!m_whole && m_members.isEmpty())
            return {Readable::nothing, {}, m_problems.text()};

        QJsonObject values = m_members.object();
        // What is read is what a rewrite reads back: names that Qt merges only
        // when it reads them again (one that began with a byte order mark,
        // inside a value) are merged now.
        if (mayNotReadBack(m_text, values)) {
            damage(QStringLiteral("a new version would not read back the same"));
            values = rewritten(values);
        }
        return {m_whole ? Readable::whole : Readable::part, std::move(values), m_problems.text()};
    }

private:
    enum class Next { member, closed, broken };

    // The members up to the closing brace; false when the structure breaks
    // off first.
    bool readMembers()
    {
        while (true) {
            m_scanner.skipSpace();
            if (!m_scanner.atEnd() && m_scanner.peek() == '}') {
                ++m_scanner.at;
                return true;
            }
            const Next next = readMember();
            if (next != Next::member)
                return next == Next::closed;
        }
    }

    // One member and what follows it: a comma, the closing brace, or a break.
    Next readMember()
    {
        if (m_scanner.atEnd() || m_scanner.peek() != '"')
            return Next::broken;
        const qsizetype nameStart = m_scanner.at;
        if (!m_scanner.skipString())
            return Next::broken;
        const QByteArray rawName = m_text.mid(nameStart, m_scanner.at - nameStart);
        const std::optional<QString> name = parseName(rawName);
        m_scanner.skipSpace();
        if (m_scanner.atEnd() || m_scanner.peek() != ':')
            return Next::broken;
        ++m_scanner.at;
        m_scanner.skipSpace();
        const qsizetype valueStart = m_scanner.at;
        if (!m_scanner.skipValue()) {
            keepListCutShort(name, rawName, valueStart);
            return Next::broken;
        }
        const QByteArray rawValue = m_text.mid(valueStart, m_scanner.at - valueStart);
        if (name)
            addMember(*name, rawName, rawValue);
        else
            damage(QStringLiteral("a name cannot be read"));

        m_scanner.skipSpace();
        if (m_scanner.atEnd())
            return Next::broken;
        const char after = m_scanner.peek();
        if (after != ',' && after != '}')
            return Next::broken;
        ++m_scanner.at;
        return after == ',' ? Next::member : Next::closed;
    }

    // A list cut short by the end of the file keeps the entries it holds whole.
    void keepListCutShort(const std::optional<QString> &name, const QByteArray &rawName, qsizetype valueStart)
    {
        if (!name || valueStart >= m_text.size() || m_text.at(valueStart) != '[')
            return;
        bool entriesWhole = true;
        const QJsonArray entries = readableEntries(m_text.mid(valueStart), entriesWhole);
        if (!m_members.add(*name, rawName, entries, compactJson(entries)))
            m_problems.add(QStringLiteral("the name %1 stands more than once").arg(quoted(*name)));
    }

    void addMember(const QString &name, const QByteArray &rawName, const QByteArray &rawValue)
    {
        std::optional<QJsonValue> value = parseValue(rawValue);
        QByteArray valueText = rawValue;
        if (value) {
            if ((value->isObject() || value->isArray()) && nameCount(rawValue) != memberCount(*value))
                damage(QStringLiteral("names inside %1 stand more than once").arg(quoted(name)));
        } else if (rawValue.startsWith('[')) {
            bool entriesWhole = true;
            value = readableEntries(rawValue, entriesWhole);
            valueText = compactJson(*value);
            damage(QStringLiteral("not every entry of %1 can be read").arg(quoted(name)));
        } else {
            damage(QStringLiteral("the value of %1 cannot be read").arg(quoted(name)));
            return;
        }
        if (!m_members.add(name, rawName, *value, valueText))
            damage(QStringLiteral("the name %1 stands more than once").arg(quoted(name)));
    }

    // NUL bytes (as a crash can leave at the end of a file) and white space
    // after the object carry nothing; anything else is damage.
    void checkWhatFollows()
    {
        bool padded = false;
        for (qsizetype i = m_scanner.at; i < m_text.size(); ++i) {
            const char c = m_text.at(i);
            if (c == '\0') {
                padded = true;
            } else if (!isSpace(c)) {
                damage(QStringLiteral("something follows the object"));
                return;
            }
        }
        if (padded)
            m_problems.add(QStringLiteral("NUL bytes follow the object"));
    }

    void damage(const QString &problem)
    {
        m_whole = false;
        m_problems.add(problem);
    }

    Problems m_problems;
    bool m_whole = true;
    const QByteArray m_text;
    Scanner m_scanner{m_text};
    Members m_members;
};

} // namespace

QByteArray PreferenceFileReader::contentFor(const QJsonObject &values)
{
    return escapingByteOrderMarks(QJsonDocument(values).toJson(QJsonDocument::Indented));
}

PreferenceFileReader::Result PreferenceFileReader::read(const QByteArray &content)
{
    // Qt's own reading, when it reads the whole file, merges no names and a
    // rewrite would read back the same: nothing to do by hand.
    QJsonParseError strictError;
    const QJsonDocument strict = QJsonDocument::fromJson(content, &strictError);
    if (strictError.error == QJsonParseError::NoError) {
        if (!strict.isObject())
            return {Readable::nothing, {}, QStringLiteral("the top level is not an object")};
        QJsonObject values = strict.object();
        if (nameCount(content) == memberCount(values) && !mayNotReadBack(content, values))
            return {Readable::whole, std::move(values), {}};
    }
    return DamagedObjectReader(content).read(strictError.errorString());
}
