#pragma once

#include "home/home_page_options.h"

#include <memory>

class SolvaneApp;

// The application's start-up after the toolkit exists, in its fixed order:
// the window, then the stored update link, loaded without waiting so that
// the page is drawn first. The window exists when it returns.
class Startup
{
public:
    Startup() = delete;

    static void run(std::unique_ptr<SolvaneApp> &window, HomePageOptions options = {});
};
