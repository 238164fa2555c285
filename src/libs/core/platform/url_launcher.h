// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QCoro/QCoroTask>

#include <QUrl>

#include <functional>

// Hands a link to the system's default handler (the browser for web links),
// never to anything inside the application window. Only absolute http and
// https URLs that LinkSafety accepts ever reach the handler.
class UrlLauncher
{
public:
    UrlLauncher() = delete;

    // Answers whether the system could open the link. May throw when the
    // opener fails with an error.
    using Opener = std::function<QCoro::Task<bool>(const QUrl &)>;

    // False, without asking the opener, for a URL that LinkSafety::isWebUrl
    // refuses; otherwise the opener's answer.
    static QCoro::Task<bool> openExternal(const QUrl &url);

    // Replaces the system opener, for tests; an empty function restores it.
    static void setOpener(Opener opener);
};
