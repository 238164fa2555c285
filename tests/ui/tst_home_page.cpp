// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "application_setup.h"
#include "home/content_card.h"
#include "home/home_page.h"
#include "home/program_option.h"
#include "launcher_spy.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "paint_count.h"
#include "temp_preferences.h"
#include "theme/app_theme.h"
#include "widgets/fitted_image.h"
#include "widgets/language_chip.h"
#include "widgets/message_host.h"
#include "widgets/paragraph_label.h"
#include "widgets/scroll_controller.h"

#include <QCoro/QCoroTask>

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

LanguageChip *chip(const HomePage &page, const char *code)
{
    // Builds the selector's object name from the prefix "langChip_" and the code, so chip(page,
    // "fr") finds the child named "langChip_fr". The result is null when no such child exists, and
    // callers dereference it without checking.
    return page.findChild<LanguageChip *>(QStringLiteral("langChip_") + QLatin1String(code));
}

// Where a widget sits in its window, as the same place in another window of
// the same build: class and index among its siblings, from the window down.
QString placeInWindow(const QWidget *widget)
{
    // Steps are found from the widget upward, so each one is prepended to leave the outermost
    // ancestor first in the joined path.
    QStringList steps;
    // The loop stops before the window itself is added, so the path is relative to the window. A
    // null widget (nothing focused), or the window itself, gives an empty string.
    for (const QWidget *step = widget; step && !step->isWindow(); step = step->parentWidget()) {
        // The index counts all QObject children of the parent, not only widgets, so it tells apart
        // siblings of the same class.
        steps.prepend(QString::fromLatin1(step->metaObject()->className()) + QLatin1Char('#')
                      + QString::number(step->parentWidget()->children().indexOf(step)));
    }
    // Example: a QPushButton that is child 2 of a QWidget that is child 0 of the window gives
    // "QWidget#0/QPushButton#2".
    return steps.join(QLatin1Char('/'));
}

// What a user meets on a page once it is still: what is drawn, where the view
// is scrolled to, and where Tab went on the way.
struct PageState {
    // The whole window, grabbed once still, compared pixel for pixel between the two ways of
    // building the page.
    QImage image;
    // The vertical scroll bar's value of the page view, read after posted events are delivered.
    int scrollOffset = 0;
    // Only the Tab action fills this; for the other actions both states keep it empty and it
    // compares equal.
    QStringList tabStops;
};

// Waits until the scroll controller has stopped animating and no fitted image is still waiting for
// its picture, then records the state. It returns false if qWaitFor gives up at its default
// timeout, leaving `state` untouched.
bool settle(MainWindow &window, PageState &state)
{
    // The lambda below calls this pointer without a null check, so the window must hold a
    // ScrollController.
    const ScrollController *scroll = window.findChild<ScrollController *>();
    if (!QTest::qWaitFor([scroll] { return !scroll->isAnimating() && !FittedImage::hasWaitingPictures(); }))
        return false;
    // Delivers pending posted events such as deferred layouts and updates, so the offset and image
    // below include their results.
    QCoreApplication::sendPostedEvents();
    state.scrollOffset = pageView(window)->verticalScrollBar()->value();
    // grab() renders the window's widgets into a pixmap, so the image comes from the widgets
    // rather than from what is on screen.
    state.image = window.grab().toImage();
    return true;
}

// Something a user does to the window. `tabStops` collects where Tab goes.
enum class UserAction { switchLanguage, resizeAcrossEveryThreshold, tapTheLearnerCard, tabThroughEveryStop };

