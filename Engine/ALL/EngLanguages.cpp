#include "EngLanguages.h"
