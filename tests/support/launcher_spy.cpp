// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "launcher_spy.h"

#include "platform/url_launcher.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>

// Records the link before any delay or failure, so refused and failing calls are listed too.
LauncherSpy::LauncherSpy(Answer answer)
    : m_answer(answer)
{
    UrlLauncher::setOpener([this](const QUrl &url) -> QCoro::Task<bool> {
        m_links.append(url.toString());
        // The answer is read before the delay, so a setAnswer() made while this call waits does
        // not change its result.
        const Answer scripted = m_answer;
        if (m_delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(m_delayMs));
        if (scripted == Answer::fails)
            throw std::runtime_error("launcher failed");
        co_return scripted == Answer::opened;
    });
}

LauncherSpy::~LauncherSpy()
{
    // The opener lambda captures `this`; an empty function takes its place here.
    UrlLauncher::setOpener({});
}
