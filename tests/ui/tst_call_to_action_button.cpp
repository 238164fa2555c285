// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/call_to_action_button.h"
#include "home/home_page.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "temp_preferences.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace {

// The pointer moved by the window system: the toolkit sends the enter and
// leave events it would send for a real mouse.
void movePointer(QWidget *window, QPoint position)
{
    QTest::mouseMove(window->windowHandle(), position);
    // Delivers the synthesized events before the caller checks the button's state.
    QCoreApplication::processEvents();
}

// A pixel of the surface away from the caption and the rounded corners.
QColor surfaceColor(CallToActionButton &button)
{
    // Half the horizontal padding in from the left, at mid-height: inside the surface but left of
    // the caption.
    return button.grab().toImage().pixelColor(CallToActionButton::horizontalPadding / 2, button.height() / 2);
}

// The hover shows in the caption: " >" joins the label.
bool showsHover(const CallToActionButton &button)
{
    return button.caption().endsWith(QStringLiteral(" >"));
}

} // namespace

class CallToActionButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installs the light theme once for all tests, before any button is made.
    void initTestCase() { AppTheme::light().install(); }

    void coloursFollowTheBrightnessOfTheColour_data();
    void coloursFollowTheBrightnessOfTheColour();
    void hoverAddsTheSuffixButNotToTheAccessibleName();
    void aTapRunsTheActionOnceAndKeepsTheHover();
    void hoverSurvivesALanguageSwitch();
};

void CallToActionButtonTest::coloursFollowTheBrightnessOfTheColour_data()
{
    // Each row: a button colour, then the label colour and overlay the button should pick for it,
    // and the colour the surface shows under the hover overlay.
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("label");
    QTest::addColumn<QColor>("overlay");
    QTest::addColumn<QColor>("hovered");
    // Hovered: a = 31/255; white over #FF4D54 gives (255, 99, 105); black over
    // #3CBEBE gives (53, 167, 167).
    QTest::newRow("DONATE coral is dark") << QColor::fromRgba(0xFFFF4D54) << QColor(Qt::white)
                                          << QColor::fromRgba(0x1FFFFFFF) << QColor::fromRgba(0xFFFF6369);
    QTest::newRow("CONTACT US teal is light") << QColor::fromRgba(0xFF3CBEBE) << QColor(Qt::black)
                                              << QColor::fromRgba(0x1F000000) << QColor::fromRgba(0xFF35A7A7);
    // White at alpha 31 over black gives 31 per channel, #1F1F1F.
    QTest::newRow("black is dark") << QColor(Qt::black) << QColor(Qt::white) << QColor::fromRgba(0x1FFFFFFF)
                                   << QColor::fromRgba(0xFF1F1F1F);
    // Black at alpha 31 over white gives 255 - 31 = 224 per channel, #E0E0E0.
    QTest::newRow("white is light") << QColor(Qt::white) << QColor(Qt::black) << QColor::fromRgba(0x1F000000)
                                    << QColor::fromRgba(0xFFE0E0E0);
}

