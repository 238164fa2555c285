// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "home/home_page.h"
#include "home/update_card.h"
#include "launcher_spy.h"
#include "main_window.h"
#include "offline_page.h"
#include "services/update_link.h"
#include "settle.h"
#include "temp_preferences.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/message_host.h"
#include "widgets/page_block.h"

#include <QCoro/QCoroTask>

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// Searches the whole widget tree under the page by object name and returns null when no block has
// that name, so every caller that dereferences the result depends on the block existing.
PageBlock *blockNamed(const HomePage &page, const char *name)
{
    return page.findChild<PageBlock *>(QLatin1String(name));
}

// With no name filter, findChild returns the first UpdateCard it meets anywhere under the window,
// so these checks take the window to hold a single card.
UpdateCard *updateCard(const MainWindow &window)
{
    return window.findChild<UpdateCard *>();
}

// The tests read this label two ways: displayedText is what is drawn, possibly cut short with an
// ellipsis, and text is the full string that was set.
ElidedLabel *linkLabel(const UpdateCard &card)
{
    return card.findChild<ElidedLabel *>(QStringLiteral("updateLinkText"));
}

// Looked up by object name so that tests can click the button or send it keys directly.
QPushButton *openButton(const UpdateCard &card)
{
    return card.findChild<QPushButton *>(QStringLiteral("openUpdateButton"));
}

// Looked up by object name like the Open button; clicking it is what dismissFailure and the
// collapse checks drive.
QPushButton *dismissButton(const UpdateCard &card)
{
    return card.findChild<QPushButton *>(QStringLiteral("dismissUpdateButton"));
}

// The link as the card shows it and screen readers read it; none while the
// card is hidden.
QString shownLink(const UpdateCard &card)
{
    // Visibility decides the result, so a hidden card gives an empty string even if its label
    // still holds text; the no-link rows compare against exactly that empty string.
    if (!card.isVisible())
        return {};
    // Reads the accessible name rather than the label's text, so the comparison covers what
    // assistive technology receives, not only what is painted.
    return QAccessible::queryAccessibleInterface(linkLabel(card))->text(QAccessible::Name);
}

// The failure checks spy on this host's messageShown signal, whose first argument is the message
// text and whose second is its background colour.
MessageHost *messages(const MainWindow &window)
{
    return window.findChild<MessageHost *>();
}

} // namespace

// Each test function and each data row gets its own preferences file through init and cleanup,
// while the theme is installed only once; the tests build a window from stored preferences, then
// check the card's layout, pixels, texts and what Open and Dismiss do.
class UpdateCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the whole run; the pixel check and the message background check both
    // compare against this light theme.
    void initTestCase() { AppTheme::light().install(); }
    // QtTest calls init before every test function and before every data row, so each row writes
    // to a fresh preferences file and cannot see links stored by an earlier row.
    void init() { m_preferences = std::make_unique<TempPreferences>(); }
    void cleanup() { m_preferences.reset(); }

    void withoutALinkTheCardTakesNoSpace_data();
    void withoutALinkTheCardTakesNoSpace();
    void theLinkIsShownTrimmedInTheAmberPanel();
    void aLongLinkStaysOnOneLineWithAnEllipsis();
    void openFailureIsReportedInTheCurrentLanguage_data();
    void openFailureIsReportedInTheCurrentLanguage();
    void openingKeepsTheCard();
    void dismissHidesTheCardAtOnceAndForgetsTheStoredLink();
    void languageSwitchChangesTextsButNotTheLink();
    void theCardShowsWhatOpens_data();
    void theCardShowsWhatOpens();

