// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "network_logging.h"

Q_LOGGING_CATEGORY(lcHttp, "solvane.network")
