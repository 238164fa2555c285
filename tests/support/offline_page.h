#pragma once

#include "home/home_page_options.h"

#include <QByteArray>

// For tests of the page that are not about registration: a stored program,
// so that the page does not ask for one, and an endpoint nobody listens on,
// so that nothing leaves the machine.
inline HomePageOptions offlinePageOptions()
{
    HomePageOptions options;
    options.endpoint = {QUrl(QStringLiteral("http://127.0.0.1:9/app.php")), QStringLiteral("token")};
    return options;
}

inline const QByteArray registeredUserPreferences = R"({"userProgram":"QUENDA","hasSeenForm":true})";
