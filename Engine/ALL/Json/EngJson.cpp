#include "EngJson.h"
