// The play field on a real window with its OpenGL device under X, driven
// through the game's own program object: the menus' background, a scripted
// game entered through the flow's fade, frames read back from the back
// buffer and probed, kept as PNG pictures in the build folder, and the
// play field's pictures missing one at a time.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Borders.h"
#include "Effects.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "Game.h"
#include "GameSeams.h"
#include "GameTestSupport.h"
#include "Levels.h"
#include "Main.h"
#include "Program.h"
#include "Quobe.h"
#include "Render.h"
#include "ProgramRestart.h"
#include "QuobeScreens.h"
#include "Splash.h"
#include "Tick.h"
#include "TestLog.h"
#include "UserInfo.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? real : path;
}

struct Pixel {
  int r, g, b;
};

const double kDt = 1.0 / 60.0;

// The whole back buffer, top row first, RGBA.
std::vector<unsigned char> ReadFrame() {
  const int w = eng_main_window_width, h = eng_main_window_height;
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4), top_down(px.size());
  glFinish();
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; y++) memcpy(&top_down[y * row], &px[(h - 1 - y) * row], row);
  return top_down;
}

Pixel At(const std::vector<unsigned char>& f, int x, int y) {
  const unsigned char* p = &f[(static_cast<size_t>(y) * eng_main_window_width + x) * 4];
  return Pixel{p[0], p[1], p[2]};
}

// The mean of a box of pixels (x0..x1, y0..y1 inclusive).
Pixel Mean(const std::vector<unsigned char>& f, int x0, int y0, int x1, int y1) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++, n++) {
      Pixel p = At(f, x, y);
      r += p.r;
      g += p.g;
      b += p.b;
    }
  return Pixel{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

int Brightness(Pixel p) { return p.r + p.g + p.b; }

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A play-field point (x, y in play-field units) in window pixels.
int PixelX(float x) { return static_cast<int>(std::lround((x * grid_aspect + 1.0f) * 320.0f)); }
int PixelY(float y) { return static_cast<int>(std::lround((y + 1.0f) * 240.0f)); }

// The scripted game that the fade's second callback starts: a Strategic
// game at difficulty 1 (12 columns, 6 rows), its level built by the level
// flow once the fade is over.
void StartScriptedGame() {
  game_type = GT_STRATEGIC;
  options.chosen_type = GT_STRATEGIC;
  options.difficulty[GT_STRATEGIC] = 1;
  options.strategic_start_level = 0;
  QuobeNewGame();
}

class PlayField : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    const char* data_home = getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data_home && *data_home) << "run it through ctest: the game's data folder must be the test's own";
    ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
    installed_ = true;
    // The game's whole resources folder beside the test program.
    resources_ = testsupport::ThisProgramDir() + "/Resources";
    LinkResources();
    testsupport::RemoveTree(gametest::DataFolder());
    gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.42f, true));
    mkdir(QUOBE_ARTEFACTS_DIR, 0755);

    // The sounds on OpenAL-soft's null output.
    setenv("ALSOFT_DRIVERS", "null", 1);
    MainResetSettingsSetupForTests();
    MainSetupMainSettings();
    MWinInstallEngineHooks();

    int exit_code = 0;
    ASSERT_EQ(MainCreateAndInitMainProgram(nullptr, 0, nullptr, &exit_code), 1) << LogText();
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(eng_platform_hooks.main_window_created(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1) << LogText();
    ASSERT_EQ(eng_main_window_width, 640);
    ASSERT_EQ(eng_main_window_height, 480);
    // The splash's end: the menus start, fading in from black.
    ASSERT_EQ(SplashIsOn(), 1);
    SplashEnd();
    ASSERT_EQ(EngToolkitIsOn(&mwin), 1);
    options.game_effects = 3;
    options.menu_effects = 3;
    clock_ = 50.0;
  }
  void TearDown() override {
    gametest::ExitProgram();
    GameSeamsResetAll();
    if (installed_) EngPlatformUninstall_LINUX();
    installed_ = false;
  }

  void LinkResources() { gametest::LinkBuiltResources(resources_); }

  // One frame of the program: its tick, then its drawing, read back before
  // any swap. No OpenGL error may be left.
  std::vector<unsigned char> Step(double dt = kDt) {
    clock_ += dt;
    eng_main_current_time = clock_;
    eng_main_frames_per_second = static_cast<float>(dt);
    eng_main_program->TickCB();
    eng_main_program->RenderCB();
    std::vector<unsigned char> frame = ReadFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    eng_main_device->SwapBuffers();
    return frame;
  }
  std::vector<unsigned char> Steps(int n) {
    std::vector<unsigned char> last;
    for (int i = 0; i < n; i++) last = Step();
    return last;
  }

  // The frame's colour as a picture (the frame's own alpha is no part of
  // what the screen shows).
  static void SavePng(const std::vector<unsigned char>& frame, const std::string& name) {
    std::vector<unsigned char> rgb;
    rgb.reserve(frame.size() / 4 * 3);
    for (size_t i = 0; i < frame.size(); i += 4) rgb.insert(rgb.end(), &frame[i], &frame[i] + 3);
    std::string path = std::string(QUOBE_ARTEFACTS_DIR) + "/" + name;
    stbi_write_png(path.c_str(), eng_main_window_width, eng_main_window_height, 3, rgb.data(),
                   eng_main_window_width * 3);
  }

  // The menus up (the toolkit on), then play entered through the fade and
  // the level started by the level flow (its title grows and fades).
  void EnterPlay() {
    while (g_menus_fading) Step();
    GameLeaveMenus(StartScriptedGame, 0);
    while (g_menus_fading) Step();
    // The level was built while the screen brightened; its title runs.
    EXPECT_EQ(level_stage, LEVEL_STAGE_TITLE_GROWS);
    std::vector<unsigned char> frame;
    for (int i = 0; i < 600 && level_stage != LEVEL_STAGE_PLAYING; i++) {
      frame = Step();
      if (level_stage == LEVEL_STAGE_TITLE_GROWS && l_font_throb_ang > 1.5f && !title_saved_) {
        SavePng(frame, "play-level-title.png");
        title_saved_ = true;
      }
    }
    ASSERT_EQ(level_stage, LEVEL_STAGE_PLAYING);
  }
  bool title_saved_ = false;

  std::string resources_;
  bool installed_ = false;
  double clock_ = 0.0;
};


