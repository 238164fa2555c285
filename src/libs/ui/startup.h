#pragma once

#include "home/home_page_options.h"

#include <QCoro/QCoroTask>

#include <memory>

class SolvaneApp;

// The application's start-up after the toolkit exists, in its fixed order:
// the background-check hook (waited for), the window, then the stored update
// link, loaded without waiting so that the page is drawn first.
class Startup
{
public:
    Startup() = delete;

    static QCoro::Task<> run(std::unique_ptr<SolvaneApp> &window, HomePageOptions options = {});
};
