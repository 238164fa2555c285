// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "platform/installed_copies.h"

#include "logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

QString programIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    return QFileInfo(QDir(folder).filePath(QStringLiteral("bin/solvane.exe"))).canonicalFilePath();
}

// An empty first path never matches, so two missing programs never count as the same file.
bool sameFile(const QString &first, const QString &second)
{
    // Windows' file names are the same whatever their case.
    return !first.isEmpty() && first.compare(second, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> InstalledCopies::handOverTarget(const Locations &locations)
{
    const QString running = QFileInfo(locations.running).canonicalFilePath();
    const QString machineProgram = programIn(locations.machineFolder);
    const QString userProgram = programIn(locations.userFolder);
    // Hands over only when this process is the machine's program and the user's program exists as
    // a different file. Running the machine's exe with an empty userFolder gives nullopt. Running
    // the user's own exe also gives nullopt.
    if (!sameFile(running, machineProgram) || userProgram.isEmpty() || sameFile(userProgram, machineProgram))
        return std::nullopt;
    return userProgram;
}

InstalledCopies::Locations InstalledCopies::current()
{
    Locations locations;
    locations.running = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    // A missing key or value reads as an invalid QVariant, whose toString() is empty, so that copy
    // counts as absent.
    const QSettings machine(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Velmora\\Solvane"), QSettings::NativeFormat);
    locations.machineFolder = machine.value(QStringLiteral("InstallFolder")).toString();
    const QSettings user(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Solvane"),
        QSettings::NativeFormat);
    locations.userFolder = user.value(QStringLiteral("InstallLocation")).toString();
#endif
    return locations;
}

bool InstalledCopies::startUsersOwnCopyInstead()
{
    const std::optional<QString> target = handOverTarget(current());
    if (!target)
        return false;
    // mid(1) drops the program name and passes the remaining arguments. A detached start lets the
    // new process outlive this one.
    if (!QProcess::startDetached(*target, QCoreApplication::arguments().mid(1))) {
        qCWarning(lcStartup) << "Could not start the user's own copy" << QDir::toNativeSeparators(*target)
                             << "- this copy runs instead";
        // false makes the caller run this copy instead of ending.
        return false;
    }
    qCInfo(lcStartup) << "Started the user's own copy" << QDir::toNativeSeparators(*target);
    return true;
}
