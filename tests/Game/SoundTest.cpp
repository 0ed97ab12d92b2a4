// The game's sounds and music behind a recording stand-in for the sound
// system (every sound it "loads" is a real, empty EngSound that it keeps
// the state of: file, playing, looping, volume, pitch), in a working folder
// of the test's own that holds the place tones it wants to exist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngMain.h"
#include "EngMath.h"
#include "EngSound.h"
#include "Game.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Main.h"
#include "MWin.h"
#include "Quobe.h"
#include "Resolution.h"
#include "Sound.h"
#include "Tick.h"
#include "TestLog.h"
#include "UserInfo.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// ---- The stand-in -------------------------------------------------------------------

struct FakeSound {
  std::string file;
  bool copy = false;
  bool playing = false;
  bool looping = false;
  // Counts starts, not sounds: a second play of a sound that already runs raises it too, which is
  // how the tests tell a restart from a loop that was left alone.
  int plays = 0;
  int stops = 0;
  // -1 lies outside the volumes the tests expect, so a sound whose volume was not set fails the
  // volume checks.
  float volume = -1;
  float pitch = 1;
};

// The functions below write what they are asked to do into this one object, and the tests read it
// back. The map is keyed by the EngSound pointer that FakeLoad or FakeCopy handed out, so an entry
// exists from then until FakeDestroy. Assigning a new FakeSystem clears the records and the
// counters together.
struct FakeSystem {
  std::map<EngSound*, FakeSound> sounds;
  std::vector<std::string> loaded;  // files, in loading order
  std::set<std::string> failing;    // files that do not load
  // What FakeInit answers; a test sets it to 0 to play a sound system that does not come up.
  char init_answer = 1;
  int inits = 0, exits = 0;
  // Music.
  std::vector<std::string> music;  // "load <file> <volume>", "position <f>", "stop"
  std::vector<float> music_volumes;
  // The place in the song as a fraction of 1. The options keep it in thousandths, so 0.625 here is
  // 625 there.
  float position = 0.25f;
  // True from a music load until the next stop. It lets FakeMusicStop tell a real stop from one
  // with nothing to stop.
  bool song = false;
} fake;

char FakeInit() {
  fake.inits++;
  return fake.init_answer;
}
void FakeExit() { fake.exits++; }
EngSound* FakeLoad(const char* file) {
  // A failing file is turned away before anything is recorded, so the loaded list holds successes
  // and no entry has to be cleaned up.
  if (fake.failing.count(file)) return nullptr;
  EngSound* s = new EngSound();
  fake.sounds[s].file = file;
  fake.loaded.push_back(file);
  return s;
}
// A copy takes over the file name of its original but is not added to the loaded list, so that
// list shows files read and not places filled.
EngSound* FakeCopy(EngSound* original) {
  EngSound* s = new EngSound();
  fake.sounds[s].file = fake.sounds[original].file;
  fake.sounds[s].copy = true;
  return s;
}
void FakeDestroy(EngSound* s) {
  // With the entry gone, a later play, stop or volume call on this pointer throws in at(), and an
  // empty map proves that the sounds were given back.
  fake.sounds.erase(s);
  delete s;
}
void FakePlay(EngSound* s, char looped) {
  // at() throws for a pointer that was not loaded or is already destroyed, so such a call fails
  // the test instead of quietly making a new entry.
  FakeSound& f = fake.sounds.at(s);
  f.playing = true;
  f.looping = looped;
  f.plays++;
}
void FakeStop(EngSound* s) {
  FakeSound& f = fake.sounds.at(s);
  f.playing = false;
  f.looping = false;
  f.stops++;
}
void FakeSetVolume(EngSound* s, float v) { fake.sounds.at(s).volume = v; }
void FakeSetPitch(EngSound* s, float p) { fake.sounds.at(s).pitch = p; }
char FakeMusicLoad(const char* file, float volume) {
  // std::to_string writes six decimals, so a volume of 0 is recorded as "0.000000"; the expected
  // strings in the music tests rely on this form.
  fake.music.push_back(std::string("load ") + file + " " + std::to_string(volume));
  fake.song = true;
  return 1;
}
void FakeMusicSetVolume(float v) { fake.music_volumes.push_back(v); }
float FakeMusicGetPosition() { return fake.position; }
void FakeMusicSetPosition(float f) { fake.music.push_back("position " + std::to_string(f)); }
void FakeMusicStop() {
  // A stop without a song leaves no entry, so the tests can compare the list's size to show that
  // nothing happened.
  if (fake.song) fake.music.push_back("stop");
  fake.song = false;
}

