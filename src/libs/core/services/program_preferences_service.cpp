// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "services/program_preferences_service.h"

#include "logging.h"
#include "store/preference_store.h"
#include "store/store_error.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Store = std::shared_ptr<PreferenceStore>;
using Service = ProgramPreferencesService;

// The program values of a stored list, whatever else stands in it: a lone
// text counts as a list of one, anything that is not a text is skipped.
QStringList readablePrograms(const QJsonValue &stored)
{
    if (stored.isString())
        return {stored.toString()};
    QStringList programs;
    const QJsonArray items = stored.toArray();
    for (const auto &item : items) {
        if (item.isString())
            programs.append(item.toString());
    }
    return programs;
}

qsizetype compactSize(const QJsonValue &value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).size();
}

// Appends what could not be read from the list under `key` to its set-aside
// list: each distinct value once, and no more than the set-aside bounds,
// the oldest entries dropped first, so that damage met at every start
// cannot make the file grow without end.
void setAside(QJsonObject &values, const QString &key, const QJsonArray &unreadable)
{
    const QString asideKey = Service::setAsideKey(key);
    QJsonArray aside = values.value(asideKey).isArray() ? values.value(asideKey).toArray() : QJsonArray();
    if (values.contains(asideKey) && !values.value(asideKey).isArray())
        aside.append(values.value(asideKey));
    int added = 0;
    for (const auto &item : unreadable) {
        if (!aside.contains(item)) {
            aside.append(item);
            ++added;
        }
    }
    qsizetype bytes = 0;
    for (const auto &item : std::as_const(aside))
        bytes += compactSize(item);
    int dropped = 0;
    while (!aside.isEmpty() && (aside.size() > Service::maxSetAsideEntries || bytes > Service::maxSetAsideBytes)) {
        bytes -= compactSize(aside.first());
        aside.removeFirst();
        ++dropped;
    }
    values.insert(asideKey, aside);
    if (added > 0) {
        qCDebug(lcRegistration).noquote()
            << QStringLiteral("Preferences: %1 entries of \"%2\" are not program values; moved to \"%3\"")
                   .arg(unreadable.size())
                   .arg(key, asideKey);
    }
    if (dropped > 0) {
        qCWarning(lcRegistration).noquote()
            << QStringLiteral("Preferences: \"%1\" keeps at most %2 entries (%3 bytes); dropped "
                              "its %4 oldest")
                   .arg(asideKey)
                   .arg(Service::maxSetAsideEntries)
                   .arg(Service::maxSetAsideBytes)
                   .arg(dropped);
    }
}

// Leaves the list under `key` holding only program values: a lone text
// becomes a list of one, and everything that is not a text is appended to
// the set-aside list, so that nothing a person may want to look at is lost.
// Returns the program values.
QStringList repairedPrograms(QJsonObject &values, const QString &key)
{
    const QJsonValue stored = values.value(key);
    if (stored.isUndefined())
        return {};
    QJsonArray unreadable;
    if (stored.isArray()) {
        const QJsonArray items = stored.toArray();
        for (const auto &item : items) {
            if (!item.isString())
                unreadable.append(item);
        }
    } else if (!stored.isString()) {
        unreadable.append(stored);
    }
    QStringList programs = readablePrograms(stored);
    if (stored.isArray() && unreadable.isEmpty())
        return programs;

    if (!unreadable.isEmpty())
        setAside(values, key, unreadable);
    values.insert(key, QJsonArray::fromStringList(programs));
    return programs;
}

void writePrograms(QJsonObject &values, const QString &key, const QStringList &programs)
{
    values.insert(key, QJsonArray::fromStringList(programs));
}

// As writePrograms, but an empty list removes the key: the record of
// submissions under way exists only while there are some.
void writeRecord(QJsonObject &values, const QStringList &programs)
{
    if (programs.isEmpty())
        values.remove(Service::submissionsInProgressKey);
    else
        writePrograms(values, Service::submissionsInProgressKey, programs);
}

void queueUnconfirmed(PreferenceStore &store, const QString &program)
{
    store.change([program](QJsonObject &values) {
        QStringList inProgress = repairedPrograms(values, Service::submissionsInProgressKey);
        inProgress.removeOne(program);
        writeRecord(values, inProgress);
        writePrograms(values, Service::pendingProgramQueueKey,
                      repairedPrograms(values, Service::pendingProgramQueueKey) << program);
    });
}

