/*
 * Builds and runs the application's single scrolling page: a scroll area holding a white column of
 * blocks, with the language selector row on top, plus an overlaid message host and a one-pixel
 * probe widget whose painting marks a drawn frame. Construction builds the frame and sections,
 * starts the ProgramRegistration and then applies the language. Registration signals drive the
 * page: a program request sets the pending flag and queues a post-frame step that opens the
 * ProgramDialog, each outcome becomes a coloured message, and a change in submitting asks for a
 * redraw. rebuild() only schedules a paint of the probe, and that paint runs the queued post-frame
 * callbacks. Every asynchronous path rechecks _mounted, which end() clears once.
 */
#include "home/solvane_home_page.h"

#include "home/program_dialog.h"
#include "widgets/modal_overlay.h"
#include "platform/url_launcher.h"
#include "registration/program_registration.h"
#include "widgets/flow_layout.h"
#include "widgets/language_chip.h"
#include "widgets/message_host.h"
#include "widgets/page_block.h"
#include "widgets/scroll_controller.h"

#include <QCoro/QCoroSignal>

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Backgrounds of the hero and resources header blocks (orange) and of the last two blocks (navy);
// the leading FF is full alpha.
constexpr QRgb brandOrange = 0xFFE09900;
constexpr QRgb pageNavy = 0xFF1D2530;

// A transparent pixel on top of the page whose painting tells that a frame
// of the page is being drawn.
class FrameProbe : public QWidget
{
public:
    // The callback runs on every paint of the probe, so the update() in rebuild() is what turns
    // into a post-frame notification.
    FrameProbe(QWidget *parent, std::function<void()> onPainted)
        : QWidget(parent)
        , _onPainted(std::move(onPainted))
    {
        // Being transparent to the mouse, unfocusable and without a background, the single pixel
        // at the top left never takes input or shows.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }

protected:
    // This is called inside the paint pass; the callback itself defers its work with a zero timer,
    // so nothing runs mid-paint.
    void paintEvent(QPaintEvent *) override { _onPainted(); }

private:
    std::function<void()> _onPainted;
};

} // namespace

// retranslate() runs last because it sets texts on the chips and sections that buildFrame() has
// just made.
SolvaneHomePage::SolvaneHomePage(HomePageOptions options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("solvaneHomePage"));
    buildFrame();
    start();
    retranslate();
}

// end() returns at once if it has already run, so destroying the page after the window has closed
// does not settle anything twice.
SolvaneHomePage::~SolvaneHomePage()
{
    end();
}

