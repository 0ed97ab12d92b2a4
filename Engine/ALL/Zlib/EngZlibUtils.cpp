#include "EngZlibUtils.h"