// The entries are matched to the fields of SoundBackEnd by position, so their order here must
// follow that struct. Two neighbours of the same type, such as the volume and pitch functions,
// could be swapped without an error from the compiler.
const SoundBackEnd kFake = {FakeInit,      FakeExit,           FakeLoad,          FakeCopy,
                            FakeDestroy,   FakePlay,           FakeStop,          FakeSetVolume,
                            FakeSetPitch,  FakeMusicLoad,      FakeMusicSetVolume, FakeMusicGetPosition,
                            FakeMusicSetPosition, FakeMusicStop};

// The state of sound number n (which must be loaded).
FakeSound& S(int n) {
  // The expectation names the missing sound but does not end the function; at() then throws for
  // the null pointer, which is not in the map.
  EXPECT_NE(s_sounds[n], nullptr) << "sound " << n;
  return fake.sounds.at(s_sounds[n]);
}

// ---- The fixture --------------------------------------------------------------------

class Sounds : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof(cwd_)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    // Every place tone but (2, 1).
    for (int a = 0; a < 5; a++)
      for (int b = 0; b < 4; b++)
        if (!(a == 2 && b == 1)) testsupport::WriteFile(dir.File("Progress" + std::to_string(a) + std::to_string(b) + ".wav"), "");
    fake = FakeSystem();
    SoundSetBackEnd(&kFake);
    GameSeamsResetAll();
    level_stage = LEVEL_STAGE_PLAYING;
    g_menus_fading = 0;
    resolution.sounds_on = 1;
    resolution.music_on = 1;
    UserInfoSetDefaultOptions(&options);
    options.sound_volume = 7;
    tick_in_loop = 0;
    // Used as the seconds of one frame, whatever the name says: FadeUntilDone adds it up as time.
    // At 0.01 a hundred ticks make a second.
    eng_main_frames_per_second = 0.01f;
  }
  void TearDown() override {
    // This must come before the back end is changed, because the loaded sounds have to be
    // destroyed by the back end that made them.
    SoundExit();
    SoundSetBackEnd(nullptr);
    GameSeamsResetAll();
    ASSERT_EQ(chdir(cwd_), 0);
    OwnLogTest::TearDown();
  }
  // A failed ASSERT leaves just this function and the calling test runs on, so later failures in a
  // test may follow from a failed load.
  void Load() {
    ASSERT_EQ(SoundInit(), 1) << LogText();
    ASSERT_EQ(sounds_loaded, 1);
  }
  static int Playing() {
    int n = 0;
    // Adds the flags as 0 or 1; looped and single plays count alike.
    for (auto& entry : fake.sounds) n += entry.second.playing;
    return n;
  }

  testsupport::TempDir dir;
  char cwd_[4096];
};

// ---- Loading and volumes ------------------------------------------------------------------

