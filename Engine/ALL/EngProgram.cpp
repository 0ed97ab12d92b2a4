#include "EngProgram.h"
