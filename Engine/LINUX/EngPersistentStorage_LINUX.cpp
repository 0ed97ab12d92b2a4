#include "EngPersistentStorage_LINUX.h"