TEST_F(Sounds, LoadsEverySoundInItsOrderWithItsVolume) {
  Load();
  EXPECT_EQ(fake.inits, 1);
  // The first eighteen files in loading order. The two pool files at the end stand here once each,
  // although each of them fills five numbers of the table.
  const std::vector<std::string> required = {
      "Click_.wav",        "On_.wav",      "Press_.wav",   "Short_.wav",     "GridLand.wav", "GridAlign.wav",
      "BallRolling.wav",   "ArcadeRoll.wav", "StrategicRoll.wav", "LevelStart.wav", "Bounce.wav", "WildCard.wav",
      "ExplodingBall.wav", "BallLaunch.wav", "Explosion.wav", "LifeOver.wav", "BallRemove.wav", "BallFalling.wav"};
  // Guards the next line: with fewer files, begin() plus this size would point past the end of the
  // list.
  ASSERT_GE(fake.loaded.size(), required.size());
  EXPECT_EQ(std::vector<std::string>(fake.loaded.begin(), fake.loaded.begin() + required.size()), required);
  // The numbers.
  const std::map<int, std::string> numbers = {{0, "GridLand.wav"},    {1, "GridAlign.wav"}, {2, "BallRolling.wav"},
                                              {3, "ArcadeRoll.wav"},  {4, "StrategicRoll.wav"},
                                              {5, "LevelStart.wav"},  {6, "Bounce.wav"},    {10, "WildCard.wav"},
                                              {11, "ExplodingBall.wav"}, {13, "BallLaunch.wav"},
                                              {14, "Explosion.wav"},  {15, "LifeOver.wav"}, {46, "Click_.wav"},
                                              {47, "On_.wav"},        {48, "Press_.wav"},   {49, "Short_.wav"}};
  for (const auto& n : numbers) EXPECT_EQ(S(n.first).file, n.second) << n.first;
  // Gaps in the numbering: these places belong to the table but have no sound, so they must hold
  // null.
  for (int n : {7, 8, 9, 12}) EXPECT_EQ(s_sounds[n], nullptr) << n;
  for (int k = 0; k < 5; k++) {
    // Two pools of five: 16 to 20 for removals and 21 to 25 for falls, with one file behind each
    // pool.
    EXPECT_EQ(S(16 + k).file, "BallRemove.wav");
    EXPECT_EQ(S(21 + k).file, "BallFalling.wav");
  }
  // The place tones that exist; (2, 1) stays silent.
  for (int a = 0; a < 5; a++)
    for (int b = 0; b < 4; b++) {
      // The tones lie in the table row by row from 26: (0, 0) is 26, (2, 1) is 26 + 8 + 1 = 35 and
      // (4, 3) is 45, the last before the toolkit's sounds.
      int n = 26 + 4 * a + b;
      if (a == 2 && b == 1) {
        EXPECT_EQ(s_sounds[n], nullptr);
      } else {
        EXPECT_EQ(S(n).file, "Progress" + std::to_string(a) + std::to_string(b) + ".wav");
      }
    }
  // Volumes: the mapped option, the tones at 0.4 of it.
  float v = EngMathGetDoubleLogarithmicValueRangeZeroToOne(0.7f);
  EXPECT_FLOAT_EQ(SoundGetMappedVolume(7), v);
  // The music volume is the same curve in whole hundredths; the cast cuts the fraction off and
  // does not round.
  EXPECT_EQ(SoundGetMappedMusicVolume(7), static_cast<int>(v * 100));
  EXPECT_FLOAT_EQ(S(0).volume, v);
  EXPECT_FLOAT_EQ(S(20).volume, v);
  EXPECT_FLOAT_EQ(S(49).volume, v);
  // 26 and 45 are the first and the last tone, so the lower volume is checked at both ends of
  // their range.
  EXPECT_FLOAT_EQ(S(26).volume, 0.4f * v);
  EXPECT_FLOAT_EQ(S(45).volume, 0.4f * v);
  // Twice: nothing more.
  size_t loads = fake.loaded.size();
  EXPECT_EQ(SoundInit(), 1);
  EXPECT_EQ(fake.loaded.size(), loads);
}