private:
    // The page with a stored program and, optionally, a stored update link,
    // once the controller has read the link after the first frame, as at start.
    std::unique_ptr<TestWindow> shownWindow(std::optional<QString> storedLink, int width = 800)
    {
        // The program and hasSeenForm keys are written for every window; only the update link
        // varies between calls.
        QJsonObject stored{{QStringLiteral("userProgram"), QStringLiteral("QUENDA")},
                           {QStringLiteral("hasSeenForm"), true}};
        // An empty optional leaves the key out entirely, which differs from storing an empty
        // string; the "none" and "empty" rows depend on that difference.
        if (storedLink)
            stored.insert(QStringLiteral("lastNotificationUrl"), *storedLink);
        // The file is written before the window is built, so the window reads these values when it
        // starts.
        m_preferences->writeFile(QJsonDocument(stored).toJson());
        auto window = std::make_unique<TestWindow>(offlinePageOptions());
        // Connected after the controller, which reads the link on the same signal.
        QSignalSpy frames(window->homePage(), &HomePage::frameDrawn);
        // The default width is 800; the long-link test passes 500 so that the link cannot fit and
        // must be cut short.
        window->resize(width, 700);
        window->show();
        // Returns null when the window is never exposed or no frame arrives within qWaitFor's
        // default five seconds; each test then stops at its QVERIFY on the window.
        if (!QTest::qWaitForWindowExposed(window.get()) || !QTest::qWaitFor([&frames] { return !frames.isEmpty(); }))
            return nullptr;
        settle();
        return window;
    }

    std::unique_ptr<TempPreferences> m_preferences;
};

// Three rows: the key is absent, the value is empty, or it holds only white space. All three must
// count as no link, so trimming has to happen before the emptiness check.
void UpdateCardTest::withoutALinkTheCardTakesNoSpace_data()
{
    QTest::addColumn<std::optional<QString>>("stored"); // none: no key
    QTest::newRow("none") << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>(QString());
    QTest::newRow("white space") << std::optional<QString>(QStringLiteral(" \t\n "));
}

void UpdateCardTest::withoutALinkTheCardTakesNoSpace()
{
    QFETCH(std::optional<QString>, stored);
    auto window = shownWindow(stored);
    QVERIFY(window);
    HomePage *page = window->homePage();
    QVERIFY(!updateCard(*window)->isVisible());
    QCOMPARE(shownLink(*updateCard(*window)), QString());
    // The block still exists but must collapse to zero height, not merely hide its contents.
    QCOMPARE(blockNamed(*page, "updateBlock")->height(), 0);
    // QRect::bottom() is top + height - 1, so adding 1 gives the first row below the language
    // block; equality means nothing at all sits between the two blocks.
    QCOMPARE(blockNamed(*page, "heroBlock")->y(), blockNamed(*page, "languageBlock")->geometry().bottom() + 1);
}

void UpdateCardTest::theLinkIsShownTrimmedInTheAmberPanel()
{
    // Spaces, a tab and a newline surround the link; both the accessible name and the drawn text
    // must come out trimmed.
    auto window = shownWindow(QStringLiteral("  \thttps://example.org/update?id=8 \n"));
    QVERIFY(window);
    HomePage *page = window->homePage();
    UpdateCard *card = updateCard(*window);
    QVERIFY(card->isVisible());
    QCOMPARE(shownLink(*card), QStringLiteral("https://example.org/update?id=8"));
    QCOMPARE(linkLabel(*card)->displayedText(), QStringLiteral("https://example.org/update?id=8"));

    // The panel: 16 from the sides and 8 below the selectors, amber with an orange border.
    PageBlock *block = blockNamed(*page, "updateBlock");
    // The same adjacency check as in the no-link case, but the block now has height, so the
    // 8-pixel gap must lie inside the card's own drawing.
    QCOMPARE(block->y(), blockNamed(*page, "languageBlock")->geometry().bottom() + 1);
    QVERIFY(block->height() > 0);
    // grab renders only the card, so the coordinates below are relative to the card. Row 4 lies
    // above the panel's top at 8, and column 8 lies inside the 16-pixel side margin, so both must
    // be white.
    const QImage pixels = card->grab().toImage();
    QCOMPARE(pixels.pixelColor(card->width() / 2, 4), QColor(Qt::white));
    QCOMPARE(pixels.pixelColor(8, card->height() / 2), QColor(Qt::white));
    // Column 16 is the panel's first column and must be border-coloured, while column 20 is
    // already fill-coloured, so the border is less than 4 pixels wide.
    QCOMPARE(pixels.pixelColor(16, card->height() / 2), QColor::fromRgba(UpdateCard::borderColor));
    QCOMPARE(pixels.pixelColor(20, card->height() / 2), QColor::fromRgba(UpdateCard::fillColor));
    QCOMPARE(pixels.pixelColor(card->width() / 2, 8), QColor::fromRgba(UpdateCard::borderColor));
    // Contents 12 inside the panel; Open before Dismiss on one line, 8 apart.
    QCOMPARE(linkLabel(*card)->x(), 16 + 12);
    // mapTo turns each button's origin into card coordinates, so the comparisons hold however
    // deeply the buttons sit in nested layouts.
    const QRect open = QRect(openButton(*card)->mapTo(card, QPoint(0, 0)), openButton(*card)->size());
    const QRect dismiss = QRect(dismissButton(*card)->mapTo(card, QPoint(0, 0)), dismissButton(*card)->size());
    QCOMPARE(open.left(), 16 + 12);
    // QRect::right() is left + width - 1. For example, Open at 28 with a width of 100 ends at 127,
    // so Dismiss must start at 128 + 8 = 136.
    QCOMPARE(dismiss.left(), open.right() + 1 + 8);
    // Card height minus (bottom + 1) is the number of pixels under the buttons, which must equal
    // the 12-pixel padding.
    QCOMPARE(card->height() - open.bottom() - 1, 12);
}

