// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/call_to_action_button.h"
#include "home/content_card.h"
#include "home/home_page.h"
#include "home/sections/call_to_action_section.h"
#include "home/sections/hero_section.h"
#include "home/sections/pitch_section.h"
#include "home/sections/privacy_section.h"
#include "home/sections/resource_cards_section.h"
#include "home/update_card.h"
#include "launcher_spy.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "paint_count.h"
#include "services/update_link.h"
#include "settings/site_links.h"
#include "settle.h"
#include "temp_preferences.h"
#include "theme/app_theme.h"
#include "widgets/broken_image_icon.h"
#include "widgets/fitted_image.h"
#include "widgets/language_chip.h"
#include "widgets/page_block.h"
#include "widgets/paragraph_label.h"
#include "widgets/scroll_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A copy of a picture whose header reads (its size is known) but whose
// compressed data is damaged, so that it does not decode.
bool writeUndecodableCopy(const QString &from, const QString &to)
{
    // Any failure to open or read the source returns false before the target file is created.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // The whole picture is held in memory so that a range of bytes can be overwritten before the
    // copy is written out.
    QByteArray content = source.readAll();
    // At least 400 bytes are needed so that the loop below stays inside the array. A shorter file
    // returns false and writes nothing.
    if (content.size() < 400)
        return false;
    // Bytes at indices 120 to 399, 280 in all, get the same constant value. The file keeps its
    // length, and nothing before index 120 changes.
    for (qsizetype i = 120; i < 400; ++i)
        content[i] = char(0xA5);
    // An existing file at `to` is overwritten, because it is opened WriteOnly without Append.
    QFile target(to);
    // Success needs both an open target and a full write. If opening fails, the write is never
    // attempted, and a short write also returns false.
    return target.open(QIODevice::WriteOnly) && target.write(content) == content.size();
}

// A registered user's preferences with a stored update link.
const QByteArray withUpdateLink
    = R"({"userProgram":"QUENDA","hasSeenForm":true,"lastNotificationUrl":"https://example.org/update"})";

// The window at a given size, shown and laid out.
std::unique_ptr<TestWindow> shownWindow(int width, int height = 800)
{
    // Each call builds a new window from the preferences that init() or the test wrote just
    // before.
    auto window = std::make_unique<TestWindow>(offlinePageOptions());
    // The window is resized before it is shown, so the first layout already happens at the
    // requested width.
    window->resize(width, height);
    window->show();
    // A null return makes every caller's QVERIFY(window) stop the test instead of dereferencing a
    // window that never appeared.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    // Callers measure geometry straight after this returns, so settle() has to run first.
    settle();
    // Ownership moves to the caller. The window is destroyed when the caller's pointer goes out of
    // scope at the end of the test.
    return window;
}

// Resizes and settles so that the next measurement sees the layout for the new width. The height
// defaults to 800, as in shownWindow().
void resizeWindow(MainWindow &window, int width, int height = 800)
{
    // The resize goes to the top-level window, not the page, so any layout switch comes from the
    // window's own size change.
    window.resize(width, height);
    settle();
}

// A tap as the user makes it: at a point of the window, so that the widget
// under the pointer (not the one aimed at) receives it.
void tapAt(MainWindow &window, QWidget *target, QPoint local)
{
    // The target is scrolled into view first. The click is made at a window point, and for a
    // target outside the viewport that point would fall on some other widget.
    pageView(window)->ensureWidgetVisible(target, 0, 0);
    settle();
    // The click goes to the QWindow at the target's point mapped into window coordinates. Whatever
    // widget is topmost there, such as a floating scroll bar, receives it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target->mapTo(&window, local));
    // Settles again so that any action the click starts has run before the caller checks its
    // effect.
    settle();
}

void tap(MainWindow &window, QWidget *target)
{
    // Aims at the centre of the target's own rectangle. Callers that need a particular spot use
    // tapAt() directly.
    tapAt(window, target, target->rect().center());
}

// Only the position is mapped, and the size is kept. The second argument must be an ancestor of
// the widget for mapTo() to be valid.
QRect geometryIn(const QWidget *widget, const QWidget *ancestor)
{
    // The mapped point is the widget's top-left corner in the ancestor's coordinates, so
    // comparisons between rectangles are made in one frame.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// True when `inner` is centred in a width of `outer` (to the pixel).
bool centredIn(const QRect &inner, int outer)
{
    // Compares twice the left margin plus the width with the outer width. For example, left 10 and
    // width 80 in 100 gives 20+80-100 = 0, which counts as centred. Left 11 gives 2 and fails. The
    // tolerance of 1 allows an odd spare pixel.
    return std::abs(2 * inner.left() + inner.width() - outer) <= 1;
}

QString https(const QString &host, const char *path)
{
    // No separator is added, so every path passed in begins with "/".
    return QStringLiteral("https://") + host + QLatin1String(path);
}

QWidget *actionNamed(const HomePage &page, const QString &objectName)
{
    // findChild() searches the whole tree of descendants. It returns null when no widget has the
    // name, and only one widget when several share it.
    return page.findChild<QWidget *>(objectName);
}

// The four resource cards, in reading order.
QList<ContentCard *> resourceCards(const QObject &root)
{
    // The list order fixes the indices 0 to 3 that the grid checks use: 0 and 1 form the first
    // row, 2 and 3 the second.
    QList<ContentCard *> cards;
    // part() is given the card type here, so each entry is a ContentCard pointer that the tests
    // use for geometry and text.
    for (const char *name : {"resourceCard1", "resourceCard2", "resourceCard3", "resourceCard4"})
        cards.append(part<ContentCard>(root, name));
    return cards;
}

} // namespace