TEST_F(Sounds, VolumeZeroLoadsNothingAndRaisingItLoadsOnTheSpot) {
  options.sound_volume = 0;
  // Volume 0 counts as success: SoundInit answers 1 without even asking the sound system to start.
  EXPECT_EQ(SoundInit(), 1);
  EXPECT_EQ(fake.inits, 0);
  EXPECT_TRUE(fake.loaded.empty());
  SoundPlay(0);
  EXPECT_EQ(Playing(), 0);

  options.sound_volume = 3;
  // The change from 0 to a volume above it makes this call do the whole loading; later changes
  // just set the new volume on the sounds already there.
  SoundUpdateVolumes();
  EXPECT_EQ(sounds_loaded, 1);
  EXPECT_FLOAT_EQ(S(5).volume, SoundGetMappedVolume(3));
  SoundPlay(5);
  EXPECT_TRUE(S(5).playing);

  options.sound_volume = 10;
  SoundUpdateVolumes();
  // The top option, 10, maps to exactly full volume.
  EXPECT_FLOAT_EQ(S(5).volume, 1.0f);

  options.sound_volume = 0;
  SoundUpdateVolumes();
  EXPECT_EQ(sounds_loaded, 0);
  EXPECT_TRUE(fake.sounds.empty()) << "every sound destroyed";
  EXPECT_EQ(fake.exits, 1) << "and the sound system shut down";
  // The table must be emptied along with the sounds, or a later play would reach an EngSound that
  // has been deleted.
  for (EngSound* s : s_sounds) EXPECT_EQ(s, nullptr);
}

TEST_F(Sounds, SoundsSwitchedOffInTheSettingsLoadNothing) {
  resolution.sounds_on = 0;
  // As with volume 0, sounds that are switched off are no failure, so the answer is still 1.
  EXPECT_EQ(SoundInit(), 1);
  SoundUpdateVolumes();
  EXPECT_TRUE(fake.loaded.empty());
  EXPECT_EQ(fake.inits, 0);
}

TEST_F(Sounds, ARequiredSoundThatFailsLeavesNothingLoaded) {
  // Files from the start, the middle and the end of the loading order, the last one from a pool.
  // Different numbers of sounds are already loaded when the failure comes, and they all have to be
  // given back.
  for (const char* file : {"On_.wav", "Bounce.wav", "LifeOver.wav", "BallFalling.wav"}) {
    SCOPED_TRACE(file);
    fake = FakeSystem();
    fake.failing = {file};
    EXPECT_EQ(SoundInit(), 0);
    EXPECT_EQ(sounds_loaded, 0);
    EXPECT_TRUE(fake.sounds.empty());
    SoundPlay(0);
    EXPECT_EQ(Playing(), 0);
  }
  fake = FakeSystem();
  // Ends what the failed loads may have left running, so that the next SoundInit asks the sound
  // system to start and gets the answer 0.
  SoundExit();
  fake.init_answer = 0;
  EXPECT_EQ(SoundInit(), 0);
  EXPECT_TRUE(LogHas("Could not init")) << LogText();
  EXPECT_TRUE(fake.loaded.empty());
}

// ---- Playing ------------------------------------------------------------------------------

TEST_F(Sounds, NumbersOutsideTheTableAreIgnored) {
  Load();
  // The table runs from 0 to 49, so -1 and 50 are the nearest numbers outside it and the others
  // lie further off.
  for (int n : {-1, 50, 60, 1000, -100}) {
    SoundPlay(n);
    SoundPlayLooped(n);
    SoundStop(n);
    SoundSetFrequency(n, 0.5f);
  }
  for (int n : {7, 12}) SoundPlay(n);  // numbers without a sound
  EXPECT_EQ(Playing(), 0);
  SoundSetFrequency(3, 0.5f);
  // The given frequency is mapped before it reaches the back end: 0.5 * 1.75 + 0.25 = 1.125.
  EXPECT_FLOAT_EQ(S(3).pitch, 0.5f * 1.75f + 0.25f);
  SoundPlayLooped(3);
  EXPECT_TRUE(S(3).looping);
  SoundStop(3);
  EXPECT_FALSE(S(3).playing);
}

TEST_F(Sounds, PlaysWaitForTheSwitchesAndTheFrame) {
  Load();
  tick_in_loop = 1;
  SoundPlay(13);
  SoundPlayLooped(2);
  EXPECT_EQ(Playing(), 0) << "no plays while several ticks run at once";
  tick_in_loop = 0;
  g_menus_fading = 1;
  SoundPlayLooped(2);
  EXPECT_FALSE(S(2).playing) << "no loop starts while the menus fade";
  // The fading menus hold back new loops but not single plays, so the launch sound still comes
  // through.
  SoundPlay(13);
  EXPECT_TRUE(S(13).playing);
  g_menus_fading = 0;
  resolution.sounds_on = 0;
  SoundPlay(0);
  EXPECT_FALSE(S(0).playing);
}

