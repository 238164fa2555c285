// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "fake_endpoint.h"
#include "home/home_page.h"
#include "home/program_dialog.h"
#include "http_network_module.h"
#include "launcher_spy.h"
#include "main_window.h"
#include "offline_page.h"
#include "page_parts.h"
#include "services/program_preferences_service.h"
#include "services/update_link.h"
#include "settle.h"
#include "store/preference_store.h"
#include "temp_preferences.h"
#include "theme/color_rules.h"
#include "widgets/fitted_image.h"
#include "widgets/message_host.h"
#include "widgets/modal_overlay.h"

#include <QCoro/QCoroTask>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

namespace {

const QString rowOneValue = QStringLiteral("I do not attend a Velmora program");

QJsonObject storedPreferences(const TempPreferences &preferences)
{
    return QJsonDocument::fromJson(preferences.readFile()).object();
}

QByteArray preferencesJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// The dialog is deleted soon after it has closed.
bool isClosed(const QPointer<ProgramDialog> &dialog)
{
    return !dialog || !dialog->isVisible();
}

const QJsonObject registered{{QStringLiteral("userProgram"), QStringLiteral("QUENDA")},
                             {QStringLiteral("hasSeenForm"), true}};

// A control of the page as an assistive tool meets it, walking the window's
// accessible tree: what it is called, whether it says it is enabled, and
// what it offers to do.
struct Control {
    QPointer<QWidget> widget;
    QString name;
    bool enabled = false;
    QStringList actions;
};

// The controls under `node` that belong to the page's view (not the dialog,
// not the messages): whatever is a button or a link or takes the focus.
void collectPageControls(QAccessibleInterface *node, const QWidget *view, QList<Control> &controls)
{
    if (!node)
        return;
    auto *widget = qobject_cast<QWidget *>(node->object());
    const QAccessible::State state = node->state();
    const QAccessible::Role role = node->role();
    if (widget && (widget == view || view->isAncestorOf(widget))
        && (role == QAccessible::Button || role == QAccessible::Link || state.focusable)) {
        QAccessibleActionInterface *actions = node->actionInterface();
        controls.append(
            {widget, node->text(QAccessible::Name), !state.disabled, actions ? actions->actionNames() : QStringList()});
    }
    for (int index = 0; index < node->childCount(); ++index)
        collectPageControls(node->child(index), view, controls);
}

QList<Control> pageControls(QWidget &window)
{
    QList<Control> controls;
    collectPageControls(QAccessible::queryAccessibleInterface(&window), pageView(window), controls);
    return controls;
}

// The page's view as drawn, without what floats over it (the dialog, the
// messages) and without the scroll bar, which fades in and out on its own.
QImage pageBehind(QWidget &window)
{
    QScrollArea *view = pageView(window);
    return view->grab(view->rect().adjusted(0, 0, -view->verticalScrollBar()->width(), 0)).toImage();
}

} // namespace

class ProgramFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void freshInstallAsksOnceAfterTheFirstFrame();
    void unreadableStateAsks();
    void registeredUserIsNotAsked();
    void saveWithNothingSelectedShowsTheError();
    void rowOneShowsItsShortLabelAndSendsItsValue();
    void rowFiveSendsItsValueInEveryLanguage_data();
    void rowFiveSendsItsValueInEveryLanguage();
    void windowGoneAsTheDialogClosesLeavesNothingBehind();
    void languageButtonsSwitchPageAndDialogKeepingTheSelection();
    void outcomeOfSave_data();
    void outcomeOfSave();
    void outcomeMessagesMeetContrastAA();
    void dialogIgnoresClicksOutsideAndEscape();
    void focusStaysInsideTheDialog();
    void saveWorksFromTheKeyboard_data();
    void saveWorksFromTheKeyboard();
    void dialogIsFoundByScreenReaders();
    void pageBehindTheDialogIsInert();
    void focusComesBackToThePage_data();
    void focusComesBackToThePage();
    void nextStartSendsTheQueueSilently();
    void queueIsSentInOrderOneAtATime();
    void failedResubmissionKeepsItsValue();
    void saveDuringAResubmissionPassSurvives();
    void secondSubmissionWhileOneRunsDoesNothing();
    void quittingDuringASubmissionLeavesTheValueQueued();
    void killedDuringASubmissionSendsTheValueAtTheNextStart();
    void failedQueueWriteClosesTheDialogWithAMessage();
    void choiceThatCannotBeStoredIsToldAfterItsDelivery();
    void choiceFlagAndRecordReachTheDiskInOneRewrite();
    void damagedQueueBlocksNeitherResubmissionNorSave();
    void quittingDuringAResubmissionPassDropsWhatWasDelivered();

