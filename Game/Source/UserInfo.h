// The current player's options (stand-in).
//
// Temporary: this holds only the option that the play rules read, under its
// final name and type, until the full player record and its file take this
// place. Nothing else may be added here.
#ifndef USER_INFO_H
#define USER_INFO_H

#include "EngTypes.h"

struct UserOptions {
  // Turret (mouse) sensitivity index 0..9; 4 is the standard.
  EngInt8 sensitivity;
};

// The current player's options.
extern UserOptions options;

#endif