TEST_F(Sounds, PoolsOfFiveWithTheirPitchOffsets) {
  Load();
  for (int k = 0; k < 5; k++) {
    // The answer is the place in the pool, 0 to 4, and not the sound number; the later calls for
    // pitch and stop take this place.
    EXPECT_EQ(SoundPlayRemoveSound(3, 4, 0.5f), k);
    EXPECT_EQ(s_remove_sounds_used[k], 16 + k);
    EXPECT_TRUE(S(16 + k).looping);
    // The offset falls from 0.3 at place 0 through 0.15 at place 2 to 0 at place 4, so sounds
    // running together differ in pitch. At frequency 0.5 the pitches go from 0.65 down to 0.35.
    float adjust = (1.0f - 0.25f * k) * 0.3f;
    EXPECT_FLOAT_EQ(s_remove_freq_adj[k], adjust);
    EXPECT_FLOAT_EQ(S(16 + k).pitch, 0.5f * 0.7f + adjust);
  }
  EXPECT_EQ(SoundPlayRemoveSound(3, 4, 0.5f), -1) << "the sixth stays silent";
  EXPECT_EQ(Playing(), 5);

  EXPECT_EQ(SoundPlayFallingSound(0, 0, 0.0f), 0);
  EXPECT_FLOAT_EQ(S(21).pitch, 1.0f) << "a frequency of 0 leaves the pitch";
  SoundSetFallingFrequency(0, 0.25f);
  // The same scheme with a share of 0.2 for the offset: place 0 gets 0.25 * 0.8 + 0.2 = 0.4.
  EXPECT_FLOAT_EQ(S(21).pitch, 0.25f * 0.8f + 0.2f);
  EXPECT_EQ(SoundPlayFallingSound(0, 0, 1.0f), 1);
  EXPECT_FLOAT_EQ(S(22).pitch, 0.8f + 0.75f * 0.2f);
  // Near the end of a fall the frequency goes below 0: the last places'
  // pitch would reach 0 or less, which the sound system refuses.
  for (int k = 2; k < 5; k++) EXPECT_EQ(SoundPlayFallingSound(0, 0, 1.0f), k);
  for (int k = 0; k < 5; k++) {
    // Even place 0, with the largest offset, would come to -0.5 * 0.8 + 0.2 = -0.2, so the pitch
    // has to be held above 0 at all five places.
    SoundSetFallingFrequency(k, -0.5f);
    EXPECT_GT(S(21 + k).pitch, 0.0f) << k;
  }
  for (int k = 2; k < 5; k++) SoundStopFallingSound(k);

  SoundStopRemoveSound(2);
  EXPECT_FALSE(S(18).playing);
  EXPECT_EQ(s_remove_sounds_used[2], -1);
  EXPECT_EQ(SoundPlayRemoveSound(0, 0, 0.5f), 2) << "the freed place is taken again";

  // Places outside the pool are ignored.
  for (int k : {-1, 5, 99}) {
    SoundSetRemoveFrequency(k, 0.9f);
    SoundSetFallingFrequency(k, 0.9f);
    SoundStopRemoveSound(k);
    SoundStopFallingSound(k);
  }
  // Five removal sounds, place 2 having been taken again, and the falling sounds at places 0 and
  // 1.
  EXPECT_EQ(Playing(), 7);
}

