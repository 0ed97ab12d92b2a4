// Prints the play field's figures on the current display, with the game's
// own program object and its whole resources folder:
//   - the roll-frame cache made on a first start (350 frames, CPU);
//   - the play field's graphics creation, on a first start (the cache made
//     too) and with the cache in place;
//   - one frame of a full 20-column grid with every effect at level 3
//     (five glows and five sparkles on balls in flight, an explosion, a
//     removal burst and the game-over swirl): the textured quads drawn, the
//     live particles, and the frame's drawing time, wall clock and CPU of
//     the whole process, also without the effects (with Mesa's software OpenGL the drawing threads
//     are part of the process).
// Run it under X (Xvfb with Mesa's software OpenGL will do: DISPLAY,
// LIBGL_ALWAYS_SOFTWARE=1).
//   bench_play_field [frames]   (default 240)
#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchGameFolders.h"
#include "BenchSupport.h"
#include "Borders.h"
#include "Effects.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "GameTestSupport.h"
#include "Main.h"
#include "Program.h"
#include "Quobe.h"
#include "Render.h"
#include "TexGen.h"
#include "Tick.h"
#include "UserInfo.h"

namespace {

std::string RollsFolder(const std::string& data) { return gametest::DataFolder(data) + "/Rolls"; }

// The full grid: 20 playable columns, every row down to the overflow line
// filled, balls of every kind moving, removing and falling.
void SetUpFullGrid() {
  game_type = GT_STRATEGIC;
  options.chosen_type = GT_STRATEGIC;
  options.game_effects = 3;
  play_game_type = PLAY_STEPWISE;
  l_grid_w = 20;
  l_num_rows = 12;
  l_num_ball_types = 10;
  l_wildcard_ball_chance = l_exploding_ball_chance = 0;
  game_seed = 3;
  grid_w = 22;
  grid_h = QUOBE_MAX_GRID_H;
  QuobeSetupBallTypes();
  QuobeInitGrid();
  TickNewLevelOrGameLoaded();
  grid_scale = 1.0f;
  for (int c = 1; c <= 20; c += 5) grid[c][2].type = BALL_STONE;
  lives = 3;
  score = 1234567;
  level = 7;
  RenderUpdateScoreTexture();
  RenderUpdateLevelTexture();
  turret_ball_type = 3;
  turret_ball_scale = 1.0f;
  next_turret_ball_type = 5;
  QuobeSetTurretRot(0.4f, 0, 0);
  // Five exploding balls and five wildcards in flight, each with its effect.
  num_moving_balls = 10;
  for (int i = 0; i < 10; i++) {
    MovingBall& b = moving_balls[i];
    memset(&b, 0, sizeof(b));
    b.position = {-0.6f + 0.13f * static_cast<float>(i), 0.45f - 0.02f * static_cast<float>(i), 0.0f};
    b.type = static_cast<EngInt8>(i < 5 ? BALL_EXPLODING : BALL_WILDCARD);
    b.roll = 10.0f * static_cast<float>(i);
    b.spin_angle = 0.3f;
    b.exploding_effect = i < 5 ? effects.StartExplosionBall(&b.position) : -1;
    b.wildcard_effect = i < 5 ? -1 : effects.StartWildcardBall(&b.position);
  }
  num_removing_balls = 6;
  num_falling_balls = 8;
  for (int i = 0; i < 8; i++) {
    if (i < 6) {
      RemovingBall& r = removing_balls[i];
      memset(&r, 0, sizeof(r));
      r.x = -0.3f + 0.13f * static_cast<float>(i);
      r.y = 0.2f;
      r.type = static_cast<EngInt8>(i);
      r.scale = 0.5f;
      r.sound = -1;
    }
    FallingBall& f = falling_balls[i];
    memset(&f, 0, sizeof(f));
    f.x = -0.5f + 0.14f * static_cast<float>(i);
    f.y = 0.35f;
    f.type = static_cast<EngInt8>(i);
    f.sound = -1;
  }
  effects.DoGameOver(0.0f, 0.5f, 0.0f);
}

void StartBursts() {
  Vector3d where = {0.2f, -0.2f, 0.0f}, size = {1.0f, 1.0f, 1.0f};
  effects.DoExplosion(&where, &size);
  Vector3d there = {-0.3f, 0.0f, 0.0f};
  float colour[3] = {0.2788f, 1.0f, 0.15f};
  effects.DoRemove(&there, &size, colour);
}

// The textured quads of one play frame: balls, the frame's pieces, the
// strip, the turret, the lives and the letters of the two texts.
int PlayFrameQuads() {
  int balls = 0;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) balls += !QuobeIsNoBall(grid[c][r].type);
  for (int i = 0; i < num_removing_balls; i++) balls += removing_balls[i].scale > 0.0f;
  balls += num_moving_balls + num_falling_balls;
  balls += !QuobeIsNoBall(turret_ball_type) + !QuobeIsNoBall(next_turret_ball_type);
  const bool top = b_top_y > 0.0f, sides = b_left_x > 0.0f;
  const int frame = 3 + (top ? 1 : 0) + (top && sides ? 2 : 0) + (sides ? 2 : 0);
  const int letters = static_cast<int>(strlen(score_str) + strlen(level_str));
  return balls + frame + 1 + 2 + lives + letters;
}

