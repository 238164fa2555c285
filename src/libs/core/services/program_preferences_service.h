// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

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
    explicit ProgramPreferencesService(std::shared_ptr<PreferenceStore> store);
    Q_DISABLE_COPY_MOVE(ProgramPreferencesService)
    ~ProgramPreferencesService() = default;

    static inline const QString userProgramKey = QStringLiteral("userProgram");
    static inline const QString hasSeenFormKey = QStringLiteral("hasSeenForm");
    // The macOS keys belong to the stored format: a build for macOS stores
    // its choice under them as well, and the builds for other platforms read
    // them (a key of another type is an error there too) and leave them as
    // they are.
    static inline const QString userProgramMacOSKey = QStringLiteral("userProgramMacOS");
    static inline const QString hasSeenFormMacOSKey = QStringLiteral("hasSeenFormMacOS");
    static inline const QString pendingProgramQueueKey = QStringLiteral("pendingProgramQueue");
    // Values whose submission from the dialog has started and not yet been
    // accounted for (delivered, or moved to the queue). A process that is killed in
    // between leaves them here, and the next start moves them to the queue.
    static inline const QString submissionsInProgressKey = QStringLiteral("programSubmissionsInProgress");
    // What stood in one of the two lists above and was not a program value
    // (a number, null, a list...). It is moved here, where a person can still
    // find it, so that it cannot block the values that are readable.
    static QString setAsideKey(const QString &listKey) { return listKey + QStringLiteral("Unreadable"); }
    // A set-aside list keeps each distinct value once, and at most this much,
    // its oldest entries dropped first.
    static constexpr int maxSetAsideEntries = 32;
    static constexpr qsizetype maxSetAsideBytes = 16 * 1024;

    // Whether the user must be asked which program they attend: no program,
    // an empty one, or the form not marked as seen (for the platform's keys).
    bool shouldAsk(bool isMacOS) const;
    // Stores the choice (and, on macOS, its macOS keys) and records that its
    // submission is about to go out, in one atomic rewrite, so that no moment
    // exists in which the choice is stored as made but neither queued nor
    // recorded as under way.
    void saveProgramAndMarkSubmissionStarted(bool isMacOS, const QString &program) const;

    QStringList pendingPrograms() const;

    // Writes back the result of a resend pass: `taken` is the queue as
    // the pass read it, `remaining` what of it is still undelivered. Values
    // appended to the queue since the pass read it are kept after `remaining`.
    void writeBackPendingPrograms(const QStringList &taken, const QStringList &remaining) const;
    // Drops each delivered value once from the stored queue.
    void dropDeliveredPrograms(const QStringList &delivered) const;

    // The submission was confirmed: drops its record.
    void markSubmissionDelivered(const QString &program) const;
    // The submission was not confirmed: appends the value to the queue and
    // drops its record, in one write.
    void queueUnconfirmedSubmission(const QString &program) const;
    // Moves every recorded submission of an earlier run into the queue, and
    // sets aside whatever in the two lists is not a program value.
    void recoverInterruptedSubmissions() const;

    // Writes what could not be written before (see PreferenceStore). Throws
    // StoreError.
    void writeUnsavedChanges() const;
    // Whether changes are kept in memory only, for want of a successful write.
    bool hasUnwrittenChanges() const;

private:
    std::shared_ptr<PreferenceStore> m_store;
};
