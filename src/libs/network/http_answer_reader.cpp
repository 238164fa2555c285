// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_answer_reader.h"

#include <algorithm>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A header name's characters (a token).
bool isTokenChar(char c)
{
    if (c >= 'a' && c <= 'z')
        return true;
    if (c >= 'A' && c <= 'Z')
        return true;
    return isDigit(c) || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A plain decimal number (digits only, no sign, no space inside), or -1.
qint64 decimal(QByteArrayView text)
{
    // At most 18 digits keep the value below 10^18, so value * 10 cannot overflow qint64. "0042"
    // gives 42, while "" and "4 2" give -1.
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The elements of a comma-separated header value, trimmed, empty ones left out.
QList<QByteArray> listElements(const QByteArray &value)
{
    QList<QByteArray> elements;
    // split(',') keeps empty pieces, so "gzip, , chunked" yields only "gzip" and "chunked".
    for (const QByteArray &part : value.split(',')) {
        const QByteArray element = part.trimmed();
        if (!element.isEmpty())
            elements.append(element);
    }
    return elements;
}

} // namespace

HttpAnswerReader::HttpAnswerReader(bool bodyless)
    : m_bodyless(bodyless)
{ }

QByteArray HttpAnswerReader::header(QByteArrayView name) const
{
    // Names are stored lower-cased by readHeaderLine, so the wanted name is lowered too. Repeated
    // lines are joined with ", " in arrival order. An absent header and one with an empty value
    // both give an empty result.
    const QByteArray wanted = name.toByteArray().toLower();
    QByteArray joined;
    bool found = false;
    for (const auto &[headerName, value] : m_headers) {
        if (headerName != wanted)
            continue;
        if (found)
            joined += ", ";
        joined += value;
        found = true;
    }
    return joined;
}

void HttpAnswerReader::read(QByteArrayView bytes)
{
    // The loop stops as soon as complete() or fail() leaves the reading state, so bytes after the
    // answer stay unread. Body parts are taken in bulk; every other part is read line by line.
    while (!bytes.isEmpty() && m_state == State::reading) {
        if (m_part == Part::body || m_part == Part::chunkData || m_part == Part::bodyToEnd) {
            takeBody(bytes);
            continue;
        }
        QByteArray line;
        // A partial line stays buffered in m_line until a later call brings its newline. A blown
        // budget fails the reader, which also ends the loop.
        if (!takeLine(bytes, line))
            return;
        readLine(line);
    }
}

void HttpAnswerReader::takeBody(QByteArrayView &bytes)
{
    if (m_part == Part::bodyToEnd) {
        // Without a length the body runs until endOfStream(), so its bytes are only counted.
        m_bodyBytes += bytes.size();
        bytes = {};
        return;
    }
    // At most what the body or chunk has left is taken. The rest of the view, such as the next
    // chunk-size line, goes back to the caller's loop.
    const qint64 taken = std::min(qint64(bytes.size()), m_bodyLeft);
    bytes = bytes.sliced(taken);
    m_bodyBytes += taken;
    m_bodyLeft -= taken;
    if (m_bodyLeft > 0)
        return;
    if (m_part == Part::body) {
        complete();
    } else {
        // The chunk's data must be followed by an empty line (its CRLF), read on a fresh budget.
        m_part = Part::chunkDataEnd;
        m_lineBudget = maxHeadSize;
    }
}

void HttpAnswerReader::readLine(const QByteArray &line)
{
    switch (m_part) {
    case Part::statusLine:
        // An empty line before an answer carries nothing; it counts against
        // the head's size all the same.
        if (!line.isEmpty() && readStatusLine(line))
            m_part = Part::headers;
        return;
    case Part::headers:
        if (line.isEmpty())
            endHead();
        else
            readHeaderLine(line);
        return;
    case Part::chunkSize:
        readChunkSize(line);
        return;
    case Part::chunkDataEnd:
        if (!line.isEmpty()) {
            fail(QStringLiteral("a chunk is longer than its size says"));
            return;
        }
        m_part = Part::chunkSize;
        m_lineBudget = maxHeadSize;
        return;
    case Part::trailers:
        // One budget for all trailers together.
        if (line.isEmpty())
            complete();
        return;
    case Part::body:
    case Part::bodyToEnd:
    case Part::chunkData:
    case Part::done:
        return;
    }
}

void HttpAnswerReader::endOfStream()
{
    if (m_state != State::reading)
        return;
    switch (m_part) {
    case Part::bodyToEnd:
        complete();
        return;
    case Part::statusLine:
        // m_line holds a buffered partial line. A status of 0 with nothing buffered means no byte
        // of a final answer arrived, since an interim answer also resets the status to 0.
        fail(m_status == 0 && m_line.isEmpty() ? QStringLiteral("the connection closed without an answer")
                                               : QStringLiteral("the answer was cut short"));
        return;
    default:
        fail(QStringLiteral("the answer was cut short"));
        return;
    }
}

bool HttpAnswerReader::takeLine(QByteArrayView &bytes, QByteArray &line)
{
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype size = newline < 0 ? bytes.size() : newline + 1;
    // The budget counts every byte of a line, newline and CR included, and counts incomplete lines
    // too. An endless line therefore fails after maxHeadSize bytes instead of growing m_line.
    m_lineBudget -= size;
    if (m_lineBudget < 0) {
        fail(QStringLiteral("its head is larger than %1 bytes").arg(maxHeadSize));
        return false;
    }
    m_line.append(bytes.first(newline < 0 ? size : newline));
    bytes = bytes.sliced(size);
    if (newline < 0)
        return false;
    // The newline is dropped, and a trailing CR too, so both CRLF and a bare LF end a line.
    line = std::exchange(m_line, {});
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

bool HttpAnswerReader::readStatusLine(const QByteArray &line)
{
    // HTTP/1.x SP 3DIGIT [SP reason]
    const bool wellFormed = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line.at(7)) && line.at(8) == ' '
        && isDigit(line.at(9)) && isDigit(line.at(10)) && isDigit(line.at(11))
        && (line.size() == 12 || line.at(12) == ' ');
    // For "HTTP/1.1 200 OK" the digits at 9 to 11 give 200. A malformed line gives 0, which fails
    // like any status below 100, such as "HTTP/1.1 099".
    const int status = wellFormed ? int(decimal(QByteArrayView(line).sliced(9, 3))) : 0;
    if (status < 100) {
        fail(QStringLiteral("it is not an HTTP/1.x answer"));
        return false;
    }
    m_status = status;
    // Each answer starts with no headers.
    m_headers.clear();
    return true;
}

bool HttpAnswerReader::readHeaderLine(const QByteArray &line)
{
    // The line is never empty here, because readLine sends empty lines to endHead, so front() is
    // defined.
    if (isBlank(line.front())) {
        fail(QStringLiteral("a header is folded over two lines"));
        return false;
    }
    // colon > 0 rules out a line that starts with ':'. A space before the colon, as in "Host : x",
    // is not a token character and fails.
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView name = colon > 0 ? QByteArrayView(line).first(colon) : QByteArrayView();
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isTokenChar)) {
        fail(QStringLiteral("a header line cannot be read"));
        return false;
    }
    m_headers.append({name.toByteArray().toLower(), line.mid(colon + 1).trimmed()});
    return true;
}