// Every test function and data row gets a freshly written registered-user preferences file from
// init(), and cleanup() drops it. Tests that need a stored update link overwrite the file before
// they build their window.
class PageSectionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The application's theme: among others, scroll bars drawn over the content.
    void initTestCase() { AppTheme::light().install(); }
    void init()
    {
        // The preferences object is created before any window in the test, so each window reads a
        // file written for this row alone.
        m_preferences = std::make_unique<TempPreferences>();
        m_preferences->writeFile(registeredUserPreferences);
    }
    // Releasing the preferences after each row keeps a file written by one test out of the next
    // one.
    void cleanup() { m_preferences.reset(); }

    void layoutsFollowTheWidthInsideTheMargins_data();
    void layoutsFollowTheWidthInsideTheMargins();
    void tapsOpenTheirFullAddresses_data();
    void tapsOpenTheirFullAddresses();
    void makeCodeFollowsTheLanguageAtTheTap();
    void privacyLineIsATapTargetOnItsLineOnly();
    void missingImageLeavesTheGreyIconAndARowAlignedAtTheTop();
    void pictureThatDoesNotDecodeFallsBackAsAMissingOne();
    void picturesUseTheirDoubleSizeFilesOnHighDpiScreens();
    void picturesAreDrawnRightAfterTheFrameThatFirstNeedsThem();
    void learnerCardScrollsToTheFirstResource_data();
    void learnerCardScrollsToTheFirstResource();
    void languageSwitchReplacesTextsInPlace();
    void tabVisitsEveryActionInReadingOrder();
    void enterAndSpaceRunAFocusedCard();
    void keyboardFocusIsVisible();
    void actionsAreNamedInTheCurrentLanguage_data();
    void actionsAreNamedInTheCurrentLanguage();

private:
    // Holds the preferences for the current row only. It is replaced in init() and reset in
    // cleanup().
    std::unique_ptr<TempPreferences> m_preferences;
};

// Each width sits one pixel on either side of a threshold. For example, 640 gives an inner width
// of 600: the pitch turns into a row while the hero, which needs more than 600, stays a column.
void PageSectionsTest::layoutsFollowTheWidthInsideTheMargins_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("heroRow");
    QTest::addColumn<bool>("pitchRow");
    QTest::addColumn<bool>("gridRow");
    QTest::addColumn<bool>("callToActionRow");
    // Inner width = window width - 40: hero > 600, pitch >= 600, call to action >= 650, grid >= 700.
    QTest::newRow("639") << 639 << false << false << false << false;
    // 640 is the first width with the pitch cards side by side.
    QTest::newRow("640") << 640 << false << true << false << false;
    // 641 gives an inner width of 601, the first width at which the hero picture stands beside its
    // intro.
    QTest::newRow("641") << 641 << true << true << false << false;
    // 689 gives an inner width of 649, one below the call-to-action threshold, so that section is
    // still a column.
    QTest::newRow("689") << 689 << true << true << false << false;
    // 690 gives an inner width of 650, the first width with the call-to-action buttons beside the
    // text.
    QTest::newRow("690") << 690 << true << true << false << true;
    // 739 gives an inner width of 699, so the resource cards are still one column.
    QTest::newRow("739") << 739 << true << true << false << true;
    // 740 gives an inner width of 700, the first width at which the resource cards pair up into a
    // grid.
    QTest::newRow("740") << 740 << true << true << true << true;
}

