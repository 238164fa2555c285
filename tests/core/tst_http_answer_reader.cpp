// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The answer reader of the connection the client opens itself where Qt
// misreads interim answers: fed the bytes of one answer, whole and one byte
// at a time.
#include "fuzz_seed_rows.h"
#include "http_answer_reader.h"
#include "http_answer_reading.h"

#include <QTest>

using State = HttpAnswerReader::State;

Q_DECLARE_METATYPE(HttpAnswerReader::State)

namespace {

// The reader after `bytes` and, when `closed`, the end of the connection.
HttpAnswerReader readAll(const QByteArray &bytes, bool closed, bool byteByByte)
{
    HttpAnswerReader reader;
    if (byteByByte) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            reader.read(QByteArrayView(bytes).sliced(i, 1));
    } else {
        reader.read(bytes);
    }
    if (closed)
        reader.endOfStream();
    return reader;
}

const QByteArray created = "HTTP/1.1 201 Created\r\n";

} // namespace

class TestHttpAnswerReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOneAnswer_data();
    void readsOneAnswer();
    void passesOverAnyNumberOfInterimAnswers();
    void endsWhereTheAnswerEnds();
    void holdsForTheFuzzCorpus_data();
    void holdsForTheFuzzCorpus();
};

void TestHttpAnswerReader::readsOneAnswer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed"); // the connection ends after the bytes
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("bodyBytes");

    const QByteArray chunked = created + "Transfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("a length") << created + "Content-Length: 2\r\n\r\n{}" << false << State::complete << 201
                              << qint64(2);
    QTest::newRow("a length, cut short") << created + "Content-Length: 10\r\n\r\n{}" << true << State::failed << 201
                                         << qint64(2);
    QTest::newRow("chunked, with extensions and trailers")
        << chunked + "4\r\n{\"ok\r\n7;ext=1\r\n\":true}\r\n0\r\nX-Trailer: 1\r\n\r\n"
        << false << State::complete << 201 << qint64(11);
    QTest::newRow("chunked, a size with blanks before its extension") << chunked + "2 \t;a=b\r\n{}\r\n0\r\n\r\n"
                                                                      << false << State::complete << 201 << qint64(2);
    QTest::newRow("chunked, cut short") << chunked + "4\r\n{\"ok\r\n7\r\n\":t" << true << State::failed << 201
                                        << qint64(7);
    QTest::newRow("chunked, without its last chunk") << chunked + "4\r\n{\"ok\r\n"
                                                     << true << State::failed << 201 << qint64(4);
    QTest::newRow("chunked, data longer than its size") << chunked + "2\r\n{}x\r\n0\r\n\r\n"
                                                        << false << State::failed << 201 << qint64(2);
    QTest::newRow("to the end of the connection")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n{\"ok\":true}") << true << State::complete << 200 << qint64(11);
    QTest::newRow("to the end of the connection, still open")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n{\"ok\":true}") << false << State::reading << 200 << qint64(11);
    QTest::newRow("HTTP/1.0, LF only") << QByteArray("HTTP/1.0 201 Created\nContent-Length: 2\n\n{}") << false
                                       << State::complete << 201 << qint64(2);
    QTest::newRow("no reason phrase") << QByteArray("HTTP/1.1 201\r\nContent-Length: 0\r\n\r\n") << false
                                      << State::complete << 201 << qint64(0);
    QTest::newRow("204 without a body") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n") << false
                                        << State::complete << 204 << qint64(0);

    // Every Transfer-Encoding line counts: the last coding decides.
    QTest::newRow("two Transfer-Encoding lines, the body cut short")
        << created + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"ok\r\n"
        << true << State::failed << 201 << qint64(4);
    QTest::newRow("two Transfer-Encoding lines, the body whole")
        << created + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"
        << false << State::complete << 201 << qint64(2);
    QTest::newRow("chunked twice") << created + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   << false << State::failed << 201 << qint64(0);
    QTest::newRow("chunked before another coding") << created + "Transfer-Encoding: chunked, gzip\r\n\r\n"
                                                   << false << State::failed << 201 << qint64(0);
    QTest::newRow("Transfer-Encoding overrides Content-Length")
        << created + "Content-Length: 100\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"
        << false << State::complete << 201 << qint64(2);

    // Numbers are plain numbers or nothing.
    for (const char *size : {"-0", "+1a", "0x1a", "", " 1a", "1a2b3c4d5e6f7a8b", "1g"})
        QTest::addRow("chunk size \"%s\"", size)
            << chunked + size + "\r\n" + QByteArray(32, 'x') << false << State::failed << 201 << qint64(0);
    for (const char *length : {"", "-2", "+2", "0x2", "2 2", "2, 3", "99999999999999999999"})
        QTest::addRow("Content-Length \"%s\"", length)
            << created + "Content-Length: " + length + "\r\n\r\n{}" << false << State::failed << 201 << qint64(0);
    QTest::newRow("two lengths that agree") << created + "Content-Length: 2\r\nContent-Length: 2, 2\r\n\r\n{}" << false
                                            << State::complete << 201 << qint64(2);
    QTest::newRow("two lengths that differ")
        << created + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}" << false << State::failed << 201 << qint64(0);

    // Malformed heads.
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << false << State::failed << 0 << qint64(0);
    QTest::newRow("HTTP/2") << QByteArray("HTTP/2 200\r\n\r\n") << false << State::failed << 0 << qint64(0);
    QTest::newRow("a four-digit status") << QByteArray("HTTP/1.1 2010 OK\r\n\r\n") << false << State::failed << 0
                                         << qint64(0);
    QTest::newRow("a folded header") << created + "X-A: 1\r\n  2\r\nContent-Length: 0\r\n\r\n"
                                     << false << State::failed << 201 << qint64(0);
    QTest::newRow("a header without a colon") << created + "Content-Length 0\r\n\r\n"
                                              << false << State::failed << 201 << qint64(0);
    QTest::newRow("a header name with a space") << created + "Content Length: 0\r\n\r\n"
                                                << false << State::failed << 201 << qint64(0);
    QTest::newRow("a head cut short") << created + "Content-Le" << true << State::failed << 201 << qint64(0);
    QTest::newRow("a head beyond 64 KiB") << created + "X-Filler: " + QByteArray(70 * 1024, 'x') + "\r\n\r\n"
                                          << false << State::failed << 201 << qint64(0);
    QTest::newRow("nothing at all") << QByteArray() << true << State::failed << 0 << qint64(0);
    QTest::newRow("101 Switching Protocols")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n") << false << State::failed << 101 << qint64(0);
}