TEST_F(Sounds, SpecialLoopsCountTheirBalls) {
  Load();
  SoundPlaySpecial(10);
  SoundPlaySpecial(10);
  EXPECT_EQ(S(10).plays, 1) << "a second wildcard does not restart the loop";
  // The counters are indexed by the ball's number less 10: wildcard 0, exploding ball 1, stone 2.
  EXPECT_EQ(s_special_on[0], 2);
  SoundStopSpecial(10, 0);
  EXPECT_TRUE(S(10).looping) << "one wildcard still flies";
  SoundStopSpecial(10, 0);
  EXPECT_FALSE(S(10).playing) << "the last one landed";
  // One stop too many must leave the count at 0; below 0 it would swallow the next ball's start.
  SoundStopSpecial(10, 0);
  EXPECT_EQ(s_special_on[0], 0);

  SoundPlaySpecial(11);
  SoundPlaySpecial(11);
  SoundPlaySpecial(11);
  // With 1 as the second argument the loop ends at once, whatever the count; here three balls are
  // dropped together.
  SoundStopSpecial(11, 1);
  EXPECT_FALSE(S(11).playing);
  EXPECT_EQ(s_special_on[1], 0);

  SoundPlaySpecial(12);
  EXPECT_EQ(s_special_on[2], 0) << "the stone has no sound";
  // 9 and 13 are the neighbours of the valid range 10 to 12.
  SoundPlaySpecial(9);
  SoundPlaySpecial(13);
  EXPECT_TRUE(LogHas("Not a special ball <9>")) << LogText();
  EXPECT_TRUE(LogHas("Not a special ball <13>"));
  SoundStopSpecial(-3, 1);
  level_stage = LEVEL_STAGE_DONE;
  SoundPlaySpecial(10);
  EXPECT_EQ(s_special_on[0], 0) << "nothing while the level is busy";
  EXPECT_EQ(Playing(), 0);
}

TEST_F(Sounds, StoppingTheGameSounds) {
  Load();
  SoundPlayLooped(3);
  SoundPlayLooped(4);
  // These flags tell the game that a roll loop runs. They are raised by hand so that the stop has
  // something to clear; left at 1 after the stop, they would claim a loop that is silent.
  arcade_roll_sound_on = strategic_roll_sound_on = 1;
  SoundPlayLooped(2);
  sound_rolling_on = 1;
  SoundPlaySpecial(10);
  SoundPlaySpecial(11);
  SoundPlayRemoveSound(0, 0, 0.5f);
  SoundPlayFallingSound(0, 0, 0.5f);
  SoundStopGameSounds(0);
  EXPECT_EQ(Playing(), 2) << "the pools go on";
  EXPECT_EQ(arcade_roll_sound_on, 0);
  EXPECT_EQ(strategic_roll_sound_on, 0);
  EXPECT_EQ(sound_rolling_on, 0);
  EXPECT_EQ(s_special_on[0] + s_special_on[1], 0);
  // The argument 1 takes the two pools along and marks their places free again with -1.
  SoundStopGameSounds(1);
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(s_remove_sounds_used[0], -1);
  EXPECT_EQ(s_falling_sounds_used[0], -1);
}

TEST_F(Sounds, PlaceTones) {
  Load();
  SoundPlayProgress(4, 3, 0.85f);
  EXPECT_TRUE(S(45).playing);
  // A tone's pitch is passed on as given, without the mapping that SoundSetFrequency applies.
  EXPECT_FLOAT_EQ(S(45).pitch, 0.85f);
  SoundPlayProgress(0, 0, 1.0f);
  EXPECT_TRUE(S(26).playing);
  SoundPlayProgress(2, 1, 1.0f);  // no file: silent
  EXPECT_EQ(Playing(), 2);
  // Both parts must be checked singly, since the number worked out from a bad pair can still lie
  // inside the table: (0, -1) would give 25, a falling sound, (5, 0) would give 46 and (0, 4)
  // would give 30, the tone of (1, 0).
  SoundPlayProgress(0, -1, 1.0f);
  SoundPlayProgress(5, 0, 1.0f);
  SoundPlayProgress(0, 4, 1.0f);
  EXPECT_TRUE(LogHas("Bad value [0:-1]")) << LogText();
  EXPECT_TRUE(LogHas("Bad value [5:0]"));
  EXPECT_TRUE(LogHas("Bad value [0:4]"));
  EXPECT_EQ(Playing(), 2);
}

