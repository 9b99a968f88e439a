#include "EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "quendrel.engine", QtWarningMsg)