void SolvaneHomePage::buildFrame()
{
    // The scroll area is a plain child, not in a layout, and resizeEvent sizes it to the whole
    // page; its content resizes with it and only scrolls vertically.
    _scrollArea = new QScrollArea(this);
    _scrollArea->setObjectName(QStringLiteral("pageBody"));
    _scrollArea->setFrameShape(QFrame::NoFrame);
    _scrollArea->setWidgetResizable(true);
    _scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The body has an opaque white window background, so blocks without a colour of their own show
    // white.
    _body = new QWidget();
    _body->setObjectName(QStringLiteral("pageColumn"));
    _body->setAutoFillBackground(true);
    QPalette bodyPalette = _body->palette();
    bodyPalette.setColor(QPalette::Window, Qt::white);
    _body->setPalette(bodyPalette);
    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1: the language selectors, top right, 50 from the top and 16 from the right.
    auto *selectorRow = new PageBlock(QStringLiteral("languageSelectorRow"), std::nullopt, QMargins(0, 50, 16, 0), _body);
    // One line at the right edge; on a very narrow window (a 320 px screen)
    // the selectors wrap, right-aligned, rather than run off the page.
    auto *chipRow = new QWidget(selectorRow);
    chipRow->setObjectName(QStringLiteral("languageSelectors"));
    auto *chips = new FlowLayout(0, 0, chipRow);
    chips->setLineAlignment(Qt::AlignRight);
    // Each chip is labelled with the language's own name, so its label reads the same whatever the
    // current language is.
    const std::array<std::pair<QString, Language>, 4> names{{{QStringLiteral("English"), Language::en},
                                                             {QStringLiteral("Español"), Language::es},
                                                             {QStringLiteral("Português"), Language::pt},
                                                             {QStringLiteral("Français"), Language::fr}}};
    for (const auto &[name, language] : names) {
        LanguageChip *chip = _langChip(name, language);
        chips->addWidget(chip);
        _langChips.append(chip);
    }
    selectorRow->contentLayout()->addWidget(chipRow);
    column->addWidget(selectorRow);

    // 2 to 8: the content blocks, each with its background and inner margin.
    const QColor orange = QColor::fromRgba(brandOrange);
    const QColor navy = QColor::fromRgba(pageNavy);
    // One entry per content block: the object name that block() later finds it by, an optional
    // background and the inner margin.
    struct BlockFrame {
        const char *name;
        std::optional<QColor> background;
        QMargins margin;
    };
    // The order here is the visual order in the column, and in _blocks after the selector row.
    const std::array<BlockFrame, 7> frames{{
        {"latestUpdateBlock", std::nullopt, QMargins(0, 0, 0, 0)},
        {"heroSection", orange, QMargins(20, 50, 20, 50)},
        {"pitchSection", std::nullopt, QMargins(20, 40, 20, 40)},
        {"resourcesHeader", orange, QMargins(20, 50, 20, 50)},
        {"resourceCardsSection", std::nullopt, QMargins(20, 40, 20, 40)},
        {"callToActionSection", navy, QMargins(20, 40, 20, 40)},
        {"privacySection", navy, QMargins(0, 20, 0, 20)},
    }};
    // The selector row goes first into _blocks, so block() can find all eight blocks by name.
    _blocks.append(selectorRow);
    for (const BlockFrame &frame : frames) {
        auto *block = new PageBlock(QString::fromLatin1(frame.name), frame.background, frame.margin, _body);
        column->addWidget(block);
        _blocks.append(block);
    }
    // The trailing stretch keeps the blocks at their natural heights, at the top, when the window
    // is taller than the content.
    column->addStretch(1);
    _scrollArea->setWidget(_body);
    // buildSections() looks blocks up by name, so it must run after every block has been appended.
    buildSections();

    // The message host and the probe are created after the scroll area, so they stack above it;
    // raise() keeps the probe on top.
    _scrollController = new ScrollController(_scrollArea, this);
    _messageHost = new MessageHost(this);
    _frameProbe = new FrameProbe(this, [this] {
        // Run the registered steps once the frame being painted is done.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT frameDrawn();
            // Callbacks are swapped out before they run, so a step that registers another one
            // leaves it waiting for a later frame instead of running it now.
            const auto steps = std::exchange(_postFrameCallbacks, {});
            for (const auto &step : steps)
                step();
        });
    });
    _frameProbe->raise();
}

LanguageChip *SolvaneHomePage::_langChip(const QString &name, Language language)
{
    auto *chip = new LanguageChip(name, language);
    chip->setObjectName(QStringLiteral("langChip_") + languageText(language).mid(9));
    // No comparison with the current language: a tap always switches (and redraws).
    connect(chip, &QAbstractButton::clicked, this, [this, language] { setLanguage(language); });
    return chip;
}

// The scroll area and any open dialog's overlay both cover the whole page, so both follow every
// resize.
void SolvaneHomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _scrollArea->setGeometry(rect());
    if (_programDialog)
        _programDialog->overlay()->setGeometry(rect());
}

void SolvaneHomePage::start()
{
    // The page owns the registration; its three signals map to queuing the dialog, showing an
    // outcome message and asking for a redraw.
    _registration = new ProgramRegistration(_options, this);
    connect(_registration, &ProgramRegistration::programRequested, this, &SolvaneHomePage::_queueProgramFormDialog);
    connect(_registration, &ProgramRegistration::outcomeReady, this, &SolvaneHomePage::showOutcome);
    connect(_registration, &ProgramRegistration::submittingChanged, this, [this] { rebuild(); });
    _registration->start();
}

void SolvaneHomePage::end()
{
    // Only the first call does anything: it clears _mounted, so later asynchronous continuations
    // and the destructor skip their work.
    if (!_mounted)
        return;
    _mounted = false;
    _scrollController->release();
    _registration->settleNow();
}

