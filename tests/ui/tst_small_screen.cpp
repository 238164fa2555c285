// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// The window on the smallest screen the application is used on, 320 x 480:
// the window, the page and the program dialog stay on the screen.
#include "fake_endpoint.h"
#include "home/home_page.h"
#include "home/program_dialog.h"
#include "http_network_module.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "temp_preferences.h"
#include "widgets/modal_overlay.h"
#include "widgets/page_block.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class SmallScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowPageAndDialogFitTheScreen();
};

void SmallScreenTest::windowPageAndDialogFitTheScreen()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(available.size(), QSize(320, 480));

    TempPreferences preferences; // nothing stored: the dialog opens
    FakeEndpoint endpoint;
    QVERIFY(endpoint.start());
    ProgramRegistrationOptions options;
    options.endpoint = {endpoint.url(), QStringLiteral("test-token")};
    options.networkModule = linkedNetworkModule;
    TestWindow window(options);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY2(
        available.contains(window.frameGeometry()),
        qPrintable(QStringLiteral("%1 x %2").arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
    HomePage *page = window.homePage();
    QCOMPARE(page->width(), window.width());
    for (const PageBlock *block : page->findChildren<PageBlock *>())
        QVERIFY2(block->geometry().right() < page->width(), qPrintable(block->objectName()));

    QTRY_VERIFY(shownDialog(*page));
    ProgramDialog *dialog = shownDialog(*page);
    const QRect panel = dialog->geometry();
    QVERIFY2(panel.left() >= 16 && panel.right() < page->width() - 16 + 1,
             qPrintable(QStringLiteral("%1..%2 of %3").arg(panel.left()).arg(panel.right()).arg(page->width())));
    QVERIFY(panel.top() >= 24 && panel.bottom() < page->height() - 24 + 1);
}

int main(int argc, char *argv[])
{
    // A screen of its own for this test, given to the offscreen platform on
    // the command line (where it wins over the environment).
    // Relative to the working folder: a drive letter's colon would end the
    // platform's option on Windows.
    QTemporaryDir directory(QStringLiteral("small-screen-XXXXXX"));
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("Small")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), 320},
                             {QStringLiteral("height"), 480},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1}};
    const QString configPath = directory.filePath(QStringLiteral("screen.json"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
    config.close();

    QByteArray platform = "offscreen:configfile=" + QFile::encodeName(QDir::current().relativeFilePath(configPath));
    QList<char *> arguments(argv, argv + argc);
    char platformFlag[] = "-platform";
    arguments << platformFlag << platform.data();
    int count = int(arguments.size());
    arguments << nullptr;

    QApplication application(count, arguments.data());
    SmallScreenTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_small_screen.moc"
