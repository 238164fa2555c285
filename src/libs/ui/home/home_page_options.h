#pragma once

#include "services/program_submission_service.h"

#include <QSslConfiguration>

#include <chrono>
#include <optional>

// What the page's start step builds its HTTP client and services with. The
// defaults are the production values; tests point them at a local endpoint.
struct HomePageOptions {
    ProgramSubmissionService::Endpoint endpoint = ProgramSubmissionService::productionEndpoint();
    int maxAttempts = 3;
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(15);
    std::chrono::milliseconds retryPauseUnit = std::chrono::milliseconds(400);
    std::optional<QSslConfiguration> sslConfiguration;
#ifdef Q_OS_MACOS
    bool isMacOS = true;
#else
    bool isMacOS = false;
#endif
};