void SolvaneHomePage::setLanguage(Language language)
{
    // No comparison first: choosing the current language simply redraws.
    _language = language;
    // Texts are replaced before listeners hear languageChanged, so they read the new texts;
    // rebuild() then asks for a frame.
    retranslate();
    Q_EMIT languageChanged(language);
    rebuild();
}

// Picks one of the four translations by _language, so the result follows the language at the time
// of the call.
QString SolvaneHomePage::tr(const QString &en, const QString &es, const QString &pt, const QString &fr) const
{
    return pickText(_language, en, es, pt, fr);
}

void SolvaneHomePage::retranslate()
{
    // Only the chip of the current language is marked as current.
    for (LanguageChip *chip : std::as_const(_langChips))
        chip->setCurrent(chip->language() == _language);
    retranslateSections();
}

// A linear search by object name that returns null for an unknown name; buildSections uses the
// result directly, so the names it asks for must match the frames table.
PageBlock *SolvaneHomePage::block(const QString &objectName) const
{
    for (PageBlock *candidate : _blocks) {
        if (candidate->objectName() == objectName)
            return candidate;
    }
    return nullptr;
}

// No widgets are rebuilt here: it only schedules a paint of the probe, which later emits
// frameDrawn and runs the post-frame callbacks.
void SolvaneHomePage::rebuild()
{
    _frameProbe->update();
}

// This only queues the step and asks for no frame, so the step waits for the next paint of the
// probe, such as the one a rebuild() from setFlags schedules.
void SolvaneHomePage::addPostFrameCallback(std::function<void()> step)
{
    _postFrameCallbacks.append(std::move(step));
}

// An empty optional leaves its flag unchanged; for example, setFlags(true, nullopt) sets only the
// pending flag. Calls are ignored once the page is unmounted, and every other call asks for a new
// frame.
void SolvaneHomePage::setFlags(std::optional<bool> pendingDialog, std::optional<bool> dialogVisible)
{
    if (!_mounted)
        return;
    if (pendingDialog)
        _pendingProgramDialog = *pendingDialog;
    if (dialogVisible)
        _programDialogVisible = *dialogVisible;
    rebuild();
}

QCoro::Task<> SolvaneHomePage::_launchUrl(QString url)
{
    // The guard detects a page destroyed while the launch was being awaited.
    QPointer<SolvaneHomePage> self(this);
    bool opened = false;
    // A launch that throws counts as a failure, the same as a false result.
    try {
        opened = co_await UrlLauncher::openExternal(QUrl(url));
    } catch (...) {
        opened = false;
    }
    // Only a failure on a live, mounted page shows a message, with the address appended after the
    // translated prefix.
    if (opened || !self || !self->_mounted)
        co_return;
    self->_messageHost->showMessage(self->tr(QStringLiteral("Could not open link: "),
                                             QStringLiteral("No se pudo abrir el enlace: "),
                                             QStringLiteral("Não foi possível abrir o link: "),
                                             QStringLiteral("Impossible d'ouvrir le lien : "))
                                    + url);
}

// Pending is set first because _scheduleProgramDialog queues its step only when a dialog is
// pending and none is visible; the rebuild() inside setFlags supplies the frame that the step
// waits for.
void SolvaneHomePage::_queueProgramFormDialog()
{
    if (!_mounted)
        return;
    setFlags(true, std::nullopt);
    _scheduleProgramDialog();
}

void SolvaneHomePage::_scheduleProgramDialog()
{
    if (_pendingProgramDialog && !_programDialogVisible)
        addPostFrameCallback([this] { runAfterFrameStep(); });
}

// The flags are checked again at run time, so two requests queued before the first step runs open
// only one dialog: the first clears pending and marks the dialog visible.
void SolvaneHomePage::runAfterFrameStep()
{
    if (!_mounted || !_pendingProgramDialog || _programDialogVisible)
        return;
    // The dialog is marked visible before it opens, so steps queued in the meantime return early.
    setFlags(false, true);
    QPointer<SolvaneHomePage> self(this);
    // This captures a QPointer rather than this, because the task may finish after the page is
    // gone.
    auto dialogClosed = [self] {
        if (self && self->_mounted)
            self->setFlags(std::nullopt, false);
    };
    // When the dialog task finishes, only the visible flag is cleared; pending stays as it is.
    QCoro::connect(_showProgramFormDialog(), this, dialogClosed);
}

