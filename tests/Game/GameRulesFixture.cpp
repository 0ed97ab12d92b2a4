/*
 * Puts the play rules on a bench: SetUp swaps the game's outward calls for fakes, and the fakes
 * write what they receive into the one global `fake`. Tests then drive the real rules through
 * StartLevel, ReadyTurret and LaunchAndFly and read the result back from `fake`, with CallCount
 * and CallIndex searching its list of call texts. The seams, hooks and rule variables are
 * process-wide, so SetUp sets them anew for each test and TearDown takes the fakes out again.
 * StartLevel must come after the other settings, because it builds the grid from them and empties
 * the call list.
 */
#include "GameRulesFixture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngToolkitHooks.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "TestSupport.h"
#include "UserInfo.h"

// Global because the fakes are plain functions and lambdas without captures, which have no other
// way to reach the running test's record.
FakeGame fake;

namespace {

void Record(const char* fmt, ...) ENG_PRINTF(1, 2);
void Record(const char* fmt, ...) {
  // A call's text longer than 159 characters is cut here, and a search for its full text would
  // then find nothing.
  char text[160];
  va_list args;
  va_start(args, fmt);
  vsnprintf(text, sizeof(text), fmt, args);
  va_end(args);
  fake.calls.push_back(text);
}

// Only the address of this byte matters: it stands for the toolkit and must not be used as a real
// MWin. FakeToolkitIsOn answers 0 for any other pointer, null included.
char toolkit_object;
MWin* FakeToolkit() { return reinterpret_cast<MWin*>(&toolkit_object); }
char FakeToolkitIsOn(MWin* toolkit) { return toolkit == FakeToolkit() ? fake.toolkit_on : 0; }

// The platform's warp reports the move to the program at once, from inside
// the warp, as the window's cursor warp must: so does this one. A handler
// that warps again from inside each warp would never end: past a bound its
// warps are recorded but no longer reported.
constexpr int kWarpNestingBound = 16;
// Lives outside `fake`, so SetUp does not reset it; it is back at 0 once the outermost warp
// returns.
int warp_nesting = 0;

// The warp is recorded before the bound is checked. If the handler warps once from inside every
// warp, warps 1 to 16 are reported and the 17th is only recorded: `warps` then holds 17 entries
// and `deepest_warp` is 16.
void RecordWarp(EngWindow*, int x, int y) {
  fake.warps.push_back(std::to_string(x) + "," + std::to_string(y));
  if (warp_nesting >= kWarpNestingBound) return;
  warp_nesting++;
  fake.deepest_warp = std::max(fake.deepest_warp, warp_nesting);
  GameMouseMoveCB(static_cast<float>(x), static_cast<float>(y));
  warp_nesting--;
}

// The tests' player, "Rules", keeps his files in the data folder.
const char* PlayerFile(const char* ending, char* buffer, int size) {
  // snprintf returns the length the whole path needs, without its terminator. A result equal to
  // `size` therefore already means a cut path, and the answer is null rather than a wrong file
  // name.
  const int written = snprintf(buffer, size, "%s/Rules%s", PrefFolderGetSubFolder("Users", 1), ending);
  return written > 0 && written < size ? buffer : nullptr;
}

void InstallFakes() {
  game_seams.GameEnterMenus = [](int screen, void (*callback)(), char at_once) {
    Record("GameEnterMenus(%s,%s,%d)", EngGetFourCharIDAsString(static_cast<euint>(screen)),
           callback ? "callback" : "null", at_once);
    // Looked up on disk during the call, so a test can tell a game saved before the menus were
    // entered from one saved afterwards.
    fake.saved_game_at_menus = SavedGameExists() ? 1 : 0;
  };
  game_seams.GameIsGameEnteringOrLeavingMenus = [] { return fake.fading; };
  game_seams.BordersInitSizes = [] { Record("BordersInitSizes"); };
  game_seams.BordersTick = [](char force) { Record("BordersTick(%d)", force); };
  game_seams.QuobeScoresTick = [] { Record("QuobeScoresTick"); };
  // The text tells the turret's ball from another by address, not by coordinates. Explosion and
  // wildcard effects draw their slots from the same counter, which only goes up, so a slot number
  // names one effect within a test.
  game_seams.EffectsStartExplosionBall = [](Vector3d* position) {
    Record("EffectsStartExplosionBall(%s)", position == &turret_ball_pos ? "turret" : "other");
    return fake.next_effect_slot++;
  };
  game_seams.EffectsStartWildcardBall = [](Vector3d* position) {
    Record("EffectsStartWildcardBall(%s)", position == &turret_ball_pos ? "turret" : "other");
    return fake.next_effect_slot++;
  };
  game_seams.EffectsUpdateExplosionBallPos = [](int slot, Vector3d* position) {
    Record("EffectsUpdateExplosionBallPos(%d)", slot);
    // Keeps the pointer, not a copy: a test that reads through it sees where the ball is by then,
    // and only while that ball's storage lasts.
    fake.effect_positions.push_back(position);
  };
  game_seams.EffectsUpdateWildcardBallPos = [](int slot, Vector3d* position) {
    Record("EffectsUpdateWildcardBallPos(%d)", slot);
    fake.effect_positions.push_back(position);
  };
  game_seams.EffectsDoGameOver = [](float x, float y, float z) { Record("EffectsDoGameOver(%g,%g,%g)", x, y, z); };
  game_seams.EffectsChangeGameOverFromTurretRot = [](float angle) {
    Record("EffectsChangeGameOverFromTurretRot(%g)", angle);
  };
  game_seams.SoundPlay = [](int sound) {
    Record("SoundPlay(%d)", sound);
    if (sound == 0 && fake.landing_sound_turns_toolkit_on) fake.toolkit_on = 1;
  };
  game_seams.SoundPlayLooped = [](int sound) { Record("SoundPlayLooped(%d)", sound); };
  game_seams.SoundStop = [](int sound) { Record("SoundStop(%d)", sound); };
  game_seams.SoundSetFrequency = [](int sound, float f) { Record("SoundSetFrequency(%d,%g)", sound, f); };
  game_seams.SoundPlaySpecial = [](int type) { Record("SoundPlaySpecial(%d)", type); };
  game_seams.GameGetPlayerFileName = PlayerFile;
  game_seams.GameGetMWin = FakeToolkit;

  game_seams.EffectsStopExplosionBall = [](int slot) { Record("EffectsStopExplosionBall(%d)", slot); };
  game_seams.EffectsStopWildcardBall = [](int slot) { Record("EffectsStopWildcardBall(%d)", slot); };
  game_seams.EffectsDoExplosion = [](Vector3d* centre, Vector3d* scale) {
    Record("EffectsDoExplosion");
    // Centre and scale are copied, so later changes by the caller do not reach the record. The
    // colour stays zero because an explosion is given none.
    fake.effects.push_back({"explosion", *centre, *scale, {0.0f, 0.0f, 0.0f}});
  };
  game_seams.EffectsDoRemove = [](Vector3d* centre, Vector3d* scale, float* colour) {
    Record("EffectsDoRemove");
    fake.effects.push_back({"remove", *centre, *scale, {colour[0], colour[1], colour[2]}});
  };
  game_seams.EffectsStopSpecialBallEffects = [] { Record("EffectsStopSpecialBallEffects"); };
  game_seams.EffectsStopGameOver = [] { Record("EffectsStopGameOver"); };
  game_seams.BordersSetNextRandomBorderColour = [](char at_once) {
    Record("BordersSetNextRandomBorderColour(%d)", at_once);
    return static_cast<char>(0);
  };
  game_seams.RenderUpdateScoreTexture = [] { Record("RenderUpdateScoreTexture"); };
  game_seams.RenderUpdateLevelTexture = [] { Record("RenderUpdateLevelTexture"); };
  game_seams.QuobeGameStartedOrResumed = [] { Record("QuobeGameStartedOrResumed"); };
  game_seams.QuobeGetPlaceInOnlineScoresList = [](char flag, char skip) {
    Record("QuobeGetPlaceInOnlineScoresList(%d,%d)", flag, skip);
  };
  game_seams.SoundStopSpecial = [](int type, char all) { Record("SoundStopSpecial(%d,%d)", type, all); };
  // Answers 0 to 4, then -1 while five are out; a refused call leaves the count as it is, and a
  // stop gives one place back.
  game_seams.SoundPlayRemoveSound = [](int column, int row, float) {
    Record("SoundPlayRemoveSound(%d,%d)", column, row);
    return fake.remove_sounds_used < 5 ? fake.remove_sounds_used++ : -1;
  };
  // Leaves no trace in `calls`, so tests that compare the list need not allow for pitch changes.
  game_seams.SoundSetRemoveFrequency = [](int, float) {};
  game_seams.SoundStopRemoveSound = [](int index) {
    Record("SoundStopRemoveSound(%d)", index);
    fake.remove_sounds_used--;
  };
  game_seams.SoundPlayFallingSound = [](int column, int row, float) {
    Record("SoundPlayFallingSound(%d,%d)", column, row);
    return fake.falling_sounds_used < 5 ? fake.falling_sounds_used++ : -1;
  };
  game_seams.SoundSetFallingFrequency = [](int, float) {};
  game_seams.SoundStopFallingSound = [](int index) {
    Record("SoundStopFallingSound(%d)", index);
    fake.falling_sounds_used--;
  };
  game_seams.SoundStopGameSounds = [](char all) { Record("SoundStopGameSounds(%d)", all); };
  game_seams.SoundUpdateVolumes = [] { Record("SoundUpdateVolumes"); };
  game_seams.SoundPlayGameOverMusic = [] { Record("SoundPlayGameOverMusic"); };
  game_seams.SoundStopGameOverMusic = [] { Record("SoundStopGameOverMusic"); };
  game_seams.SetupScreenCheckGameOverScore = [] { Record("SetupScreenCheckGameOverScore"); };
  game_seams.LevelsGameOverTextTick = [] { Record("LevelsGameOverTextTick"); };
  game_seams.LevelsGameOverTextClear = [] { Record("LevelsGameOverTextClear"); };

  EngToolkitHooks hooks = {};
  hooks.is_on = FakeToolkitIsOn;
  EngToolkitInstallHooks(&hooks);
}

}  // namespace

