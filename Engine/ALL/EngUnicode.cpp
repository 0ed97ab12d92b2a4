#include "EngUnicode.h"
