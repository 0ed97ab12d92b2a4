// A program built as the game is for tests (strict seams compiled in): the
// game's set-up without a window, then the seam named by the first argument
// put back to its default, then the start-up check. It prints
// "set-up went on" when the start-up was not ended.
#include <cstdio>
#include <cstring>

#include "GameSeams.h"
#include "GameSeamsCheck.h"
#include "HeadlessStartup.h"

static void PutBack(const char* name) {
#define QUOBE_PUT_BACK(ret, seam, params, args, neutral) \
  if (strcmp(name, #seam) == 0) game_seams.seam = game_seams_defaults.seam;
#define QUOBE_PUT_BACK_VOID(seam, params, args) QUOBE_PUT_BACK(void, seam, params, args, )
  QUOBE_GAME_SEAMS(QUOBE_PUT_BACK, QUOBE_PUT_BACK_VOID)
#undef QUOBE_PUT_BACK
#undef QUOBE_PUT_BACK_VOID
}

int main(int argc, char** argv) {
  GameSetStrictSeamsFromBuild();
  if (!headless::GameSetup()) {
    fprintf(stderr, "the set-up failed\n");
    return 1;
  }
  if (argc > 1 && argv[1][0]) PutBack(argv[1]);
  GameCheckSeamsAtStartup();
  printf("set-up went on\n");
  fflush(stdout);
  return 0;
}
