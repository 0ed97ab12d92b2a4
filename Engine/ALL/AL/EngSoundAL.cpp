#include "EngSoundAL.h"