private:
    ProgramRegistrationOptions options(std::chrono::milliseconds timeout = 2s) const;
    std::unique_ptr<TestWindow> openWindow(int width = 1280, int height = 800);
    QPointer<ProgramDialog> waitForDialog(MainWindow &window);
    void pickRow(ProgramDialog *dialog, int row);
    void save(ProgramDialog *dialog);

    std::unique_ptr<TempPreferences> m_preferences;
    std::unique_ptr<FakeEndpoint> m_endpoint;
};

void ProgramFlowTest::init()
{
    m_preferences = std::make_unique<TempPreferences>();
    m_endpoint = std::make_unique<FakeEndpoint>();
    m_endpoint->setDefaultResponse(answer(200));
    QVERIFY(m_endpoint->start());
}

void ProgramFlowTest::cleanup()
{
    m_endpoint.reset();
    m_preferences.reset();
}

ProgramRegistrationOptions ProgramFlowTest::options(std::chrono::milliseconds timeout) const
{
    ProgramRegistrationOptions result;
    result.endpoint = {m_endpoint->url(), QStringLiteral("test-token")};
    result.networkModule = linkedNetworkModule;
    result.requestTimeout = timeout;
    result.retryPauseUnit = 10ms; // the real pauses are measured by the client's own tests
    return result;
}

std::unique_ptr<TestWindow> ProgramFlowTest::openWindow(int width, int height)
{
    auto window = std::make_unique<TestWindow>(options());
    messages(*window)->setDisplayDuration(60'000);
    window->resize(width, height);
    window->show();
    return window;
}

QPointer<ProgramDialog> ProgramFlowTest::waitForDialog(MainWindow &window)
{
    if (!QTest::qWaitFor([&window] { return shownDialog(window); }, 5000))
        return nullptr;
    return shownDialog(window);
}

void ProgramFlowTest::pickRow(ProgramDialog *dialog, int row)
{
    // As a keyboard user would: focus the dropdown and step down to the row.
    auto *dropdown = dialog->findChild<QComboBox *>(QStringLiteral("programDropdown"));
    dropdown->setFocus();
    while (dropdown->currentIndex() < row)
        QTest::keyClick(dropdown, Qt::Key_Down);
    while (dropdown->currentIndex() > row)
        QTest::keyClick(dropdown, Qt::Key_Up);
}

void ProgramFlowTest::save(ProgramDialog *dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("programSaveButton")), Qt::LeftButton);
}

void ProgramFlowTest::freshInstallAsksOnceAfterTheFirstFrame()
{
    auto window = std::make_unique<TestWindow>(options());
    HomePage *page = window->homePage();
    QSignalSpy frames(page, &HomePage::frameDrawn);
    window->show();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QVERIFY(frames.count() >= 1);
    QCOMPARE(part<QComboBox>(*dialog, "programDropdown")->currentIndex(), -1);
    QCOMPARE(dialog->closedFieldText(), QStringLiteral("Select a program"));

    // A second request while it shows does not open another one, not even
    // after the next frame, when a requested dialog would show.
    page->askForProgram();
    frames.clear();
    page->update();
    QTRY_VERIFY(!frames.isEmpty());
    QCOMPARE(page->findChildren<ProgramDialog *>().size(), 1);
}

void ProgramFlowTest::unreadableStateAsks()
{
    m_preferences->writeFile("{ not json");
    auto window = openWindow();
    QVERIFY(waitForDialog(*window));
    QCOMPARE(m_preferences->readFile(), QByteArray("{ not json"));
}

void ProgramFlowTest::registeredUserIsNotAsked()
{
    m_preferences->writeFile(preferencesJson(registered));
    auto window = openWindow();
    // Whole only after the frame at which a requested dialog would have
    // opened; and no dialog after the frame that follows either.
    QTRY_VERIFY(isWhole(*window->homePage()));
    QSignalSpy frames(window->homePage(), &HomePage::frameDrawn);
    window->homePage()->update();
    QTRY_VERIFY(!frames.isEmpty());
    QVERIFY(!window->findChild<ProgramDialog *>());
    QCOMPARE(m_endpoint->requests().size(), 0);
}

void ProgramFlowTest::saveWithNothingSelectedShowsTheError()
{
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    window->controller().setLanguage(Language::es);
    save(dialog);
    auto *error = dialog->findChild<QLabel *>(QStringLiteral("programFieldError"));
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("Selecciona una opción"));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("programSaveButton"))->isEnabled());
    QVERIFY(!storedPreferences(*m_preferences).contains(QStringLiteral("userProgram")));
    // Nothing went out: the first request the endpoint sees is the next
    // Save's, with a program selected.
    pickRow(dialog, 3);
    save(dialog);
    QVERIFY(m_endpoint->waitForRequests(1));
    QCOMPARE(m_endpoint->requests().size(), 1);
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Dunvarra Arts")));
}

