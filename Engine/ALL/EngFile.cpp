#include "EngFile.h"
