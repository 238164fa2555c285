/*
 * Creates the window, then shows it; the update link is read once, on the page's first drawn
 * frame.
 */
#include "startup.h"

#include "application_services.h"
#include "home/home_page.h"
#include "main_window.h"
#include "services/update_link.h"

void Startup::run(std::unique_ptr<MainWindow> &window, ApplicationServices &services)
{
    window = std::make_unique<MainWindow>(services);
    UpdateLink *link = &services.updateLink();
    // The single-shot connection drops itself after the first frame, so later repaints never
    // reload.
    QObject::connect(window->homePage(), &HomePage::frameDrawn, link, &UpdateLink::load, Qt::SingleShotConnection);
    window->show();
}