void ProgramFlowTest::rowOneShowsItsShortLabelAndSendsItsValue()
{
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    pickRow(dialog, 0);
    QCOMPARE(dialog->closedFieldText(), QStringLiteral("Not in a program"));
    window->controller().setLanguage(Language::pt);
    QCOMPARE(dialog->closedFieldText(), QStringLiteral("Não participo"));
    save(dialog);
    QVERIFY(m_endpoint->waitForRequests(1));
    QCOMPARE(m_endpoint->requests().first().body, classBody(rowOneValue));
    QTRY_VERIFY(isClosed(dialog));
}

void ProgramFlowTest::rowFiveSendsItsValueInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("en") << Language::en << "Calvessa School";
    QTest::newRow("es") << Language::es << "Colegio Calvessa";
    QTest::newRow("pt") << Language::pt << "Escola Calvessa";
    QTest::newRow("fr") << Language::fr << "École Colegio Calvessa";
}

void ProgramFlowTest::rowFiveSendsItsValueInEveryLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, label);
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    window->controller().setLanguage(language);
    pickRow(dialog, 4);
    QCOMPARE(dialog->closedFieldText(), label);
    save(dialog);
    QVERIFY(m_endpoint->waitForRequests(1));
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Colegio Calvessa")));
    QTRY_VERIFY(isClosed(dialog));
    QCOMPARE(storedPreferences(*m_preferences).value(QStringLiteral("userProgram")).toString(),
             QStringLiteral("Colegio Calvessa"));
}

void ProgramFlowTest::windowGoneAsTheDialogClosesLeavesNothingBehind()
{
    // The window, page and dialog can be gone before what the dialog's
    // closing set off has run (here they go right after the outcome is shown
    // and the dialog closes, before anything that posted is delivered, as
    // when the window is destroyed right after a Save): what runs then must
    // not touch them.
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QPointer<HomePage> page = window->homePage();
    bool closed = false;
    const auto closeWindow = [&] {
        closed = true;
        window.reset();
    };
    // The outcome's message comes in the same call that closes the dialog;
    // a queued call posted then runs before what the closing posts.
    connect(
        messages(*window), &MessageHost::messageShown, this,
        [this, closeWindow] { QMetaObject::invokeMethod(this, closeWindow, Qt::QueuedConnection); },
        Qt::SingleShotConnection);
    pickRow(dialog, 4);
    save(dialog);
    QTRY_VERIFY(closed);
    QVERIFY(!page);
    QVERIFY(!dialog);
    // Whatever was queued for the page runs now, with the page gone.
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_endpoint->requests().size(), 1);
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Colegio Calvessa")));
    QCOMPARE(storedPreferences(*m_preferences).value(QStringLiteral("userProgram")).toString(),
             QStringLiteral("Colegio Calvessa"));
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{});

    // A new window in the same process asks nothing and sends nothing again.
    auto next = openWindow();
    QTRY_VERIFY(isWhole(*next->homePage()));
    QVERIFY(!next->findChild<ProgramDialog *>());
    QCOMPARE(m_endpoint->requests().size(), 1);
}

void ProgramFlowTest::languageButtonsSwitchPageAndDialogKeepingTheSelection()
{
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    save(dialog); // error line in English
    pickRow(dialog, 2);
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("dialogLanguage_fr")), Qt::LeftButton);
    QCOMPARE(markedLanguage(*window->homePage()), Language::fr);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("programQuestion"))->text(),
             QStringLiteral("À quel programme participez-vous ?"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("programFieldCaption"))->text(),
             QStringLiteral("Programme Velmora ?"));
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("programSaveButton"))->text(),
             QStringLiteral("Enregistrer"));
    QCOMPARE(dialog->closedFieldText(), QStringLiteral("École Istrelo"));
    QCOMPARE(part<QComboBox>(*dialog, "programDropdown")->currentData().toString(), QStringLiteral("Istrelo School"));
    // The error line keeps the wording it was produced in.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("programFieldError"))->text(),
             QStringLiteral("Please select an option"));
    auto *dropdown = dialog->findChild<QComboBox *>(QStringLiteral("programDropdown"));
    QCOMPARE(dropdown->itemText(6), QStringLiteral("École Primaire Tollmere"));
}

void ProgramFlowTest::outcomeOfSave_data()
{
    QTest::addColumn<int>("status"); // 0: no server (refused), -1: too slow
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("queued");
    QTest::newRow("success") << 200 << "Data sent successfully" << false;
    QTest::newRow("created") << 201 << "Data sent successfully" << false;
    QTest::newRow("server error") << 500 << "Error sending data. Server responded with status code: 500" << true;
    QTest::newRow("time-out") << -1 << "Error: Request timed out. We will retry automatically later." << true;
    QTest::newRow("network error") << 0 << "Error: Could not connect to server. We will retry automatically later."
                                   << true;
}