TEST_F(Sounds, TheToolkitsSounds) {
  Load();
  // The sound number for toolkit events 0 to 3. Sound 0 serves two of them, which is why its count
  // is cleared before each event.
  const int expected[] = {48, 0, 49, 0};
  for (int event = 0; event < 4; event++) {
    S(expected[event]).plays = 0;
    SoundPlayMWinSound(event, nullptr);
    EXPECT_EQ(S(expected[event]).plays, 1) << "event " << event;
  }
  int before = Playing();
  SoundPlayMWinSound(4, nullptr);
  SoundPlayMWinSound(-1, nullptr);
  EXPECT_EQ(Playing(), before);

  // Registered with the game's toolkit root at device start, when sounds
  // are on.
  MWin& root = mwin;
  root.SetSoundPlayCallback(nullptr, nullptr);
  resolution.sounds_on = 0;
  SoundPre3dInit();
  root.PlaySound(MWIN_SOUND_SELECTION);
  S(49).plays = 0;
  // Sounds are switched on again before the second try, so the silence there can come just from
  // the missing registration and not from the switch.
  resolution.sounds_on = 1;
  root.PlaySound(MWIN_SOUND_SELECTION);
  EXPECT_EQ(S(49).plays, 0) << "not registered while sounds were off";
  SoundPre3dInit();
  root.PlaySound(MWIN_SOUND_SELECTION);
  EXPECT_EQ(S(49).plays, 1);
  // The root window is global and outlives this test, so the callback is taken off again.
  root.SetSoundPlayCallback(nullptr, nullptr);
}

// ---- Music --------------------------------------------------------------------------------

// Ticks the music fade until it ends (or `limit` seconds pass); the seconds
// it took.
double FadeUntilDone(double limit = 20) {
  double t = 0;
  // The limit keeps a fade that does not end from hanging the test; the time returned is then
  // about the limit and fails the caller's check.
  while (s_game_music_fading && t < limit) {
    SoundMusicFadeTick();
    t += eng_main_frames_per_second;
  }
  return t;
}

TEST_F(Sounds, TheGameSongFadesInAndOutAndKeepsItsPlace) {
  options.music_position = 400;
  SoundUpdateGameMusicVolume(7);
  ASSERT_EQ(fake.music.size(), 2u);
  EXPECT_EQ(fake.music[0], "load sixth repeat.mp3 0.000000") << "starts silent";
  EXPECT_EQ(fake.music[1], "position 0.400000") << "where it was left";
  EXPECT_EQ(s_game_music_on, 1);
  int desired = SoundGetMappedMusicVolume(7);
  EXPECT_EQ(s_game_music_desired_vol, desired);
  double up = FadeUntilDone();
  // The tolerance of 0.02 s is two ticks of this fixture.
  EXPECT_NEAR(up, desired / 20.0, 0.02) << "up at 20 units a second";
  EXPECT_FLOAT_EQ(s_game_music_current_vol, static_cast<float>(desired));
  ASSERT_FALSE(fake.music_volumes.empty());
  EXPECT_FLOAT_EQ(fake.music_volumes.back(), desired / 100.0f);
  for (size_t i = 1; i < fake.music_volumes.size(); i++)
    EXPECT_NE(fake.music_volumes[i], fake.music_volumes[i - 1]) << "set only when the rounded volume changes";

  // The same volume again: no fade, no new song.
  SoundUpdateGameMusicVolume(7);
  EXPECT_EQ(s_game_music_fading, 0);
  EXPECT_EQ(fake.music.size(), 2u);

  // Down to 0: the place is kept, the song fades at 50 a second and stops.
  fake.position = 0.625f;
  SoundUpdateGameMusicVolume(0);
  // Checked before the fade runs: the place is stored when the volume is turned down, not when the
  // song stops.
  EXPECT_EQ(options.music_position, 625);
  double down = FadeUntilDone();
  EXPECT_NEAR(down, desired / 50.0, 0.02);
  EXPECT_EQ(s_game_music_on, 0);
  EXPECT_EQ(fake.music.back(), "stop");
  EXPECT_FLOAT_EQ(fake.music_volumes.back(), 0.0f);

  // 0 without a song: nothing.
  size_t events = fake.music.size();
  SoundUpdateGameMusicVolume(0);
  EXPECT_EQ(fake.music.size(), events);
  // And up again from the kept place.
  SoundUpdateGameMusicVolume(2);
  EXPECT_EQ(fake.music.back(), "position 0.625000");
}

