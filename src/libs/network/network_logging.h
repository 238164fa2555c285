// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLoggingCategory>

// solvane.network, the category of core's lcNetwork. The module has a
// definition of its own, since it builds on core's headers only, not on its
// code; Qt's rules and the log treat both as one category.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
