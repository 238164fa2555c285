// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

// Stands in for the system's URL launcher while it lives: records every link
// handed over and answers as told, without starting a browser.
class LauncherSpy
{
public:
    enum class Answer { opened, refused, fails };

    explicit LauncherSpy(Answer answer = Answer::opened);
    ~LauncherSpy();
    LauncherSpy(const LauncherSpy &) = delete;
    LauncherSpy &operator=(const LauncherSpy &) = delete;

    void setAnswer(Answer answer) { m_answer = answer; }
    // How long the launcher takes to answer.
    void setDelay(int milliseconds) { m_delayMs = milliseconds; }
    // Each link as QUrl::toString() gives it.
    const QStringList &opened() const { return m_links; }

private:
    Answer m_answer;
    int m_delayMs = 0;
    QStringList m_links;
};
