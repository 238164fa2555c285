// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// What is read of a preference file that is not plain JSON, and whether it
// may be written again.
#include "fuzz_seed_rows.h"
#include "preference_round_trip.h"
#include "store/preference_file_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Readable = PreferenceFileReader::Readable;

// Registers Readable as a metatype so that it can be stored in a QTest data column and fetched
// back with QFETCH.
Q_DECLARE_METATYPE(PreferenceFileReader::Readable)

namespace {

// Re-encodes UTF-8 bytes as UTF-16, two bytes per code unit. littleEndian puts the low byte first,
// and mark prepends the matching byte order mark. Characters beyond the BMP are already surrogate
// pairs in QString, so each half is written as its own unit. For example, 'A' (0x0041) becomes 41
// 00 in little-endian and 00 41 in big-endian.
QByteArray utf16(const QByteArray &utf8, bool littleEndian, bool mark)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes;
    if (mark)
        bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// A list nested deeper than Qt's parser goes (it stops at 1024 levels).
QByteArray deeplyNested(int levels)
{
    // For 1100 levels this yields 1100 '[' followed by 1100 ']', 2200 bytes in all. That is valid
    // JSON but deeper than Qt's limit.
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

} // namespace

class PreferenceFileReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatCanBeRead_data();
    void readsWhatCanBeRead();
    void fuzzCorpusRoundTrips_data();
    void fuzzCorpusRoundTrips();
};

