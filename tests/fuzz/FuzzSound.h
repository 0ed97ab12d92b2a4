// The sound harnesses' set-up: OpenAL-soft's null output, a working device
// that plays nothing, brought up as the game brings up its sound.
#ifndef FUZZ_SOUND_H
#define FUZZ_SOUND_H

#include <cstdio>
#include <cstdlib>

#include "EngSound.h"

namespace fuzz {

inline void StartNullSound() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (!EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1)) {
    fprintf(stderr, "OpenAL did not start\n");
    exit(1);
  }
}

}  // namespace fuzz

#endif