// Runs one user action on the window; only tabThroughEveryStop writes to `tabStops`. The language
// switch and the card tap return at once, and the resize passes through each listed width in turn,
// ending at 900 by 800.
void perform(UserAction action, TestWindow &window, QStringList &tabStops)
{
    switch (action) {
    case UserAction::switchLanguage:
        window.controller().setLanguage(Language::fr);
        return;
    case UserAction::resizeAcrossEveryThreshold:
        // Both sides of each width at which a section rearranges itself.
        for (const int width : {1000, 701, 699, 651, 649, 601, 599, 360, 900})
            window.resize(width, 800);
        return;
    case UserAction::tapTheLearnerCard:
        // The card that jumps to the first resource, which may not be made yet.
        part<QAbstractButton>(window, "learnerCard")->click();
        return;
    case UserAction::tabThroughEveryStop:
        // Round the whole cycle, back to where it started.
        for (int press = 0; press < 40; ++press) {
            QWidget *focused = window.focusWidget();
            // keyClick delivers to the widget it is given, so the key goes to the current focus
            // widget, or to the window while nothing has focus yet.
            QTest::keyClick(focused ? focused : &window, Qt::Key_Tab);
            // Records where focus went after the press; an empty entry means no widget had focus.
            tabStops.append(placeInWindow(window.focusWidget()));
            // The first recorded stop marks the start of the cycle, and the loop ends when a later
            // press comes back to it. For example, stops A, B, C, A end after four presses.
            if (tabStops.size() > 1 && tabStops.constLast() == tabStops.constFirst())
                return;
        }
        // Reached after 40 presses without returning to the first stop, leaving 40 entries.
        return;
    }
}

} // namespace

// Tests the home page and its window: texts and selectors per language, link launch failures shown
// as messages, the toolkit language, the icon, and a lazily built page ending like a whole one.
class HomePageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // init runs before each test function and each data row. Every test therefore starts from
        // a fresh preferences object holding the registered user preferences.
        m_preferences = std::make_unique<TempPreferences>();
        m_preferences->writeFile(registeredUserPreferences);
    }
    // Ends this test's preferences before the next init makes new ones.
    void cleanup() { m_preferences.reset(); }

    void textsFollowTheLanguageInPlace_data();
    void textsFollowTheLanguageInPlace();
    void aLanguageSwitchDrawsTheWindowOnce();
    void everyPageStartsInEnglish();
    void selectorsAreNamedButtons();
    void tappingALanguageRecoloursTheSelectors();
    void tappingTheCurrentLanguageChangesNothing();
    void selectorsWorkFromTheKeyboard();
    void launchFailureIsReportedInTheCurrentLanguage_data();
    void launchFailureIsReportedInTheCurrentLanguage();
    void launchSuccessShowsNothing();
    void launchFailureAfterThePageHasGoneShowsNothing();
    void messagesWaitTheirTurnAndKeepTheirLanguage();
    void toolkitLanguageIsTheFirstSupportedOne_data();
    void toolkitLanguageIsTheFirstSupportedOne();
    void windowIconIsTheArtworkInEverySize();
    void scrollBarIsThereOnceThePageIsShown();
    void pageStillBeingBuiltEndsAsAWholeOne_data();
    void pageStillBeingBuiltEndsAsAWholeOne();
    void windowHasItsCaptionAndFitsTheScreen();
    void secondStartBringsTheWindowToTheFront();

private:
    // Owned between init and cleanup; null outside a test.
    std::unique_ptr<TempPreferences> m_preferences;
};

// Each row holds one language's expected learner card title, the share paragraph as plain text
// with its link's words included, and the first program option's label and short label.
void HomePageTest::textsFollowTheLanguageInPlace_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("paragraphWithLink");
    QTest::addColumn<QString>("programRow");
    QTest::addColumn<QString>("shortLabel");
    QTest::newRow("en") << Language::en << "Excited about Coding?"
                        << "Make a difference for our budding engineers. Fill out the form and be part of our growing "
                           "community that helps girls take their first step in STEM-robotics."
                        << "I do not attend a Velmora program"
                        << "Not in a program";
    QTest::newRow("es") << Language::es << "¿Te gusta la programación?"
                        << "Marca la diferencia para nuestras ingenieras en ciernes. Completa el formulario y sé parte "
                           "de nuestra comunidad que ayuda a niñas en robótica y STEM."
                        << "No asisto a ningún programa de Velmora"
                        << "No asisto";
    QTest::newRow("pt") << Language::pt << "Empolgado com Programação?"
                        << "Faça a diferença para nossas futuras engenheiras. Preencha o formulário e faça parte da "
                           "nossa comunidade que ajuda meninas em robótica e STEM."
                        << "Não participo de nenhum programa da Velmora"
                        << "Não participo";
    QTest::newRow("fr") << Language::fr << "Passionné par la programmation ?"
                        << "Faites la différence pour nos futures ingénieures. Remplissez le formulaire et rejoignez "
                           "notre communauté qui aide les filles en robotique et STEM."
                        << "Je ne participe à aucun programme Velmora"
                        << "Ne participe pas";
}

