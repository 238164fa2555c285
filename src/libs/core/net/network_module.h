// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "services/program_submitter.h"

#include <QtPlugin>

#include <chrono>
#include <memory>

// How a submitter made by the network module sends (the values come from
// ProgramRegistrationOptions).
struct ProgramSubmitterSettings {
    ProgramEndpoint endpoint;
    int maxAttempts;
    // Each attempt's limit, from its start, redirects included.
    std::chrono::milliseconds requestTimeout;
    // The pauses between attempts are 1 x and 2 x this.
    std::chrono::milliseconds pauseUnit;
};

// What needs the network library (HTTP, TLS, proxies). It is a module of its
// own, loaded at run time by NetworkModuleLoader the first time something is
// sent, so that a start that sends nothing never loads that library and the
// ones it pulls in. Tests link it in and hand it over directly.
class NetworkModule
{
public:
    virtual ~NetworkModule() = default;

    // A submitter with an HTTP client of its own.
    virtual std::shared_ptr<ProgramSubmitter> makeProgramSubmitter(const ProgramSubmitterSettings &settings) = 0;
};

#define SolvaneNetworkModule_iid "org.velmora.Solvane.NetworkModule/1"
Q_DECLARE_INTERFACE(NetworkModule, SolvaneNetworkModule_iid)
