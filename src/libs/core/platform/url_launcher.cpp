#include "platform/url_launcher.h"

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