// ---- The menus ------------------------------------------------------------------------------

TEST_F(PlayField, MenuBackgroundByScreen) {
  std::vector<unsigned char> menus;
  while (g_menus_fading) menus = Step();
  menus = Steps(30);
  SavePng(menus, "menus.png");
  // The background alone, without the menu effect.
  options.menu_effects = 0;
  effects.StopMenuEffects();
  const Pixel corner = Mean(Step(), 5, 100, 40, 140);
  EXPECT_GT(Brightness(corner), 30) << corner;

  struct Case {
    const char* name;
    euint screen;
    bool background;
  };
  const Case cases[] = {
      {"log screen", 'LOGS', false},
      {"puzzle properties", 'CPPR', false},
      {"send puzzle", 'SPUZ', false},
      {"other games", 'GADS', false},
      {"title menu", 'MAIN', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(screens.GetRegistry()->SetCurrentScreenID(c.screen), 1);
    eng_main_device->SetClearColour(0.0f, 0.0f, 0.5f);
    std::vector<unsigned char> frame = Step();
    Pixel p = Mean(frame, 5, 100, 40, 140);
    if (c.background) {
      EXPECT_EQ(Brightness(p), Brightness(corner)) << p;
    } else if (c.screen == 'LOGS') {
      EXPECT_EQ(Brightness(p), 0) << "black, without the background: " << p;
    } else {
      EXPECT_EQ(p.b, 128) << "cleared: " << p;
      EXPECT_EQ(p.r + p.g, 0) << p;
    }
  }
}

// ---- Play -----------------------------------------------------------------------------------

TEST_F(PlayField, AScriptedGameEnteredThroughTheFade) {
  EnterPlay();
  EXPECT_EQ(EngToolkitIsOn(GameGetMWin()), 0);
  EXPECT_EQ(g_menus_cur_fade_level, 1.0f);
  ASSERT_EQ(grid_w, 14);
  lives = 3;
  // A colour-3 ball where it can be seen, and a red tint.
  grid[6][3].type = 3;
  grid[7][3].type = 3;
  // Their roll frames fixed (the level draws them at random, and the spot
  // probed below is lit differently in each frame).
  grid[6][3].roll = grid[7][3].roll = 0.0f;
  BordersSetNextRandomBorderColour(1);
  b_col = {1.0f, 0.0f, 0.0f};
  turret_ball_type = 3;
  next_turret_ball_type = 4;

  std::vector<unsigned char> frame;
  for (int i = 0; i < 60; i++) frame = Step();
  SavePng(frame, "play.png");
  ASSERT_EQ(turret_ball_scale, 1.0f);
  EXPECT_EQ(grid_scale, 1.0f);

  // The turret's base, below the grid, over the bottom strip.
  const Pixel base = Mean(frame, 312, 448, 328, 460);
  EXPECT_GT(Brightness(base), 150) << base;
  // The colour-3 ball: red with a little green.
  const GridCell& cell = grid[6][3];
  const Pixel ball = Mean(frame, PixelX(cell.x) + 2, PixelY(cell.y + grid_pos) + 3, PixelX(cell.x) + 6,
                          PixelY(cell.y + grid_pos) + 7);
  EXPECT_GT(ball.r, 140) << ball << " roll " << cell.roll << " grid roll " << grid_roll;
  EXPECT_GT(ball.r, ball.g + 70) << ball;
  EXPECT_GT(ball.r, ball.b + 90) << ball;
  // The side bars take the red tint.
  const int bar_x = static_cast<int>(b_left_x + b_side_w / 2.0f);
  const Pixel bar = Mean(frame, bar_x - 2, 250, bar_x + 2, 260);
  EXPECT_GT(bar.r, 60) << bar;
  EXPECT_EQ(bar.g, 0) << bar;
  EXPECT_EQ(bar.b, 0) << bar;
  // The turret ball stands above the barrel's end.
  const Pixel turret_ball = Mean(frame, PixelX(turret_ball_pos.x) - 3, PixelY(turret_ball_pos.y) - 10,
                                 PixelX(turret_ball_pos.x) + 3, PixelY(turret_ball_pos.y) - 6);
  EXPECT_GT(turret_ball.r, turret_ball.b + 60) << turret_ball;

  // The score box changes with the score.
  const int box_x0 = static_cast<int>(score_bg_x), box_x1 = static_cast<int>(score_bg_x + text_bg_w);
  const Pixel before = Mean(frame, box_x0, 425, box_x1, 455);
  score = 888888;
  RenderUpdateScoreTexture();
  frame = Step();
  const Pixel after = Mean(frame, box_x0, 425, box_x1, 455);
  EXPECT_GT(std::abs(Brightness(after) - Brightness(before)), 15) << before << " " << after;
  SavePng(frame, "play-score.png");

  // A launch with the space key: the ball flies, a new one grows.
  eng_key_down[' '] = 2;
  frame = Step();
  EXPECT_EQ(num_moving_balls, 1);
  frame = Steps(5);
  SavePng(frame, "play-flight.png");
}

TEST_F(PlayField, EffectsAndSpecialsDraw) {
  EnterPlay();
  grid[5][1].type = BALL_WILDCARD;
  grid[8][1].type = BALL_STONE;
  // The explosion's place as it is without it.
  const int ex = PixelX(0.2f), ey = PixelY(-0.2f);
  auto burst_area = [&](const std::vector<unsigned char>& f) { return Mean(f, ex - 8, ey - 8, ex + 8, ey + 8); };
  const Pixel plain = burst_area(Step());
  // An exploding turret ball with its glow, a wildcard in the grid, an
  // explosion and a removal burst. The particles draw on the C library's
  // generator, seeded from the clock at start: seeded here so the frame
  // is the same on every run.
  srand(21);
  turret_ball_type = BALL_EXPLODING;
  QuobeUpdateTurretSpecialBall();
  EXPECT_EQ(turret_ball_exploding_ball_effects_num, 0);
  Vector3d where = {0.2f, -0.2f, 0.0f}, size = {1.0f, 1.0f, 1.0f};
  effects.DoExplosion(&where, &size);
  Vector3d there = {-0.3f, 0.0f, 0.0f};
  float colour[3] = {0.2788f, 1.0f, 0.15f};
  effects.DoRemove(&there, &size, colour);
  std::vector<unsigned char> frame = Steps(4);
  SavePng(frame, "play-effects.png");
  EXPECT_GT(effects.explosion->CountLiveParticles(), 0);
  EXPECT_GT(effects.remove->CountLiveParticles(), 0);
  // The explosion brightens its place.
  const Pixel burst = burst_area(frame);
  EXPECT_GT(Brightness(burst), Brightness(plain) + 40) << plain << " " << burst;
}

TEST_F(PlayField, DuringALevelTransitionOnlyFallingBallsOfThePlayBallsDraw) {
  EnterPlay();
  turret_ball_type = 3;
  next_turret_ball_type = 3;
  Steps(30);
  // A green ball falling beside the turret.
  FallingBall& falling = falling_balls[0];
  memset(&falling, 0, sizeof(falling));
  falling.x = 0.45f;
  falling.y = 0.45f;
  falling.type = 4;
  falling.sound = -1;
  falling.column = falling.row = -1;
  num_falling_balls = 1;
  auto turret_ball_area = [&](const std::vector<unsigned char>& f) {
    return Mean(f, PixelX(turret_ball_pos.x) - 3, PixelY(turret_ball_pos.y) - 10, PixelX(turret_ball_pos.x) + 3,
                PixelY(turret_ball_pos.y) - 6);
  };
  // Where the ball is after the frame's tick.
  auto falling_area = [&](const std::vector<unsigned char>& f) {
    return Mean(f, PixelX(falling.x) + 1, PixelY(falling.y + grid_pos) + 3, PixelX(falling.x) + 5,
                PixelY(falling.y + grid_pos) + 7);
  };
  std::vector<unsigned char> playing = Step();
  const Pixel red_ball = turret_ball_area(playing);
  const Pixel green_playing = falling_area(playing);
  // The level is done: the level flow waits for the falling ball.
  level_stage = LEVEL_STAGE_DONE;
  std::vector<unsigned char> busy = Step();
  SavePng(busy, "play-transition.png");
  const Pixel gone = turret_ball_area(busy);
  const Pixel green_busy = falling_area(busy);
  EXPECT_GT(red_ball.r, red_ball.b + 60) << red_ball;
  EXPECT_LT(gone.r, red_ball.r - 60) << "no turret ball: " << gone;
  for (const Pixel& green : {green_playing, green_busy}) {
    EXPECT_GT(green.g, green.b + 60) << green;
    EXPECT_GT(green.g, green.r + 30) << green;
  }
}

TEST_F(PlayField, GameOverShowsItsTextButtonAndSwirl) {
  EnterPlay();
  lives = 0;
  LevelsGameOver();
  ASSERT_EQ(level_stage, LEVEL_STAGE_GAME_OVER);
  effects.DoGameOver(0.0f, 0.5f, 0.0f);
  std::vector<unsigned char> frame = Steps(90);
  SavePng(frame, "play-game-over.png");
  EXPECT_GT(effects.game_over->CountLiveParticles(), 10);
  // The "MENU" button stands in its corner.
  const Pixel button = Mean(frame, 580, 8, 630, 30);
  EXPECT_GT(Brightness(button), 60) << button;
}

TEST_F(PlayField, AFadeOutDarkensTheScreenByItsLevel) {
  EnterPlay();
  b_col = {1.0f, 1.0f, 1.0f};
  std::vector<unsigned char> full = Steps(2);
  const int bar_x = static_cast<int>(b_left_x + b_side_w / 2.0f);
  const Pixel bright = Mean(full, bar_x - 2, 250, bar_x + 2, 260);
  GameEnterMenus('PAUS', nullptr, 0);
  std::vector<unsigned char> half;
  for (int i = 0; i < 18; i++) half = Step();
  SavePng(half, "play-fading.png");
  EXPECT_NEAR(g_menus_cur_fade_level, 0.5f, 0.01f);
  const Pixel dim = Mean(half, bar_x - 2, 250, bar_x + 2, 260);
  EXPECT_NEAR(Brightness(dim), Brightness(bright) / 2.0, Brightness(bright) * 0.06 + 3) << bright << " " << dim;
}

// ---- Missing pictures -----------------------------------------------------------------------

TEST_F(PlayField, AMissingPictureFailsTheGraphicsWithItsMessage) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"Bottom.jpg", "Could not load bottom back texture"},
      {"TextBack.bmp", "Could not load text back texture"},
      {"BoxBg.png", "Could not load box bg texture"},
      {"TurretEnd.tga", "Could not load turret end texture"},
      {"Borders.tga", "Could not load texture"},
      {"RollAlpha.tga", "Could not load ball alpha texture"},
      {"3.tga", "Could not load special textures"},
      {"05.jpg", "Could not load ball textures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QuobeDeleteGraphics();
    if (std::string(c.file) == "05.jpg") testsupport::RemoveTree(gametest::DataFolder() + "/Rolls");
    std::string link = resources_ + "/" + c.file;
    ASSERT_EQ(unlink(link.c_str()), 0);
    DebugResetForTests();
    EngMainClearFileNotLoaded();
    EXPECT_EQ(QuobeCreateGraphics(), 0);
    EXPECT_TRUE(LogHas(c.message)) << LogText();
    // What the error popup of the failed start says about it.
    EXPECT_EQ(EngMainGetFileNotLoadedText(), "The file " + RealPath(resources_) + "/" + c.file + " is missing.");
    LinkResources();
  }
  QuobeDeleteGraphics();
  EXPECT_EQ(QuobeCreateGraphics(), 1) << LogText();
}

}  // namespace