void CallToActionButtonTest::coloursFollowTheBrightnessOfTheColour()
{
    QFETCH(QColor, color);
    QFETCH(QColor, label);
    QFETCH(QColor, overlay);
    QFETCH(QColor, hovered);
    QWidget window;
    window.resize(400, 200);
    auto *button = new CallToActionButton(QStringLiteral("DONATE"), color, {}, &window);
    button->move(100, 50);
    button->resize(button->sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pointer starts outside the button so it rests unhovered before the checks.
    movePointer(&window, QPoint(5, 5));

    QCOMPARE(button->labelColor(), label);
    QCOMPARE(button->overlayColor(), overlay);
    QCOMPARE(button->backgroundColor(), color);
    // Checks the painted pixels as well as the property, so a colour that painting ignores fails.
    QCOMPARE(surfaceColor(*button), color);

    // Entering the button adds the overlay; the surface shows the blended colour.
    movePointer(&window, button->geometry().center());
    QVERIFY(showsHover(*button));
    QCOMPARE(button->backgroundColor(), hovered);
    QCOMPARE(surfaceColor(*button), hovered);
    // The caption is drawn in the label colour.
    const QImage pixels = button->grab().toImage();
    bool labelDrawn = false;
    // Scans the middle row until one pixel matches the label colour exactly.
    for (int x = 0; x < pixels.width() && !labelDrawn; ++x)
        labelDrawn = pixels.pixelColor(x, pixels.height() / 2) == label;
    QVERIFY(labelDrawn);

    // Leaving restores both the caption and the resting colour.
    movePointer(&window, QPoint(5, 5));
    QVERIFY(!showsHover(*button));
    QCOMPARE(surfaceColor(*button), color);
}

void CallToActionButtonTest::hoverAddsTheSuffixButNotToTheAccessibleName()
{
    QWidget window;
    window.resize(400, 200);
    auto *button = new CallToActionButton(QStringLiteral("DONATE"), QColor::fromRgba(0xFFFF4D54), {}, &window);
    button->move(50, 50);
    button->resize(button->sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    movePointer(&window, QPoint(5, 5));
    // Taken unhovered, to compare with the hint after the suffix appears.
    const int restingWidth = button->sizeHint().width();
    QCOMPARE(button->caption(), QStringLiteral("DONATE"));
    QCOMPARE(accessibleName(button), QStringLiteral("DONATE"));
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);

    movePointer(&window, button->geometry().center());
    QCOMPARE(button->caption(), QStringLiteral("DONATE >"));
    // The accessible name keeps the bare label, so screen readers never read the suffix.
    QCOMPARE(accessibleName(button), QStringLiteral("DONATE"));
    // The hint grows by exactly the suffix's extra width, so the button widens rather than
    // clipping.
    QCOMPARE(button->sizeHint().width() - restingWidth,
             button->fontMetrics().horizontalAdvance(QStringLiteral("DONATE >"))
                 - button->fontMetrics().horizontalAdvance(QStringLiteral("DONATE")));
    // The test expects 16 pixels of padding above and below the text.
    QCOMPARE(button->sizeHint().height(), button->fontMetrics().height() + 2 * 16);

    movePointer(&window, QPoint(5, 5));
    QCOMPARE(button->caption(), QStringLiteral("DONATE"));
    // Width returns to the resting value once the hover ends.
    QCOMPARE(button->sizeHint().width(), restingWidth);
}

void CallToActionButtonTest::aTapRunsTheActionOnceAndKeepsTheHover()
{
    QWidget window;
    window.resize(400, 200);
    int taps = 0;
    auto *button = new CallToActionButton(
        QStringLiteral("CONTACT US"), QColor::fromRgba(0xFF3CBEBE), [&taps] { ++taps; }, &window);
    button->move(50, 50);
    button->resize(button->sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    movePointer(&window, button->geometry().center());
    QVERIFY(showsHover(*button));
    // The click happens at the same point, so the hover must survive the press and release.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    QCoreApplication::processEvents();
    // Exactly one run, not one per press and release.
    QCOMPARE(taps, 1);
    QCOMPARE(button->caption(), QStringLiteral("CONTACT US >"));
}

void CallToActionButtonTest::hoverSurvivesALanguageSwitch()
{
    TempPreferences preferences;
    // The preference file is written before the window reads it.
    preferences.writeFile(registeredUserPreferences);
    TestWindow window(offlinePageOptions());
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *donate = part<CallToActionButton>(window, "donateButton");
    // Several rounds let layout and posted work settle before the button's position is used.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The page scrolls; the button must be on screen for the pointer to reach it.
    pageView(window)->ensureWidgetVisible(donate);
    // Maps the button's centre into window coordinates, which the pointer move expects.
    movePointer(&window, donate->mapTo(&window, donate->rect().center()));
    QVERIFY(showsHover(*donate));

    // After the switch the new caption must still end in the hover suffix while the accessible
    // name stays bare.
    window.controller().setLanguage(Language::fr);
    QCoreApplication::processEvents();
    QCOMPARE(donate->caption(), QStringLiteral("FAIRE UN DON >"));
    QCOMPARE(accessibleName(donate), QStringLiteral("FAIRE UN DON"));
    // The contact button was never hovered, so it shows no suffix.
    QCOMPARE(part<CallToActionButton>(window, "contactButton")->caption(), QStringLiteral("CONTACTEZ-NOUS"));
}

QTEST_MAIN(CallToActionButtonTest)
#include "tst_call_to_action_button.moc"