void HomePageTest::textsFollowTheLanguageInPlace()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, paragraphWithLink);
    QFETCH(QString, programRow);
    QFETCH(QString, shortLabel);
    TestPage page(offlinePageOptions());
    // A QPointer turns null if its widget is deleted, so the checks below fail if the switch
    // rebuilds these widgets instead of updating their texts.
    const QPointer<ContentCard> learnerCard = part<ContentCard>(page, "learnerCard");
    const QPointer<ParagraphLabel> shareText = part<ParagraphLabel>(page, "shareText");

    page.controller().setLanguage(language);

    // The same widgets, their texts replaced before the switch returns.
    QVERIFY(learnerCard && shareText);
    QCOMPARE(part<ContentCard>(page, "learnerCard"), learnerCard);
    QCOMPARE(part<ParagraphLabel>(page, "shareText"), shareText);
    QCOMPARE(learnerCard->text(), title);
    QCOMPARE(shareText->plainText(), paragraphWithLink);
    // Read after the switch. In every row the option's value stays the English text, while its
    // label and short label follow the language.
    const ProgramOption first = programOptions().constFirst();
    QCOMPARE(first.value, QStringLiteral("I do not attend a Velmora program"));
    QCOMPARE(first.label, programRow);
    QCOMPARE(first.shortLabel, std::optional<QString>(shortLabel));
}

void HomePageTest::aLanguageSwitchDrawsTheWindowOnce()
{
    // The new texts are drawn in their new places in one frame, not first in
    // the old geometry and then again once laid out.
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits for pictures, and below for 50 ms more, so the window is settled before paints are
    // counted.
    QTRY_VERIFY(!FittedImage::hasWaitingPictures());
    // A repaint comes with the window's next frame, a frame interval after
    // it was asked for: only the passing of a few intervals shows that none
    // is left to come (here and below).
    QTest::qWait(50);
    // The count is reset before each switch and must reach exactly 1, then still be 1 after 50 ms
    // more; a second paint after a relayout would make it 2.
    PaintCount heroTitle(part(window, "heroTitle"));
    for (const Language language : {Language::es, Language::fr, Language::en}) {
        heroTitle.paints = 0;
        window.controller().setLanguage(language);
        QTRY_COMPARE(heroTitle.paints, 1);
        QTest::qWait(50);
        QCOMPARE(heroTitle.paints, 1);
    }
}

void HomePageTest::everyPageStartsInEnglish()
{
    {
        // This page switches to French and is destroyed at the end of the block. The next page
        // must still start in English, with only the "en" chip black and the others grey.
        TestPage first(offlinePageOptions());
        first.controller().setLanguage(Language::fr);
    }
    TestPage page(offlinePageOptions());
    QCOMPARE(markedLanguage(page), Language::en);
    QCOMPARE(chip(page, "en")->textColor(), QColor(0xFF000000));
    for (const char *code : {"es", "pt", "fr"})
        QCOMPARE(chip(page, code)->textColor(), QColor(0xFF9E9E9E));
}

void HomePageTest::selectorsAreNamedButtons()
{
    TestPage page(offlinePageOptions());
    const QList<std::pair<const char *, QString>> expected{{"en", QStringLiteral("English language selector")},
                                                           {"es", QStringLiteral("Español language selector")},
                                                           {"pt", QStringLiteral("Português language selector")},
                                                           {"fr", QStringLiteral("Français language selector")}};
    // Names are checked under every language, and each one stays the same. For example, the "fr"
    // chip is "Français language selector" even while the page is in English.
    for (const Language language : allLanguages) {
        page.controller().setLanguage(language);
        for (const auto &[code, name] : expected) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(chip(page, code));
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), name);
        }
    }
}

