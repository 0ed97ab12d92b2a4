// Every sound of the game played through OpenAL-soft's wave back end: the
// sounds of the resources folder are loaded as the game loads them at
// start-up, each is played on its own for a moment, and the recording must
// hold each of them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngMain.h"
#include "GameSeams.h"
#include "Resolution.h"
#include "Sound.h"
#include "SoundTestSupport.h"
#include "TestLog.h"
#include "UserInfo.h"

using testsupport::LogText;

namespace {

TEST(GameSoundsAudio, EverySoundIsHeard) {
  DebugResetForTests();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(chdir(QUOBE_RESOURCES_DIR), 0);
  GameSeamsResetAll();
  resolution.sounds_on = 1;
  UserInfoSetDefaultOptions(&options);
  options.sound_volume = 10;
  SoundSetBackEnd(nullptr);
  double up = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  ASSERT_EQ(SoundInit(), 1) << LogText();
  ASSERT_EQ(sounds_loaded, 1);

  // Each sound alone for 0.2 s, then 0.2 s of silence.
  struct Played {
    int sound;
    double at;
  };
  std::vector<Played> played;
  for (int n = 0; n < SOUND_NUM_SOUNDS; n++) {
    if (!s_sounds[n]) continue;
    double at = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() - up;
    SoundPlay(n);
    Sleep(0.2);
    SoundStop(n);
    Sleep(0.2);
    played.push_back({n, at});
  }
  const double elapsed = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() - up;
  SoundExit();
  ASSERT_EQ(chdir(cwd), 0);
  // The game's sounds, both pools and the twenty place tones.
  EXPECT_EQ(played.size(), 12u + 4u + 10u + 20u);

  Recording r = ReadRecording(BackEnd().out);
  ASSERT_GT(r.Seconds(), elapsed * 0.9) << "recorded: " << r.Seconds() << " s of " << elapsed << " s";
  // The recording's clock runs a little apart from the wall clock (behind it
  // on a busy machine): each sound is looked for at its start on the
  // recording's clock, from shortly before.
  const double scale = std::min(1.0, r.Seconds() / elapsed);
  for (const Played& p : played) {
    const double at = p.at * scale;
    EXPECT_GT(r.Peak(at - 0.12, at + 0.25), 0.01f) << "sound " << p.sound << " at " << at << " s; heard: "
                                               << Describe(Spans(r, 0.01f));
  }
}

}  // namespace
