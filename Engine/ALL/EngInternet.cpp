#include "EngInternet.h"
