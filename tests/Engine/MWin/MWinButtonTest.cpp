#include "MWinTestSupport.h"
