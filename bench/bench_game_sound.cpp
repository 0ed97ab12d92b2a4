// Figure for the game's sounds: loading every sound of the resources folder
// as the game does at start-up (the sound system brought up, the 50-sound
// table with its two pools and the place tones filled, the volumes set),
// with OpenAL-soft's "null" back end in place of a sound card. Prints the
// figures; checks nothing.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngSound.h"
#include "Resolution.h"
#include "Sound.h"
#include "UserInfo.h"

int main() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  DebugSetLogFilename("/dev/null", 0);
  if (chdir(QUOBE_RESOURCES_DIR) != 0) {
    perror(QUOBE_RESOURCES_DIR);
    return 1;
  }
  resolution.sounds_on = 1;
  UserInfoSetDefaultOptions(&options);
  const int runs = 15;

  // Each run: the sound system brought up (as SoundInit does first), then
  // the sounds loaded into it, then everything shut down again.
  std::vector<double> system, sounds;
  int loaded = 0;
  for (int i = 0; i < runs; i++) {
    double t0 = bench::Wall();
    EngSoundInit(ENG_SOUND_SYSTEM_OPENAL, 0, 1);
    double t1 = bench::Wall();
    if (!SoundInit()) {
      fprintf(stderr, "the sounds did not load\n");
      return 1;
    }
    double t2 = bench::Wall();
    system.push_back(t1 - t0);
    sounds.push_back(t2 - t1);
    loaded = 0;
    for (EngSound* s : s_sounds) loaded += s ? 1 : 0;
    SoundExit();
  }
  std::sort(system.begin(), system.end());
  std::sort(sounds.begin(), sounds.end());
  double sys = system[runs / 2], snd = sounds[runs / 2];
  printf("game sounds at start-up: %d sounds loaded (medians of %d runs)\n", loaded, runs);
  printf("  the sound system brought up: %.2f ms\n", sys * 1e3);
  printf("  the sounds loaded:           %.2f ms (%.3f ms each)\n", snd * 1e3, snd * 1e3 / (loaded ? loaded : 1));
  printf("  SoundInit in all:            %.2f ms\n", (sys + snd) * 1e3);
  return 0;
}
