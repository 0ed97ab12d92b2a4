#include "EngInternet_LINUX.h"
