#include "UserInfo.h"

// Stand-in: the standard sensitivity until the player's record is loaded.
UserOptions options = {4};