void UpdateCardTest::aLongLinkStaysOnOneLineWithAnEllipsis()
{
    // The link is 420 characters long, far wider than a 500-pixel window.
    const QString longLink = QStringLiteral("https://example.org/") + QString(400, QLatin1Char('a'));
    auto window = shownWindow(longLink, 500);
    QVERIFY(window);
    ElidedLabel *label = linkLabel(*updateCard(*window));
    // A label exactly one font line high shows that the link does not wrap onto a second line.
    QCOMPARE(label->height(), label->fontMetrics().height());
    QVERIFY(label->width() < 500);
    const QString shown = label->displayedText();
    // U+2026 is the horizontal ellipsis character.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // With the ellipsis removed, the shown text must be a prefix of the link, so the cut happens
    // at the end rather than in the middle.
    QVERIFY(longLink.startsWith(shown.chopped(1)));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    // Eliding changes only what is drawn; text() keeps the full link.
    QCOMPARE(label->text(), longLink);
    // The page keeps its 500-pixel width, so the long link does not widen the layout.
    QCOMPARE(window->homePage()->width(), 500);
}

void UpdateCardTest::openFailureIsReportedInTheCurrentLanguage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<LauncherSpy::Answer>("answer");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("message");
    // launches counts the calls that reach the launcher: 0 for strings that are not valid URIs,
    // which are rejected before launching, and 1 when the launcher is called but answers refused
    // or fails.
    QTest::addColumn<int>("launches");
    // The same text as for every other link, with the link as the card shows it.
    QTest::newRow("not a URI, English") << "http://exa mple.org/update" << LauncherSpy::Answer::opened << Language::en
                                        << "Could not open link: http://exa mple.org/update" << 0;
    QTest::newRow("refused, French") << "https://example.org/update" << LauncherSpy::Answer::refused << Language::fr
                                     << "Impossible d'ouvrir le lien : https://example.org/update" << 1;
    QTest::newRow("fails, Spanish") << "https://example.org/update" << LauncherSpy::Answer::fails << Language::es
                                    << "No se pudo abrir el enlace: https://example.org/update" << 1;
    QTest::newRow("not a URI, Portuguese") << "::not a link::" << LauncherSpy::Answer::opened << Language::pt
                                           << "Não foi possível abrir o link: ::not a link::" << 0;
}

void UpdateCardTest::openFailureIsReportedInTheCurrentLanguage()
{
    QFETCH(QString, link);
    QFETCH(LauncherSpy::Answer, answer);
    QFETCH(Language, language);
    QFETCH(QString, message);
    QFETCH(int, launches);
    // Created before the window, so that every launch the card makes is recorded; the answer
    // decides how the launcher responds.
    LauncherSpy launcher(answer);
    auto window = shownWindow(link);
    QVERIFY(window);
    // The language is changed after the window is shown, so the message must use the language in
    // effect at click time, not at start.
    window->controller().setLanguage(language);
    // Created just before the click, so that only messages caused by the click are counted.
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);
    QTest::mouseClick(openButton(*updateCard(*window)), Qt::LeftButton);
    // QTRY_COMPARE keeps the event loop running while it waits, which allows the failure report to
    // arrive after the click has returned.
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(), message);
    // On the theme's own background, like every link's failure.
    QCOMPARE(shown.first().at(1).value<QColor>(), AppTheme::light().messageBackground());
    QCOMPARE(launcher.opened().size(), launches);
}

