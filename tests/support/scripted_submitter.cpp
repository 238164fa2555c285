// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "scripted_submitter.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>

namespace {

// One submission whose answer is held.
struct Pending {
    QString program;
    ProgramSubmissionResult result;
    std::coroutine_handle<> waiter;
};

// Suspends the submission until its answer is released. It holds a plain
// pointer and is awaited as a named object: GCC 12 destroys a temporary
// awaited with a non-trivial destructor twice.
struct ReleasedAnswer {
    Pending *pending;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { pending->waiter = waiter; }
    ProgramSubmissionResult await_resume() const noexcept { return pending->result; }
};

} // namespace

struct ScriptedSubmitter::State {
    QList<Step> script;
    Step fallback;
    QStringList sent;
    QList<std::shared_ptr<Pending>> held;
    bool closed = false;
};

ScriptedSubmitter::ScriptedSubmitter()
    : m_state(std::make_shared<State>())
{ }

// A submission still held now is never answered: the test did not release it.
ScriptedSubmitter::~ScriptedSubmitter() = default;

void ScriptedSubmitter::script(const QList<Step> &steps)
{
    m_state->script.append(steps);
}

void ScriptedSubmitter::setFallback(const Step &step)
{
    m_state->fallback = step;
}

QStringList ScriptedSubmitter::sent() const
{
    return m_state->sent;
}

QStringList ScriptedSubmitter::heldPrograms() const
{
    QStringList programs;
    for (const auto &pending : std::as_const(m_state->held))
        programs.append(pending->program);
    return programs;
}

void ScriptedSubmitter::release()
{
    if (m_state->held.isEmpty())
        qFatal("ScriptedSubmitter::release: no submission is held");
    const std::shared_ptr<Pending> pending = m_state->held.takeFirst();
    // As an answer from the network: delivered by the event loop, never
    // inside the test's own call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [pending] { pending->waiter.resume(); }, Qt::QueuedConnection);
}

void ScriptedSubmitter::release(const ProgramSubmissionResult &result)
{
    if (!m_state->held.isEmpty())
        m_state->held.first()->result = result;
    release();
}

void ScriptedSubmitter::releaseAll()
{
    while (!m_state->held.isEmpty())
        release();
}

bool ScriptedSubmitter::isClosed() const
{
    return m_state->closed;
}

QCoro::Task<ProgramSubmissionResult> ScriptedSubmitter::submitProgram(const QString &program) const
{
    // The state, not `this`, after the suspension below.
    const std::shared_ptr<State> state = m_state;
    state->sent.append(program);
    if (state->closed)
        co_return ProgramSubmissionResult::networkError();
    const Step step = state->script.isEmpty() ? state->fallback : state->script.takeFirst();
    if (!step.held)
        co_return step.result;
    const auto pending = std::make_shared<Pending>(Pending{program, step.result, {}});
    state->held.append(pending);
    ReleasedAnswer answer{pending.get()};
    const ProgramSubmissionResult result = co_await answer;
    co_return result;
}

void ScriptedSubmitter::close()
{
    m_state->closed = true;
}

ScriptedNetworkModule::ScriptedNetworkModule()
    : m_submitter(std::make_shared<ScriptedSubmitter>())
{ }

std::shared_ptr<ProgramSubmitter> ScriptedNetworkModule::makeProgramSubmitter(const ProgramSubmitterSettings &settings)
{
    m_requested.append(settings);
    return m_submitter;
}

std::function<NetworkModule *()> ScriptedNetworkModule::provider()
{
    return [this] { return this; };
}