// Each row gives the raw bytes, the Readable the reader must report, and the object it must yield,
// written as JSON text. Rows that read nothing expect "{}".
void PreferenceFileReaderTest::readsWhatCanBeRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Readable>("readable");
    QTest::addColumn<QByteArray>("values"); // the object read, as JSON

    const QByteArray registered(R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["A", "B"]})");
    QTest::newRow("plain JSON") << registered << Readable::whole << registered;
    // Trailing padding of NUL bytes, however long, still leaves the object whole.
    QTest::newRow("NUL bytes after the closing brace")
        << registered + QByteArray(4096, '\0') << Readable::whole << registered;
    QTest::newRow("white space and NUL bytes after it")
        << registered + QByteArray("\n\0\0 \0", 5) << Readable::whole << registered;
    QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + registered << Readable::whole << registered;
    QTest::newRow("UTF-16 LE with its mark") << utf16(registered, true, true) << Readable::whole << registered;
    QTest::newRow("UTF-16 BE with its mark") << utf16(registered, false, true) << Readable::whole << registered;
    QTest::newRow("UTF-16 LE without a mark") << utf16(registered, true, false) << Readable::whole << registered;
    QTest::newRow("UTF-16 with NUL bytes after it")
        << utf16(registered, true, true) + QByteArray(64, '\0') << Readable::whole << registered;

    // Only the member whose value is not valid UTF-8 is dropped. The rest survives, so the result
    // is part rather than nothing.
    QTest::newRow("a value that is not UTF-8, in an unknown key")
        << QByteArray(R"({"other": "caf)"
                      "\xe9"
                      R"(", "hasSeenForm": true, "pendingProgramQueue": ["A"]})")
        << Readable::part << QByteArray(R"({"hasSeenForm": true, "pendingProgramQueue": ["A"]})");
    QTest::newRow("a name that is not UTF-8")
        << QByteArray("{\"userProgram\": \"QUENDA\", \"\xc3\x28\": 1, \"pendingProgramQueue\": [\"A\"]}")
        << Readable::part << QByteArray(R"({"userProgram": "QUENDA", "pendingProgramQueue": ["A"]})");
    QTest::newRow("a queued value that is not UTF-8")
        << QByteArray("{\"pendingProgramQueue\": [\"A\", \"\xff\xfe\", \"B\"], \"hasSeenForm\": true}")
        << Readable::part << QByteArray(R"({"pendingProgramQueue": ["A", "B"], "hasSeenForm": true})");
    // The over-deep value is expected back as an empty list under its key, not dropped. The
    // members on either side of it are kept.
    QTest::newRow("nesting deeper than the parser goes, in an unknown key")
        << QByteArray(R"({"userProgram": "QUENDA", "other": )" + deeplyNested(1100)
                      + R"(, "pendingProgramQueue": ["A"]})")
        << Readable::part << QByteArray(R"({"userProgram": "QUENDA", "other": [], "pendingProgramQueue": ["A"]})");
    // Only the first object counts. The second one, although complete, contributes nothing.
    QTest::newRow("something after the object")
        << registered + R"({"userProgram": "other"})" << Readable::part << registered;
    // Members completed before the cut are kept. The member cut mid-literal ("tr") is lost.
    QTest::newRow("cut off after two members")
        << QByteArray(R"({"userProgram": "QUENDA", "pendingProgramQueue": ["A"], "hasSeenForm": tr)") << Readable::part
        << QByteArray(R"({"userProgram": "QUENDA", "pendingProgramQueue": ["A"]})");
    // The missing comma ends the reading. Only members before the break are kept.
    QTest::newRow("a break in the structure") << QByteArray(R"({"pendingProgramQueue": ["A"] "userProgram": "QUENDA"})")
                                              << Readable::part << QByteArray(R"({"pendingProgramQueue": ["A"]})");

    // Names that Qt merges: the same name twice (also when spelt with
    // escapes), or once more behind a byte order mark, which Qt drops. The
    // lists are joined, oldest first, rather than lose one; of other values
    // the last one counts, as for Qt.
    QTest::newRow("the queue twice") << QByteArray(
        R"({"pendingProgramQueue": ["A", "B"], "hasSeenForm": true, "pendingProgramQueue": ["C"]})")
                                     << Readable::part
                                     << QByteArray(R"({"pendingProgramQueue": ["A", "B", "C"], "hasSeenForm": true})");
    QTest::newRow("the queue once more behind a byte order mark")
        << QByteArray("{\"pendingProgramQueue\": [\"Kept\"], \"\xEF\xBB\xBFpendingProgramQueue\": [\"Other\"]}")
        << Readable::part << QByteArray(R"({"pendingProgramQueue": ["Kept", "Other"]})");
    QTest::newRow("the queue behind a byte order mark first")
        << QByteArray("{\"\xEF\xBB\xBFpendingProgramQueue\": [\"Other\"], \"pendingProgramQueue\": [\"Kept\"]}")
        << Readable::part << QByteArray(R"({"pendingProgramQueue": ["Other", "Kept"]})");
    QTest::newRow("the queue spelt with an escape, a lone text")
        << QByteArray(R"({"pendingProgramQueue": ["A"], "\u0070endingProgramQueue": "B"})") << Readable::part
        << QByteArray(R"({"pendingProgramQueue": ["A", "B"]})");
    QTest::newRow("a text twice") << QByteArray(R"({"userProgram": "QUENDA", "userProgram": "Pellaro"})")
                                  << Readable::part << QByteArray(R"({"userProgram": "Pellaro"})");
    // Last-wins also applies to names repeated inside nested objects, including objects held in
    // lists (next row).
    QTest::newRow("a name twice inside another key's value")
        << QByteArray(R"({"other": {"a": 1, "a": 2}, "pendingProgramQueue": ["A"]})") << Readable::part
        << QByteArray(R"({"other": {"a": 2}, "pendingProgramQueue": ["A"]})");
    QTest::newRow("a name behind a byte order mark inside another key's value")
        << QByteArray("{\"other\": [{\"a\": 1, \"\xEF\xBB\xBF"
                      "a\": 2}], \"pendingProgramQueue\": [\"A\"]}")
        << Readable::part << QByteArray(R"({"other": [{"a": 2}], "pendingProgramQueue": ["A"]})");
    // An escaped byte order mark is part of the name, and is written so.
    QTest::newRow("a name beginning with an escaped byte order mark")
        << QByteArray(R"({"pendingProgramQueue": ["A"], "\ufeffpendingProgramQueue": ["B"]})") << Readable::whole
        << QByteArray(R"({"pendingProgramQueue": ["A"], "\ufeffpendingProgramQueue": ["B"]})");

    // A file that breaks off inside a list keeps the entries it holds whole.
    QTest::newRow("cut off inside the queue")
        << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["Kept")")
        << Readable::part
        << QByteArray(R"({"userProgram": "QUENDA", "hasSeenForm": true, "pendingProgramQueue": ["Kept"]})");
    // An entry whose string is unterminated is dropped. Whole entries before it stay.
    QTest::newRow("cut off inside a queued value")
        << QByteArray(R"({"pendingProgramQueue": ["Kept", "Cu)") << Readable::part
        << QByteArray(R"({"pendingProgramQueue": ["Kept"]})");
    // A trailing number is dropped because "12" might be the start of a longer number such as 123.
    QTest::newRow("cut off after a number, which may be cut short")
        << QByteArray(R"({"pendingProgramQueue": ["Kept", 12)") << Readable::part
        << QByteArray(R"({"pendingProgramQueue": ["Kept"]})");

    // If not even one member is complete, nothing is readable and the values are empty.
    QTest::newRow("cut off in its first member")
        << QByteArray(R"({"userProgram": "QUEN)") << Readable::nothing << QByteArray("{}");
    QTest::newRow("not JSON") << QByteArray("userProgram=QUENDA\n") << Readable::nothing << QByteArray("{}");
    QTest::newRow("a list at the top") << QByteArray(R"(["A"])") << Readable::nothing << QByteArray("{}");
    // Only NULs counts as nothing, unlike NULs after an object.
    QTest::newRow("only NUL bytes") << QByteArray(512, '\0') << Readable::nothing << QByteArray("{}");
}

