#include "EngMath.h"
