// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "app_controller.h"
#include "application_services.h"
#include "home/home_page.h"
#include "http_network_module.h"
#include "main_window.h"

#include <QByteArray>

// For tests of the page that are not about registration: a stored program,
// so that the page does not ask for one, and an endpoint nobody listens on,
// so that nothing leaves the machine.
inline ProgramRegistrationOptions offlinePageOptions()
{
    ProgramRegistrationOptions options;
    options.endpoint = {QUrl(QStringLiteral("http://127.0.0.1:9/app.php")), QStringLiteral("token")};
    options.networkModule = linkedNetworkModule;
    return options;
}

inline const QByteArray registeredUserPreferences = R"({"userProgram":"QUENDA","hasSeenForm":true})";

// The services a test's window or page presents, made on the preference file
// of the test's location (see TempPreferences) before the widget, and gone
// after it, as in the application. A new one reads the file again, as a new
// process would.
struct TestServices {
    explicit TestServices(ProgramRegistrationOptions options)
        : services(std::move(options))
    { }
    ApplicationServices services;
};

// Whether a test's page is made whole at once, or as the application makes it:
// the first screen first, the rest after the first frame.
enum class PageBuilding { whole, asInTheApplication };

// A window with its own services and controller, as main makes them.
class TestWindow
    : private TestServices
    , public MainWindow
{
public:
    explicit TestWindow(ProgramRegistrationOptions options = offlinePageOptions(),
                        PageBuilding building = PageBuilding::whole)
        : TestServices(std::move(options))
        , m_controller(services, *homePage())
    {
        if (building == PageBuilding::whole)
            homePage()->finishBuilding();
    }
    ApplicationServices &applicationServices() { return services; }
    ProgramRegistration &registration() { return services.registration(); }
    AppController &controller() { return m_controller; }

private:
    AppController m_controller;
};

// A page with its own services and controller, shown on its own, made whole.
class TestPage
    : private TestServices
    , public HomePage
{
public:
    explicit TestPage(ProgramRegistrationOptions options = offlinePageOptions())
        : TestServices(std::move(options))
        , m_controller(services, *this)
    {
        finishBuilding();
    }
    ApplicationServices &applicationServices() { return services; }
    ProgramRegistration &registration() { return services.registration(); }
    AppController &controller() { return m_controller; }

private:
    AppController m_controller;
};
