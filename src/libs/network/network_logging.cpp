#include "network_logging.h"

Q_LOGGING_CATEGORY(lcHttp, "solvane.network")
