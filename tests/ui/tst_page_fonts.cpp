// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Text sizes are in the page's own pixels on every platform: what a widget's
// font measures (QFontInfo) at the screen's logical DPI, 96 as on Windows and
// 72 as on macOS, and with a system font made larger than usual.
#include "home/call_to_action_button.h"
#include "home/home_page.h"
#include "home/page_fonts.h"
#include "home/program_dialog.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "temp_preferences.h"
#include "widgets/language_chip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The process's screen DPI as the test expects it: 96 unless the test started
// this process on a screen of another DPI.
const char *const expectedDpiVariable = "SOLVANE_EXPECTED_LOGICAL_DPI";

qreal expectedLogicalDpi()
{
    return qEnvironmentVariableIsSet(expectedDpiVariable) ? qEnvironmentVariable(expectedDpiVariable).toDouble() : 96.0;
}

} // namespace

class PageFontsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void pointSizeComesFromTheLogicalDpi_data();
    void pointSizeComesFromTheLogicalDpi();
    void textScaleFollowsALargerSystemFont_data();
    void textScaleFollowsALargerSystemFont();
    void screenHasTheExpectedDpi();
    void widgetPixelSizes_data();
    void widgetPixelSizes();
    void widgetPixelSizesAt72LogicalDpi();

private:
    // The window with its program dialog open, made with the given system font scale.
    MainWindow &windowAtScale(qreal scale);
    QWidget *widgetNamed(const QString &name);

    QFont m_systemFont;
    std::unique_ptr<TempPreferences> m_preferences;
    std::unique_ptr<MainWindow> m_window;
    qreal m_windowScale = 0;
};

void PageFontsTest::initTestCase()
{
    m_systemFont = QApplication::font();
}

void PageFontsTest::cleanupTestCase()
{
    m_window.reset();
    m_preferences.reset();
    QApplication::setFont(m_systemFont);
}

void PageFontsTest::cleanup()
{
    QApplication::setFont(m_systemFont);
}

void PageFontsTest::pointSizeComesFromTheLogicalDpi_data()
{
    QTest::addColumn<qreal>("pixels");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("points");
    QTest::newRow("14 px, Windows") << 14.0 << 96.0 << 1.0 << 10.5;
    QTest::newRow("14 px, macOS") << 14.0 << 72.0 << 1.0 << 14.0;
    QTest::newRow("24 px, Windows") << 24.0 << 96.0 << 1.0 << 18.0;
    QTest::newRow("24 px, macOS") << 24.0 << 72.0 << 1.0 << 24.0;
    QTest::newRow("14 px, X11 at 120 dpi") << 14.0 << 120.0 << 1.0 << 8.4;
    QTest::newRow("14 px, Windows, text 150 %") << 14.0 << 96.0 << 1.5 << 15.75;
    QTest::newRow("14 px, macOS, text 150 %") << 14.0 << 72.0 << 1.5 << 21.0;
}

void PageFontsTest::pointSizeComesFromTheLogicalDpi()
{
    QFETCH(qreal, pixels);
    QFETCH(qreal, dpi);
    QFETCH(qreal, scale);
    QFETCH(qreal, points);
    QCOMPARE(PageFonts::pointSize(pixels, dpi, scale), points);
}

void PageFontsTest::textScaleFollowsALargerSystemFont_data()
{
    QTest::addColumn<qreal>("systemPoints");
    QTest::addColumn<qreal>("scale");
    const qreal usual = PageFonts::usualPointSize();
    QTest::newRow("usual") << usual << 1.0;
    QTest::newRow("150 %") << usual * 1.5 << 1.5;
    QTest::newRow("200 %") << usual * 2 << 2.0;
    QTest::newRow("smaller than usual") << usual * 0.8 << 1.0;
}

void PageFontsTest::textScaleFollowsALargerSystemFont()
{
    QFETCH(qreal, systemPoints);
    QFETCH(qreal, scale);
    QFont system = m_systemFont;
    system.setPointSizeF(systemPoints);
    QApplication::setFont(system);
    QCOMPARE(PageFonts::textScale(), scale);
}

