// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "platform/installed_copies.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A temporary tree stands for the machine's installation, the user's own and
// a build tree; each holds bin/solvane.exe or not, and each installation is
// registered or not, as their installers would have left them.
class TstInstalledCopies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsTheUsersOwnCopyOnlyFromTheMachinesCopy_data();
    void startsTheUsersOwnCopyOnlyFromTheMachinesCopy();

private:
    static QString makeProgram(const QString &folder)
    {
        QDir().mkpath(folder + QStringLiteral("/bin"));
        QFile program(folder + QStringLiteral("/bin/solvane.exe"));
        if (!program.open(QIODevice::WriteOnly))
            return {};
        return QFileInfo(program).canonicalFilePath();
    }
};

void TstInstalledCopies::startsTheUsersOwnCopyOnlyFromTheMachinesCopy_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("machineRegistered");
    QTest::addColumn<bool>("userRegistered");
    QTest::addColumn<bool>("userProgramThere");
    QTest::addColumn<bool>("oneFolder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("machine's copy, the user's installed") << "machine" << true << true << true << false << "user";
    QTest::newRow("machine's copy, no copy of the user's") << "machine" << true << false << false << false << "";
    QTest::newRow("machine's copy, the user's registered but gone")
        << "machine" << true << true << false << false << "";
    QTest::newRow("the user's own copy") << "user" << true << true << true << false << "";
    QTest::newRow("a build tree, both installed") << "build" << true << true << true << false << "";
    QTest::newRow("a copy of the machine's folder, not registered")
        << "machine" << false << true << true << false << "";
    // The user's entry names the machine's folder (installed there by hand).
    QTest::newRow("both entries name one folder") << "machine" << true << true << false << true << "";
}

void TstInstalledCopies::startsTheUsersOwnCopyOnlyFromTheMachinesCopy()
{
    QFETCH(QString, running);
    QFETCH(bool, machineRegistered);
    QFETCH(bool, userRegistered);
    QFETCH(bool, userProgramThere);
    QFETCH(bool, oneFolder);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString machineFolder = root.filePath(QStringLiteral("Program Files/Solvane"));
    const QString userFolder
        = oneFolder ? machineFolder : root.filePath(QStringLiteral("AppData/Local/Programs/Solvane"));
    const QString buildFolder = root.filePath(QStringLiteral("build"));
    const QString machineProgram = makeProgram(machineFolder);
    const QString buildProgram = makeProgram(buildFolder);
    const QString userProgram = userProgramThere ? makeProgram(userFolder) : QString();

    InstalledCopies::Locations locations;
    locations.running = running == QLatin1String("machine") ? machineProgram
        : running == QLatin1String("user")                  ? userProgram
                                                            : buildProgram;
    QVERIFY(!locations.running.isEmpty());
    locations.machineFolder = machineRegistered ? machineFolder : QString();
    locations.userFolder = userRegistered ? userFolder : QString();

    const std::optional<QString> target = InstalledCopies::handOverTarget(locations);
    if (expected.isEmpty()) {
        QVERIFY2(!target, qPrintable(target.value_or(QString())));
    } else {
        QVERIFY(target);
        QCOMPARE(*target, userProgram);
    }
}

QTEST_GUILESS_MAIN(TstInstalledCopies)
#include "tst_installed_copies.moc"