TEST_F(Sounds, AFadeRunsOnToTheLatestVolume) {
  SoundUpdateGameMusicVolume(10);
  // Option 10 maps to 100 units, a fade of five seconds, so after one second the change below
  // meets it halfway.
  for (int i = 0; i < 100; i++) SoundMusicFadeTick();  // 1 s: 20 units up
  EXPECT_NEAR(s_game_music_current_vol, 20.0f, 0.01f);
  SoundUpdateGameMusicVolume(1);
  EXPECT_EQ(s_game_music_fading, 1);
  FadeUntilDone();
  EXPECT_FLOAT_EQ(s_game_music_current_vol, static_cast<float>(SoundGetMappedMusicVolume(1)));
  EXPECT_EQ(s_game_music_on, 1);
}

TEST_F(Sounds, GameOverMusic) {
  SoundUpdateGameMusicVolume(5);
  fake.position = 0.5f;
  // Cleared so that the 500 checked below must have been written by the change of song.
  options.music_position = 0;
  options.game_over_music_volume = 6;
  SoundPlayGameOverMusic();
  EXPECT_EQ(options.music_position, 500) << "the game song keeps its place";
  EXPECT_EQ(s_game_music_on, 0);
  EXPECT_EQ(s_game_over_music_on, 1);
  // Unlike the game song, this one is loaded at its full volume and does not fade in.
  EXPECT_EQ(fake.music.back(), "load GameOver.mp3 " + std::to_string(SoundGetMappedMusicVolume(6) / 100.0f));
  size_t events = fake.music.size();
  SoundPlayGameOverMusic();
  EXPECT_EQ(fake.music.size(), events) << "it plays already";
  SoundStopGameOverMusic();
  EXPECT_EQ(s_game_over_music_on, 0);
  EXPECT_EQ(fake.music.back(), "stop");
  options.game_over_music_volume = 0;
  SoundPlayGameOverMusic();
  EXPECT_EQ(s_game_over_music_on, 0) << "its volume is 0";

  // Stopping all music keeps the game song's place.
  SoundUpdateGameMusicVolume(5);
  fake.position = 0.75f;
  SoundStopAllMusic(1);
  EXPECT_EQ(options.music_position, 750);
  EXPECT_FALSE(fake.song);
}

TEST_F(Sounds, MusicSwitchedOffPlaysNothing) {
  resolution.music_on = 0;
  SoundUpdateGameMusicVolume(7);
  SoundPlayGameOverMusic();
  EXPECT_EQ(SoundPlayMusicFile(50, 0, "GameOver.mp3"), 0);
  EXPECT_TRUE(fake.music.empty());
  EXPECT_EQ(s_game_music_on, 0);
}

TEST_F(Sounds, MusicPlaysWithTheEffectsSilent) {
  // The one sound system serves the music too.
  options.sound_volume = 0;
  SoundInit();
  EXPECT_EQ(fake.inits, 0);
  SoundUpdateGameMusicVolume(5);
  EXPECT_EQ(fake.inits, 1);
  EXPECT_EQ(s_game_music_on, 1);
  // At volume 0 this call shuts the sound system down when nothing else needs it; the running song
  // has to prevent that here.
  SoundUpdateVolumes();
  EXPECT_EQ(fake.exits, 0) << "kept up for the song";
  // The final exit takes the song down as well, so the music needs no stop of its own first.
  SoundExit();
  EXPECT_EQ(fake.exits, 1);
  EXPECT_FALSE(fake.song);
}

}  // namespace
