// The splash on a real window under X: its timing on a fake clock, a wait
// callback that holds it, a picture that cannot load, its effect, and the
// tiles drawn under its fade (read back from the back buffer).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngMain.h"
#include "EngParticles.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"
#include "Splash.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Runs the splash in a real GL window on a test clock, so that seconds of splash pass without
// waiting for them. The fixture writes four plain coloured tiles, an effect picture and a sound
// file, opens the window and installs the clock; a test then sets up, starts and ticks the splash.
// Results are read from the splash_ globals, from what the Done and Wait callbacks recorded, or
// from pixels of the back buffer. The recorders are globals too, so SetUp clears them for each
// test.
const double kTick = 1.0 / 60.0;
const RGBA kTileColours[4] = {kRed, kGreen, kBlue, kWhite};

// Its address is also the context handed to SplashSetup, so Done must get that same pointer back.
int done_calls = 0;
void* done_context = nullptr;
void Done(void* context) {
  done_calls++;
  done_context = context;
}

std::vector<double> waited;
double go_after = -1;  // below 0: hold for ever
// Answers 1 to let the picture go once it has been held for go_after seconds, and 0 to keep
// holding. The seconds passed in are kept, so a test can check where the count starts.
char Wait(double seconds, void*) {
  waited.push_back(seconds);
  return go_after >= 0 && seconds >= go_after ? 1 : 0;
}

class SplashRun : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    done_calls = 0;
    done_context = nullptr;
    waited.clear();
    go_after = -1;
    for (int i = 0; i < 4; i++) {
      const RGBA& c = kTileColours[i];
      testsupport::WriteFile(Tile(i), imgfix::Png(16, 16, 4, imgfix::Solid(16, 16, 4, c.r, c.g, c.b, 255)));
    }
    testsupport::WriteFile(dir.File("fx.png"), imgfix::Png(8, 8, 4, imgfix::Solid(8, 8, 4, 255, 255, 255, 255)));
    testsupport::WriteFile(dir.File("logo.wav"), "not played");
    Start(640, 480);
    eng_main_frames_per_second = static_cast<float>(kTick);
    TestClockInstall();
    EngMainUpdateCurrentTime();
  }
  // Some tests leave the splash running, so it is ended before the base fixture is taken down.
  void TearDown() override {
    SplashEnd();
    GLWindowTest::TearDown();
  }
  std::string Tile(int i) { return dir.File("tile" + std::to_string(i + 1) + ".png"); }
  char SetUpTiles(SPLASH_WAIT_CB wait, const char* effect = nullptr) {
    return SplashSetup(Tile(0).c_str(), Tile(1).c_str(), Tile(2).c_str(), Tile(3).c_str(), effect, nullptr,
                       dir.File("logo.wav").c_str(), nullptr, 0, 0, nullptr, wait, Done, &done_calls, 1);
  }
  // One frame: the clock moves on, then the splash ticks.
  static void Tick() {
    // The order matters: the splash goes by the engine's current time, which moves only when it is
    // refreshed from the advanced clock.
    TestClockAdvance(kTick);
    EngMainUpdateCurrentTime();
    SplashTick();
  }
  static double Now() { return eng_main_current_time.load(); }
  static bool Near4(RGBA a, RGBA b) { return Near(a, b, 4); }
};

