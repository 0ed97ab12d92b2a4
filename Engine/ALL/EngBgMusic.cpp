#include "EngBgMusic.h"