void HttpAnswerReader::endHead()
{
    m_lineBudget = maxHeadSize;
    if (m_status < 200) {
        // 101 would switch to another protocol, which no request here asks for.
        if (m_status == 101) {
            fail(QStringLiteral("an answer of 101, to a request that asked for no other protocol"));
            return;
        }
        // Interim: the final answer is still to come.
        m_status = 0;
        m_headers.clear();
        m_part = Part::statusLine;
        return;
    }
    // Answers that the constructor's flag marks as bodyless, and 204 and 304, end with their head.
    if (m_bodyless || m_status == 204 || m_status == 304) {
        complete();
        return;
    }
    // Every Transfer-Encoding line counts, in order; the last coding decides.
    // It overrides any Content-Length.
    const QList<QByteArray> codings = listElements(header("transfer-encoding").toLower());
    // For example, "gzip, chunked" is read in chunks, "chunked, gzip" fails, and "gzip" alone runs
    // to the end of the stream.
    if (!codings.isEmpty()) {
        const qsizetype chunked = codings.count(QByteArrayLiteral("chunked"));
        if (chunked > 1 || (chunked == 1 && codings.last() != "chunked")) {
            fail(QStringLiteral("chunked is not the last transfer coding, or not the only one"));
            return;
        }
        m_part = chunked == 1 ? Part::chunkSize : Part::bodyToEnd;
        return;
    }
    const QByteArray lengthHeader = header("content-length");
    bool hasLength = false;
    // header() is empty both when Content-Length is absent and when its value is empty, so
    // presence is checked by name. An empty value then fails in declaredLength.
    for (const auto &[name, value] : std::as_const(m_headers))
        hasLength = hasLength || name == "content-length";
    if (!hasLength) {
        m_part = Part::bodyToEnd;
        return;
    }
    const std::optional<qint64> length = declaredLength(lengthHeader);
    if (!length) {
        fail(QStringLiteral("its Content-Length is not one plain number"));
        return;
    }
    m_bodyLeft = *length;
    m_part = Part::body;
    if (*length == 0)
        complete();
}

std::optional<qint64> HttpAnswerReader::declaredLength(const QByteArray &value)
{
    // Repeated lengths (or a list) must all be the same plain number.
    std::optional<qint64> length;
    // Repeated Content-Length lines arrive here joined by header() with commas. "5, 5" gives 5,
    // while "5, 6" or "5, x" gives none.
    for (const QByteArray &element : value.split(',')) {
        const qint64 number = decimal(element.trimmed());
        if (number < 0 || (length && number != *length))
            return std::nullopt;
        length = number;
    }
    return length;
}

bool HttpAnswerReader::readChunkSize(const QByteArray &line)
{
    // 1*HEXDIG, then optional blanks and ";extensions", nothing else: no sign,
    // no "0x".
    qsizetype digits = 0;
    while (digits < line.size() && isHexDigit(line.at(digits)))
        ++digits;
    qsizetype rest = digits;
    while (rest < line.size() && isBlank(line.at(rest)))
        ++rest;
    // At most 15 hex digits keep the size below 2^60, within qint64. "1a;ext=x" gives 26, while
    // "1a x" and "0x1a" fail.
    if (digits == 0 || digits > 15 || (rest < line.size() && line.at(rest) != ';')) {
        fail(QStringLiteral("a chunk size cannot be read"));
        return false;
    }
    bool ok = false;
    const qint64 size = line.left(digits).toLongLong(&ok, 16);
    if (!ok) {
        fail(QStringLiteral("a chunk size cannot be read"));
        return false;
    }
    m_bodyLeft = size;
    // A zero size marks the last chunk; trailer lines follow until an empty line.
    m_part = size == 0 ? Part::trailers : Part::chunkData;
    m_lineBudget = maxHeadSize;
    return true;
}

void HttpAnswerReader::complete()
{
    // Leaving the reading state ends read()'s loop and makes endOfStream() do nothing. Part::done
    // makes readLine ignore any further line.
    m_state = State::complete;
    m_part = Part::done;
}

void HttpAnswerReader::fail(const QString &problem)
{
    m_state = State::failed;
    m_part = Part::done;
    m_problem = problem;
}