int LiveParticles() {
  int n = 0;
  for (EffectSystem* e : effects.explosion_balls) n += e->CountLiveParticles();
  for (EffectSystem* e : effects.wildcard_balls) n += e->CountLiveParticles();
  n += effects.explosion->CountLiveParticles() + effects.remove->CountLiveParticles() +
       effects.game_over->CountLiveParticles();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (!bench::HaveDisplay("bench_play_field")) return 1;
  const int frames = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 240;

  const std::string data = bench::PrepareGameFolders("bench_play_field");
  if (data.empty()) return 1;
  gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(0, 2.42f, true));

  if (!EngPlatformInstall_LINUX()) return 1;
  MainSetupMainSettings();
  int exit_code = 0;
  const double start = bench::Wall();
  if (!MainCreateAndInitMainProgram(nullptr, argc, argv, &exit_code) || EngMainCreateMainWindow() != 1 ||
      eng_platform_hooks.main_window_created() != 1 || EngMainCreateMainGraphicsDevice() != 1) {
    fprintf(stderr, "the game did not start\n");
    return 1;
  }
  const double first_start = bench::Wall() - start;

  // The roll cache on a first start, and the graphics creation.
  std::vector<double> cache, cache_cpu, create_first, create_cached;
  for (int i = 0; i < 5; i++) {
    bench::RemoveFolder(RollsFolder(data));
    double t = bench::Wall(), c = bench::ProcessCpu();
    if (!TexGenDo()) return 1;
    cache.push_back(bench::Wall() - t);
    cache_cpu.push_back(bench::ProcessCpu() - c);
    QuobeDeleteGraphics();
    bench::RemoveFolder(RollsFolder(data));
    t = bench::Wall();
    if (!QuobeCreateGraphics()) return 1;
    create_first.push_back(bench::Wall() - t);
    QuobeDeleteGraphics();
    t = bench::Wall();
    if (!QuobeCreateGraphics()) return 1;
    create_cached.push_back(bench::Wall() - t);
  }

  // One play frame, many times over.
  SetUpFullGrid();
  std::vector<double> wall, cpu;
  int quads = 0, particles = 0, most_particles = 0;
  for (int i = 0; i < frames; i++) {
    if (i % 30 == 0) StartBursts();
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    eng_main_frames_per_second = 1.0f / 60.0f;
    effects.TickMWinOff();
    const int live = LiveParticles();
    const double w = bench::Wall(), c = bench::ProcessCpu();
    eng_main_program->RenderCB();
    glFinish();
    wall.push_back(bench::Wall() - w);
    cpu.push_back(bench::ProcessCpu() - c);
    eng_main_device->SwapBuffers();
    quads = PlayFrameQuads();
    particles += live;
    most_particles = std::max(most_particles, live);
  }

  // The same frame without any effect.
  effects.InitVars();
  std::vector<double> plain_wall, plain_cpu;
  for (int i = 0; i < frames; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    const double w = bench::Wall(), c = bench::ProcessCpu();
    eng_main_program->RenderCB();
    glFinish();
    plain_wall.push_back(bench::Wall() - w);
    plain_cpu.push_back(bench::ProcessCpu() - c);
    eng_main_device->SwapBuffers();
  }

  printf("play field (window %d x %d, OpenGL %s):\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("  program start to its first graphics, roll cache made: %8.1f ms\n", first_start * 1000);
  printf("  roll cache made (350 frames), median of 5, wall:     %8.1f ms\n", bench::MedianOf(cache) * 1000);
  printf("  the same, CPU of the process (user and system):      %8.1f ms\n", bench::MedianOf(cache_cpu) * 1000);
  printf("  graphics creation, first start (cache made too):     %8.1f ms\n", bench::MedianOf(create_first) * 1000);
  printf("  graphics creation, cache in place:                   %8.1f ms\n", bench::MedianOf(create_cached) * 1000);
  printf("one frame of a full 20-column grid, every effect at level 3 (%d frames):\n", frames);
  printf("  textured quads besides particles:                    %8d\n", quads);
  printf("  live particles, mean / most:                         %8.1f / %d\n",
         static_cast<double>(particles) / frames, most_particles);
  printf("  drawing time, median wall:                           %8.2f ms\n", bench::MedianOf(wall) * 1000);
  printf("  drawing time, median CPU of the process:             %8.2f ms\n", bench::MedianOf(cpu) * 1000);
  printf("  drawing time, slowest wall:                          %8.2f ms\n",
         *std::max_element(wall.begin(), wall.end()) * 1000);
  printf("  the same frame without effects, median wall / CPU:   %8.2f / %.2f ms\n", bench::MedianOf(plain_wall) * 1000,
         bench::MedianOf(plain_cpu) * 1000);

  MainExitAndDeleteMainProgram(0);
  EngPlatformUninstall_LINUX();
  bench::RemoveFolder(data);
  return 0;
}