QCoro::Task<> SolvaneHomePage::_showProgramFormDialog()
{
    // _programDialog is a QPointer, so programDialog() returns null once the dialog is destroyed,
    // and resizeEvent then stops resizing its overlay.
    auto *dialog = new ProgramDialog(this);
    _programDialog = dialog;
    // The overlay covers the page from now on, and resizeEvent keeps it covering the page while
    // the dialog exists.
    dialog->overlay()->setGeometry(rect());
    dialog->open();
    // The message host is raised above the overlay, so outcome messages stay visible while the
    // dialog is open.
    if (_messageHost)
        _messageHost->raise();
    // The wait ends through a queued call, which may run after the page, and
    // the dialog with it, has been destroyed (the window closed right after
    // the dialog did): only what is still there is touched then.
    const QPointer<ProgramDialog> watched(dialog);
    co_await qCoro(dialog, &ProgramDialog::closed);
    // deleteLater defers the overlay's deletion to the event loop, after the current handlers have
    // returned.
    if (watched)
        watched->overlay()->deleteLater();
}

// Each status maps to a translated text on a green or red background; the server case appends the
// status code, or 0 when none came.
void SolvaneHomePage::showOutcome(const ProgramSubmissionResult &result)
{
    if (!_mounted)
        return;
    const QColor success = QColor::fromRgba(successMessageColor);
    const QColor failure = QColor::fromRgba(failureMessageColor);
    switch (result.status) {
    case ProgramSubmissionStatus::success:
        _messageHost->showMessage(tr(QStringLiteral("Data sent successfully"),
                                     QStringLiteral("Datos enviados exitosamente"),
                                     QStringLiteral("Dados enviados com sucesso"),
                                     QStringLiteral("Données envoyées avec succès")),
                                  success);
        return;
    case ProgramSubmissionStatus::timeout:
        _messageHost->showMessage(tr(QStringLiteral("Error: Request timed out. We will retry automatically later."),
                                     QStringLiteral("Error: La solicitud expiró. Reintentaremos automáticamente más tarde."),
                                     QStringLiteral("Erro: A solicitação expirou. Tentaremos novamente mais tarde."),
                                     QStringLiteral("Erreur : la requête a expiré. Nous réessaierons automatiquement plus tard.")),
                                  failure);
        return;
    case ProgramSubmissionStatus::networkError:
        _messageHost->showMessage(tr(QStringLiteral("Error: Could not connect to server. We will retry automatically later."),
                                     QStringLiteral("Error: No se pudo conectar con el servidor. Reintentaremos automáticamente más tarde."),
                                     QStringLiteral("Erro: Não foi possível conectar ao servidor. Tentaremos novamente mais tarde."),
                                     QStringLiteral("Erreur : impossible de se connecter au serveur. Nous réessaierons automatiquement plus tard.")),
                                  failure);
        return;
    case ProgramSubmissionStatus::serverError:
        _messageHost->showMessage(tr(QStringLiteral("Error sending data. Server responded with status code: "),
                                     QStringLiteral("Error al enviar datos. El servidor respondió el código: "),
                                     QStringLiteral("Erro ao enviar dados. O servidor respondeu com o código: "),
                                     QStringLiteral("Erreur lors de l'envoi des données. Le serveur a répondu le code : "))
                                      + QString::number(result.statusCode.value_or(0)),
                                  failure);
        return;
    }
}

// These three forward to the registration, which holds the submitting state and the queue of
// choices to resend.
bool SolvaneHomePage::isSubmittingProgram() const
{
    return _registration->isSubmitting();
}

QCoro::Task<> SolvaneHomePage::_submitProgramChoice(QString program)
{
    return _registration->submitChoice(std::move(program));
}

QCoro::Task<> SolvaneHomePage::_retryPendingProgramSubmissions()
{
    return _registration->resendQueue();
}