void PageSectionsTest::layoutsFollowTheWidthInsideTheMargins()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, heroRow);
    QFETCH(bool, pitchRow);
    QFETCH(bool, gridRow);
    QFETCH(bool, callToActionRow);

    // The window starts narrow. The loop below moves it before anything is measured.
    auto window = shownWindow(400);
    QVERIFY(window);
    HomePage *page = window->homePage();
    // Each width is reached once from a narrow and once from a wide window:
    // the layouts switch when the window is resized across their thresholds.
    for (const int startWidth : {400, 1200}) {
        // Going to the start width first makes each target width be reached by crossing the
        // thresholds from below on one pass and from above on the other.
        resizeWindow(*window, startWidth);
        resizeWindow(*window, windowWidth);
        // The start width is added to every failure message so that the direction of the failing
        // pass is visible.
        const QString from = QStringLiteral(" (from %1)").arg(startWidth);
        // The page fills the window's whole width, so the 40 pixels taken from the hero below are
        // margins inside the page.
        QCOMPARE(page->width(), windowWidth);

        const auto *hero = part(*page, "hero");
        // The hero is 40 narrower than the window, which matches the inner width used for the
        // thresholds.
        QCOMPARE(hero->width(), windowWidth - 40);
        const QRect image = geometryIn(part(*hero, "heroImage"), hero);
        const QRect intro = geometryIn(part(*hero, "heroIntro"), hero);
        // In a row, the picture stands beside the intro; in a column, above it.
        QVERIFY2((intro.left() > image.right()) == heroRow, qPrintable(QStringLiteral("hero") + from));
        // QRect::right() is left + width - 1. The +1 therefore turns it into the first pixel after
        // the image, and the 20 is the gap to the intro.
        if (heroRow) {
            // In a row the picture is 200 square. Its top is level with the intro, and the intro
            // reaches the hero's last column.
            QCOMPARE(image.size(), QSize(200, 200));
            QCOMPARE(intro.left(), image.right() + 1 + 20);
            QCOMPARE(intro.top(), image.top());
            QCOMPARE(intro.right(), hero->width() - 1);
        } else {
            // In a column the picture is 180 square and centred, with the intro starting on the
            // very next pixel row.
            QCOMPARE(image.size(), QSize(180, 180));
            QVERIFY(centredIn(image, hero->width()));
            QCOMPARE(intro.top(), image.bottom() + 1);
        }

        // The learner and share cards are in a row exactly when their tops are equal. That test
        // decides which set of checks below applies.
        const auto *pitch = part(*page, "pitch");
        const QRect learner = geometryIn(part(*pitch, "learnerCard"), pitch);
        const QRect share = geometryIn(part(*pitch, "shareCard"), pitch);
        QVERIFY2((share.top() == learner.top()) == pitchRow, qPrintable(QStringLiteral("pitch") + from));
        if (pitchRow) {
            QCOMPARE(learner.top(), share.top());
            // A gap of 24 between the two cards, the same as the grid spacing used further down.
            QCOMPARE(share.left(), learner.right() + 1 + 24);
            // The two card widths may differ by one pixel when the space left after the gap is
            // odd.
            QVERIFY(std::abs(learner.width() - share.width()) <= 1);
            QCOMPARE(share.right(), pitch->width() - 1);
        } else {
            // When stacked, the share card starts 24 below the learner card and takes the pitch
            // section's full width.
            QCOMPARE(share.top(), learner.bottom() + 1 + 24);
            QCOMPARE(share.width(), pitch->width());
        }

        const QList<ContentCard *> cards = resourceCards(*page);
        // The grid counts as a row when the second card starts at the same y as the first.
        QVERIFY2((cards[1]->y() == cards[0]->y()) == gridRow, qPrintable(QStringLiteral("grid") + from));
        if (gridRow) {
            QCOMPARE(cards[1]->y(), cards[0]->y());
            QCOMPARE(cards[3]->y(), cards[2]->y());
            QCOMPARE(cards[1]->x(), cards[0]->geometry().right() + 1 + 24);
            // The second row starts 24 below the taller card of the first row, so the unequal card
            // heights there do not overlap.
            QCOMPARE(cards[2]->y(), std::max(cards[0]->geometry().bottom(), cards[1]->geometry().bottom()) + 1 + 24);
        } else {
            // In a single column, each card starts 24 below the bottom of the previous one.
            for (int index = 1; index < 4; ++index)
                QCOMPARE(cards[index]->y(), cards[index - 1]->geometry().bottom() + 1 + 24);
        }

        const auto *appeal = part(*page, "callToAction");
        const QRect heading = geometryIn(part(*appeal, "callToActionHeading"), appeal);
        const QRect body = geometryIn(part(*appeal, "callToActionBody"), appeal);
        const QRect donate = geometryIn(part(*appeal, "donateButton"), appeal);
        const QRect contact = geometryIn(part(*appeal, "contactButton"), appeal);
        // In a row, the buttons stand beside the text; in a column, below it.
        QVERIFY2((donate.top() < body.bottom()) == callToActionRow,
                 qPrintable(QStringLiteral("call to action") + from));
        if (callToActionRow) {
            // In a row, the heading sits at the left edge, with the body 8 below it.
            QCOMPARE(heading.left(), 0);
            QCOMPARE(body.top(), heading.bottom() + 1 + 8);
            // Integer division applies: an appeal width of 700 limits the body to 466.
            QVERIFY(body.width() <= appeal->width() * 2 / 3);
            // The buttons' last line ends at the right end of the row.
            QCOMPARE(std::max(donate.right(), contact.right()), appeal->width() - 1);
            QVERIFY(donate.left() > body.right());
        } else {
            // In a column, the heading is centred with the body 12 below it. The higher of the two
            // buttons starts 24 below the body.
            QVERIFY(centredIn(heading, appeal->width()));
            QCOMPARE(body.top(), heading.bottom() + 1 + 12);
            QCOMPARE(std::min(donate.top(), contact.top()), body.bottom() + 1 + 24);
            // The 48-pixel spacing is checked only when both buttons fit on one line. Wrapped
            // buttons skip this check.
            if (donate.top() == contact.top())
                QCOMPARE(contact.left() - donate.right() - 1, 48);
        }
    }
}

void PageSectionsTest::tapsOpenTheirFullAddresses_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("address");
    // The share card itself and the link word inside its text both have to open the same contact
    // form address.
    QTest::newRow("share card") << "shareCard" << https(SiteLinks::organisationHost(), "/get-in-touch/");
    QTest::newRow("share card's link word") << "shareText" << https(SiteLinks::organisationHost(), "/get-in-touch/");
    QTest::newRow("DONATE") << "donateButton" << https(SiteLinks::organisationHost(), "/donation/");
    QTest::newRow("CONTACT US") << "contactButton" << https(SiteLinks::organisationHost(), "/contact-us/");
    QTest::newRow("privacy line") << "privacyLink" << https(SiteLinks::organisationHost(), "/privacy-policy/");
    // Each resource card opens its own host. Only the second and fourth cards add a path beyond
    // "/".
    QTest::newRow("first resource") << "resourceCard1" << https(SiteLinks::firstResourceHost(), "/");
    QTest::newRow("Hour of Code") << "resourceCard2" << https(SiteLinks::hourOfCodeHost(), "/us/learn");
    QTest::newRow("Free Code Camp") << "resourceCard3" << https(SiteLinks::freeCodeCampHost(), "/");
    QTest::newRow("MakeCode") << "resourceCard4" << https(SiteLinks::microsoftHost(), "/en-us/makecode");
}

void PageSectionsTest::tapsOpenTheirFullAddresses()
{
    QFETCH(QString, target);
    QFETCH(QString, address);
    // Its opened() list is compared with exactly one address, so opening nothing, or opening
    // twice, fails the row.
    LauncherSpy launcher;
    // A width of 1000 lays every section out as a row, by the thresholds in the layout test above.
    auto window = shownWindow(1000);
    QVERIFY(window);
    QWidget *widget = actionNamed(*window->homePage(), target);
    QVERIFY(widget);
    // Paragraph labels are hit on their link word rather than at their centre. The tap lands 8
    // pixels into the "form " fragment, at its vertical middle.
    if (auto *text = qobject_cast<ParagraphLabel *>(widget)) {
        // Right on the link word.
        const QRect word = text->fragmentRect(QStringLiteral("form "));
        // An empty rectangle would mean the fragment was not found in the current text, which
        // would make the tap point meaningless.
        QVERIFY(!word.isEmpty());
        tapAt(*window, text, QPoint(word.left() + 8, word.center().y()));
    } else {
        tap(*window, widget);
    }
    // Exactly one address, and the full address rather than just the host.
    QCOMPARE(launcher.opened(), QStringList{address});
    // The expected address itself is also checked to be a well-formed https URL.
    QVERIFY(address.startsWith(QStringLiteral("https://")) && QUrl(address).isValid());
}