void UpdateCardTest::openingKeepsTheCard()
{
    LauncherSpy launcher(LauncherSpy::Answer::opened);
    auto window = shownWindow(QStringLiteral("https://example.org/update"));
    QVERIFY(window);
    UpdateCard *card = updateCard(*window);
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);
    // From the keyboard: Tab reaches the button, Enter runs it.
    openButton(*card)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(openButton(*card), Qt::Key_Return);
    // The launcher must receive the link exactly once, and exactly as stored.
    QTRY_COMPARE(launcher.opened(), QStringList{QStringLiteral("https://example.org/update")});
    // Settling first lets any late failure message arrive before the count is checked.
    settle();
    QCOMPARE(shown.count(), 0);
    QVERIFY(card->isVisible());
    // Opening leaves the link in place both on screen and in the application services.
    QCOMPARE(window->applicationServices().updateLink().value(),
             std::optional<QString>(QStringLiteral("https://example.org/update")));
}

void UpdateCardTest::dismissHidesTheCardAtOnceAndForgetsTheStoredLink()
{
    auto window = shownWindow(QStringLiteral("https://example.org/update"));
    QVERIFY(window);
    UpdateCard *card = updateCard(*window);
    QCOMPARE(shownLink(*card), QStringLiteral("https://example.org/update"));
    // Confirms that the link is on disk before Dismiss, so the later absence of the key shows that
    // Dismiss removed it.
    QVERIFY(m_preferences->readFile().contains("lastNotificationUrl"));
    QTest::mouseClick(dismissButton(*card), Qt::LeftButton);
    // At once, before the event loop has run.
    QVERIFY(!card->isVisible());
    // The service forgets the link at once, in the same call as the hide.
    QCOMPARE(window->applicationServices().updateLink().value(), std::nullopt);
    // The file may be written later than the service changes, so the check is polled rather than
    // made once.
    QTRY_VERIFY(!m_preferences->readFile().contains("lastNotificationUrl"));
    settle();
    // The block's height collapses only after layout has run, which is why this check follows
    // settle().
    QCOMPARE(blockNamed(*window->homePage(), "updateBlock")->height(), 0);
}

void UpdateCardTest::languageSwitchChangesTextsButNotTheLink()
{
    // A non-ASCII link checks that changing the language never touches the link's text.
    auto window = shownWindow(QStringLiteral("https://example.org/mise-à-jour"));
    QVERIFY(window);
    UpdateCard *card = updateCard(*window);
    auto *title = card->findChild<QWidget *>(QStringLiteral("updateTitle"));
    QVERIFY(title);
    // Starting in English and ending in French means each step really changes the texts, and every
    // row's strings are checked after its own switch.
    const std::array<std::tuple<Language, const char *, const char *, const char *>, 4> texts{{
        {Language::en, "Latest update received", "Open update", "Dismiss"},
        {Language::es, "Última actualización recibida", "Abrir actualización", "Descartar"},
        {Language::pt, "Última atualização recebida", "Abrir atualização", "Descartar"},
        {Language::fr, "Dernière mise à jour reçue", "Ouvrir la mise à jour", "Ignorer"},
    }};
    for (const auto &[language, heading, open, dismiss] : texts) {
        window->controller().setLanguage(language);
        // The title is found only as a QWidget, so its text is read through its accessible name.
        QCOMPARE(QAccessible::queryAccessibleInterface(title)->text(QAccessible::Name), QString::fromUtf8(heading));
        QCOMPARE(openButton(*card)->text(), QString::fromUtf8(open));
        QCOMPARE(dismissButton(*card)->text(), QString::fromUtf8(dismiss));
        QCOMPARE(shownLink(*card), QStringLiteral("https://example.org/mise-à-jour"));
    }
}

