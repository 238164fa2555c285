// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "registration/program_registration.h"

#include "logging.h"
#include "net/network_module.h"
#include "services/program_preferences_service.h"
#include "store/preference_store.h"
#include "store/store_error.h"

#include <QDebug>
#include <QPointer>

namespace {

// For a task that nobody waits for: a failure it did not handle itself is
// logged rather than lost.
QCoro::Task<> logFailure(QCoro::Task<> task, QString prefix)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(lcRegistration).noquote() << prefix + QString::fromUtf8(error.what());
    }
}

// Stands in when the network module cannot be loaded: nothing can be sent,
// so every value stays queued for the next start.
class UnavailableSubmitter : public ProgramSubmitter
{
public:
    QCoro::Task<ProgramSubmissionResult> submitProgram(const QString &) const override
    {
        co_return ProgramSubmissionResult::networkError();
    }
    void close() override { }
};

} // namespace

ProgramRegistration::ProgramRegistration(std::shared_ptr<PreferenceStore> store, Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_preferences(std::make_shared<ProgramPreferencesService>(std::move(store)))
{
    m_laterTry.setSingleShot(true);
    connect(&m_laterTry, &QTimer::timeout, this,
            [this] { logFailure(tryAgain(), QStringLiteral("Trying again to store and send failed: ")); });
}

ProgramRegistration::~ProgramRegistration()
{
    end();
}

void ProgramRegistration::start()
{
    loadState();
    // On a failure the stored queue stays as it was and is sent at the next start.
    logFailure(resendQueue(), QStringLiteral("Sending the queued programs failed: "));
}

void ProgramRegistration::loadState()
{
    bool ask = true;
    try {
        ask = m_preferences->shouldAsk(m_options.isMacOS);
    } catch (const std::exception &error) {
        // A stored state that cannot be read counts as a form still to fill in.
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("The stored choice cannot be read; asking again: ") + QString::fromUtf8(error.what());
        ask = true;
    }
    if (ask && !m_ended)
        Q_EMIT programRequested();
}

QCoro::Task<std::optional<ProgramSubmissionResult>> ProgramRegistration::deliver(QString program)
{
    QPointer<ProgramRegistration> self(this);
    const std::shared_ptr<ProgramSubmitter> sender = submitter();
    const ProgramSubmissionResult result = co_await sender->submitProgram(program);
    if (!self || self->m_ended)
        co_return std::nullopt;
    co_return result;
}

QCoro::Task<ChoiceOutcome> ProgramRegistration::submitChoice(QString program)
{
    if (m_submitting || m_ended)
        co_return ChoiceOutcome{};
    QPointer<ProgramRegistration> self(this);
    const auto preferences = m_preferences;
    m_submitting = true;
    const auto choice = std::make_shared<PendingChoice>(PendingChoice{program, false});
    m_pendingChoices.append(choice);
    storeChoice(*preferences, m_options.isMacOS, program);

    ChoiceOutcome outcome{ChoiceOutcome::Fate::queued, ProgramSubmissionResult::networkError(), true};
    bool kept = true;
    try {
        std::optional<ProgramSubmissionResult> result;
        if (self && !self->m_ended)
            result = co_await self->deliver(program);
        if (result)
            outcome.result = *result;
        if (result && result->status == ProgramSubmissionStatus::success)
            outcome.fate = ChoiceOutcome::Fate::delivered;
        accountFor(*preferences, *choice, outcome.fate == ChoiceOutcome::Fate::delivered);
    } catch (const std::exception &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("The program choice could not be kept: ") + QString::fromUtf8(error.what());
        kept = false;
    }

    if (self) {
        self->m_pendingChoices.removeOne(choice);
        self->m_submitting = false;
        self->scheduleLaterTry();
    }
    // Sent or not, a choice that is not on this computer's disk (a read-only
    // folder, a full disk, a lock that cannot be had) would be asked for
    // again at the next start: the user must hear of it even after a
    // confirmed delivery. It is tried again while the application runs.
    outcome.stored = kept && !preferences->hasUnwrittenChanges();
    co_return outcome;
}

void ProgramRegistration::storeChoice(ProgramPreferencesService &preferences, bool isMacOS, const QString &program)
{
    // Stored first, together with the record that its submission is under
    // way, in one rewrite: a process that dies at any moment after it sends
    // the value again at its next start. A failure here does not stop the
    // submission (the store writes the change again with its next one), and
    // an unconfirmed value is still queued.
    try {
        preferences.saveProgramAndMarkSubmissionStarted(isMacOS, program);
    } catch (const std::exception &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("The program choice could not be stored yet: ") + QString::fromUtf8(error.what());
    }
}

void ProgramRegistration::accountFor(ProgramPreferencesService &preferences, PendingChoice &choice, bool delivered)
{
    // The end step may have queued it already.
    if (choice.accountedFor)
        return;
    choice.accountedFor = true;
    if (!delivered) {
        // A failure to queue it reaches the caller: the choice is not kept.
        preferences.queueUnconfirmedSubmission(choice.program);
        return;
    }
    // Only bookkeeping: should dropping the record fail, the next start
    // sends the value once more, as it does for any unconfirmed delivery.
    try {
        preferences.markSubmissionDelivered(choice.program);
    } catch (const std::exception &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("A delivered program is still recorded as under way: ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<> ProgramRegistration::resendQueue()
{
    // Submissions that an earlier run left under way join the queue first.
    // Should that not reach the disk (a read-only folder), they join it in
    // memory, and are sent all the same.
    try {
        m_preferences->recoverInterruptedSubmissions();
    } catch (const StoreError &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("The queue could not be tidied before sending it: ") + error.text();
    }
    return sendQueue(true);
}

QCoro::Task<> ProgramRegistration::sendQueue(bool tell)
{
    QPointer<ProgramRegistration> self(this);
    const auto preferences = m_preferences;
    const QStringList queue = preferences->pendingPrograms();
    if (queue.isEmpty()) {
        scheduleLaterTry();
        co_return;
    }

    // What the pass has delivered so far: end() writes it back should
    // the application quit before the pass is over.
    const auto pass = std::make_shared<ResendPass>();
    self->m_resendPasses.append(pass);

    QStringList remaining;
    for (const QString &program : queue) {
        std::optional<ProgramSubmissionResult> result;
        if (self && !self->m_ended)
            result = co_await self->deliver(program);
        const bool delivered = result && result->status == ProgramSubmissionStatus::success;
        if (result && !delivered && self && tell)
            Q_EMIT self->outcomeReady(*result);
        if (delivered && !pass->writtenBack)
            pass->delivered.append(program);
        else
            remaining.append(program);
    }
    if (self)
        self->m_resendPasses.removeOne(pass);
    if (pass->writtenBack)
        co_return;
    pass->writtenBack = true;
    // Only what this pass read is replaced; values queued meanwhile are kept.
    // Should the file not take it, the delivered values stay queued and go
    // again at the next start: a duplicate for the endpoint, never a loss.
    try {
        preferences->writeBackPendingPrograms(queue, remaining);
    } catch (const StoreError &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("Delivered programs stay queued, to be sent again: ") + error.text();
    }
    if (self)
        self->scheduleLaterTry();
}

void ProgramRegistration::scheduleLaterTry()
{
    const QList<std::chrono::milliseconds> &pauses = m_options.laterTryPauses;
    if (m_ended || pauses.isEmpty() || m_laterTry.isActive())
        return;
    if (!m_preferences->hasUnwrittenChanges()) {
        m_laterTries = 0;
        return;
    }
    const std::chrono::milliseconds pause = pauses.at(std::min(m_laterTries, pauses.size() - 1));
    ++m_laterTries;
    qCDebug(lcRegistration).noquote() << QStringLiteral("Preferences could not be written; trying again in %1 s")
                                             .arg(std::chrono::duration<double>(pause).count());
    m_laterTry.start(pause);
}

QCoro::Task<> ProgramRegistration::tryAgain()
{
    if (m_ended)
        co_return;
    try {
        m_preferences->writeUnsavedChanges();
    } catch (const StoreError &error) {
        qCWarning(lcRegistration).noquote() << QStringLiteral("Preferences still cannot be written: ") + error.text();
    }
    // A pass under way sends the queue already, and arms the next try.
    if (!m_resendPasses.isEmpty())
        co_return;
    // What is queued, in memory or on the disk, goes again; whoever saved
    // has been told already, so failures are not told again.
    QPointer<ProgramRegistration> self(this);
    try {
        co_await sendQueue(false);
    } catch (const std::exception &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("The queue could not be sent again: ") + QString::fromUtf8(error.what());
    }
    if (self)
        self->scheduleLaterTry();
}

void ProgramRegistration::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_laterTry.stop();

    // The event loop may never run again after this (the application is
    // quitting), so a choice that is not accounted for is queued now,
    // synchronously; its submission will not queue it again.
    for (const auto &choice : std::as_const(m_pendingChoices)) {
        if (choice->accountedFor)
            continue;
        choice->accountedFor = true;
        try {
            m_preferences->queueUnconfirmedSubmission(choice->program);
        } catch (const std::exception &error) {
            // Its record of being under way stays stored; the next start queues it.
            qCWarning(lcRegistration).noquote()
                << QStringLiteral("A program being sent could not be queued; it stays recorded as under way: ")
                    + QString::fromUtf8(error.what());
        }
    }
    // A resend pass cut short: what it has delivered leaves the queue
    // now, so it is not sent once more at the next start.
    for (const auto &pass : std::as_const(m_resendPasses)) {
        if (pass->writtenBack)
            continue;
        pass->writtenBack = true;
        try {
            m_preferences->dropDeliveredPrograms(pass->delivered);
        } catch (const std::exception &error) {
            // Those values are sent once more at the next start.
            qCWarning(lcRegistration).noquote() << QStringLiteral("Delivered programs stay queued, to be sent again: ")
                    + QString::fromUtf8(error.what());
        }
    }
    // Changes that could not be written earlier (a full disk, say) get their
    // last chance.
    try {
        m_preferences->writeUnsavedChanges();
    } catch (const std::exception &error) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("Preferences could not be written before quitting: ") + QString::fromUtf8(error.what());
    }
    if (m_submitter)
        m_submitter->close();
}

std::shared_ptr<ProgramSubmitter> ProgramRegistration::submitter()
{
    if (m_submitter)
        return m_submitter;
    NetworkModule *network = m_options.networkModule ? m_options.networkModule() : nullptr;
    if (network) {
        m_submitter = network->makeProgramSubmitter(
            {m_options.endpoint, m_options.maxAttempts, m_options.requestTimeout, m_options.retryPauseUnit});
    }
    if (!m_submitter)
        m_submitter = std::make_shared<UnavailableSubmitter>();
    return m_submitter;
}
