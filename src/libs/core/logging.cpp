// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "logging.h"

Q_LOGGING_CATEGORY(lcStore, "solvane.store")
Q_LOGGING_CATEGORY(lcRegistration, "solvane.registration")
Q_LOGGING_CATEGORY(lcNetwork, "solvane.network")
Q_LOGGING_CATEGORY(lcLinks, "solvane.links")
Q_LOGGING_CATEGORY(lcStartup, "solvane.startup")
