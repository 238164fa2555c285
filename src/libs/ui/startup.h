#pragma once

#include <memory>

class ApplicationServices;
class MainWindow;

// The application's start-up after the toolkit exists, in its fixed order:
// the window, then the stored update link, read right after the page's first
// frame so that the page is drawn first. The window exists when it returns.
class Startup
{
public:
    Startup() = delete;

    static void run(std::unique_ptr<MainWindow> &window, ApplicationServices &services);
};
