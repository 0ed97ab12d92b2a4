#include "DirList.h"
