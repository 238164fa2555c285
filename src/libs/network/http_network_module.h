// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "net/network_module.h"

// The network module's work: submitters that send over HTTP with a client of
// their own. The module file (network_plugin.cpp) presents it to the loader;
// tests and benchmarks link it in and use linkedNetworkModule().
class HttpNetworkModule : public NetworkModule
{
public:
    std::shared_ptr<ProgramSubmitter> makeProgramSubmitter(const ProgramSubmitterSettings &settings) override;
};

// One module for a program that links this library in.
NetworkModule *linkedNetworkModule();