// Compares whole texts, arguments included: "SoundPlay(1)" does not count "SoundPlay(10)".
int CallCount(const std::string& call) {
  return static_cast<int>(std::count(fake.calls.begin(), fake.calls.end(), call));
}

// For checks of order, make sure both calls are present first: an absent one gives -1, which is
// smaller than every real index.
int CallIndex(const std::string& call) {
  auto it = std::find(fake.calls.begin(), fake.calls.end(), call);
  return it == fake.calls.end() ? -1 : static_cast<int>(it - fake.calls.begin());
}

std::string SavedGameFile() {
  char path[SAVE_GAME_PATH_SIZE];
  return SaveGameGetFileName(0, path, sizeof(path)) ? path : "";
}

bool SavedGameExists() {
  const std::string file = SavedGameFile();
  return !file.empty() && testsupport::FileExists(file);
}

void GameRulesTest::SetUp() {
  fake = FakeGame();
  // Reset before the fakes go in, so a seam without a fake has its default and not something an
  // earlier test put there.
  GameSeamsResetAll();
  InstallFakes();
  DebugResetForTests();
  PrefFolderSetup("QuobeRules", 0, nullptr, 1);
  // Removes the saved games of earlier tests; the folder's path can only be asked for once
  // PrefFolderSetup has named the data folder.
  testsupport::RemoveTree(PrefFolderGetSubFolder("Users", 0));

  options.sensitivity = 4;
  memset(options.difficulty, 0, sizeof(options.difficulty));
  memset(options.puzzle_start_level, 0, sizeof(options.puzzle_start_level));
  options.arcade_start_level = 0;
  options.strategic_start_level = 0;
  level_stage = LEVEL_STAGE_PLAYING;
  next_level = 0;
  cp_creating_puzzle = 0;
  cp_testing_mode = 0;
  use_next_balls = 0;
  num_next_balls = 0;
  memset(&puzzle, 0, sizeof(puzzle));
  memset(cp_next_balls_launch_infos, 0, sizeof(cp_next_balls_launch_infos));
  cp_num_next_balls_launch_infos = 0;
  num_puzzles = 0;
  // Run with `num_puzzles` already 0, so the difficulty lists hold nothing from an earlier test.
  PuzzlesUpdateDiffLists();
  SaveGameResetForNewGame();
  memset(options.saved_game, 0, sizeof(options.saved_game));
  l_score_falling_ball = l_score_removing_balls = 0;
  l_score_arcade_level_up = l_score_strategic_level_up = l_score_puzzle_level_up = 0;
  l_stategic_land_roll_amount = l_strategic_falling_rollback_amount = l_strategic_remove_rollback_amount = 0.0f;
  l_arcade_land_rollback_amount = l_arcade_remove_rollback_amount = l_arcade_falling_rollback_amount = 0.0f;
  eng_main_window_x_widescreen_ratio = 1.0f;
  eng_main_window_width = 640;
  eng_main_window_height = 480;
  eng_main_window_windowed = 1;
  eng_main_current_time = 0.0;
  memset(eng_key_down, 0, sizeof(eng_key_down));
  SetFrameTime(1.0f / 60.0f);

  game_type = GT_STRATEGIC;
  options.chosen_type = GT_STRATEGIC;
  play_game_type = PLAY_STEPWISE;
  game_over = 0;
  score = 0;
  lives = 0;
  level = 0;
  game_speed_mult = 1.0f;
  special_zrot = special_zrot2 = 0.0f;
  l_wildcard_ball_chance = 0;
  l_exploding_ball_chance = 0;
  l_arcade_max_roll_speed = 0.7f;
  l_arcade_max_roll_back_speed = 1.3f;
  l_arcade_roll_velocity = 0.7f;
  l_arcade_roll_back_velocity = 3.8f;
  l_strategic_max_roll_speed = 20.0f;
  l_strategic_roll_velocity = 10.0f;
  l_strategic_roll_back_velocity = 5.0f;
  l_menu_button_dim = {575.0f, 4.0f, 60.0f, 30.0f};

  turret_zrot = 0.0f;
  // -1 stands for no effect, since 0 is the first slot the fakes hand out.
  turret_ball_exploding_ball_effects_num = -1;
  turret_ball_wildcard_ball_effects_num = -1;
  sound_rolling_on = arcade_roll_sound_on = strategic_roll_sound_on = 0;
  main_roll_sound_freq = -1.0f;
  g_last_x_cursor_pos = -1000.0f;
  g_over_game_over_menu_button = 0;

  StartLevel(7, 6, 5);
}

