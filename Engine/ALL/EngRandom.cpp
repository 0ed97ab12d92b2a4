#include "EngRandom.h"
