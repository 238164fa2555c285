// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Reads one HTTP/1.x answer from the bytes of a connection, as they arrive:
// interim answers (1xx) are passed over, however many come, the final
// answer's head is read, and its body is followed to its end by its framing,
// counted and dropped. Anything it cannot read exactly (a malformed head, a
// number that is not plainly one, a body that ends early) fails the answer
// rather than being guessed at.
class HttpAnswerReader
{
public:
    enum class State { reading, complete, failed };

    // `bodyless`: the answer is to a HEAD request, so it has no body whatever
    // its head says.
    explicit HttpAnswerReader(bool bodyless = false);

    // Takes the next bytes of the connection; those after the answer's end
    // are not looked at.
    void read(QByteArrayView bytes);
    // The connection has ended: that completes a body that runs to the end
    // of the connection, and fails anything else still unfinished.
    void endOfStream();

    State state() const { return m_state; }
    // The final answer's status, 0 until its status line has been read.
    int status() const { return m_status; }
    // A header of the final answer: every line of that name joined with ", ",
    // empty when absent.
    QByteArray header(QByteArrayView name) const;
    qint64 bodyBytes() const { return m_bodyBytes; }
    // Why the answer failed, for the log.
    const QString &problem() const { return m_problem; }

    // The length a Content-Length header (its lines joined with ", ") gives:
    // one plain number, repeated or not; none when it is anything else.
    static std::optional<qint64> declaredLength(const QByteArray &value);

    // A head (and, separately, each chunk's size line and all trailers
    // together) may not be larger than this.
    static constexpr qsizetype maxHeadSize = 64 * 1024;

private:
    enum class Part { statusLine, headers, body, bodyToEnd, chunkSize, chunkData, chunkDataEnd, trailers, done };

    // Counts what of `bytes` belongs to the body, and takes it off them.
    void takeBody(QByteArrayView &bytes);
    // Takes the next line off `bytes`; false while it is not whole yet.
    bool takeLine(QByteArrayView &bytes, QByteArray &line);
    void readLine(const QByteArray &line);
    bool readStatusLine(const QByteArray &line);
    bool readHeaderLine(const QByteArray &line);
    void endHead();
    bool readChunkSize(const QByteArray &line);
    void complete();
    void fail(const QString &problem);

    bool m_bodyless;
    State m_state = State::reading;
    Part m_part = Part::statusLine;
    QByteArray m_line;
    qsizetype m_lineBudget = maxHeadSize;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers; // names in lower case
    qint64 m_bodyLeft = 0;
    qint64 m_bodyBytes = 0;
    QString m_problem;
};
