// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "net/network_module.h"
#include "services/program_submitter.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// A ProgramSubmitter whose answers the test scripts, one per submission, in
// the order the submissions arrive: answered at once with a given result, or
// held until the test releases it, so that a test can act while a value is
// being sent and needs no timing. Every value handed to it is recorded, in
// order, whether it is open or closed.
//
// Once closed (as registration closes its submitter at its end step), every
// later submission fails at once, as the interface promises; submissions
// held at that moment stay held until the test releases them, which is how
// a test gives an answer that arrives late.
class ScriptedSubmitter : public ProgramSubmitter
{
public:
    // How one submission is answered.
    struct Step {
        ProgramSubmissionResult result = ProgramSubmissionResult::success();
        // Held until release() or releaseAll(); then answered with `result`,
        // through the event loop as a network answer would be.
        bool held = false;
    };
    static Step now(const ProgramSubmissionResult &result) { return {result, false}; }
    static Step held(const ProgramSubmissionResult &result = ProgramSubmissionResult::success())
    {
        return {result, true};
    }

    ScriptedSubmitter();
    ~ScriptedSubmitter() override;
    ScriptedSubmitter(const ScriptedSubmitter &) = delete;
    ScriptedSubmitter &operator=(const ScriptedSubmitter &) = delete;

    // Appends to the script; a submission that finds it empty gets the
    // fallback (at once, success unless set).
    void script(const QList<Step> &steps);
    void setFallback(const Step &step);

    // Every value handed over so far, in order.
    QStringList sent() const;
    // The values whose answer is held, oldest first.
    QStringList heldPrograms() const;
    int heldCount() const { return int(heldPrograms().size()); }
    // Answers the oldest held submission with its scripted result, or with
    // `result` when given. The answer arrives through the event loop.
    void release();
    void release(const ProgramSubmissionResult &result);
    void releaseAll();
    bool isClosed() const;

    QCoro::Task<ProgramSubmissionResult> submitProgram(const QString &program) const override;
    void close() override;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// A network module that hands out one ScriptedSubmitter and records the
// settings it was asked to make a submitter with; for
// ProgramRegistrationOptions::networkModule (see provider()).
class ScriptedNetworkModule : public NetworkModule
{
public:
    ScriptedNetworkModule();

    std::shared_ptr<ProgramSubmitter> makeProgramSubmitter(const ProgramSubmitterSettings &settings) override;

    ScriptedSubmitter &submitter() const { return *m_submitter; }
    // One entry per submitter made.
    const QList<ProgramSubmitterSettings> &requestedSettings() const { return m_requested; }
    // What ProgramRegistrationOptions::networkModule takes; the module must
    // outlive the registration it is given to.
    std::function<NetworkModule *()> provider();

private:
    std::shared_ptr<ScriptedSubmitter> m_submitter;
    QList<ProgramSubmitterSettings> m_requested;
};