void HomePageTest::tappingALanguageRecoloursTheSelectors()
{
    TestPage page(offlinePageOptions());
    // One click on the French chip must emit languageRequested once. The privacy link's French
    // name then shows the texts changed, and the black moves from the "en" chip to the "fr" chip.
    QSignalSpy requested(&page, &HomePage::languageRequested);
    QTest::mouseClick(chip(page, "fr"), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    // The catalogue installed: the page's texts are French.
    QCOMPARE(accessibleName(part(page, "privacyLink")), QStringLiteral("Politique de confidentialité"));
    QCOMPARE(chip(page, "fr")->textColor(), QColor(0xFF000000));
    QCOMPARE(chip(page, "en")->textColor(), QColor(0xFF9E9E9E));
}

void HomePageTest::tappingTheCurrentLanguageChangesNothing()
{
    TestPage page(offlinePageOptions());
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY(!FittedImage::hasWaitingPictures());
    // The reference image is taken once pictures are in. Tapping the already marked "en" chip must
    // leave both the language and, once the pointer has moved off, the drawn page unchanged.
    const QImage before = page.grab().toImage();
    QTest::mouseClick(chip(page, "en"), Qt::LeftButton);
    QCOMPARE(markedLanguage(page), Language::en);
    QTest::mouseMove(&page, QPoint(1, 1)); // no hover left on the selector
    QTRY_COMPARE(page.grab().toImage(), before);
}

void HomePageTest::selectorsWorkFromTheKeyboard()
{
    TestPage page(offlinePageOptions());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Focus starts on "en" for a Tab reason. The checks below need Tab to go from "en" to "es" and
    // then to "pt", with Space and Return each choosing the chip they are sent to.
    chip(page, "en")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), chip(page, "es"));
    QTest::keyClick(chip(page, "es"), Qt::Key_Space);
    QCOMPARE(markedLanguage(page), Language::es);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(chip(page, "pt"), Qt::Key_Return);
    QTRY_COMPARE(markedLanguage(page), Language::pt);
}

void HomePageTest::launchFailureIsReportedInTheCurrentLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<LauncherSpy::Answer>("answer");
    QTest::addColumn<QString>("prefix");
    // Each row pairs a language with one of the launcher's failure answers and that language's
    // message prefix; refused and fails give the same prefix.
    QTest::newRow("refused, English") << Language::en << LauncherSpy::Answer::refused << "Could not open link: ";
    QTest::newRow("fails, English") << Language::en << LauncherSpy::Answer::fails << "Could not open link: ";
    QTest::newRow("refused, Portuguese") << Language::pt << LauncherSpy::Answer::refused
                                         << "Não foi possível abrir o link: ";
    QTest::newRow("fails, French") << Language::fr << LauncherSpy::Answer::fails << "Impossible d'ouvrir le lien : ";
    QTest::newRow("refused, Spanish") << Language::es << LauncherSpy::Answer::refused << "No se pudo abrir el enlace: ";
}

void HomePageTest::launchFailureIsReportedInTheCurrentLanguage()
{
    QFETCH(Language, language);
    QFETCH(LauncherSpy::Answer, answer);
    QFETCH(QString, prefix);
    LauncherSpy launcher(answer);
    // The launcher answers 50 ms later, so the language set just after openLink is the current one
    // when the answer arrives.
    launcher.setDelay(50);
    TestPage page(offlinePageOptions());
    QSignalSpy shown(messages(page), &MessageHost::messageShown);
    auto launch = page.controller().openLink(QStringLiteral("https://example.org/a%20path?q=1"));
    // The language that counts is the one current when the answer arrives.
    page.controller().setLanguage(language);
    // QCoro::waitFor spins an event loop until the launch task finishes.
    QCoro::waitFor(launch);
    QCOMPARE(launcher.opened().size(), 1);
    QCOMPARE(shown.count(), 1);
    // The link as shown: its escapes decoded; on the theme's own background.
    QCOMPARE(shown.first().at(0).toString(), prefix + QStringLiteral("https://example.org/a path?q=1"));
    QCOMPARE(shown.first().at(1).value<QColor>(), AppTheme::light().messageBackground());
}