void PageFontsTest::screenHasTheExpectedDpi()
{
    QCOMPARE(PageFonts::logicalDpi(), expectedLogicalDpi());
    QCOMPARE(QFontInfo(PageFonts::font(20)).pixelSize(), 20);
}

MainWindow &PageFontsTest::windowAtScale(qreal scale)
{
    if (m_window && m_windowScale == scale)
        return *m_window;
    m_window.reset();
    m_preferences = std::make_unique<TempPreferences>();
    QFont system = m_systemFont;
    system.setPointSizeF(PageFonts::usualPointSize() * scale);
    QApplication::setFont(system);
    // No stored program: the page opens its program dialog.
    m_window = std::make_unique<TestWindow>(offlinePageOptions());
    m_window->show();
    HomePage *page = m_window->homePage();
    if (!QTest::qWaitFor([page] { return shownDialog(*page); }, 5000))
        qWarning("the program dialog did not open");
    m_windowScale = scale;
    return *m_window;
}

QWidget *PageFontsTest::widgetNamed(const QString &name)
{
    if (name == QLatin1String("hoverButton"))
        return m_window->findChild<CallToActionButton *>();
    return m_window->findChild<QWidget *>(name);
}

void PageFontsTest::widgetPixelSizes_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("pixels");
    for (const qreal scale : {1.0, 1.5}) {
        const auto row = [scale](const char *widget, int pixels) {
            QTest::addRow("%s, text %d %%", widget, int(scale * 100))
                << scale << QString::fromLatin1(widget) << qRound(pixels * scale);
        };
        // The theme's default text size.
        row("langChip_en", 14);
        row("langChip_fr", 14);
        row("dialogLanguage_pt", 14);
        row("programFieldCaption", 14);
        row("programDropdown", 14);
        row("programSaveButton", 14);
        row("messageText", 14);
        // The dialog's question and error line, and a button of the page.
        row("programQuestion", 24);
        row("programFieldError", 12);
        row("hoverButton", 16);
    }
}

void PageFontsTest::widgetPixelSizes()
{
    QFETCH(qreal, scale);
    QFETCH(QString, widget);
    QFETCH(int, pixels);
    windowAtScale(scale);
    QPointer<QWidget> found = widgetNamed(widget);
    QVERIFY2(found, qPrintable(widget));
    QCOMPARE(QFontInfo(found->font()).pixelSize(), pixels);
    if (auto *dropdown = qobject_cast<QComboBox *>(found.data()))
        QCOMPARE(QFontInfo(dropdown->view()->font()).pixelSize(), pixels);
}

void PageFontsTest::widgetPixelSizesAt72LogicalDpi()
{
    // The same table in a second process whose offscreen screen has the
    // logical DPI of a Mac.
    // Relative to the working directory, which the child shares: the platform
    // argument takes no drive letter (its colon separates options).
    QTemporaryDir directory(QStringLiteral("page-fonts-XXXXXX"));
    QVERIFY(directory.isValid());
    const QString configuration
        = QDir::current().relativeFilePath(directory.filePath(QStringLiteral("screen-72dpi.json")));
    QFile file(configuration);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "mac", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 72, "logicalBaseDpi": 72, "dpr": 1.0}]})");
    file.close();

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(expectedDpiVariable), QStringLiteral("72"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + configuration,
                 QStringLiteral("screenHasTheExpectedDpi"), QStringLiteral("widgetPixelSizes")});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // Both functions ran, every row of the table included.
    QVERIFY2(output.contains("PASS   : PageFontsTest::screenHasTheExpectedDpi()"), output.constData());
    QCOMPARE(output.count("PASS   : PageFontsTest::widgetPixelSizes("), 20);
}

QTEST_MAIN(PageFontsTest)
#include "tst_page_fonts.moc"
