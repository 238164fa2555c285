// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The network module as the application uses it: a file loaded at run time.
#include "fake_endpoint.h"
#include "finish_task.h"
#include "http_network_module.h"
#include "temp_preferences.h"

#include "net/network_module.h"
#include "net/network_module_loader.h"
#include "registration/program_registration.h"
#include "store/preference_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class NetworkModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtModuleFileSends();
    void withoutTheModuleAChoiceIsQueued_data();
    void withoutTheModuleAChoiceIsQueued();
    void aFileThatDoesNotLoadGivesWayToTheNextFolder();
};

void NetworkModuleTest::builtModuleFileSends()
{
    FakeEndpoint endpoint;
    QVERIFY(endpoint.start());
    endpoint.setDefaultResponse(FakeEndpoint::Response{}); // 200
    NetworkModule *module = NetworkModuleLoader::loadFrom({QStringLiteral(NETWORK_MODULE_DIR)});
    QVERIFY(module);
    QVERIFY(module != linkedNetworkModule()); // the file's own, not the one this test links in
    QCOMPARE(NetworkModuleLoader::loadFrom({QStringLiteral(NETWORK_MODULE_DIR)}), module);

    const std::shared_ptr<ProgramSubmitter> submitter
        = module->makeProgramSubmitter({{endpoint.url(), QStringLiteral("test-token")}, 1, 2s, 10ms});
    QCOMPARE(finishTask(submitter->submitProgram(QStringLiteral("Pellaro"))), ProgramSubmissionResult::success());
    QCOMPARE(endpoint.requests().size(), 1);
    QCOMPARE(endpoint.requests().constFirst().body, QByteArrayLiteral(R"({"class":"Pellaro"})"));
    QCOMPARE(endpoint.requests().constFirst().header("Authorization"), QByteArrayLiteral("test-token"));

    // Closed, it sends nothing more.
    submitter->close();
    QCOMPARE(finishTask(submitter->submitProgram(QStringLiteral("Pellaro"))), ProgramSubmissionResult::networkError());
    QCOMPARE(endpoint.requests().size(), 1);
}

void NetworkModuleTest::withoutTheModuleAChoiceIsQueued_data()
{
    QTest::addColumn<QByteArray>("moduleFile");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no module file") << QByteArray() << QStringLiteral("No loadable network module");
    QTest::newRow("a file of its name that is no module")
        << QByteArrayLiteral("not a library") << QStringLiteral("could not be loaded");
}

void NetworkModuleTest::withoutTheModuleAChoiceIsQueued()
{
    QFETCH(QByteArray, moduleFile);
    QFETCH(QString, warning);
    QTemporaryDir folder;
    if (!moduleFile.isEmpty()) {
        QFile file(folder.filePath(NetworkModuleLoader::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(moduleFile), moduleFile.size());
    }
    FakeEndpoint endpoint;
    QVERIFY(endpoint.start());
    TempPreferences preferences;

    ProgramRegistration::Options options;
    options.endpoint = {endpoint.url(), QStringLiteral("test-token")};
    const QString directory = folder.path();
    options.networkModule = [directory] { return NetworkModuleLoader::loadFrom({directory}); };
    ProgramRegistration registration(preferences.openStore(), options);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    const ChoiceOutcome outcome = finishTask(registration.submitChoice(QStringLiteral("Pellaro")));
    QCOMPARE(outcome.fate, ChoiceOutcome::Fate::queued);
    QCOMPARE(outcome.result, ProgramSubmissionResult::networkError());
    QCOMPARE(preferences.storedList(QStringLiteral("pendingProgramQueue")), QStringList{QStringLiteral("Pellaro")});
    QVERIFY(endpoint.requests().isEmpty());
}

void NetworkModuleTest::aFileThatDoesNotLoadGivesWayToTheNextFolder()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(NetworkModuleLoader::fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("not a library") > 0);
    file.close();

    // The reason is logged, naming the file, and the next folder is tried.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QRegularExpression::escape(QDir::toNativeSeparators(file.fileName()))
                                            + QStringLiteral(" could not be loaded: .+")));
    NetworkModule *module = NetworkModuleLoader::loadFrom({folder.path(), QStringLiteral(NETWORK_MODULE_DIR)});
    QVERIFY(module);
    QVERIFY(module != linkedNetworkModule());
}

QTEST_GUILESS_MAIN(NetworkModuleTest)
#include "tst_network_module.moc"
