#include "EngBgMusic_LINUX.h"
