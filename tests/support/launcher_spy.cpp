#include "launcher_spy.h"

#include "platform/url_launcher.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>

LauncherSpy::LauncherSpy(Answer answer)
    : _answer(answer)
{
    UrlLauncher::setOpener([this](const QUrl &url) -> QCoro::Task<bool> {
        _links.append(url.toString());
        _urls.append(url);
        const Answer scripted = _answer;
        if (_delayMs > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(_delayMs));
        if (scripted == Answer::fails)
            throw std::runtime_error("launcher failed");
        co_return scripted == Answer::opened;
    });
}

LauncherSpy::~LauncherSpy()
{
    UrlLauncher::setOpener({});
}
