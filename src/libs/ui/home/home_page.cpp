#include "home/home_page.h"
#include "theme/page_colors.h"

#include "application_services.h"
#include "home/program_dialog.h"
#include "platform/url_launcher.h"
#include "registration/program_registration.h"
#include "widgets/flow_layout.h"
#include "widgets/language_chip.h"
#include "widgets/message_host.h"
#include "widgets/modal_overlay.h"
#include "widgets/page_block.h"
#include "widgets/scroll_controller.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

HomePage::HomePage(ApplicationServices &services, QWidget *parent)
    : QWidget(parent)
    , m_registration(&services.registration())
    , m_updateLink(&services.updateLink())
{
    setObjectName(QStringLiteral("solvaneHomePage"));
    buildFrame();
    start();
    retranslate();
}

HomePage::~HomePage()
{
    end();
}

void HomePage::buildFrame()
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("pageBody"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_body = new QWidget();
    m_body->setObjectName(QStringLiteral("pageColumn"));
    m_body->setAutoFillBackground(true);
    QPalette bodyPalette = m_body->palette();
    bodyPalette.setColor(QPalette::Window, Qt::white);
    m_body->setPalette(bodyPalette);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1: the language selectors, top right, 50 from the top and 16 from the right.
    auto *selectorRow
        = new PageBlock(QStringLiteral("languageSelectorRow"), std::nullopt, QMargins(0, 50, 16, 0), m_body);
    // One line at the right edge; on a very narrow window (a 320 px screen)
    // the selectors wrap, right-aligned, rather than run off the page.
    auto *chipRow = new QWidget(selectorRow);
    chipRow->setObjectName(QStringLiteral("languageSelectors"));
    auto *chips = new FlowLayout(0, 0, chipRow);
    chips->setLineAlignment(Qt::AlignRight);
    for (const Language language : allLanguages) {
        LanguageChip *chip = makeLanguageChip(language);
        chips->addWidget(chip);
        m_langChips.append(chip);
    }
    selectorRow->contentLayout()->addWidget(chipRow);
    column->addWidget(selectorRow);

    // 2 to 8: the content blocks, each with its background and inner margin.
    const QColor orange = QColor::fromRgba(PageColors::brandOrange);
    const QColor navy = QColor::fromRgba(PageColors::navy);
    struct BlockFrame {
        const char *name;
        std::optional<QColor> background;
        QMargins margin;
    };
    const std::array<BlockFrame, 7> frames{{
        {"latestUpdateBlock", std::nullopt, QMargins(0, 0, 0, 0)},
        {"heroSection", orange, QMargins(20, 50, 20, 50)},
        {"pitchSection", std::nullopt, QMargins(20, 40, 20, 40)},
        {"resourcesHeader", orange, QMargins(20, 50, 20, 50)},
        {"resourceCardsSection", std::nullopt, QMargins(20, 40, 20, 40)},
        {"callToActionSection", navy, QMargins(20, 40, 20, 40)},
        {"privacySection", navy, QMargins(0, 20, 0, 20)},
    }};
    m_blocks.append(selectorRow);
    for (const BlockFrame &frame : frames) {
        auto *block = new PageBlock(QString::fromLatin1(frame.name), frame.background, frame.margin, m_body);
        column->addWidget(block);
        m_blocks.append(block);
    }
    column->addStretch(1);
    m_scrollArea->setWidget(m_body);
    buildSections();

    m_scrollController = new ScrollController(m_scrollArea, this);
    m_messageHost = new MessageHost(this);
}

LanguageChip *HomePage::makeLanguageChip(Language language)
{
    auto *chip = new LanguageChip(languageName(language), language);
    chip->setObjectName(QStringLiteral("langChip_") + languageText(language).mid(9));
    // No comparison with the current language: a tap always switches (and redraws).
    connect(chip, &QAbstractButton::clicked, this, [this, language] { setLanguage(language); });
    return chip;
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scrollArea->setGeometry(rect());
    if (m_programDialog)
        m_programDialog->overlay()->setGeometry(rect());
}

void HomePage::start()
{
    connect(m_registration, &ProgramRegistration::programRequested, this, &HomePage::requestProgramDialog);
    connect(m_registration, &ProgramRegistration::outcomeReady, this, &HomePage::showOutcome);
    connect(m_registration, &ProgramRegistration::submittingChanged, this, [this] { requestFrame(); });
    m_registration->start();
}

void HomePage::end()
{
    if (!m_mounted)
        return;
    m_mounted = false;
    m_scrollController->release();
    m_registration->settleNow();
}

void HomePage::setLanguage(Language language)
{
    // No comparison first: choosing the current language simply redraws.
    m_language = language;
    retranslate();
    if (m_programDialog)
        m_programDialog->retranslate(language);
    Q_EMIT languageChanged(language);
    requestFrame();
}

QString HomePage::tr(const QString &en, const QString &es, const QString &pt, const QString &fr) const
{
    return pickText(m_language, en, es, pt, fr);
}

void HomePage::retranslate()
{
    for (LanguageChip *chip : std::as_const(m_langChips))
        chip->setCurrent(chip->language() == m_language);
    retranslateSections();
}

PageBlock *HomePage::block(const QString &objectName) const
{
    for (PageBlock *candidate : m_blocks) {
        if (candidate->objectName() == objectName)
            return candidate;
    }
    return nullptr;
}

void HomePage::requestFrame()
{
    update();
}

void HomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page learns that a frame was drawn from its window: the first one
    // comes with the window's exposure, every later one with an update
    // request. Both are watched on the native window, which exists by now.
    QWindow *window = this->window()->windowHandle();
    if (window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    const bool drawing = event->type() == QEvent::UpdateRequest
        || (event->type() == QEvent::Expose && m_watchedWindow && m_watchedWindow->isExposed());
    if (watched == m_watchedWindow && drawing && !m_frameNoticeQueued) {
        // The window draws while it handles this event; what waits for the
        // frame runs right after, once the drawing is done.
        m_frameNoticeQueued = true;
        QMetaObject::invokeMethod(this, &HomePage::afterFrame, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void HomePage::afterFrame()
{
    m_frameNoticeQueued = false;
    Q_EMIT frameDrawn();
    if (m_dialogState == DialogState::requested)
        showProgramDialog();
}

QCoro::Task<> HomePage::openLink(QString url)
{
    QPointer<HomePage> self(this);
    bool opened = false;
    try {
        opened = co_await UrlLauncher::openExternal(QUrl(url));
    } catch (const std::exception &error) {
        // Told to the user like a refusal, by the message below.
        qWarning().noquote() << QStringLiteral("Opening a link failed: ") + QString::fromUtf8(error.what());
        opened = false;
    }
    if (opened || !self || !self->m_mounted)
        co_return;
    self->m_messageHost->showMessage(
        self->tr(QStringLiteral("Could not open link: "), QStringLiteral("No se pudo abrir el enlace: "),
                 QStringLiteral("Não foi possível abrir o link: "), QStringLiteral("Impossible d'ouvrir le lien : "))
        + url);
}

void HomePage::requestProgramDialog()
{
    if (!m_mounted || m_dialogState != DialogState::none)
        return;
    m_dialogState = DialogState::requested;
    requestFrame();
}

void HomePage::showProgramDialog()
{
    if (!m_mounted)
        return;
    m_dialogState = DialogState::visible;
    auto *dialog = new ProgramDialog(m_language, this);
    m_programDialog = dialog;
    connect(dialog, &ProgramDialog::languageRequested, this, &HomePage::setLanguage);
    connect(dialog, &ProgramDialog::programChosen, this,
            [this](const QString &program) { submitChosenProgram(program); });
    connect(dialog, &ProgramDialog::closed, this, [this, dialog] {
        dialog->overlay()->deleteLater();
        if (m_mounted)
            m_dialogState = DialogState::none;
        requestFrame();
    });
    dialog->overlay()->setGeometry(rect());
    dialog->open();
    if (m_messageHost)
        m_messageHost->raise();
    requestFrame();
}

QCoro::Task<> HomePage::submitChosenProgram(QString program)
{
    QPointer<HomePage> self(this);
    const QPointer<ProgramRegistration> registration(m_registration);
    bool failed = false;
    try {
        co_await registration->submitChoice(program);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("The program choice could not be kept: ")
                + QString::fromUtf8(error.what());
        failed = true;
    }
    if (!self || !self->m_mounted)
        co_return;
    if (failed) {
        // The choice could not be kept for a later attempt: say so rather than
        // closing silently.
        self->m_messageHost->showMessage(
            self->tr(QStringLiteral("Error: Your choice could not be saved on this computer."),
                     QStringLiteral("Error: No se pudo guardar tu elección en este equipo."),
                     QStringLiteral("Erro: Não foi possível salvar sua escolha neste computador."),
                     QStringLiteral("Erreur : votre choix n’a pas pu être enregistré sur cet ordinateur.")),
            QColor::fromRgba(failureMessageColor));
    }
    if (self->m_programDialog)
        self->m_programDialog->finishSaving();
}

void HomePage::showOutcome(const ProgramSubmissionResult &result)
{
    if (!m_mounted)
        return;
    const QColor success = QColor::fromRgba(successMessageColor);
    const QColor failure = QColor::fromRgba(failureMessageColor);
    switch (result.status) {
    case ProgramSubmissionStatus::success:
        m_messageHost->showMessage(
            tr(QStringLiteral("Data sent successfully"), QStringLiteral("Datos enviados exitosamente"),
               QStringLiteral("Dados enviados com sucesso"), QStringLiteral("Données envoyées avec succès")),
            success);
        return;
    case ProgramSubmissionStatus::timeout:
        m_messageHost->showMessage(
            tr(QStringLiteral("Error: Request timed out. We will retry automatically later."),
               QStringLiteral("Error: La solicitud expiró. Reintentaremos automáticamente más tarde."),
               QStringLiteral("Erro: A solicitação expirou. Tentaremos novamente mais tarde."),
               QStringLiteral("Erreur : la requête a expiré. Nous réessaierons automatiquement plus tard.")),
            failure);
        return;
    case ProgramSubmissionStatus::networkError:
        m_messageHost->showMessage(
            tr(QStringLiteral("Error: Could not connect to server. We will retry automatically later."),
               QStringLiteral("Error: No se pudo conectar con el servidor. Reintentaremos automáticamente más tarde."),
               QStringLiteral("Erro: Não foi possível conectar ao servidor. Tentaremos novamente mais tarde."),
               QStringLiteral(
                   "Erreur : impossible de se connecter au serveur. Nous réessaierons automatiquement plus tard.")),
            failure);
        return;
    case ProgramSubmissionStatus::serverError:
        m_messageHost->showMessage(
            tr(QStringLiteral("Error sending data. Server responded with status code: "),
               QStringLiteral("Error al enviar datos. El servidor respondió el código: "),
               QStringLiteral("Erro ao enviar dados. O servidor respondeu com o código: "),
               QStringLiteral("Erreur lors de l'envoi des données. Le serveur a répondu le code : "))
                + QString::number(result.statusCode.value_or(0)),
            failure);
        return;
    }
}

bool HomePage::isSubmittingProgram() const
{
    return m_registration->isSubmitting();
}
