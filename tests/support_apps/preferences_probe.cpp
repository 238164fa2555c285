// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// A second process for the preference tests: it opens the preference file
// given on its command line, as another copy of the application would, and
// then carries out one command per line of its standard input, answering each
// with one line: "ok", "error <text>", or the answer asked for.
//
//   enqueue <program>   queue a program value that was not confirmed, as a
//                       Save whose submission failed does
//   payload <size>      store a text of <size> characters under "payload"
//   write-unsaved       write the changes that could not be written before
//   write <base64>      replace the file's bytes, as another program would
//   dump [name]         the file's bytes, or those of `name` in its folder, base64
//   fill                fill the disk with a filler file beside it, all but 8 KiB
//   unfill              remove the filler file
//   entries             the names in the file's folder, comma-separated
//   quit
//
// Usage: preferences_probe <preferences file>
#include "finish_task.h"
#include "services/program_preferences_service.h"
#include "store/preference_store.h"
#include "store/store_error.h"
#include "store_edits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <string>

namespace {

void answer(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

QString fillerPath(const QString &filePath)
{
    return QFileInfo(filePath).absolutePath() + QStringLiteral("/filler");
}

QString fillDisk(const QString &filePath)
{
    QFile filler(fillerPath(filePath));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("error ") + filler.errorString();
    const QByteArray block(4096, 'f');
    // Whole blocks first, then single bytes, so that not one byte is left.
    for (const qint64 size : {qint64(4096), qint64(1)}) {
        while (filler.write(block.constData(), size) == size) { }
    }
    // Two pages free again: enough for a lock file, not for a new version of
    // a file of some kilobytes.
    if (!filler.resize(filler.size() - 8192))
        return QStringLiteral("error ") + filler.errorString();
    return QStringLiteral("ok");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    const QString &filePath = arguments.at(1);

    std::shared_ptr<PreferenceStore> store;
    try {
        store = std::make_shared<PreferenceStore>(filePath);
        // The first read, as at a start: the file is read and parsed.
        store->value(ProgramPreferencesService::pendingProgramQueueKey);
        answer(QStringLiteral("ok"));
    } catch (const StoreError &error) {
        answer(QStringLiteral("error ") + error.text());
        return 1;
    }
    const ProgramPreferencesService service(store);

    std::string input;
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1);
        try {
            if (command == QLatin1String("enqueue")) {
                service.queueUnconfirmedSubmission(argument);
                answer(QStringLiteral("ok"));
            } else if (command == QLatin1String("payload")) {
                StoreEdits::setString(*store, QStringLiteral("payload"), QString(argument.toInt(), QLatin1Char('p')));
                answer(QStringLiteral("ok"));
            } else if (command == QLatin1String("write-unsaved")) {
                store->writeUnsavedChanges();
                answer(QStringLiteral("ok"));
            } else if (command == QLatin1String("write")) {
                QFile file(filePath);
                const QByteArray content = QByteArray::fromBase64(argument.toLatin1());
                answer(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size()
                               && file.flush()
                           ? QStringLiteral("ok")
                           : QStringLiteral("error ") + file.errorString());
            } else if (command == QLatin1String("dump")) {
                QFile file(argument.isEmpty() ? filePath
                                              : QFileInfo(filePath).absolutePath() + QLatin1Char('/') + argument);
                answer(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                                      : QStringLiteral("missing"));
            } else if (command == QLatin1String("fill")) {
                answer(fillDisk(filePath));
            } else if (command == QLatin1String("unfill")) {
                answer(QFile::remove(fillerPath(filePath)) ? QStringLiteral("ok") : QStringLiteral("error no filler"));
            } else if (command == QLatin1String("entries")) {
                answer(QDir(QFileInfo(filePath).absolutePath())
                           .entryList(QDir::Files | QDir::Hidden, QDir::Name)
                           .join(QLatin1Char(',')));
            } else if (command == QLatin1String("quit")) {
                return 0;
            } else {
                answer(QStringLiteral("error unknown command"));
            }
        } catch (const StoreError &error) {
            answer(QStringLiteral("error ") + error.text());
        }
    }
    return 0;
}