void PageSectionsTest::makeCodeFollowsTheLanguageAtTheTap()
{
    LauncherSpy launcher;
    auto window = shownWindow(1000);
    QVERIFY(window);
    HomePage *page = window->homePage();
    QWidget *card = actionNamed(*page, QStringLiteral("resourceCard4"));
    QStringList expected;
    // The last tap returns to English. This shows that the path is taken from the language current
    // at the moment of the tap, not from the one in use when the page was built.
    const std::array<std::pair<Language, const char *>, 5> taps{{{Language::en, "/en-us/makecode"},
                                                                 {Language::fr, "/fr-fr/makecode"},
                                                                 {Language::es, "/es-es/makecode"},
                                                                 {Language::pt, "/pt-br/makecode"},
                                                                 {Language::en, "/en-us/makecode"}}};
    for (const auto &[language, path] : taps) {
        // The language changes through the window's controller while the same card widget is kept,
        // so the card is never rebuilt between taps.
        window->controller().setLanguage(language);
        tap(*window, card);
        expected.append(https(SiteLinks::microsoftHost(), path));
    }
    // An ordered comparison, so each of the five taps has to open its own language's path in turn.
    QCOMPARE(launcher.opened(), expected);
}

void PageSectionsTest::privacyLineIsATapTargetOnItsLineOnly()
{
    LauncherSpy launcher;
    auto window = shownWindow(1000);
    QVERIFY(window);
    HomePage *page = window->homePage();
    auto *line = part(*page, "privacyLink");
    auto *section = part<PageBlock>(*page, "privacyBlock");
    QVERIFY(line && section);
    // The line shows the ordinary arrow cursor, not a pointing hand.
    QCOMPARE(line->cursor().shape(), Qt::ArrowCursor);
    // The line spans the whole section, so taps far to the left and far to the right of the words
    // still land on it.
    QCOMPARE(line->width(), section->width());
    // Together with the next check, this leaves margins of 20 above and below the line inside the
    // section.
    QCOMPARE(line->y(), 20);
    QCOMPARE(section->height() - line->geometry().bottom() - 1, 20);

    // Far left and far right of the words, on the same line (short of the
    // right edge, where the scroll bar floats over the page).
    tapAt(*window, line, QPoint(2, line->height() / 2));
    // Thirty pixels short of the right edge keeps the point off the scroll bar that is drawn over
    // the page.
    tapAt(*window, line, QPoint(line->width() - 30, line->height() / 2));
    const QString policy = https(SiteLinks::organisationHost(), "/privacy-policy/");
    // Both taps open the privacy policy, one address for each tap.
    QCOMPARE(launcher.opened(), (QStringList{policy, policy}));
    // In the section's top and bottom margins.
    tapAt(*window, section, QPoint(section->width() / 2, 10));
    // The points 10 from the top and 10 from the bottom lie inside the 20-pixel margins measured
    // above.
    tapAt(*window, section, QPoint(section->width() / 2, section->height() - 10));
    // The count is still 2, so a tap in either margin opens nothing.
    QCOMPARE(launcher.opened().size(), 2);
}

void PageSectionsTest::pictureThatDoesNotDecodeFallsBackAsAMissingOne()
{
    // The directory and every file in it are removed when the test ends.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The base path has no extension, so that ".png" and "@2x.png" can both be appended to it.
    const QString picture = QStringLiteral(":/assets/images/time4-300x295");
    const QString broken = directory.filePath(QStringLiteral("broken.png"));
    // The damaged copy has no "@2x" file beside it, so the card's only picture is the one that
    // does not decode.
    QVERIFY(writeUndecodableCopy(picture + QStringLiteral(".png"), broken));
    // A good picture with a damaged "@2x" file beside it.
    const QString good = directory.filePath(QStringLiteral("good.png"));
    // The intact file sits next to a damaged file with the double-size name.
    QVERIFY(QFile::copy(picture + QStringLiteral(".png"), good));
    QVERIFY(
        writeUndecodableCopy(picture + QStringLiteral("@2x.png"), directory.filePath(QStringLiteral("good@2x.png"))));

    // At ratio 2 the damaged "@2x" file is passed over, and the 300x295 picture from the intact
    // file is used instead.
    QCOMPARE(FittedImage(good).imageForRatio(2.0).size(), QSize(300, 295));

    // The card is built directly from the damaged file, outside any page.
    ContentCard card(broken, ContentCard::Style{});
    card.setTitle(QStringLiteral("T"));
    card.setDescription(QStringLiteral("d"));
    auto *image = card.findChild<FittedImage *>();
    // At construction the card still holds a picture and no icon. The fallback only appears once
    // decoding is tried.
    QVERIFY(image && !image->isNull()); // its header reads
    QVERIFY(!card.findChild<BrokenImageIcon *>());
    // The spy is attached before the card is shown, so the signal that comes when decoding fails
    // cannot be missed.
    QSignalSpy unreadable(image, &FittedImage::unreadable);
    // The card is sized to its height for a width of 300, so the picture has a box to be drawn
    // into.
    card.resize(300, card.heightForWidth(300));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // QTRY is needed because the icon only appears after a deferred decode that follows the first
    // paint.
    QTRY_VERIFY(card.findChild<BrokenImageIcon *>());
    // The failure is reported exactly once.
    QCOMPARE(unreadable.size(), 1);
    // The picture widget disappears as well, possibly later than the icon, which is why this check
    // also retries.
    QTRY_VERIFY(!card.findChild<FittedImage *>());
    auto *icon = card.findChild<BrokenImageIcon *>();
    QTRY_VERIFY(icon->isVisible());
    // The icon that replaces the damaged picture has the same 50x50 size as the one for a missing
    // file.
    QCOMPARE(icon->size(), QSize(50, 50));
}