void dropDelivered(PreferenceStore &store, const QStringList &delivered)
{
    if (delivered.isEmpty())
        return;
    store.change([delivered](QJsonObject &values) {
        QStringList queue = repairedPrograms(values, Service::pendingProgramQueueKey);
        for (const QString &program : delivered)
            queue.removeOne(program);
        writePrograms(values, Service::pendingProgramQueueKey, queue);
    });
}

void saveChoice(QJsonObject &values, bool isMacOS, const QString &program)
{
    values.insert(Service::userProgramKey, program);
    values.insert(Service::hasSeenFormKey, true);
    if (isMacOS) {
        values.insert(Service::userProgramMacOSKey, program);
        values.insert(Service::hasSeenFormMacOSKey, true);
    }
}

} // namespace

ProgramPreferencesService::ProgramPreferencesService(std::shared_ptr<PreferenceStore> store)
    : m_store(std::move(store))
{ }

bool ProgramPreferencesService::shouldAsk(bool isMacOS) const
{
    // All four keys are read whatever the platform, so that a key of another
    // type is an error on every platform alike.
    const Store &store = m_store;
    const bool hasSeenForm = store->getBool(hasSeenFormKey).value_or(false);
    const std::optional<QString> userProgram = store->getString(userProgramKey);
    const bool hasSeenFormMacOS = store->getBool(hasSeenFormMacOSKey).value_or(false);
    const std::optional<QString> userProgramMacOS = store->getString(userProgramMacOSKey);

    const bool seen = isMacOS ? hasSeenFormMacOS : hasSeenForm;
    const std::optional<QString> &program = isMacOS ? userProgramMacOS : userProgram;
    return !(seen && program && !program->isEmpty());
}

void ProgramPreferencesService::saveProgramAndMarkSubmissionStarted(bool isMacOS, const QString &program) const
{
    const Store &store = m_store;
    store->change([isMacOS, program](QJsonObject &values) {
        saveChoice(values, isMacOS, program);
        writeRecord(values, repairedPrograms(values, submissionsInProgressKey) << program);
    });
}

QStringList ProgramPreferencesService::pendingPrograms() const
{
    const Store &store = m_store;
    return readablePrograms(store->value(pendingProgramQueueKey));
}

void ProgramPreferencesService::writeBackPendingPrograms(const QStringList &taken, const QStringList &remaining) const
{
    // What the pass delivered leaves the queue as it is on disk now, one
    // occurrence each; whatever was added meanwhile, here or by another
    // process, stays after the values the pass keeps.
    QStringList delivered = taken;
    for (const QString &program : std::as_const(remaining))
        delivered.removeOne(program);
    dropDelivered(*m_store, delivered);
}

void ProgramPreferencesService::dropDeliveredPrograms(const QStringList &delivered) const
{
    dropDelivered(*m_store, delivered);
}

void ProgramPreferencesService::markSubmissionDelivered(const QString &program) const
{
    const Store &store = m_store;
    if (!readablePrograms(store->value(submissionsInProgressKey)).contains(program))
        return;
    store->change([program](QJsonObject &values) {
        QStringList inProgress = repairedPrograms(values, submissionsInProgressKey);
        inProgress.removeOne(program);
        writeRecord(values, inProgress);
    });
}

void ProgramPreferencesService::queueUnconfirmedSubmission(const QString &program) const
{
    queueUnconfirmed(*m_store, program);
}

void ProgramPreferencesService::recoverInterruptedSubmissions() const
{
    const Store &store = m_store;
    const auto isCleanList = [&store](const QString &key) {
        const QJsonValue stored = store->value(key);
        return stored.isUndefined() || (stored.isArray() && readablePrograms(stored).size() == stored.toArray().size());
    };
    const bool interrupted = !readablePrograms(store->value(submissionsInProgressKey)).isEmpty();
    if (!interrupted && isCleanList(pendingProgramQueueKey) && isCleanList(submissionsInProgressKey))
        return;
    store->change([](QJsonObject &values) {
        const QStringList inProgress = repairedPrograms(values, submissionsInProgressKey);
        QStringList queue = repairedPrograms(values, pendingProgramQueueKey);
        if (!inProgress.isEmpty() || values.contains(pendingProgramQueueKey))
            writePrograms(values, pendingProgramQueueKey, queue << inProgress);
        values.remove(submissionsInProgressKey);
    });
}

void ProgramPreferencesService::writeUnsavedChanges() const
{
    m_store->writeUnsavedChanges();
}

bool ProgramPreferencesService::hasUnwrittenChanges() const
{
    return m_store->hasUnsavedChanges();
}
