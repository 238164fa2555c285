// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "net/network_module_loader.h"
#include "registration/choice_outcome.h"
#include "services/program_submission_result.h"
#include "services/program_submitter.h"
#include "settings/app_endpoints.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class NetworkModule;
class PreferenceStore;
class ProgramPreferencesService;

// What program registration is built with. The defaults are the production
// values; tests point them at a local endpoint and hand over the network
// module they link in.
struct ProgramRegistrationOptions {
    ProgramEndpoint endpoint{AppEndpoints::programSubmissionUrl(), AppEndpoints::programSubmissionToken()};
    int maxAttempts = 3;
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(15);
    std::chrono::milliseconds retryPauseUnit = std::chrono::milliseconds(400);
    // While changes are kept in memory for want of a write that succeeds (a
    // read-only folder, a full disk...), registration tries again after each
    // of these pauses in turn, the last one repeating: to write them, and to
    // send what is queued. Empty: never.
    QList<std::chrono::milliseconds> laterTryPauses{std::chrono::minutes(1), std::chrono::minutes(2),
                                                    std::chrono::minutes(5), std::chrono::minutes(10)};
    // Asked for the network module the first time a value is to be sent;
    // nullptr makes every submission a network error (the value is queued).
    std::function<NetworkModule *()> networkModule = &NetworkModuleLoader::installed;
#ifdef Q_OS_MACOS
    bool isMacOS = true;
#else
    bool isMacOS = false;
#endif
};

// Program registration from the question at start to the endpoint and back:
// whether the user must be asked which program they attend, storing and
// sending their choice, queueing what the endpoint did not confirm, and
// sending the queue again at every start. It owns the preferences service and
// the submitter, made with the network module the first time a value is sent
// (a start with nothing to send never loads it), and knows nothing of
// windows: it asks and tells through its signals.
//
// A value that can be neither stored nor delivered (a read-only folder, and
// the endpoint down) stays in memory, and registration tries again while the
// application runs (Options::laterTryPauses), silently, to store it and to
// deliver it, until every change has reached the disk; the end step makes
// one last try to store it.
//
// Registration lives until end() (the window closes, the application
// quits, or it is destroyed). From then on no request goes out and nothing is
// told; whatever was not confirmed by then is in the stored queue, or, when
// the store still cannot be written, lost with the process.
class ProgramRegistration : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramRegistration)

public:
    using Options = ProgramRegistrationOptions;

    ProgramRegistration(std::shared_ptr<PreferenceStore> store, Options options = {}, QObject *parent = nullptr);
    ~ProgramRegistration() override;

    // Reads the stored choice (and asks through programRequested() when the
    // form is still to be filled in, or the stored state cannot be read) and
    // sends the queue again; the two run side by side, on their own.
    void start();
    // Asks through programRequested() when the user must be asked.
    void loadState();
    // Sends the stored queue again; tells each failure through outcomeReady().
    QCoro::Task<> resendQueue();

    // The user's choice: stored together with the record that it is under
    // way, sent, and queued when it was not confirmed. Its outcome is the
    // task's value, and only that; it never throws. A second call while one
    // runs, or one after the end step, is not taken. A choice that cannot be
    // written now is kept in memory and written with the store's next write
    // (see PreferenceStore); the outcome then says it is not stored.
    QCoro::Task<ChoiceOutcome> submitChoice(QString program);

    // The end step, finished before it returns: a choice still being sent is
    // queued, what a resend pass delivered leaves the queue, changes the
    // store could not write get their last chance, and the client closes.
    void end();

Q_SIGNALS:
    // The user must be asked which program they attend.
    void programRequested();
    // A queued value the resend pass could not deliver, to tell the user.
    void outcomeReady(const ProgramSubmissionResult &result);

private:
    // A value being sent from a choice, until it is accounted for:
    // delivered, or moved to the queue.
    struct PendingChoice {
        QString program;
        bool accountedFor = false;
    };
    // A resend pass: what it has delivered so far, and whether that
    // has been written back.
    struct ResendPass {
        QStringList delivered;
        bool writtenBack = false;
    };

    // Stores the choice with the record that it is under way; a failure is
    // logged, and the store writes it again with its next write.
    static void storeChoice(ProgramPreferencesService &preferences, bool isMacOS, const QString &program);
    // Queues a choice that was not delivered, or drops its record of being
    // under way once it was; nothing when the end step accounted for it.
    static void accountFor(ProgramPreferencesService &preferences, PendingChoice &choice, bool delivered);
    // Sends one value; no result when registration ended meanwhile.
    QCoro::Task<std::optional<ProgramSubmissionResult>> deliver(QString program);
    // A resend pass over the queue as the store holds it; failures are
    // told when `tell` is set.
    QCoro::Task<> sendQueue(bool tell);
    // Arms the next try when changes are kept in memory only.
    void scheduleLaterTry();
    // Writes what the store keeps in memory, and sends the queue, silently.
    QCoro::Task<> tryAgain();
    std::shared_ptr<ProgramSubmitter> submitter();

    Options m_options;
    std::shared_ptr<ProgramPreferencesService> m_preferences;
    std::shared_ptr<ProgramSubmitter> m_submitter;
    QList<std::shared_ptr<PendingChoice>> m_pendingChoices;
    QList<std::shared_ptr<ResendPass>> m_resendPasses;
    QTimer m_laterTry;
    // How many tries have been armed since the last time every change was
    // written: the index of the next pause.
    qsizetype m_laterTries = 0;
    bool m_submitting = false;
    bool m_ended = false;
};
