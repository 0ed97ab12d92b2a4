#include "EngPersistentStorage.h"
