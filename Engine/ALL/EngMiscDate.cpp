#include "EngMiscDate.h"
