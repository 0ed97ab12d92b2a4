#include "EngOrientation.h"
