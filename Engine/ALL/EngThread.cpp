#include "EngThread.h"