void ProgramFlowTest::outcomeOfSave()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, queued);
    ProgramRegistrationOptions pageOptions = options(300ms);
    if (status == 0)
        pageOptions.endpoint.url = QUrl(QStringLiteral("http://127.0.0.1:%1/app.php").arg(FakeEndpoint::closedPort()));
    else if (status < 0)
        m_endpoint->setDefaultResponse(answer(200, 1000ms));
    else
        m_endpoint->setDefaultResponse(answer(status));

    TestWindow window(pageOptions);
    window.resize(1000, 700);
    window.show();
    QSignalSpy shown(messages(window), &MessageHost::messageShown);
    QPointer<ProgramDialog> dialog = waitForDialog(window);
    QVERIFY(dialog);
    pickRow(dialog, 1);
    save(dialog);
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("programSaveButton"));
    QCOMPARE(button->text(), QStringLiteral("Saving..."));
    QVERIFY(!button->isEnabled());
    // Stored before the first request went out.
    QCOMPARE(storedPreferences(*m_preferences).value(QStringLiteral("userProgram")).toString(),
             QStringLiteral("QUENDA"));
    QVERIFY(storedPreferences(*m_preferences).value(QStringLiteral("hasSeenForm")).toBool());

    QTRY_VERIFY_WITH_TIMEOUT(isClosed(dialog), 5000);
    QVERIFY(!shownDialog(window));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(), message);
    const QColor background = shown.first().at(1).value<QColor>();
    QCOMPARE(background, QColor::fromRgba(queued ? HomePage::failureMessageColor : HomePage::successMessageColor));
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")),
             queued ? QStringList{QStringLiteral("QUENDA")} : QStringList{});
    QVERIFY(!storedPreferences(*m_preferences).contains(ProgramPreferencesService::submissionsInProgressKey));
}

void ProgramFlowTest::outcomeMessagesMeetContrastAA()
{
    m_preferences->writeFile(preferencesJson(registered));
    TestPage page(options());
    MessageHost *host = messages(page);
    for (const QRgb background : {HomePage::successMessageColor, HomePage::failureMessageColor}) {
        // The message before has gone: this one shows at once.
        host->setDisplayDuration(1);
        QTRY_VERIFY(host->isHidden());
        host->showMessage(QStringLiteral("message"), QColor::fromRgba(background));
        const QColor text
            = host->findChild<QLabel *>(QStringLiteral("messageText"))->palette().color(QPalette::WindowText);
        const double contrast = ColorRules::contrastRatio(text, QColor::fromRgba(background));
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }
}

void ProgramFlowTest::dialogIgnoresClicksOutsideAndEscape()
{
    auto window = openWindow(900, 700);
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    ModalOverlay *overlay = dialog->overlay();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::keyClick(overlay, Qt::Key_Escape);
    settle();
    QVERIFY(dialog->isVisible());
    QCOMPARE(shownDialog(*window), dialog.data());
    // Laid out within the window's margins, also after a resize.
    for (const QSize size : {QSize(900, 700), QSize(420, 640)}) {
        window->resize(size);
        QTRY_COMPARE(overlay->size(), window->homePage()->size());
        const QRect panel = dialog->geometry();
        QVERIFY2(panel.left() >= 16 && panel.right() <= overlay->width() - 16,
                 qPrintable(QStringLiteral("%1").arg(panel.width())));
        QVERIFY(panel.top() >= 24 && panel.bottom() <= overlay->height() - 24);
    }
}

void ProgramFlowTest::focusStaysInsideTheDialog()
{
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QTRY_VERIFY(QApplication::focusWidget());
    QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), step % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    }
}

void ProgramFlowTest::saveWorksFromTheKeyboard_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::newRow("Space on Save") << QStringLiteral("programSaveButton") << int(Qt::Key_Space);
    QTest::newRow("Return on Save") << QStringLiteral("programSaveButton") << int(Qt::Key_Return);
    QTest::newRow("Return in the dropdown") << QStringLiteral("programDropdown") << int(Qt::Key_Return);
    QTest::newRow("Enter in the dropdown") << QStringLiteral("programDropdown") << int(Qt::Key_Enter);
}

void ProgramFlowTest::saveWorksFromTheKeyboard()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    pickRow(dialog, 3);
    dialog->findChild<QWidget *>(focused)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(m_endpoint->waitForRequests(1));
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Dunvarra Arts")));
    QTRY_VERIFY(isClosed(dialog));
}