void UpdateCardTest::theCardShowsWhatOpens_data()
{
    // shown: the card's text for the stored link; opens: whether Open hands
    // it to the launcher, which then receives exactly the shown text.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("opens");
    QTest::newRow("web link") << "https://example.org/update?id=7"
                              << "https://example.org/update?id=7" << true;
    QTest::newRow("white space around") << "\n https://example.org/updates/2024?lang=de \t"
                                        << "https://example.org/updates/2024?lang=de" << true;
    // The scheme and host are lowercased while the path keeps its case: News stays News.
    QTest::newRow("scheme and host in capitals") << "HTTPS://Example.ORG/News"
                                                 << "https://example.org/News" << true;
    // Percent escapes of plain characters are decoded for display: %7E becomes ~ and %41 becomes
    // A.
    QTest::newRow("escaped letter") << "https://example.org/%7Euser/%41"
                                    << "https://example.org/~user/A" << true;
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("https://example.org/mise-à-jour")
                                          << QString::fromUtf8("https://example.org/mise-à-jour") << true;
    QTest::newRow("emoji") << QStringLiteral("https://example.org/\U0001F600")
                           << QStringLiteral("https://example.org/\U0001F600") << true;
    // Bidirectional controls are written out as <U+XXXX> so that they cannot reorder the visible
    // text, and such links are not opened.
    QTest::newRow("right-to-left override")
        << QStringLiteral("https://example.org/\u202Egpj.exe") << "https://example.org/<U+202E>gpj.exe" << false;
    // An escaped override stays escaped in the display and is still refused.
    QTest::newRow("escaped right-to-left override") << "https://example.org/%E2%80%AEgpj.exe"
                                                    << "https://example.org/%E2%80%AEgpj.exe" << false;
    QTest::newRow("embeddings and overrides") << QStringLiteral("https://example.org/\u202A\u202B\u202C\u202D.exe")
                                              << "https://example.org/<U+202A><U+202B><U+202C><U+202D>.exe" << false;
    QTest::newRow("isolates") << QStringLiteral("https://example.org/\u2066\u2067\u2068\u2069.exe")
                              << "https://example.org/<U+2066><U+2067><U+2068><U+2069>.exe" << false;
    QTest::newRow("marks") << QStringLiteral("https://example.org/\u200E\u200F\u061C.exe")
                           << "https://example.org/<U+200E><U+200F><U+061C>.exe" << false;
    QTest::newRow("zero width space in the host")
        << QStringLiteral("https://exa\u200Bmple.org/") << "https://exa<U+200B>mple.org/" << false;
    QTest::newRow("new line and tab inside") << "https://example.org/a\n\tb"
                                             << "https://example.org/a<U+000A><U+0009>b" << false;
    QTest::newRow("no-break space") << QStringLiteral("https://example.org/a\u00A0b")
                                    << "https://example.org/a<U+00A0>b" << false;
    // The remaining rows are links that are malformed or do not use a web scheme; each is shown as
    // stored and is refused.
    QTest::newRow("open IPv6 bracket") << "http://[::1/update"
                                       << "http://[::1/update" << false;
    QTest::newRow("bad percent escape") << "https://example.org/%zz"
                                        << "https://example.org/%zz" << false;
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "javascript:alert(1)" << false;
    QTest::newRow("desktop file") << "file:///tmp/x.desktop"
                                  << "file:///tmp/x.desktop" << false;
    QTest::newRow("command-line option") << "--remote-debugging-port=9222"
                                         << "--remote-debugging-port=9222" << false;
}

void UpdateCardTest::theCardShowsWhatOpens()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, opens);
    LauncherSpy launcher(LauncherSpy::Answer::opened);
    auto window = shownWindow(stored);
    QVERIFY(window);
    UpdateCard *card = updateCard(*window);
    ElidedLabel *label = linkLabel(*card);
    QVERIFY(card->isVisible());
    // Drawn, and read by screen readers, alike.
    QCOMPARE(label->displayedText(), shown);
    QCOMPARE(shownLink(*card), shown);

    QSignalSpy failures(messages(*window), &MessageHost::messageShown);
    QTest::mouseClick(openButton(*card), Qt::LeftButton);
    // The launcher must receive exactly the text the card shows, so the normalised form is what
    // gets opened, not the raw stored string.
    if (opens) {
        QTRY_COMPARE(launcher.opened(), QStringList{shown});
        settle();
        QCOMPARE(failures.count(), 0);
    } else {
        // The message names the link as the card shows it, hidden characters written out.
        QTRY_COMPARE(failures.count(), 1);
        // Expects the English wording, with the link written out exactly as the card displays it,
        // hidden characters included.
        QCOMPARE(failures.first().at(0).toString(), QStringLiteral("Could not open link: ") + shown);
        QCOMPARE(launcher.opened(), QStringList());
    }
}

QTEST_MAIN(UpdateCardTest)
#include "tst_update_card.moc"
