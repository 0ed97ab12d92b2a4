#include "EngWhichDevice.h"
