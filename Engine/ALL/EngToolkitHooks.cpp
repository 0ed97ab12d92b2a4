#include "EngToolkitHooks.h"
