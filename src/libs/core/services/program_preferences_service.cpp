#include "services/program_preferences_service.h"

#include "store/preference_store.h"
#include "store/store_error.h"

namespace {

using Store = std::shared_ptr<PreferenceStore>;

QStringList listOrEmpty(const Store &store, const QString &key)
{
    return store->getStringList(key).value_or(QStringList());
}

void queueUnconfirmed(const Store &store, const QString &program)
{
    QStringList queue = listOrEmpty(store, ProgramPreferencesService::pendingProgramQueueKey);
    queue.append(program);
    QStringList inProgress = listOrEmpty(store, ProgramPreferencesService::submissionsInProgressKey);
    inProgress.removeOne(program);
    store->writeStringLists({{ProgramPreferencesService::pendingProgramQueueKey, queue},
                             {ProgramPreferencesService::submissionsInProgressKey, inProgress}});
}

} // namespace

QCoro::Task<ProgramPreferencesSnapshot> ProgramPreferencesService::load(bool isMacOS) const
{
    const Store store = co_await PreferenceStore::instance();
    const bool hasSeenForm = store->getBool(hasSeenFormKey).value_or(false);
    const std::optional<QString> userProgram = store->getString(userProgramKey);
    const bool hasSeenFormMacOS = store->getBool(hasSeenFormMacOSKey).value_or(false);
    const std::optional<QString> userProgramMacOS = store->getString(userProgramMacOSKey);

    const bool selectedFlag = isMacOS ? hasSeenFormMacOS : hasSeenForm;
    const std::optional<QString> &selectedProgram = isMacOS ? userProgramMacOS : userProgram;

    ProgramPreferencesSnapshot snapshot;
    snapshot.shouldShowForm = !(selectedFlag && selectedProgram && !selectedProgram->isEmpty());
    snapshot.program = isMacOS ? (userProgramMacOS ? userProgramMacOS : userProgram) : userProgram;
    co_return snapshot;
}

QCoro::Task<> ProgramPreferencesService::saveProgram(bool isMacOS, QString program) const
{
    const Store store = co_await PreferenceStore::instance();
    co_await store->setString(userProgramKey, program);
    co_await store->setBool(hasSeenFormKey, true);
    if (isMacOS) {
        co_await store->setString(userProgramMacOSKey, program);
        co_await store->setBool(hasSeenFormMacOSKey, true);
    }
}

QCoro::Task<QStringList> ProgramPreferencesService::getPendingPrograms() const
{
    const Store store = co_await PreferenceStore::instance();
    co_return listOrEmpty(store, pendingProgramQueueKey);
}

QCoro::Task<> ProgramPreferencesService::enqueuePendingProgram(QString program) const
{
    const Store store = co_await PreferenceStore::instance();
    // Read, append and write without a wait in between, so that two calls
    // cannot lose each other's value.
    QStringList queue = listOrEmpty(store, pendingProgramQueueKey);
    queue.append(program);
    co_await store->setStringList(pendingProgramQueueKey, queue);
}

QCoro::Task<> ProgramPreferencesService::savePendingPrograms(QStringList programs) const
{
    const Store store = co_await PreferenceStore::instance();
    co_await store->setStringList(pendingProgramQueueKey, programs);
}

QCoro::Task<> ProgramPreferencesService::writeBackPendingPrograms(QStringList taken, QStringList remaining) const
{
    const Store store = co_await PreferenceStore::instance();
    // Whatever stands in the queue now beyond what the pass took was added
    // while the pass ran; it goes after the values the pass keeps.
    QStringList addedMeanwhile = listOrEmpty(store, pendingProgramQueueKey);
    for (const QString &value : taken)
        addedMeanwhile.removeOne(value);
    co_await store->setStringList(pendingProgramQueueKey, remaining + addedMeanwhile);
}

QCoro::Task<> ProgramPreferencesService::markSubmissionStarted(QString program) const
{
    const Store store = co_await PreferenceStore::instance();
    QStringList inProgress = listOrEmpty(store, submissionsInProgressKey);
    inProgress.append(program);
    co_await store->setStringList(submissionsInProgressKey, inProgress);
}

QCoro::Task<> ProgramPreferencesService::markSubmissionDelivered(QString program) const
{
    const Store store = co_await PreferenceStore::instance();
    QStringList inProgress = listOrEmpty(store, submissionsInProgressKey);
    if (!inProgress.removeOne(program))
        co_return;
    store->writeStringLists({{submissionsInProgressKey, inProgress}});
}

QCoro::Task<> ProgramPreferencesService::queueUnconfirmedSubmission(QString program) const
{
    const Store store = co_await PreferenceStore::instance();
    queueUnconfirmed(store, program);
}

void ProgramPreferencesService::queueUnconfirmedSubmissionNow(const QString &program) const
{
    const Store store = PreferenceStore::loadedInstance();
    if (!store)
        throw StoreError(QStringLiteral("the preference store has not been loaded"));
    queueUnconfirmed(store, program);
}

QCoro::Task<> ProgramPreferencesService::recoverInterruptedSubmissions() const
{
    const Store store = co_await PreferenceStore::instance();
    const QStringList interrupted = listOrEmpty(store, submissionsInProgressKey);
    if (interrupted.isEmpty())
        co_return;
    store->writeStringLists({{pendingProgramQueueKey, listOrEmpty(store, pendingProgramQueueKey) + interrupted},
                             {submissionsInProgressKey, {}}});
}
