#include "EngDeviceHooks.h"
