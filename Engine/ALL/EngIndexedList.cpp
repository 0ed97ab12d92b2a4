#include "EngIndexedList.h"
