#include "EngZlib.h"