void GameRulesTest::TearDown() {
  if (window_) {
    // No platform window was ever made, so the mark OpenWindow set is taken back before the window
    // is destroyed.
    window_->SetPlatformWindowCreated(0);
    window_.reset();
  }
  EngWindowBackend none = {};
  EngWindowInstallBackend(&none);
  // The window is gone by now; the engine's pointer would otherwise still lead to it.
  eng_main_window = nullptr;
  EngToolkitInstallHooks(nullptr);
  GameSeamsResetAll();
}

// The grid has one column more on each side than can be played: a width of 7 gives `grid_w` 9,
// with columns 1 to 7 inside. The seed is set before the ball types and the grid are made. Only
// `calls` is emptied at the end; warps, effects and slot numbers run on.
void GameRulesTest::StartLevel(int playable_width, int rows, int colours, EngUInt32 seed) {
  l_grid_w = playable_width;
  l_num_rows = rows;
  l_num_ball_types = colours;
  game_seed = seed;
  grid_w = playable_width + 2;
  grid_h = QUOBE_MAX_GRID_H;
  QuobeSetupBallTypes();
  QuobeInitGrid();
  TickNewLevelOrGameLoaded();
  fake.calls.clear();
}

void GameRulesTest::ClearGrid() {
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) grid[c][r].type = BALL_NONE;
  // Needed after cells are written directly, so that the tick's idea of the lowest ball matches
  // the grid. Put does not do this.
  TickGetBottomBall();
}

