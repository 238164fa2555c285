// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The translation catalogues, translations/solvane_<language>.ts (embedded in
// this test under :/catalogues): every text translated in each of them, the
// same texts in all of them, and the build's compiled copies
// (:/i18n/solvane_<language>.qm) giving those translations.
// With SOLVANE_CHECK_TRANSLATIONS_AGAINST_CODE, also that lupdate finds in the
// code exactly the texts the catalogues hold.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

struct Message {
    QString context;
    QString source;
    QString comment;
    // One entry, or one per plural form for a numerus message.
    QStringList translations;
    // "unfinished", "vanished", "obsolete", or empty when finished.
    QString type;

    QString key() const { return context + QLatin1Char('\x1f') + source + QLatin1Char('\x1f') + comment; }
    QString describe() const
    {
        return QStringLiteral("%1: \"%2\"%3")
            .arg(context, source, comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(comment));
    }
};

struct Catalogue {
    QString path;
    QString language;
    QString sourceLanguage;
    QList<Message> messages;
    QString error;
};

// Reads the parts of a TS file the checks need; `error` says what went wrong.
Catalogue readCatalogue(const QString &path)
{
    Catalogue catalogue;
    catalogue.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = file.errorString();
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("TS")) {
                catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
                catalogue.sourceLanguage = xml.attributes().value(QLatin1String("sourcelanguage")).toString();
            } else if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                message = Message{context, {}, {}, {}, {}};
            } else if (inMessage && name == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (inMessage && name == QLatin1String("comment")) {
                message.comment = xml.readElementText();
            } else if (inMessage && name == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                // A numerus translation holds <numerusform> elements instead of text.
                QString text;
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters())
                        text += xml.text();
                    else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                        message.translations.append(xml.readElementText());
                    else if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                        break;
                }
                if (message.translations.isEmpty())
                    message.translations.append(text);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            catalogue.messages.append(message);
        }
    }
    if (xml.hasError())
        catalogue.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return catalogue;
}

QStringList cataloguePaths()
{
    const QDir directory(QStringLiteral(":/catalogues"));
    QStringList paths;
    for (const QString &name : directory.entryList({QStringLiteral("solvane_*.ts")}, QDir::Files, QDir::Name))
        paths.append(directory.filePath(name));
    return paths;
}

// "es" for ".../solvane_es.ts".
QString languageOfFile(const QString &path)
{
    return QFileInfo(path).completeBaseName().section(QLatin1Char('_'), 1);
}

// The %1, %2... a text fills in, as a sorted list (repeats kept once).
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d+)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.insert(match.captured(1));
    QStringList sorted(found.begin(), found.end());
    sorted.sort();
    return sorted;
}

// Spaces and line breaks at the start and the end: texts are joined to other
// texts, so a translation must keep the source's.
QString leadingSpace(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    return text.left(end);
}

QString trailingSpace(const QString &text)
{
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1).isSpace())
        --start;
    return text.mid(start);
}

// What makes a catalogue unusable as it is, one line per fault.
QStringList faultsOf(const Catalogue &catalogue)
{
    QStringList faults;
    QSet<QString> seen;
    for (const Message &message : catalogue.messages) {
        if (seen.contains(message.key()))
            faults.append(QStringLiteral("twice: %1").arg(message.describe()));
        seen.insert(message.key());
        if (message.type == QLatin1String("unfinished"))
            faults.append(QStringLiteral("not translated (unfinished): %1").arg(message.describe()));
        else if (!message.type.isEmpty())
            faults.append(QStringLiteral("no longer in the code (%1): %2").arg(message.type, message.describe()));
        for (const QString &translation : message.translations) {
            if (translation.isEmpty()) {
                faults.append(QStringLiteral("empty translation: %1").arg(message.describe()));
                continue;
            }
            if (placeholders(translation) != placeholders(message.source))
                faults.append(QStringLiteral("placeholders %1 instead of %2: %3")
                                  .arg(placeholders(translation).join(QLatin1Char(',')),
                                       placeholders(message.source).join(QLatin1Char(',')), message.describe()));
            if (leadingSpace(translation) != leadingSpace(message.source)
                || trailingSpace(translation) != trailingSpace(message.source))
                faults.append(QStringLiteral("spaces at the ends differ from the source's: %1 -> \"%2\"")
                                  .arg(message.describe(), translation));
        }
    }
    return faults;
}

QSet<QString> keysOf(const Catalogue &catalogue)
{
    QSet<QString> keys;
    for (const Message &message : catalogue.messages)
        keys.insert(message.key());
    return keys;
}

QStringList describeKeys(const Catalogue &catalogue, const QSet<QString> &keys)
{
    QStringList lines;
    for (const Message &message : catalogue.messages) {
        if (keys.contains(message.key()))
            lines.append(message.describe());
    }
    return lines;
}

// Prints each fault on a line of its own (a test's failure message is cut
// short) and sums them up for the failure message.
QByteArray report(const QStringList &faults)
{
    for (const QString &fault : faults)
        qWarning().noquote() << fault;
    return QByteArray::number(faults.size()) + " faults, listed above";
}

} // namespace

class TranslationCataloguesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogues_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList paths = cataloguePaths();
        QVERIFY2(!paths.isEmpty(), "no solvane_*.ts among the resources");
        for (const QString &path : paths)
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
    }

    void catalogues()
    {
        QFETCH(QString, path);
        const Catalogue catalogue = readCatalogue(path);
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        QVERIFY2(!catalogue.messages.isEmpty(), "no texts");
        // The language tag is what lrelease records and a translation tool
        // shows; a catalogue copied for a new language keeps the old one.
        QCOMPARE(catalogue.language.section(QLatin1Char('_'), 0, 0), languageOfFile(path));
        QCOMPARE(catalogue.sourceLanguage, QStringLiteral("en"));
        const QStringList faults = faultsOf(catalogue);
        QVERIFY2(faults.isEmpty(), report(faults).constData());
    }

    void sameTextsInEveryCatalogue()
    {
        const QStringList paths = cataloguePaths();
        QVERIFY(!paths.isEmpty());
        const Catalogue first = readCatalogue(paths.first());
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        for (const QString &path : paths.mid(1)) {
            const Catalogue other = readCatalogue(path);
            QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
            QStringList faults;
            for (const QString &text : describeKeys(first, keysOf(first) - keysOf(other)))
                faults.append(QStringLiteral("only in %1: %2").arg(QFileInfo(first.path).fileName(), text));
            for (const QString &text : describeKeys(other, keysOf(other) - keysOf(first)))
                faults.append(QStringLiteral("only in %1: %2").arg(QFileInfo(other.path).fileName(), text));
            QVERIFY2(faults.isEmpty(), report(faults).constData());
        }
    }

    // The build compiles each catalogue and embeds it: a translator loaded
    // from the resources gives every translation of the catalogue.
    void embeddedTranslations_data() { catalogues_data(); }

    void embeddedTranslations()
    {
        QFETCH(QString, path);
        const Catalogue catalogue = readCatalogue(path);
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        const QString resource = QStringLiteral(":/i18n/solvane_%1.qm").arg(languageOfFile(path));
        QTranslator translator;
        QVERIFY2(translator.load(resource), qPrintable(resource + QStringLiteral(" is not among the resources")));
        QCOMPARE(translator.language(), catalogue.language);
        for (const Message &message : catalogue.messages) {
            if (message.translations.size() != 1)
                continue; // plural forms depend on a count; none of the texts has them today
            const QByteArray context = message.context.toUtf8();
            const QByteArray source = message.source.toUtf8();
            const QByteArray comment = message.comment.toUtf8();
            const QString translated = translator.translate(context.constData(), source.constData(),
                                                            message.comment.isEmpty() ? nullptr : comment.constData());
            QVERIFY2(translated == message.translations.first(),
                     qPrintable(QStringLiteral("%1 gives \"%2\"").arg(message.describe(), translated)));
        }
    }

    // lupdate, run on copies of the catalogues with the inputs of the build's
    // update_translations target, must find nothing to add (a tr() text the
    // catalogues lack comes out unfinished) and nothing to drop (a text the
    // code no longer has comes out vanished).
    void cataloguesMatchCode()
    {
#ifndef CHECK_TRANSLATIONS_AGAINST_CODE
        QSKIP("off: configure with -DSOLVANE_CHECK_TRANSLATIONS_AGAINST_CODE=ON to compare with the code's tr() texts");
#else
        QTemporaryDir copies;
        QVERIFY(copies.isValid());
        QStringList arguments{QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("@" LUPDATE_INPUTS),
                              QStringLiteral("-ts")};
        const QStringList paths = cataloguePaths();
        for (const QString &path : paths) {
            const QString copy = copies.filePath(QFileInfo(path).fileName());
            QVERIFY(QFile::copy(path, copy));
            QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            arguments.append(copy);
        }
        QProcess lupdate;
        lupdate.start(QStringLiteral(LUPDATE_PATH), arguments);
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        const QString output = QString::fromLocal8Bit(lupdate.readAllStandardOutput() + lupdate.readAllStandardError());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(output));

        // lupdate's complaints come as "file:line: what"; one of them is
        // "Cannot invoke tr() like this" for other->tr("..."), a text it files
        // under the calling class while the program looks it up under the
        // other's.
        static const QRegularExpression complaint(QStringLiteral("^\\S.*:\\d+: .*$"),
                                                  QRegularExpression::MultilineOption);
        QStringList faults;
        for (const QRegularExpressionMatch &match : complaint.globalMatch(output))
            faults.append(QStringLiteral("lupdate: ") + match.captured(0));
        for (const QString &path : paths) {
            const Catalogue original = readCatalogue(path);
            const Catalogue updated = readCatalogue(copies.filePath(QFileInfo(path).fileName()));
            QVERIFY2(updated.error.isEmpty(), qPrintable(updated.error));
            for (const QString &fault : faultsOf(updated))
                faults.append(QFileInfo(path).fileName() + QStringLiteral(": ") + fault);
            if (keysOf(updated) != keysOf(original))
                faults.append(QFileInfo(path).fileName() + QStringLiteral(": lupdate changed the set of texts"));
        }
        if (!faults.isEmpty())
            qWarning().noquote() << "lupdate said:\n" + output;
        QVERIFY2(faults.isEmpty(), report(faults).constData());
#endif
    }
};

QTEST_GUILESS_MAIN(TranslationCataloguesTest)
#include "tst_translation_catalogues.moc"
