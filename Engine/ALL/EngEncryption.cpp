#include "EngEncryption.h"
