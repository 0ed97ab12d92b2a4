#include "EngMatrix.h"
