// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "http_network_module.h"

#include "http_client.h"
#include "program_submission_service.h"

std::shared_ptr<ProgramSubmitter> HttpNetworkModule::makeProgramSubmitter(const ProgramSubmitterSettings &settings)
{
    // Each submitter gets a client of its own, with the settings passed through unchanged.
    return std::make_shared<ProgramSubmissionService>(HttpClient::create(), settings.maxAttempts,
                                                      settings.requestTimeout, settings.endpoint, settings.pauseUnit);
}

NetworkModule *linkedNetworkModule()
{
    // Created on the first call; every later call returns the same module.
    static HttpNetworkModule module;
    return &module;
}