void PageSectionsTest::missingImageLeavesTheGreyIconAndARowAlignedAtTheTop()
{
    TestPage page(offlinePageOptions());
    // A factory lambda, so that both cards are made the same way and differ only in their picture
    // path.
    const auto card = [](const QString &path) {
        auto box = std::make_unique<ContentCard>(path, ContentCard::Style{});
        box->setTitle(QStringLiteral("T"));
        box->setDescription(QStringLiteral("d"));
        return box;
    };
    // A file that does not exist gets the icon at construction time, with no picture widget at
    // all. An undecodable file only gets it after painting.
    std::unique_ptr<ContentCard> missing = card(QStringLiteral(":/assets/images/no-such-picture.png"));
    std::unique_ptr<ContentCard> present = card(QStringLiteral(":/assets/images/time4-300x295.png"));
    QVERIFY(!missing->findChild<FittedImage *>());
    auto *icon = missing->findChild<BrokenImageIcon *>();
    QVERIFY(icon);
    auto *picture = present->findChild<FittedImage *>();
    // The picture for the existing file has loaded, since it is not null and the card has no icon.
    QVERIFY(picture && !picture->isNull());
    QVERIFY(!present->findChild<BrokenImageIcon *>());

    // Both cards are given the same width of 300, so their heights can be compared directly.
    missing->resize(300, missing->heightForWidth(300));
    present->resize(300, present->heightForWidth(300));
    missing->show();
    present->show();
    QVERIFY(QTest::qWaitForWindowExposed(missing.get()));
    QVERIFY(QTest::qWaitForWindowExposed(present.get()));
    settle();
    QCOMPARE(icon->size(), QSize(50, 50));
    // The picture's box is 150 high at a card width of 300.
    QCOMPARE(picture->height(), 150);
    // The icon stands in the picture's place: the card is 100 shorter.
    QCOMPARE(present->heightForWidth(300) - missing->heightForWidth(300), 100);
    // The icon stands centred across the card's width.
    QVERIFY(centredIn(icon->geometry(), missing->width()));

    // It is drawn in grey #FFBDBDBD and nothing else but the white panel.
    const QImage pixels = missing->grab(icon->geometry()).toImage();
    // Counts pixels of exactly the icon's colour. The loop checks every pixel.
    int grey = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = pixels.pixel(x, y);
            // Equal red, green and blue mean every pixel is a shade of grey.
            QCOMPARE(qRed(pixel), qGreen(pixel));
            QCOMPARE(qGreen(pixel), qBlue(pixel));
            // Nothing is darker than the icon colour, so only the icon's grey and lighter shades
            // up to the white panel can appear.
            QVERIFY(qRed(pixel) >= 0xBD);
            grey += pixel == 0xFFBDBDBD ? 1 : 0;
        }
    }
    // More than 300 pixels out of at most 2500 in the 50x50 area must be exactly that grey.
    QVERIFY2(grey > 300, "the icon's solid parts are #BDBDBD");

    // In a row, cards stand at the top whatever their heights. Which width
    // gives two cards of a row different heights depends on the fonts, so
    // the grid's widths are tried until one does.
    auto window = shownWindow(1280);
    QVERIFY(window);
    // The cards are looked up once. The same widgets are measured after each resize.
    const QList<ContentCard *> cards = resourceCards(*window);
    bool unequalRowSeen = false;
    // Widths go from 1280 down to 740 in steps of 20, 28 in all, and stop at the first width where
    // a row's cards differ in height. The lower bound is the grid threshold, so every width tried
    // has two rows of two.
    for (int width = 1280; width >= 740 && !unequalRowSeen; width -= 20) {
        resizeWindow(*window, width);
        // Indices 0 and 2 are the left cards of the first and second rows.
        for (const int left : {0, 2}) {
            if (cards[left]->height() == cards[left + 1]->height())
                continue;
            unequalRowSeen = true;
            // The cards in the row have different heights but equal tops.
            QCOMPARE(cards[left]->y(), cards[left + 1]->y());
        }
    }
    // Fails only if none of the 28 widths gave a row of unequal cards.
    QVERIFY2(unequalRowSeen, "no width of the grid gave two cards of a row different heights");
}

void PageSectionsTest::picturesUseTheirDoubleSizeFilesOnHighDpiScreens()
{
    // The four resource card pictures, all 300x295 at ratio 1.
    const QStringList cards{"time8-300x295", "time4-300x295", "time5-300x295", "time6-300x295"};
    for (const QString &name : cards) {
        const QString path = QStringLiteral(":/assets/images/") + name + QStringLiteral(".png");
        const FittedImage image(path);
        QCOMPARE(QImageReader(path).size(), QSize(300, 295));
        QCOMPARE(image.imageForRatio(1.0).size(), QSize(300, 295));
        // At ratio 2 each card picture uses its "@2x" file, which is exactly twice the size:
        // 600x590.
        QCOMPARE(image.imageForRatio(2.0).size(), QSize(600, 590));
    }
    // The two square pictures double from 300x300 to 600x600.
    for (const QString &name : {QStringLiteral("Our-Approach3-300x300"), QStringLiteral("Our-Approach5-300x300")})
        QCOMPARE(
            FittedImage(QStringLiteral(":/assets/images/") + name + QStringLiteral(".png")).imageForRatio(2.0).size(),
            QSize(600, 600));
    // The hero picture has no "@2x" file: it is drawn at twice its box already.
    const FittedImage hero(QStringLiteral(":/assets/images/icono4.png"));
    // The hero file is already 400 square, so ratio 2 returns it as it is.
    QCOMPARE(hero.imageForRatio(2.0).size(), QSize(400, 400));
}