// Writes only the cells' types. The two outer columns stay as they are, and nothing is filled when
// `first` is greater than `last`.
void GameRulesTest::FillRows(int first, int last, EngUInt8 type) {
  for (int r = first; r <= last; r++)
    for (int c = 1; c <= grid_w - 2; c++) grid[c][r].type = type;
  TickGetBottomBall();
}

// Despite their names both variables hold seconds per frame, 1/60 for sixty frames a second. The
// game's copy is set as well, so rules called before the first tick see the same time.
void GameRulesTest::SetFrameTime(float seconds) {
  eng_main_frames_per_second = seconds;
  game_frames_per_second = seconds;
}

void GameRulesTest::ReadyTurret(float angle, EngInt8 type) {
  turret_ball_type = type;
  turret_ball_scale = 1.0f;
  QuobeSetTurretRot(angle, 0, 0);
}

bool GameRulesTest::LaunchAndFly(float angle, int max_ticks) {
  ReadyTurret(angle);
  // The count runs on from launch to launch, so a landing shows only as a rise above this value. A
  // launch that sets no ball moving returns false at once, as does a flight still under way when
  // the ticks run out.
  const EngInt64 landed = tick_landing_counts.landings;
  QuobeLaunchBall(-1);
  if (num_moving_balls == 0) return false;
  for (int i = 0; i < max_ticks && num_moving_balls > 0; i++) QuobeTick();
  return tick_landing_counts.landings > landed;
}

void GameRulesTest::OpenWindow(int width, int height, char windowed) {
  EngWindowBackend backend = {};
  backend.set_cursor_pos = RecordWarp;
  EngWindowInstallBackend(&backend);
  window_.reset(new EngWindow(nullptr, "Rules"));
  // Makes the window count as present on the platform although none was created; TearDown undoes
  // it.
  window_->SetPlatformWindowCreated(1);
  eng_main_window = window_.get();
  eng_main_window_width = width;
  eng_main_window_height = height;
  eng_main_window_windowed = windowed;
}
