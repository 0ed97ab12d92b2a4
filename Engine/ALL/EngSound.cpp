#include "EngSound.h"