void HomePageTest::launchSuccessShowsNothing()
{
    LauncherSpy launcher(LauncherSpy::Answer::opened);
    TestPage page(offlinePageOptions());
    QSignalSpy shown(messages(page), &MessageHost::messageShown);
    // With the opened answer the launcher records the link exactly once, and no message is shown.
    QCoro::waitFor(page.controller().openLink(QStringLiteral("https://example.org/")));
    QCOMPARE(launcher.opened(), QStringList{QStringLiteral("https://example.org/")});
    QCOMPARE(shown.count(), 0);
}

void HomePageTest::launchFailureAfterThePageHasGoneShowsNothing()
{
    LauncherSpy launcher(LauncherSpy::Answer::refused);
    launcher.setDelay(50);
    auto page = std::make_unique<TestPage>(offlinePageOptions());
    QSignalSpy shown(messages(*page), &MessageHost::messageShown);
    auto launch = page->controller().openLink(QStringLiteral("https://example.org/"));
    // The page is destroyed while the delayed answer is still pending. Waiting for the task must
    // still end, with the launcher holding its one link.
    page.reset();
    QCoro::waitFor(launch); // must neither crash nor touch the destroyed page
    QCOMPARE(launcher.opened().size(), 1);
}

void HomePageTest::messagesWaitTheirTurnAndKeepTheirLanguage()
{
    LauncherSpy launcher(LauncherSpy::Answer::refused);
    TestPage page(offlinePageOptions());
    page.resize(800, 600);
    page.show();
    MessageHost *host = messages(page);
    // A 150 ms display time lets the second message follow well within QTRY's wait.
    host->setDisplayDuration(150);
    QSignalSpy shown(host, &MessageHost::messageShown);
    // No delay is set here, so the refused answer arrives at once and the English message appears
    // before the switch.
    QCoro::waitFor(page.controller().openLink(QStringLiteral("a")));
    page.controller().setLanguage(Language::fr);
    QCoro::waitFor(page.controller().openLink(QStringLiteral("b")));
    // The first keeps its English text after the switch; the second waits.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(accessibleName(host), QStringLiteral("Could not open link: a"));
    QVERIFY(host->isVisible());
    // The host sits inside the page: its bottom is above the page's last row and its left edge is
    // right of the page's left edge.
    QVERIFY(host->geometry().bottom() < page.height() && host->geometry().left() > 0);
    // Once the first message expires, the second appears with its French text; the host then hides
    // after that one expires too.
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(accessibleName(host), QStringLiteral("Impossible d'ouvrir le lien : b"));
    QTRY_VERIFY(!host->isVisible());
}

void HomePageTest::toolkitLanguageIsTheFirstSupportedOne_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");
    // Expected: the first supported language in the list wins, so "de-DE", "fr-CA" gives "fr". A
    // list with no supported language, or an empty list, gives "en".
    QTest::newRow("German only") << QStringList{"de-DE"} << "en";
    QTest::newRow("Spanish") << QStringList{"es-ES", "en-US"} << "es";
    QTest::newRow("German then French") << QStringList{"de-DE", "fr-CA"} << "fr";
    QTest::newRow("Brazilian Portuguese") << QStringList{"pt-BR"} << "pt";
    QTest::newRow("nothing") << QStringList{} << "en";
}

void HomePageTest::toolkitLanguageIsTheFirstSupportedOne()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);
    QCOMPARE(ApplicationSetup::toolkitLanguage(preferred), expected);
}

void HomePageTest::windowIconIsTheArtworkInEverySize()
{
    const QIcon icon = ApplicationSetup::applicationIcon();
    const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    QList<QSize> expectedSizes;
    for (const int size : sizes)
        expectedSizes.append(QSize(size, size));
    // Exactly these seven square sizes, in this order.
    QCOMPARE(icon.availableSizes(), expectedSizes);
    // As a pixmap, like any icon's: premultiplied, as the window system gets it.
    const auto artwork = [](int size) {
        // The artwork is loaded as a pixmap and converted to the same format as the drawn icon, so
        // the two compare directly.
        return QPixmap(QStringLiteral(":/icons/solvane-%1.png").arg(size))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    for (const int size : sizes) {
        const QImage drawn = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!drawn.isNull() && drawn == artwork(size), qPrintable(QString::number(size)));
    }
    // Between two sizes: the next larger one, scaled down; beyond the largest: the largest.
    const QImage between = icon.pixmap(QSize(20, 20)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(between,
             QPixmap(QStringLiteral(":/icons/solvane-24.png"))
                 .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32));
    // A 512 request is capped at the largest size, 256.
    QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
}

