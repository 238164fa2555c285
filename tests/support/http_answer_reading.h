// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "http_answer_reader.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <iterator>

// What must hold for any bytes a connection delivers: the reader comes to the
// same answer however the bytes are cut into reads, with the connection open
// and after its end; a finished answer stays as it is whatever follows; a
// complete one is a final answer (200 or more) with no more body than there
// were bytes; a failed one says why. Empty when all holds, else what does
// not. The fuzz target and the reader's test share it.
namespace HttpAnswerReading {

struct Outcome {
    HttpAnswerReader::State state;
    int status;
    qint64 bodyBytes;
    QByteArray location;
    bool operator==(const Outcome &) const = default;
};

inline Outcome outcomeOf(const HttpAnswerReader &reader)
{
    return {reader.state(), reader.status(), reader.bodyBytes(), reader.header("location")};
}

// Reads `bytes` in pieces of 1, 2, 3, 5, 8 ... bytes, round and round.
inline void readInPieces(HttpAnswerReader &reader, const QByteArray &bytes)
{
    static constexpr qsizetype pieces[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
    qsizetype at = 0;
    for (qsizetype i = 0; at < bytes.size(); ++i) {
        const qsizetype size = std::min(pieces[i % std::size(pieces)], bytes.size() - at);
        reader.read(QByteArrayView(bytes).sliced(at, size));
        at += size;
    }
}

} // namespace HttpAnswerReading

inline QString httpAnswerReadingFailure(const QByteArray &bytes)
{
    using namespace HttpAnswerReading;
    using State = HttpAnswerReader::State;
    HttpAnswerReader whole;
    whole.read(bytes);
    HttpAnswerReader pieces;
    readInPieces(pieces, bytes);
    if (outcomeOf(whole) != outcomeOf(pieces))
        return QStringLiteral("read whole and read in pieces, the answers differ");

    const Outcome open = outcomeOf(whole);
    whole.endOfStream();
    pieces.endOfStream();
    if (outcomeOf(whole) != outcomeOf(pieces))
        return QStringLiteral("after the end of the connection, the answers differ");
    if (open.state != State::reading && outcomeOf(whole) != open)
        return QStringLiteral("the end of the connection changed a finished answer");
    whole.read("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
    if (outcomeOf(whole) != outcomeOf(pieces))
        return QStringLiteral("bytes after the end changed the answer");

    if (whole.state() == State::reading)
        return QStringLiteral("still reading after the end of the connection");
    if (whole.state() == State::complete && (whole.status() < 200 || whole.status() > 999))
        return QStringLiteral("complete with status %1").arg(whole.status());
    if (whole.bodyBytes() < 0 || whole.bodyBytes() > bytes.size())
        return QStringLiteral("%1 body bytes out of %2 bytes").arg(whole.bodyBytes()).arg(bytes.size());
    if (whole.state() == State::failed && whole.problem().isEmpty())
        return QStringLiteral("failed without saying why");
    return {};
}