void ProgramFlowTest::dialogIsFoundByScreenReaders()
{
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(dialog);
    QCOMPARE(accessible->role(), QAccessible::Dialog);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("What program do you attend?"));
    auto *dropdown = dialog->findChild<QComboBox *>(QStringLiteral("programDropdown"));
    QCOMPARE(QAccessible::queryAccessibleInterface(dropdown)->role(), QAccessible::ComboBox);
    QCOMPARE(QAccessible::queryAccessibleInterface(dropdown)->text(QAccessible::Name),
             QStringLiteral("Velmora program?"));
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("programSaveButton"));
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::Button);
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("Save"));
}

void ProgramFlowTest::pageBehindTheDialogIsInert()
{
    // Asked for a program, and with an update link, so that the update card
    // shows behind the dialog too.
    m_preferences->writeFile(
        preferencesJson({{QStringLiteral("lastNotificationUrl"), QStringLiteral("https://example.org/update")}}));
    LauncherSpy launcher;
    auto window = std::make_unique<TestWindow>(options());
    // Disabled for a reason of its own before the dialog: it stays so after.
    part(*window, "donateButton")->setEnabled(false);
    window->resize(1280, 800);
    window->show();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QTRY_VERIFY(!FittedImage::hasWaitingPictures());
    settle();

    // A screen reader walking the window meets every control of the page,
    // each not enabled and offering nothing to do.
    const QList<Control> behind = pageControls(*window);
    QStringList names;
    for (const Control &control : behind) {
        names << control.name;
        QVERIFY2(!control.enabled, qPrintable(control.name));
        QVERIFY2(control.actions.isEmpty(), qPrintable(control.name + QLatin1String(": ") + control.actions.join(',')));
    }
    for (const QString &name :
         {QStringLiteral("English language selector"), QStringLiteral("Français language selector"),
          QStringLiteral("Open update"), QStringLiteral("Dismiss"), QStringLiteral("Excited about Coding?"),
          QStringLiteral("Skilled in Programming? Share the love!"), QStringLiteral("Hour of Code"),
          QStringLiteral("Free Code Camp"), QStringLiteral("Make and Code"), QStringLiteral("DONATE"),
          QStringLiteral("CONTACT US"), QStringLiteral("Privacy Policy")})
        QVERIFY2(names.contains(name), qPrintable(name));
    // The dialog's own controls are there to be used.
    QAccessibleInterface *saveButton = QAccessible::queryAccessibleInterface(part(*dialog, "programSaveButton"));
    QVERIFY(!saveButton->state().disabled);
    QVERIFY(saveButton->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    // Pressed or focused all the same, as a tool may try: nothing happens.
    for (const Control &control : behind) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control.widget);
        if (QAccessibleActionInterface *actions = accessible->actionInterface()) {
            actions->doAction(QAccessibleActionInterface::pressAction());
            actions->doAction(QAccessibleActionInterface::setFocusAction());
        }
    }
    // By the mouse, on the French selector and CONTACT US; by the keyboard,
    // Tab round the dialog.
    for (const char *name : {"langChip_fr", "contactButton"}) {
        QWidget *target = part(*window, name);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(window.get(), target->rect().center()));
    }
    for (int step = 0; step < 8; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // An accessible press clicks once a short animation is over
    // (QAbstractButton::animateClick, 100 ms): only its passing shows that
    // none is left to come.
    QTest::qWait(300);
    QCOMPARE(launcher.opened(), QStringList());
    QCOMPARE(markedLanguage(*window->homePage()), Language::en);
    QCOMPARE(part<QLabel>(*dialog, "programQuestion")->text(), QStringLiteral("What program do you attend?"));
    QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(window->applicationServices().updateLink().value(), QStringLiteral("https://example.org/update"));
    // The page behind is dimmed, not changed: it looks as it does without the dialog.
    const QImage inert = pageBehind(*window);

    pickRow(dialog, 1);
    save(dialog);
    QTRY_VERIFY(isClosed(dialog));

    // Back as it was: every control enabled and offering its actions again,
    // but the one disabled before the dialog, which stays so.
    const QList<Control> back = pageControls(*window);
    QCOMPARE(back.size(), behind.size());
    for (const Control &control : back) {
        const bool donate = control.name == QLatin1String("DONATE");
        QVERIFY2(control.enabled != donate, qPrintable(control.name));
        QVERIFY2(control.actions.isEmpty() == donate, qPrintable(control.name));
    }
    QAccessible::queryAccessibleInterface(part(*window, "contactButton"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(launcher.opened().size(), 1);
    QVERIFY(launcher.opened().first().endsWith(QStringLiteral("/contact-us/")));
    QAccessible::queryAccessibleInterface(part(*window, "langChip_fr"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(markedLanguage(*window->homePage()) == Language::fr);
    window->controller().setLanguage(Language::en);
    settle();
    QCOMPARE(pageBehind(*window), inert);
}

void ProgramFlowTest::focusComesBackToThePage_data()
{
    QTest::addColumn<QString>("focusedBefore");
    QTest::addColumn<QString>("focusedAfter");
    QTest::newRow("a selector had it") << "langChip_pt"
                                       << "langChip_pt";
    QTest::newRow("nothing had it") << ""
                                    << "pageView";
}

void ProgramFlowTest::focusComesBackToThePage()
{
    QFETCH(QString, focusedBefore);
    QFETCH(QString, focusedAfter);
    auto window = std::make_unique<TestWindow>(options());
    if (!focusedBefore.isEmpty())
        part(*window, qPrintable(focusedBefore))->setFocus(Qt::TabFocusReason);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
    pickRow(dialog, 2);
    save(dialog);
    QTRY_VERIFY(isClosed(dialog));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focusedAfter);
    // And the keys work on the page at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(pageView(*window)->isAncestorOf(QApplication::focusWidget()));
}

void ProgramFlowTest::nextStartSendsTheQueueSilently()
{
    QJsonObject stored = registered;
    stored.insert(QStringLiteral("pendingProgramQueue"), QJsonArray{QStringLiteral("Pellaro")});
    m_preferences->writeFile(preferencesJson(stored));
    auto window = openWindow();
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);
    QVERIFY(m_endpoint->waitForRequests(1));
    QTRY_VERIFY(storedPreferences(*m_preferences).value(QStringLiteral("pendingProgramQueue")).toArray().isEmpty());
    QVERIFY(storedPreferences(*m_preferences).contains(QStringLiteral("pendingProgramQueue")));
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Pellaro")));
    QCOMPARE(shown.count(), 0);
    QVERIFY(!window->findChild<ProgramDialog *>());
}

void ProgramFlowTest::queueIsSentInOrderOneAtATime()
{
    QJsonObject stored = registered;
    stored.insert(QStringLiteral("pendingProgramQueue"),
                  QJsonArray{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    m_preferences->writeFile(preferencesJson(stored));
    m_endpoint->setDefaultResponse(answer(200, 100ms));
    auto window = openWindow();
    QVERIFY(m_endpoint->waitForRequests(3));
    const auto &requests = m_endpoint->requests();
    QCOMPARE(requests[0].body, classBody(QStringLiteral("A")));
    QCOMPARE(requests[1].body, classBody(QStringLiteral("B")));
    QCOMPARE(requests[2].body, classBody(QStringLiteral("A")));
    // One after another: each arrives after the previous one was answered.
    QVERIFY(requests[1].arrivalMs - requests[0].arrivalMs >= 95);
    QVERIFY(requests[2].arrivalMs - requests[1].arrivalMs >= 95);
    QTRY_COMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{});
}

void ProgramFlowTest::failedResubmissionKeepsItsValue()
{
    QJsonObject stored = registered;
    stored.insert(QStringLiteral("pendingProgramQueue"), QJsonArray{QStringLiteral("A"), QStringLiteral("B")});
    m_preferences->writeFile(preferencesJson(stored));
    m_endpoint->enqueue({answer(503), answer(503), answer(500), answer(200)});
    auto window = openWindow();
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);
    QVERIFY(m_endpoint->waitForRequests(4));
    QTRY_COMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{QStringLiteral("A")});
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(),
             QStringLiteral("Error sending data. Server responded with status code: 500"));
}

