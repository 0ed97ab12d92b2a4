#include "PrefFolder.h"