void PageSectionsTest::picturesAreDrawnRightAfterTheFrameThatFirstNeedsThem()
{
    // No decoding left from earlier tests (it runs one frame interval after
    // a paint, so only the passing of a few intervals shows that none is
    // left to start).
    QTRY_VERIFY(!FittedImage::hasWaitingPictures());
    // The extra 50 ms gives any decode queued one frame interval after an earlier paint time to
    // start and finish.
    QTest::qWait(50);
    QWidget window;
    // The white background means an undrawn picture area reads as white.
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    window.resize(200, 200);
    // The window is the picture's parent and deletes it when the window goes out of scope.
    auto *picture = new FittedImage(QStringLiteral(":/assets/images/icono4.png"), &window);
    picture->setGeometry(window.rect());
    // Only the centre pixel at (100, 100) is tested, inside the 200x200 box.
    const auto pictureDrawn = [&window] {
        const QImage pixels = window.grab().toImage();
        return pixels.pixelColor(100, 100) != QColor(Qt::white);
    };
    // The counter is attached before show() so that the very first paint is counted.
    PaintCount firstFrame(picture);
    window.show();
    // Right after the first frame, before a frame interval has passed.
    while (firstFrame.paints == 0)
        QCoreApplication::processEvents();
    // Right after the first paint, the picture is still waiting to be decoded.
    QVERIFY(FittedImage::hasWaitingPictures());
    // Nothing of the picture is drawn yet; the centre pixel is still white.
    QVERIFY(!pictureDrawn());
    // Then the picture is decoded and drawn, without anyone asking.
    QTRY_VERIFY(!FittedImage::hasWaitingPictures());
    // Once the queue has emptied, the picture is on screen without any further resize or repaint
    // request from the test.
    QVERIFY(pictureDrawn());
    // Drawn as the file scaled to its box over the window's white, at first
    // and after every change of box (only the scaled picture is kept).
    const auto drawnAsScaledFile = [&window, picture] {
        // The expected image is built as a white fill with the 1x file smoothly scaled over it,
        // ignoring aspect ratio. It has to match the grab pixel for pixel.
        QImage expected(picture->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.drawImage(
            0, 0, picture->imageForRatio(1.0).scaled(picture->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.end();
        // The grab is converted to the expected format so that the equality compares pixel values,
        // not storage formats.
        const QImage drawn = window.grab(picture->geometry()).toImage().convertToFormat(expected.format());
        return drawn == expected;
    };
    QVERIFY(drawnAsScaledFile());
    // The box shrinks to 120, grows to 170, then returns to its first size, 200. Each step is
    // compared against a fresh scaling of the file.
    for (const int side : {120, 170, 200}) {
        picture->setGeometry(0, 0, side, side);
        QVERIFY2(drawnAsScaledFile(), qPrintable(QStringLiteral("box of %1 px").arg(side)));
    }
}

void PageSectionsTest::learnerCardScrollsToTheFirstResource_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<bool>("reachesTheEnd");
    // At 1280x700 the first resource card can be scrolled all the way to the top of the view.
    QTest::newRow("card to the top") << QSize(1280, 700) << false;
    QTest::newRow("narrow, card to the top") << QSize(420, 800) << false;
    // In a tall window the card's top is beyond the largest scroll offset, so the scroll can only
    // reach the end of the page.
    QTest::newRow("tall window, end of the page") << QSize(1920, 1500) << true;
}

void PageSectionsTest::learnerCardScrollsToTheFirstResource()
{
    QFETCH(QSize, windowSize);
    QFETCH(bool, reachesTheEnd);
    auto window = shownWindow(windowSize.width(), windowSize.height());
    QVERIFY(window);
    // The scroll controller lives in the window's tree of children.
    const ScrollController *scroll = window->findChild<ScrollController *>();
    QScrollArea *view = pageView(*window);
    QScrollBar *bar = view->verticalScrollBar();
    QWidget *firstResource = resourceCards(*window).constFirst();
    // The page starts at the top.
    QCOMPARE(bar->value(), 0);
    const int cardTop = firstResource->mapTo(view->widget(), QPoint(0, 0)).y();
    // Confirms each row's expectation: reaching the end happens exactly when the card's top
    // exceeds the scroll maximum.
    QCOMPARE(cardTop > bar->maximum(), reachesTheEnd);

    auto *learner = part<QAbstractButton>(*window, "learnerCard");
    // The click is made at the card's centre through the window, as a user would press it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      learner->mapTo(window.get(), learner->rect().center()));
    // A move the eye can follow, not a jump.
    QVERIFY(scroll->isAnimating());
    // Right after the click the scroll position is still 0, so the page has not jumped.
    QCOMPARE(bar->value(), 0);
    // The animation is allowed up to 2 seconds to finish.
    QTRY_VERIFY_WITH_TIMEOUT(!scroll->isAnimating(), 2000);
    if (reachesTheEnd) {
        // When the card cannot reach the top, the page ends at its maximum offset.
        QCOMPARE(bar->value(), bar->maximum());
    } else {
        // Otherwise the card's top lines up with the top of the viewport.
        QCOMPARE(firstResource->mapTo(view->viewport(), QPoint(0, 0)).y(), 0);
        // Already there: another press (the card is out of view now: a
        // screen reader's) leaves the page where it is.
        const int offset = bar->value();
        QAccessible::queryAccessibleInterface(learner)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QTRY_VERIFY_WITH_TIMEOUT(!scroll->isAnimating(), 2000);
        // After the press, the scroll offset is the same as before it.
        QCOMPARE(bar->value(), offset);
    }
}

void PageSectionsTest::languageSwitchReplacesTextsInPlace()
{
    TestPage page(offlinePageOptions());
    // QPointers become null if a widget is deleted, so a language switch that rebuilt any of these
    // would fail the QVERIFY below.
    const QList<QPointer<QWidget>> before{
        part(page, "hero"),          part(page, "heroIntro"),           part(page, "learnerCard"),
        part(page, "shareText"),     part(page, "resourcesHeaderText"), part(page, "resourceCard1"),
        part(page, "resourceCard4"), part(page, "donateButton"),        part(page, "privacyLink")};
    // The first resource's name is read before the switch. It is expected to stay the same in
    // every language.
    const QString firstName = SiteLinks::firstResourceName();
    page.controller().setLanguage(Language::fr);
    for (const QPointer<QWidget> &widget : before) {
        QVERIFY(widget);
        // The same object still answers to its name, so the texts were replaced in place rather
        // than on new widgets.
        QCOMPARE(page.findChild<QWidget *>(widget->objectName()), widget.data());
    }
    // ParagraphLabel texts are read as plain text, without markup. Buttons are read through
    // QAbstractButton::text().
    const auto text = [&page](const char *name) { return part<ParagraphLabel>(page, name)->plainText(); };
    const auto buttonText = [&page](const char *name) { return part<QAbstractButton>(page, name)->text(); };
    QCOMPARE(text("heroTitle"), QStringLiteral("Solvane"));
    QVERIFY(text("heroIntro").startsWith(QStringLiteral("Peu importe")));
    // The blank line between the two sentences is a paragraph break within one label.
    QVERIFY(text("heroIntro").contains(QStringLiteral("passionnantes.\n\nApprenez")));
    QCOMPARE(buttonText("learnerCard"), QStringLiteral("Passionné par la programmation ?"));
    QVERIFY(text("shareText").contains(QStringLiteral("Remplissez le formulaire et rejoignez")));
    QCOMPARE(text("resourcesHeaderText"),
             QStringLiteral("Commencez ou améliorez votre programmation avec ces ressources :"));
    QCOMPARE(buttonText("resourceCard1"), firstName);
    QCOMPARE(buttonText("resourceCard2"), QStringLiteral("Hour of Code"));
    QCOMPARE(buttonText("resourceCard3"), QStringLiteral("Free Code Camp"));
    QCOMPARE(buttonText("resourceCard4"), QStringLiteral("Concevoir et coder"));
    QCOMPARE(text("callToActionHeading"), QStringLiteral("C’est le jour !"));
    QCOMPARE(buttonText("donateButton"), QStringLiteral("FAIRE UN DON"));
    QCOMPARE(buttonText("privacyLink"), QStringLiteral("Politique de confidentialité"));

    // A second switch, from French to Portuguese, to show that switching works again.
    page.controller().setLanguage(Language::pt);
    QCOMPARE(buttonText("resourceCard2"), QStringLiteral("Hora do Código"));
    QCOMPARE(buttonText("resourceCard1"), firstName);
    auto *firstText = page.findChild<ParagraphLabel *>(QStringLiteral("firstResourceText"));
    QVERIFY(firstText);
    QCOMPARE(
        firstText->plainText(),
        QStringLiteral("O ") + firstName
            + QStringLiteral(" usa ferramentas e vídeos envolventes que reduzem barreiras para aprender computação. "
                             "Espanhol e inglês."));
    // runs() keeps the markup, and the last sentence is in bold.
    QVERIFY(firstText->runs().endsWith(QStringLiteral("<b>Espanhol e inglês.</b>")));
    // The learner card's accessible description names the first resource at its end.
    QVERIFY(part(page, "learnerCard")
                ->accessibleDescription()
                .endsWith(QStringLiteral("começando por ") + firstName + QLatin1Char('.')));
}

void PageSectionsTest::tabVisitsEveryActionInReadingOrder()
{
    // With a stored update link, whose card the controller shows after the first frame.
    m_preferences->writeFile(withUpdateLink);
    // The width of 1000 puts every section in its row layout, so the expected order below reads
    // left to right, then top to bottom.
    auto window = shownWindow(1000);
    QVERIFY(window);
    HomePage *page = window->homePage();
    // The update card appears only after the first frame, so the test waits for it before counting
    // tab stops.
    QTRY_VERIFY(actionNamed(*page, QStringLiteral("openUpdateButton"))->isVisible());
    // Fifteen tab stops: four language chips, then the two update buttons, then the page's actions
    // in reading order.
    const QStringList expected{
        QStringLiteral("langChip_en"),   QStringLiteral("langChip_es"),      QStringLiteral("langChip_pt"),
        QStringLiteral("langChip_fr"),   QStringLiteral("openUpdateButton"), QStringLiteral("dismissUpdateButton"),
        QStringLiteral("learnerCard"),   QStringLiteral("shareCard"),        QStringLiteral("resourceCard1"),
        QStringLiteral("resourceCard2"), QStringLiteral("resourceCard3"),    QStringLiteral("resourceCard4"),
        QStringLiteral("donateButton"),  QStringLiteral("contactButton"),    QStringLiteral("privacyLink")};
    // Focus starts on the first chip with a tab reason, as if the user had tabbed there.
    actionNamed(*page, expected.first())->setFocus(Qt::TabFocusReason);
    // The starting widget is the first entry, so 14 Tab presses cover all 15 names.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (qsizetype step = 1; step < expected.size(); ++step) {
        // Each key goes to whichever widget holds focus at that moment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        visited.append(focused->objectName());
        // Tab brings the focused action into view.
        QWidget *viewport = pageView(*page)->viewport();
        const QRect inView = QRect(focused->mapTo(viewport, QPoint(0, 0)), focused->size());
        QVERIFY2(viewport->rect().intersects(inView), qPrintable(focused->objectName()));
    }
    // An ordered comparison catches both a skipped action and a wrong order.
    QCOMPARE(visited, expected);
}

void PageSectionsTest::enterAndSpaceRunAFocusedCard()
{
    LauncherSpy launcher;
    auto window = shownWindow(1000);
    QVERIFY(window);
    HomePage *page = window->homePage();
    QWidget *card = actionNamed(*page, QStringLiteral("resourceCard2"));
    // Focus is set with a tab reason before the keys are sent to the card.
    card->setFocus(Qt::TabFocusReason);
    // Return, keypad Enter and Space each run the card once, giving three openings of one address.
    QTest::keyClick(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(card, Qt::Key_Space);
    const QString hourOfCode = https(SiteLinks::hourOfCodeHost(), "/us/learn");
    // QTRY allows the openings to arrive after the key events have been handled.
    QTRY_COMPARE(launcher.opened(), (QStringList{hourOfCode, hourOfCode, hourOfCode}));

    QWidget *privacy = actionNamed(*page, QStringLiteral("privacyLink"));
    privacy->setFocus(Qt::TabFocusReason);
    // The privacy line is only checked with Return.
    QTest::keyClick(privacy, Qt::Key_Return);
    // Only the last entry is compared, so this holds regardless of the three card openings before
    // it.
    QCOMPARE(launcher.opened().last(), https(SiteLinks::organisationHost(), "/privacy-policy/"));
}

void PageSectionsTest::keyboardFocusIsVisible()
{
    auto window = shownWindow(1000);
    QVERIFY(window);
    HomePage *page = window->homePage();
    // Five actions: two cards, two buttons and the privacy line.
    for (const char *name : {"learnerCard", "resourceCard3", "donateButton", "contactButton", "privacyLink"}) {
        QWidget *action = actionNamed(*page, QLatin1String(name));
        QVERIFY(action);
        // Only Tab gives these actions focus; a click does not.
        QCOMPARE(action->focusPolicy(), Qt::TabFocus);
        // Focus is moved to the window so that the action's resting look is captured unfocused.
        window->setFocus();
        settle();
        const QImage resting = action->grab().toImage();
        action->setFocus(Qt::TabFocusReason);
        settle();
        QVERIFY(action->hasFocus());
        // The focused image has to differ from the resting one, or the focus cannot be seen.
        QVERIFY2(action->grab().toImage() != resting, name);
    }
}

void PageSectionsTest::actionsAreNamedInTheCurrentLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("cardNames");
    QTest::addColumn<QStringList>("buttonNames");
    QTest::addColumn<QString>("privacyName");
    // The first resource keeps its name in every row.
    const QString first = SiteLinks::firstResourceName();
    QTest::newRow("en") << Language::en << QStringList{"Excited about Coding?",
                                                       "Skilled in Programming? Share the love!",
                                                       first,
                                                       "Hour of Code",
                                                       "Free Code Camp",
                                                       "Make and Code"}
                        << QStringList{"DONATE", "CONTACT US", "Open update", "Dismiss"} << "Privacy Policy";
    QTest::newRow("es") << Language::es
                        << QStringList{"¿Te gusta la programación?",
                                       "¿Tienes habilidades de programación? ¡Comparte tu pasión!",
                                       first,
                                       "Hora del Código",
                                       "Free Code Camp",
                                       "Microsoft Creación y Programación"}
                        << QStringList{"DONAR", "CONTÁCTANOS", "Abrir actualización", "Descartar"}
                        << "Política de Privacidad";
    QTest::newRow("fr") << Language::fr
                        << QStringList{"Passionné par la programmation ?",
                                       "Compétent en programmation ? Partagez votre passion !",
                                       first,
                                       "Hour of Code",
                                       "Free Code Camp",
                                       "Concevoir et coder"}
                        << QStringList{"FAIRE UN DON", "CONTACTEZ-NOUS", "Ouvrir la mise à jour", "Ignorer"}
                        << "Politique de confidentialité";
}

void PageSectionsTest::actionsAreNamedInTheCurrentLanguage()
{
    QFETCH(Language, language);
    QFETCH(QStringList, cardNames);
    QFETCH(QStringList, buttonNames);
    QFETCH(QString, privacyName);
    // The update link is written before the page exists, so the page finds it when it is built.
    m_preferences->writeFile(withUpdateLink);
    TestPage page(offlinePageOptions());
    // Shown, so that the controller reads the stored link and the update card appears.
    page.show();
    // Its buttons become visible once the page is shown, and only then are their names checked.
    QTRY_VERIFY(actionNamed(page, QStringLiteral("openUpdateButton"))->isVisible());
    // The language changes after the update card is visible, so its buttons are renamed too.
    page.controller().setLanguage(language);

    const QStringList cards{"learnerCard",   "shareCard",     "resourceCard1",
                            "resourceCard2", "resourceCard3", "resourceCard4"};
    const QStringList buttons{"donateButton", "contactButton", "openUpdateButton", "dismissUpdateButton"};
    // QVERIFY and QCOMPARE inside the lambda return from the lambda, not from the test. The
    // failure is recorded and the loops go on to the next check.
    const auto check = [&page](const QString &objectName, QAccessible::Role role, const QString &name) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(actionNamed(page, objectName));
        QVERIFY2(accessible, qPrintable(objectName));
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // A press action is required only for roles other than Heading that have an action
        // interface.
        if (role != QAccessible::Heading && accessible->actionInterface())
            QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    };
    // Names are matched to widgets by index, so the data lists must follow the order of cards and
    // buttons.
    for (qsizetype index = 0; index < cards.size(); ++index)
        check(cards[index], QAccessible::Button, cardNames[index]);
    for (qsizetype index = 0; index < buttons.size(); ++index)
        check(buttons[index], QAccessible::Button, buttonNames[index]);
    check(QStringLiteral("privacyLink"), QAccessible::Link, privacyName);
    // The title stays the same in every language and is exposed as a heading.
    check(QStringLiteral("heroTitle"), QAccessible::Heading, QStringLiteral("Solvane"));

    // The accessible press runs the link like a tap.
    LauncherSpy launcher;
    // The spy is created after the page, so its list holds only this accessible press.
    QAccessible::queryAccessibleInterface(actionNamed(page, QStringLiteral("privacyLink")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The accessible press opens exactly the same address as a tap does.
    QCOMPARE(launcher.opened(), QStringList{https(SiteLinks::organisationHost(), "/privacy-policy/")});
}

// QTEST_MAIN builds the application object, which the widgets and windows of these tests need, and
// runs every private slot as a test.
QTEST_MAIN(PageSectionsTest)
#include "tst_page_sections.moc"
