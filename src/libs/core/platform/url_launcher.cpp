// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "platform/url_launcher.h"

#include "platform/link_safety.h"

#include <QDesktopServices>

namespace {

UrlLauncher::Opener &currentOpener()
{
    static UrlLauncher::Opener opener;
    return opener;
}

} // namespace

QCoro::Task<bool> UrlLauncher::openExternal(const QUrl &url)
{
    // Whoever asks, nothing but a web link leaves: a file, a share, a
    // script or a text that the opener could take for one of its options
    // never reaches it.
    if (!LinkSafety::isWebUrl(url))
        co_return false;
    // Copy first: the opener may be replaced while this call waits.
    const Opener opener = currentOpener();
    if (opener) {
        const bool opened = co_await opener(url);
        co_return opened;
    }
    co_return QDesktopServices::openUrl(url);
}

void UrlLauncher::setOpener(Opener opener)
{
    currentOpener() = std::move(opener);
}