// ---- A start that fails ------------------------------------------------------------------------

namespace {

std::vector<std::string> popups;
int RecordPopup(int, const char* title, const char* message) {
  popups.push_back(std::string(title ? title : "") + "|" + (message ? message : ""));
  return 1;
}

}  // namespace

// The whole program's start with a picture missing from its resources: the
// device cannot be made, and the error popup that ends the run names the
// file (not only the log).
TEST(PlayFieldStart, TheErrorPopupOfAFailedStartNamesTheMissingPicture) {
  DebugResetForTests();
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
  const std::string resources = testsupport::ThisProgramDir() + "/Resources";
  gametest::LinkBuiltResources(resources);
  ASSERT_EQ(unlink((resources + "/Bottom.jpg").c_str()), 0);
  testsupport::RemoveTree(gametest::DataFolder());
  gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.42f, true));
  setenv("ALSOFT_DRIVERS", "null", 1);
  MainResetSettingsSetupForTests();
  GameSeamsResetAll();
  MWinInstallEngineHooks();
  EngMainClearFileNotLoaded();
  popups.clear();
  int (*platform_popup)(int, const char*, const char*) = eng_platform_hooks.show_native_popup;
  eng_platform_hooks.show_native_popup = RecordPopup;

  EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), -1) << LogText();
  EXPECT_EQ(popups, std::vector<std::string>{"Error Running Program|The program had to terminate prematurely.\n\n"
                                             "The file " +
                                             RealPath(resources) + "/Bottom.jpg is missing."});

  eng_platform_hooks.show_native_popup = platform_popup;
  EngMainClearFileNotLoaded();
  GameSeamsResetAll();
  EngPlatformUninstall_LINUX();
  gametest::LinkBuiltResources(resources);
}
