// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLoggingCategory>

// One logging category per area. Warnings are always on; debug lines are on
// unless turned off, e.g. QT_LOGGING_RULES="solvane.*.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcStore)        // solvane.store: the preference file
Q_DECLARE_LOGGING_CATEGORY(lcRegistration) // solvane.registration: choices, the queue, sending
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)      // solvane.network: the network module
Q_DECLARE_LOGGING_CATEGORY(lcLinks)        // solvane.links: opening links, the update link
Q_DECLARE_LOGGING_CATEGORY(lcStartup)      // solvane.startup: one running copy, catalogues
