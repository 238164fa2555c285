// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The preference file on Windows: where it lives, and its atomic rewrite on
// Windows paths (drive letter, backslashes, spaces, accents) and under
// Windows' file-sharing rules, where a file held open without delete sharing
// cannot be replaced.
#include "store/preference_store.h"
#include "store/store_error.h"
#include "store_edits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

class WindowsPathsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferencesLiveUnderAppData();
    void rewritesReplaceTheFileOnAWindowsPath();
    void aFileHeldOpenIsNotReplacedAndTheChangeIsKept();

private:
    // A folder with spaces and accents, as a Windows path.
    QString nativeFilePath(const QTemporaryDir &directory) const;
};

QString WindowsPathsTest::nativeFilePath(const QTemporaryDir &directory) const
{
    const QString folder = directory.filePath(QStringLiteral("Dados do usuário – Ação"));
    if (!QDir().mkpath(folder))
        return {};
    return QDir::toNativeSeparators(QDir(folder).absoluteFilePath(QStringLiteral("preferences.json")));
}

void WindowsPathsTest::preferencesLiveUnderAppData()
{
    QStandardPaths::setTestModeEnabled(false);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    const QString appData = qEnvironmentVariable("APPDATA");
    QVERIFY(!appData.isEmpty());
    QCOMPARE(QDir::toNativeSeparators(PreferenceStore::defaultFilePath()),
             appData + QStringLiteral("\\Velmora\\Solvane\\preferences.json"));
}

void WindowsPathsTest::rewritesReplaceTheFileOnAWindowsPath()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = nativeFilePath(directory);
    QVERIFY(path.contains(QLatin1Char('\\')) && path.at(1) == QLatin1Char(':'));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"userProgram": "QUENDA", "keptKey": 7})");
    }

    auto store = std::make_shared<PreferenceStore>(path);
    StoreEdits::setStringList(*store, QStringLiteral("pendingProgramQueue"),
                              {QStringLiteral("Ação"), QStringLiteral("Brenmoor")});
    StoreEdits::setStringList(*store, QStringLiteral("pendingProgramQueue"), {QStringLiteral("Brenmoor")});

    // What a new process reads: the last write, and the key it did not know.
    auto reread = std::make_shared<PreferenceStore>(path);
    QCOMPARE(StoreEdits::stringList(*reread, QStringLiteral("pendingProgramQueue")),
             QStringList{QStringLiteral("Brenmoor")});
    QCOMPARE(reread->getString(QStringLiteral("userProgram")), QStringLiteral("QUENDA"));
    QCOMPARE(reread->value(QStringLiteral("keptKey")).toInt(), 7);
    // No temporary file of the replacement is left beside it.
    const QStringList left = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(name == QLatin1String("preferences.json") || name.endsWith(QLatin1String(".lock")), qPrintable(name));
}

void WindowsPathsTest::aFileHeldOpenIsNotReplacedAndTheChangeIsKept()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = nativeFilePath(directory);
    auto store = std::make_shared<PreferenceStore>(path);
    StoreEdits::setStringList(*store, QStringLiteral("pendingProgramQueue"), {QStringLiteral("first")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // Another program holds the file open and lets others only read it, as
    // an editor or a scanner may: Windows refuses to replace it.
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    bool refused = false;
    try {
        StoreEdits::setStringList(*store, QStringLiteral("pendingProgramQueue"),
                                  {QStringLiteral("first"), QStringLiteral("second")});
    } catch (const StoreError &) {
        refused = true;
    }
    CloseHandle(held);
    QVERIFY(refused);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // The refused change is still visible and reaches the disk with the next one.
    QCOMPARE(StoreEdits::stringList(*store, QStringLiteral("pendingProgramQueue")),
             (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    StoreEdits::setStringList(*store, QStringLiteral("otherList"), {QStringLiteral("x")});
    auto reread = std::make_shared<PreferenceStore>(path);
    QCOMPARE(StoreEdits::stringList(*reread, QStringLiteral("pendingProgramQueue")),
             (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

QTEST_MAIN(WindowsPathsTest)
#include "tst_windows_paths.moc"