void ProgramFlowTest::saveDuringAResubmissionPassSurvives()
{
    QJsonObject stored = registered;
    stored.insert(QStringLiteral("pendingProgramQueue"), QJsonArray{QStringLiteral("A"), QStringLiteral("B")});
    m_preferences->writeFile(preferencesJson(stored));
    // Every request fails slowly: the pass takes about twice as long as the Save.
    m_endpoint->setDefaultResponse(answer(500, 120ms));
    auto window = openWindow();
    QSignalSpy passFailures(&window->registration(), &ProgramRegistration::outcomeReady);
    QVERIFY(m_endpoint->waitForRequests(1));
    auto choice = window->registration().submitChoice(QStringLiteral("C"));
    QCoro::waitFor(choice);
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), (QStringList{"A", "B", "C"}));
    // The pass ends after the Save and writes back A and B, right after it
    // tells B's failure; C must stay.
    QTRY_VERIFY_WITH_TIMEOUT(m_endpoint->requests().size() >= 9, 5000);
    QTRY_COMPARE(passFailures.count(), 2);
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), (QStringList{"A", "B", "C"}));
}

void ProgramFlowTest::secondSubmissionWhileOneRunsDoesNothing()
{
    m_preferences->writeFile(preferencesJson(registered));
    m_endpoint->setDefaultResponse(answer(200, 200ms));
    auto window = openWindow();
    HomePage *page = window->homePage();
    // Registration starts after the first frame, as in the application.
    QSignalSpy frames(page, &HomePage::frameDrawn);
    QTRY_VERIFY(isWhole(*page) && !frames.isEmpty());
    auto first = window->registration().submitChoice(QStringLiteral("Pellaro"));
    QCOMPARE(QCoro::waitFor(window->registration().submitChoice(QStringLiteral("Dunvarra Arts"))).fate,
             ChoiceOutcome::Fate::notTaken);
    QCOMPARE(QCoro::waitFor(first).fate, ChoiceOutcome::Fate::delivered);
    QCOMPARE(m_endpoint->requests().size(), 1);
    QCOMPARE(m_endpoint->requests().first().body, classBody(QStringLiteral("Pellaro")));
    QCOMPARE(storedPreferences(*m_preferences).value(QStringLiteral("userProgram")).toString(),
             QStringLiteral("Pellaro"));
}