// Checks three things per row: the readable verdict, the values read, and whether a problem is
// reported. It then writes the values back through contentFor and reads them again.
void PreferenceFileReaderTest::readsWhatCanBeRead()
{
    QFETCH(QByteArray, content);
    QFETCH(Readable, readable);
    QFETCH(QByteArray, values);

    const PreferenceFileReader::Result result = PreferenceFileReader::read(content);

    QCOMPARE(result.readable, readable);
    // Both sides are QJsonObject, so member order and white space in the expected text do not
    // affect the comparison.
    QCOMPARE(result.values, QJsonDocument::fromJson(values).object());
    // Whatever is not plain JSON, or not read as Qt reads it, is named, for the log.
    QCOMPARE(result.problem.isEmpty(), readable == Readable::whole && QJsonDocument::fromJson(content).isObject());

    // What was read is what a new file written by the store reads back.
    const PreferenceFileReader::Result again
        = PreferenceFileReader::read(PreferenceFileReader::contentFor(result.values));
    QCOMPARE(again.readable, Readable::whole);
    QCOMPARE(again.values, result.values);
}

void PreferenceFileReaderTest::fuzzCorpusRoundTrips_data()
{
    // The seeds of the fuzz target, and every input it once failed on
    // (tests/fuzz/corpus/preference_file_reader).
    QTest::addColumn<QByteArray>("content");
    // The rows come from the fuzz corpus. If addFuzzCorpusRows returns false, the data function
    // fails instead of running with no rows.
    QVERIFY(addFuzzCorpusRows());
}

void PreferenceFileReaderTest::fuzzCorpusRoundTrips()
{
    QFETCH(QByteArray, content);
    // The helper returns an empty string when the round trip holds, and otherwise a description
    // that becomes the failure message.
    const QString failure = preferenceRoundTripFailure(content);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Builds main around a QCoreApplication, since none of these tests needs a GUI.
QTEST_GUILESS_MAIN(PreferenceFileReaderTest)
#include "tst_preference_file_reader.moc"
