#pragma once

#include "services/program_preferences_snapshot.h"

#include <QCoro/QCoroTask>

#include <QStringList>

#include <memory>

class PreferenceStore;

// The program choice, the form-completed flag and the queue of program values
// whose submission has not been confirmed, kept in the preference store.
// Errors of the store (unreadable file, a key of another type) reach the
// caller as StoreError.
class ProgramPreferencesService
{
public:
    // Works on the process's shared store, or on `store` when one is given.
    explicit ProgramPreferencesService(std::shared_ptr<PreferenceStore> store = nullptr);
    Q_DISABLE_COPY_MOVE(ProgramPreferencesService)
    ~ProgramPreferencesService() = default;

    static inline const QString userProgramKey = QStringLiteral("userProgram");
    static inline const QString hasSeenFormKey = QStringLiteral("hasSeenForm");
    static inline const QString userProgramMacOSKey = QStringLiteral("userProgramMacOS");
    static inline const QString hasSeenFormMacOSKey = QStringLiteral("hasSeenFormMacOS");
    static inline const QString pendingProgramQueueKey = QStringLiteral("pendingProgramQueue");
    // Values whose submission from the dialog has started and not yet been
    // settled (delivered, or moved to the queue). A process that is killed in
    // between leaves them here, and the next start moves them to the queue.
    static inline const QString submissionsInProgressKey = QStringLiteral("programSubmissionsInProgress");
    // What stood in one of the two lists above and was not a program value
    // (a number, null, a list...). It is moved here, where a person can still
    // find it, so that it cannot block the values that are readable.
    static QString setAsideKey(const QString &listKey) { return listKey + QStringLiteral("Unreadable"); }

    // The coroutines take their texts by value: each waits for the store
    // before it uses them, and a reference would by then point at the
    // caller's temporary, long gone.
    QCoro::Task<ProgramPreferencesSnapshot> load(bool isMacOS) const;
    QCoro::Task<> saveProgram(bool isMacOS, QString program) const;
    // saveProgram and markSubmissionStarted in one atomic rewrite, so that no
    // moment exists in which the choice is stored as made but neither queued
    // nor recorded as under way.
    QCoro::Task<> saveProgramAndMarkSubmissionStarted(bool isMacOS, QString program) const;

    QCoro::Task<QStringList> getPendingPrograms() const;
    QCoro::Task<> enqueuePendingProgram(QString program) const;
    QCoro::Task<> savePendingPrograms(QStringList programs) const;

    // Writes back the result of a resubmission pass: `taken` is the queue as
    // the pass read it, `remaining` what of it is still undelivered. Values
    // appended to the queue since the pass read it are kept after `remaining`.
    QCoro::Task<> writeBackPendingPrograms(QStringList taken, QStringList remaining) const;
    // Drops each delivered value once from the stored queue, finished before
    // it returns: for the end step, which may be the last chance to write.
    void dropDeliveredProgramsNow(const QStringList &delivered) const;

    // Records that a submission of `program` is about to go out.
    QCoro::Task<> markSubmissionStarted(QString program) const;
    // The submission was confirmed: drops its record.
    QCoro::Task<> markSubmissionDelivered(QString program) const;
    // The submission was not confirmed: appends the value to the queue and
    // drops its record, in one write.
    QCoro::Task<> queueUnconfirmedSubmission(QString program) const;
    // The same, finished before it returns, for the last moments of the
    // process when no event loop will run again. Throws StoreError.
    void queueUnconfirmedSubmissionNow(const QString &program) const;
    // Moves every recorded submission of an earlier run into the queue, and
    // sets aside whatever in the two lists is not a program value.
    QCoro::Task<> recoverInterruptedSubmissions() const;

    // Writes what could not be written before (see PreferenceStore), finished
    // before it returns. Throws StoreError.
    void writeUnsavedChangesNow() const;

private:
    QCoro::Task<std::shared_ptr<PreferenceStore>> store() const;
    std::shared_ptr<PreferenceStore> loadedStore() const;

    std::shared_ptr<PreferenceStore> m_store;
};
