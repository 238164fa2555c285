// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "app_controller.h"

#include "application_services.h"
#include "home/home_page.h"
#include "logging.h"
#include "platform/link_safety.h"
#include "platform/url_launcher.h"
#include "registration/program_registration.h"
#include "services/update_link.h"
#include "widgets/frame_watcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>
#include <QUrl>

AppController::AppController(ApplicationServices &services, HomePage &page, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_page(&page)
{
    ProgramRegistration &registration = services.registration();
    connect(&page, &HomePage::languageRequested, this, &AppController::setLanguage);
    connect(&page, &HomePage::programChosen, this, &AppController::submitChoice);
    // Opening handles its own failures (it tells the page); nothing to await.
    connect(&page, &HomePage::linkRequested, this, [this](const QString &url) { openLink(url); });
    connect(&page, &HomePage::ended, &registration, &ProgramRegistration::end);
    UpdateLink &updateLink = services.updateLink();
    connect(&updateLink, &UpdateLink::changed, this, &AppController::showUpdateLink);
    connect(&page, &HomePage::updateLinkDismissed, &updateLink, &UpdateLink::clear);
    connect(&registration, &ProgramRegistration::programRequested, &page, &HomePage::askForProgram);
    connect(&registration, &ProgramRegistration::outcomeReady, &page, &HomePage::showResendFailure);
    // The page is drawn first; then the services start. The page shows a
    // dialog asked for meanwhile right after this frame.
    connect(&page, &HomePage::frameDrawn, this, &AppController::startServices, Qt::SingleShotConnection);
    // Every start is in English until the user picks another language.
    page.showLanguage(Language::en);
    showUpdateLink();
}

AppController::~AppController()
{
    // Whatever was not confirmed is queued before the services are handed back.
    m_services.registration().end();
}

void AppController::startServices()
{
    m_services.updateLink().load();
    m_services.registration().start();
}

void AppController::showUpdateLink()
{
    if (m_page)
        m_page->showUpdateLink(m_services.updateLink().value().value_or(QString()));
}

void AppController::setLanguage(Language language)
{
    if (m_page)
        m_page->showLanguage(language);
    installTranslator(language);
}

QTranslator *AppController::translatorFor(Language language)
{
    auto &translator = m_translators[size_t(language)];
    if (!translator) {
        translator = std::make_unique<QTranslator>();
        if (!translator->load(QStringLiteral(":/i18n/solvane_") + languageCode(language)))
            qCWarning(lcStartup).noquote() << QStringLiteral("No catalogue for ") + languageCode(language);
    }
    return translator.get();
}

void AppController::installTranslator(Language language)
{
    if (m_installedTranslator)
        QCoreApplication::removeTranslator(m_installedTranslator);
    m_installedTranslator = nullptr;
    // English is the texts' own language: no translator.
    QTranslator *translator = language == Language::en ? nullptr : translatorFor(language);
    if (translator && !translator->isEmpty() && QCoreApplication::installTranslator(translator))
        m_installedTranslator = translator;
    // The toolkit posts LanguageChange to every window; delivered now, every
    // widget has its new texts before the switch returns, in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    FrameWatcher::layOutNow();
}

void AppController::submitChoice(const QString &program)
{
    if (!m_page)
        return;
    // The outcome comes back once, as the task's value; nothing arrives once
    // the page is gone.
    QPointer<HomePage> page = m_page;
    QCoro::connect(m_services.registration().submitChoice(program), page.get(), [page](const ChoiceOutcome &outcome) {
        if (page)
            page->showChoiceOutcome(outcome);
    });
}

QCoro::Task<> AppController::openLink(QString link)
{
    // The controller may be gone once the answer comes: only the page is
    // reached afterwards, and only while it exists.
    QPointer<HomePage> page = m_page;
    bool opened = false;
    if (const std::optional<QUrl> url = LinkSafety::webUrl(link.trimmed())) {
        try {
            opened = co_await UrlLauncher::openExternal(*url);
        } catch (const std::exception &error) {
            // Told to the user like a refusal, by the message below.
            qCWarning(lcLinks).noquote() << QStringLiteral("Opening a link failed: ") + QString::fromUtf8(error.what());
        }
    }
    if (!opened && page)
        page->showLinkFailure(link);
}