void ProgramFlowTest::quittingDuringASubmissionLeavesTheValueQueued()
{
    m_endpoint->setDefaultResponse(answer(200, 3000ms));
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    pickRow(dialog, 7);
    save(dialog);
    QVERIFY(m_endpoint->waitForRequests(1));

    // Closing the window runs the end step before the event loop would stop:
    // the value is on disk at once, without any further event processing.
    window->close();
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{QStringLiteral("Pellaro")});
    QVERIFY(!storedPreferences(*m_preferences).contains(ProgramPreferencesService::submissionsInProgressKey));

    // Should the loop go on after all, the value is not queued a second time.
    window.reset();
    settle();
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{QStringLiteral("Pellaro")});
}

void ProgramFlowTest::killedDuringASubmissionSendsTheValueAtTheNextStart()
{
    // A separate process saves a choice against an endpoint that never
    // answers in time, and is killed while it waits.
    m_endpoint->setDefaultResponse(answer(200, 10000ms));
    QProcess probe;
    probe.setProgram(QStringLiteral(SUBMISSION_PROBE_PATH));
    probe.setArguments(
        {QCoreApplication::applicationName(), m_endpoint->url().toString(), QStringLiteral("Brenmoor Foundation")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start();
    QVERIFY(probe.waitForStarted());
    QVERIFY(m_endpoint->waitForRequests(1, 10s));
    probe.kill();
    QVERIFY(probe.waitForFinished());
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    QCOMPARE(storedPreferences(*m_preferences).value(QStringLiteral("userProgram")).toString(),
             QStringLiteral("Brenmoor Foundation"));

    // The next start sends it again, and the stored queue ends up empty.
    m_endpoint->setDefaultResponse(answer(200));
    auto window = openWindow();
    QVERIFY(m_endpoint->waitForRequests(2));
    QCOMPARE(m_endpoint->requests().at(1).body, classBody(QStringLiteral("Brenmoor Foundation")));
    QTRY_COMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{});
    QVERIFY(!storedPreferences(*m_preferences).contains(ProgramPreferencesService::submissionsInProgressKey));
    QVERIFY(!window->findChild<ProgramDialog *>());
}

void ProgramFlowTest::failedQueueWriteClosesTheDialogWithAMessage()
{
    // The submission fails, and the store can no longer write: the file's
    // place is taken by a directory after the store was loaded.
    auto window = std::make_unique<TestWindow>(options());
    messages(*window)->setDisplayDuration(100);
    window->controller().setLanguage(Language::fr);
    window->show();
    m_endpoint->setDefaultResponse(answer(500));
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QFile::remove(m_preferences->filePath());
    QVERIFY(QDir().mkpath(m_preferences->filePath() + QStringLiteral("/blocked")));
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);
    pickRow(dialog, 1);
    save(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(isClosed(dialog), 5000);
    // After the outcome of the submission, the failure to keep the choice.
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(shown.at(0).at(0).toString(),
             QStringLiteral("Erreur lors de l'envoi des données. Le serveur a répondu le code : 500"));
    QCOMPARE(shown.at(1).at(0).toString(),
             QStringLiteral("Erreur : votre choix n’a pas pu être enregistré sur cet ordinateur."));
    window.reset();
    QDir(m_preferences->filePath()).removeRecursively();
}

void ProgramFlowTest::choiceThatCannotBeStoredIsToldAfterItsDelivery()
{
    // A lock that cannot be had (a folder in the lock file's place): the
    // page asks, the endpoint takes the value, and nothing is written.
    const QString lock = m_preferences->filePath() + QStringLiteral(".lock");
    QVERIFY(QDir().mkpath(lock));
    auto window = std::make_unique<TestWindow>(options());
    messages(*window)->setDisplayDuration(100);
    window->show();
    m_endpoint->setDefaultResponse(answer(201));
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);
    pickRow(dialog, 1);
    save(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(isClosed(dialog), 5000);
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Data sent successfully"));
    QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("Error: Your choice could not be saved on this computer."));
    QCOMPARE(shown.at(1).at(1).value<QColor>(), QColor::fromRgba(HomePage::failureMessageColor));
    QCOMPARE(m_endpoint->requests().size(), 1);
    QVERIFY(!QFileInfo::exists(m_preferences->filePath()));
    window.reset();
    QDir(lock).removeRecursively();
}