// The expected times add up from the first tick: 0.8 s black, 1.6 s fading in (2.4), 2 s held
// (4.4), 1.5 s fading out (5.9).
TEST_F(SplashRun, WithoutAWaitCallbackItEndsFiveNineSecondsAfterItsFirstTick) {
  ASSERT_EQ(SetUpTiles(nullptr), 1) << LogText();
  ASSERT_EQ(SplashStart(), 1) << LogText();
  EXPECT_EQ(SplashStart(), 0) << "already on";
  EXPECT_TRUE(LogHas("Splash is already on"));
  EXPECT_EQ(splash_fading, SPLASH_FADING_IN);
  // The first tick starts the splash's time, so the start is read after it and not after
  // SplashStart.
  Tick();
  const double start = Now();
  double shown = -1, held = -1, fading_out = -1, done = -1;
  // Stops after 600 ticks, 10 s of splash time, so a splash that does not end fails the checks
  // below instead of looping on.
  for (int i = 0; i < 60 * 10 && done < 0; i++) {
    Tick();
    double t = Now() - start;
    if (shown < 0 && splash_fade_level > 0) shown = t;
    if (held < 0 && splash_fading == SPLASH_HOLDING) held = t;
    if (fading_out < 0 && splash_fading == SPLASH_FADING_OUT) fading_out = t;
    if (done < 0 && done_calls > 0) done = t;
    // 1.6 s is 0.8 s of black plus half of the 1.6 s fade; the half-tick window picks the frame
    // nearest to it.
    if (std::abs(t - 1.6) < kTick / 2) {
      EXPECT_NEAR(splash_fade_level, 0.5, 0.02) << "halfway in";
    }
  }
  // A change shows only at a tick, so two ticks (about 0.033 s) are allowed, and more for later
  // phases, where the delays add up.
  const double slack = 2 * kTick + 1e-6;
  EXPECT_NEAR(shown, 0.8, slack) << "black for 0.8 s";
  EXPECT_NEAR(held, 2.4, slack) << "then in over 1.6 s";
  EXPECT_NEAR(fading_out, 4.4, 2 * slack) << "held for 2 s";
  EXPECT_GE(done, 5.9);
  EXPECT_LE(done, 5.9 + 3 * slack) << "out over 1.5 s, then one tick";
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(done_context, &done_calls);
  EXPECT_EQ(SplashIsOn(), 0);
  EXPECT_EQ(splash_text_stage, 2) << "the logo text grew to its size";
  // Ticks after the end do nothing and say so.
  for (int i = 0; i < 10; i++) Tick();
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(SplashTick(), 0);
  EXPECT_EQ(SplashRender(1), 0);
}

TEST_F(SplashRun, AWaitCallbackHoldsThePictureUntilItsOwnerEndsIt) {
  ASSERT_EQ(SetUpTiles(Wait), 1);
  ASSERT_EQ(SplashStart(), 1);
  // 1800 ticks are 30 s; the hold begins at 2.4 s, so the last wait reported is about 27.6 s.
  for (int i = 0; i < 60 * 30; i++) Tick();
  EXPECT_EQ(splash_fading, SPLASH_HOLDING);
  EXPECT_FLOAT_EQ(splash_fade_level, 1.0f);
  ASSERT_FALSE(waited.empty());
  EXPECT_NEAR(waited.front(), 0.0, kTick + 1e-6) << "the seconds count from the start of the hold";
  EXPECT_NEAR(waited.back(), 30.0 - 2.4, 3 * kTick);
  EXPECT_EQ(done_calls, 0);
  SplashEnd();
  EXPECT_EQ(done_calls, 1);
  SplashEnd();
  EXPECT_EQ(done_calls, 1) << "only a splash that was on calls back";
}

TEST_F(SplashRun, AWaitCallbackLetsItGo) {
  // Longer than the 2 s hold used without a callback, so the result shows that the callback
  // decides.
  go_after = 3.0;
  ASSERT_EQ(SetUpTiles(Wait), 1);
  ASSERT_EQ(SplashStart(), 1);
  double held = -1, fading_out = -1;
  for (int i = 0; i < 60 * 20 && done_calls == 0; i++) {
    Tick();
    if (held < 0 && splash_fading == SPLASH_HOLDING) held = Now();
    if (fading_out < 0 && splash_fading == SPLASH_FADING_OUT) fading_out = Now();
  }
  EXPECT_NEAR(fading_out - held, 3.0, 2 * kTick + 1e-6);
  EXPECT_EQ(done_calls, 1);
}

TEST_F(SplashRun, APictureThatCannotLoadTurnsItOff) {
  // The set-up looks only at whether the file is there; decoding happens in SplashStart, which is
  // where the failure shows.
  testsupport::WriteFile(Tile(2), "not a picture");
  ASSERT_EQ(SetUpTiles(nullptr), 1) << "the file exists";
  EXPECT_EQ(SplashStart(), 0);
  EXPECT_TRUE(LogHas("Could not load textures")) << LogText();
  EXPECT_EQ(SplashIsOn(), 0);
  EXPECT_EQ(done_calls, 0) << "the caller goes on by itself";
}

