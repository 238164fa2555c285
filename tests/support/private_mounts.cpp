// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "private_mounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// Set in the child's environment; inside() checks only that it is present, not its value.
const QString insideVariable = QStringLiteral("SOLVANE_TEST_PRIVATE_MOUNTS");

} // namespace

bool PrivateMounts::inside()
{
    return qEnvironmentVariableIsSet(insideVariable.toLatin1().constData());
}

PrivateMounts::Outcome PrivateMounts::runCurrentTestInside()
{
#ifndef Q_OS_LINUX
    return {Outcome::Kind::unavailable, QStringLiteral("needs a private mount namespace (Linux)")};
#else
    // The child runs only this function, named as QTest takes it on its command line: function
    // saves with data row "empty file" becomes "saves:empty file".
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *row = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromUtf8(row);
    // unshare makes a new mount namespace with private propagation, so mounts made in the child
    // stay out of the parent's namespace.
    QStringList arguments{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};
    // Without root, --map-root-user makes the child root in a new user namespace, which the mount
    // calls need.
    if (::geteuid() != 0)
        arguments << QStringLiteral("--map-root-user");
    arguments << QStringLiteral("--") << QCoreApplication::applicationFilePath() << test;

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(insideVariable, QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"), arguments);
    if (!child.waitForStarted())
        return {Outcome::Kind::unavailable, QStringLiteral("unshare cannot be started: ") + child.errorString()};
    // Four minutes at most; a child that takes longer is killed and reported as failed with
    // whatever it printed.
    if (!child.waitForFinished(240'000)) {
        child.kill();
        child.waitForFinished();
        return {Outcome::Kind::failed,
                QStringLiteral("the child did not end in time:\n") + QString::fromLocal8Bit(child.readAll())};
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // unshare itself says why it could not make the namespace.
    if (output.startsWith(QLatin1String("unshare:")))
        return {Outcome::Kind::unavailable, output.trimmed()};
    // Only a normal exit with code 0 passes; a crash or a nonzero code fails, carrying the merged
    // output.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return {passed ? Outcome::Kind::passed : Outcome::Kind::failed, output};
#endif
}

bool PrivateMounts::makeReadOnly(const QString &folder, QString &error)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(folder)
    error = QStringLiteral("needs Linux");
    return false;
#else
    const QByteArray path = QFile::encodeName(folder);
    // First binds the folder onto itself, then remounts that bind read-only, since a bind mount
    // cannot be made read-only in the same call that creates it.
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        // errno from whichever of the two mount calls failed becomes the error text.
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
#endif
}

bool PrivateMounts::makeWritable(const QString &folder, QString &error)
{
#ifndef Q_OS_LINUX
    Q_UNUSED(folder)
    error = QStringLiteral("needs Linux");
    return false;
#else
    // Unmounts the topmost mount on the folder, the read-only bind, uncovering the writable folder
    // beneath.
    if (::umount2(QFile::encodeName(folder).constData(), 0) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
#endif
}
