// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "language.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class ApplicationServices;
class HomePage;
class QTranslator;

// Puts the application's services behind the page, which only shows and
// reports. It owns the interface language (the catalogue installed for it);
// starts the services once the page has drawn its first frame (the stored
// update link is read, registration asks or sends its queue); shows the
// stored update link and forgets it when the user dismisses it; carries the
// user's program choice to registration and its outcome back to the page;
// opens the links the page asks for, every one the same way; and ends
// registration (what is still being sent is queued) when the page ends or
// the controller goes, whichever comes first.
class AppController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppController)

public:
    AppController(ApplicationServices &services, HomePage &page, QObject *parent = nullptr);
    ~AppController() override;

    // Installs the catalogue of `language` (none for English) in place of the
    // one before; every widget has its new texts, in place, and the window is
    // laid out again before this returns.
    void setLanguage(Language language);

    // What Save does: the choice goes to registration, and its outcome to the
    // page, which then closes the dialog.
    void submitChoice(const QString &program);

    // Opens `link` with the system's handler when LinkSafety::webUrl accepts
    // it; a refusal or a failure is shown on the page if it is still there
    // when the answer comes.
    QCoro::Task<> openLink(QString link);

private:
    void startServices();
    void showUpdateLink();
    // The language's catalogue, loaded at its first use.
    QTranslator *translatorFor(Language language);
    void installTranslator(Language language);

    ApplicationServices &m_services;
    QPointer<HomePage> m_page;
    // One translator per language, loaded at its first use; the installed one.
    std::array<std::unique_ptr<QTranslator>, allLanguages.size()> m_translators;
    QTranslator *m_installedTranslator = nullptr;
};