TEST_F(SplashRun, TheEffectRunsWithItsParameters) {
  ASSERT_EQ(SetUpTiles(nullptr, dir.File("fx.png").c_str()), 1);
  ASSERT_EQ(SplashStart(), 1);
  // The system: 66 particles at 100 %.
  EXPECT_EQ(SplashEffectsGetMaxParticles(100), 66);
  // The argument is a percentage of 66: 50 gives 33, 1 still gives one particle although 1 % is
  // 0.66, and 0 counts as the full 66.
  EXPECT_EQ(SplashEffectsGetMaxParticles(50), 33);
  EXPECT_EQ(SplashEffectsGetMaxParticles(1), 1);
  EXPECT_EQ(SplashEffectsGetMaxParticles(0), 66);
  // Four seconds end inside the hold, before the fade out at 4.4 s, so the splash must still be
  // on.
  for (int i = 0; i < 60 * 4; i++) Tick();
  EXPECT_EQ(SplashIsOn(), 1);
  EXPECT_FALSE(LogHas("No system")) << LogText();
  EngParticleSystemParms parms;
  ASSERT_EQ(SplashEffectsSetupParameters(100, 0.0f, nullptr, &parms), 1);
  EXPECT_FLOAT_EQ(parms.life_min, 1.51335f) << "scale 0: the standard life";
  ASSERT_EQ(SplashEffectsSetupParameters(250, 2.0f, nullptr, &parms), 1);
  EXPECT_FLOAT_EQ(parms.life_max, 2 * 1.51335f);
  EXPECT_EQ(parms.init_count, 2);
  EXPECT_EQ(parms.emission_type, ENG_PARTICLES_EMISSION_CONTINUOUS);
  EXPECT_EQ(SplashEffectsSetupParameters(100, 1.0f, nullptr, nullptr), 0);
  EXPECT_TRUE(LogHas("No parameters"));
  EngParticles system;
  EXPECT_EQ(SplashEffectsCreate(&system, &parms, 100, 0), 1);
  EXPECT_EQ(system.max_particles, 66);
  // The same system a second time is refused, so a caller cannot create over a running one.
  EXPECT_EQ(SplashEffectsCreate(&system, &parms, 100, 0), 0);
  EXPECT_TRUE(LogHas("System already created"));
  EXPECT_EQ(SplashEffectsCreate(nullptr, &parms, 100, 1), 0);
  EXPECT_TRUE(LogHas("No system pointer or no parameters"));
}

TEST_F(SplashRun, TheTilesAreDrawnUnderTheFade) {
  ASSERT_EQ(SetUpTiles(nullptr), 1);
  ASSERT_EQ(SplashStart(), 1);
  // The layout counts in 640 by 480 units, the size of this window, so the middle of a tile is a
  // pixel position as it stands.
  auto centre = [](int i, int* x, int* y) {
    const Dimension& d = splash_tile_dim[i];
    *x = static_cast<int>(d.x + d.width / 2);
    *y = static_cast<int>(d.y + d.height / 2);
  };
  // Draws one frame at the given fade level, or fully shown when it is below 0. The frame is left
  // open: the caller reads its pixels first and then calls EndFrame.
  auto draw = [](float level) {
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    if (level < 0) {
      SplashShowNow();
    } else {
      SplashSetFadeLevel(level);
    }
    SplashRender(1);
  };
  // Still black at the start of the fade in.
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  EXPECT_EQ(SplashRender(1), 1) << "a running splash draws the frame";
  int x, y;
  centre(0, &x, &y);
  EXPECT_PRED2(Near4, Pixel(x, y), kBlack);
  EndFrame();

  draw(-1);
  for (int i = 0; i < 4; i++) {
    centre(i, &x, &y);
    EXPECT_PRED2(Near4, Pixel(x, y), kTileColours[i]) << "tile " << i + 1;
  }
  EXPECT_PRED2(Near4, Pixel(20, 20), kBlack) << "outside the picture";
  EndFrame();

  draw(0.5f);
  // The white tile has every channel at 255, so half the level gives about 128 in each.
  centre(3, &x, &y);
  RGBA half = Pixel(x, y);
  EXPECT_NEAR(half.r, 128, 8) << "darkened by half";
  EXPECT_NEAR(half.g, 128, 8);
  EndFrame();
}

}  // namespace