void TestHttpAnswerReader::readsOneAnswer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(State, state);
    QFETCH(int, status);
    QFETCH(qint64, bodyBytes);

    for (const bool byteByByte : {false, true}) {
        const HttpAnswerReader reader = readAll(bytes, closed, byteByByte);
        QCOMPARE(reader.state(), state);
        QCOMPARE(reader.status(), status);
        QCOMPARE(reader.bodyBytes(), bodyBytes);
        QCOMPARE(reader.problem().isEmpty(), state != State::failed);
    }
}

void TestHttpAnswerReader::passesOverAnyNumberOfInterimAnswers()
{
    // A server may send interim answers for as long as it works; only the
    // attempt's time limit ends the wait.
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += i % 2 ? "HTTP/1.1 102 Processing\r\n\r\n" : "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n";
    HttpAnswerReader reader;
    reader.read(bytes);
    QCOMPARE(reader.state(), State::reading);
    QCOMPARE(reader.status(), 0);
    QVERIFY(reader.header("link").isEmpty());

    reader.read("HTTP/1.1 303 See Other\r\nLocation: /a\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(reader.state(), State::complete);
    QCOMPARE(reader.status(), 303);
    QCOMPARE(reader.header("LOCATION"), QByteArray("/a, /b"));
}

void TestHttpAnswerReader::endsWhereTheAnswerEnds()
{
    // What follows the answer on the connection is not read as part of it.
    HttpAnswerReader reader;
    reader.read(created + "Content-Length: 2\r\n\r\n{}HTTP/1.1 500 Internal Server Error\r\n\r\n");
    reader.endOfStream();
    QCOMPARE(reader.state(), State::complete);
    QCOMPARE(reader.status(), 201);
    QCOMPARE(reader.bodyBytes(), qint64(2));

    HttpAnswerReader bodyless(true);
    bodyless.read(created + "Content-Length: 2\r\n\r\n");
    QCOMPARE(bodyless.state(), State::complete);
}

void TestHttpAnswerReader::holdsForTheFuzzCorpus_data()
{
    // The fuzz target's seeds and every input it once failed on
    // (tests/fuzz/corpus/http_answer_reader).
    QTest::addColumn<QByteArray>("bytes");
    QVERIFY(addFuzzCorpusRows());
}

void TestHttpAnswerReader::holdsForTheFuzzCorpus()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(httpAnswerReadingFailure(bytes), QString());
}

QTEST_GUILESS_MAIN(TestHttpAnswerReader)
#include "tst_http_answer_reader.moc"