void HomePageTest::pageStillBeingBuiltEndsAsAWholeOne_data()
{
    // Each action is run once on a page built whole and once on a page still being built.
    QTest::addColumn<UserAction>("action");
    QTest::newRow("language switch") << UserAction::switchLanguage;
    QTest::newRow("resize across every threshold") << UserAction::resizeAcrossEveryThreshold;
    QTest::newRow("tap on the learner card") << UserAction::tapTheLearnerCard;
    QTest::newRow("Tab through every stop") << UserAction::tabThroughEveryStop;
}

void HomePageTest::scrollBarIsThereOnceThePageIsShown()
{
    // The bar joins right after the first frame, at the view's right edge.
    TestWindow window(offlinePageOptions(), PageBuilding::asInTheApplication);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollArea *view = pageView(window);
    QScrollBar *bar = view->verticalScrollBar();
    // For a view at the origin, QRect::right() is left + width − 1, so the bar's last column must
    // be the view's column width − 1.
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    const QRect barInView(bar->mapTo(view, QPoint(0, 0)), bar->size());
    QCOMPARE(barInView.right(), view->width() - 1);
}

void HomePageTest::pageStillBeingBuiltEndsAsAWholeOne()
{
    QFETCH(UserAction, action);
    // The same action on a page made whole before it was shown, and on one
    // made as the application makes it, done right after that page's first
    // frame, before any section below the first screen exists.
    PageState whole;
    {
        TestWindow window(offlinePageOptions(), PageBuilding::whole);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        perform(action, window, whole.tabStops);
        QVERIFY(settle(window, whole));
    }

    PageState building;
    {
        TestWindow window(offlinePageOptions(), PageBuilding::asInTheApplication);
        HomePage *page = window.homePage();
        // Starts true, so if frameDrawn never fires, the check after the wait fails as well.
        bool wholeAtFirstFrame = true;
        // The page, and with it the connection, goes at the end of this block.
        connect(
            page, &HomePage::frameDrawn, page,
            [&] {
                wholeAtFirstFrame = isWhole(*page);         // clazy:exclude=lambda-in-connect
                perform(action, window, building.tabStops); // clazy:exclude=lambda-in-connect
            },
            Qt::SingleShotConnection);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // After the action, waits until the remaining sections have been built before comparing.
        QTRY_VERIFY(isWhole(*page));
        QVERIFY2(!wholeAtFirstFrame, "nothing was left to build after the first frame");
        QVERIFY(settle(window, building));
    }

    // The Tab stops, scroll offset and image must match those of the page built whole.
    QCOMPARE(building.tabStops, whole.tabStops);
    QCOMPARE(building.scrollOffset, whole.scrollOffset);
    QCOMPARE(building.image, whole.image);
}
void HomePageTest::windowHasItsCaptionAndFitsTheScreen()
{
    TestWindow window(offlinePageOptions());
    QCOMPARE(window.windowTitle(), QStringLiteral("Solvane"));
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // Each side may reach the larger of the available size and the minimum. For example, an
    // available width of 800 with a minimum of 1000 allows 1000.
    QVERIFY(window.width() <= std::max(available.width(), MainWindow::minimumWindowSize.width()));
    QVERIFY(window.height() <= std::max(available.height(), MainWindow::minimumWindowSize.height()));
    QCOMPARE(window.minimumSize(), MainWindow::minimumWindowSize);
    QCOMPARE(markedLanguage(*window.homePage()), Language::en);
}

void HomePageTest::secondStartBringsTheWindowToTheFront()
{
    TestWindow window(offlinePageOptions());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget other;
    other.show();
    // Another window takes the front and ours is minimized; showAndActivate must then restore,
    // show and activate ours.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());

    window.showAndActivate();
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

QTEST_MAIN(HomePageTest)
#include "tst_home_page.moc"