void ProgramFlowTest::choiceFlagAndRecordReachTheDiskInOneRewrite()
{
#ifndef Q_OS_LINUX
    QSKIP("counts the file's replacements with inotify (Linux)");
#else
    auto window = openWindow();
    QPointer<ProgramDialog> dialog = waitForDialog(*window);
    QVERIFY(dialog);
    pickRow(dialog, 5);

    // Every rewrite puts a complete new file in place of the old one (the
    // first one links a new file under the name, later ones rename one over it).
    const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(inotify >= 0);
    const auto closeInotify = qScopeGuard([inotify] { ::close(inotify); });
    const QByteArray folder = QFile::encodeName(QFileInfo(m_preferences->filePath()).absolutePath());
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    QVERIFY(::inotify_add_watch(inotify, folder.constData(), IN_MOVED_TO | IN_CREATE) >= 0);

    save(dialog);
    QVERIFY(m_endpoint->waitForRequests(1));
    int rewrites = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t length; (length = ::read(inotify, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len > 0 && QByteArray(event->name) == "preferences.json")
                ++rewrites;
            at += sizeof(inotify_event) + event->len;
        }
    }
    // A kill between two rewrites could leave the form filled in with the
    // value neither queued nor recorded as under way: there is only one.
    QCOMPARE(rewrites, 1);
    const QJsonObject stored = storedPreferences(*m_preferences);
    QCOMPARE(stored.value(QStringLiteral("userProgram")).toString(), QStringLiteral("Brenmoor Foundation"));
    QVERIFY(stored.value(QStringLiteral("hasSeenForm")).toBool());
    QCOMPARE(m_preferences->storedList(ProgramPreferencesService::submissionsInProgressKey),
             QStringList{QStringLiteral("Brenmoor Foundation")});
#endif
}

void ProgramFlowTest::damagedQueueBlocksNeitherResubmissionNorSave()
{
    QJsonObject stored = registered;
    stored.insert(QStringLiteral("pendingProgramQueue"),
                  QJsonArray{QStringLiteral("A"), 7, QJsonValue(), QStringLiteral("B")});
    m_preferences->writeFile(preferencesJson(stored));
    auto window = openWindow();
    QSignalSpy shown(messages(*window), &MessageHost::messageShown);

    // Every readable value is sent; what is not a value is kept aside.
    QVERIFY(m_endpoint->waitForRequests(2));
    QCOMPARE(m_endpoint->requests().at(0).body, classBody(QStringLiteral("A")));
    QCOMPARE(m_endpoint->requests().at(1).body, classBody(QStringLiteral("B")));
    QTRY_COMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{});
    QCOMPARE(storedPreferences(*m_preferences).value(QStringLiteral("pendingProgramQueueUnreadable")),
             QJsonValue(QJsonArray{7, QJsonValue()}));

    // A Save afterwards reports its own outcome only, and its value is queued.
    m_endpoint->setDefaultResponse(answer(500));
    window->controller().submitChoice(QStringLiteral("C"));
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toString(),
             QStringLiteral("Error sending data. Server responded with status code: 500"));
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), QStringList{QStringLiteral("C")});
    QVERIFY(!storedPreferences(*m_preferences).contains(ProgramPreferencesService::submissionsInProgressKey));
}

void ProgramFlowTest::quittingDuringAResubmissionPassDropsWhatWasDelivered()
{
    QJsonObject stored = registered;
    stored.insert(QStringLiteral("pendingProgramQueue"),
                  QJsonArray{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    m_preferences->writeFile(preferencesJson(stored));
    m_endpoint->enqueue(answer(200));
    m_endpoint->setDefaultResponse(answer(200, 5000ms));
    auto window = openWindow();

    // A is confirmed, B is on its way when the application quits.
    QVERIFY(m_endpoint->waitForRequests(2));
    window->close();
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), (QStringList{"B", "C"}));

    // The pass, cut short, writes nothing more.
    window.reset();
    settle();
    QCOMPARE(m_preferences->storedList(QStringLiteral("pendingProgramQueue")), (QStringList{"B", "C"}));
}

QTEST_MAIN(ProgramFlowTest)
#include "tst_program_flow.moc"
