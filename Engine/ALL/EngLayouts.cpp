#include "EngLayouts.h"
