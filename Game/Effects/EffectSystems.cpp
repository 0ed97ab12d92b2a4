/*
 * Runs each effect as a parameter block that lives as long as the effect object, plus a particle
 * system that comes and goes. A class's SetupParameters turns a percentage into particle counts
 * and passes them with a constant recipe to Fill, which rewrites the block. CreateSystem then
 * builds a system from that block, so setup has to come first. Tick advances the system and, once
 * it runs dry, either rebuilds it from the same block or destroys it. Render and Tick refuse to
 * work without a created system.
 */
#include "EffectSystems.h"

#include <cstring>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngTexture.h"

// ---- The shared operations ---------------------------------------------------------------

EffectSystem::EffectSystem(const char* tag_name, char restarts_when_finished)
    : system(nullptr),
      parms(nullptr),
      effect_time(0.0f),
      percentage(0),
      tag(tag_name),
      restarts(restarts_when_finished),
      max_particles(1) {
  // The block is allocated once and reused by every later Fill and restart; only the destructor
  // frees it, under the same tag.
  parms = static_cast<EngParticleSystemParms*>(EngMalloc(sizeof(EngParticleSystemParms), tag, 1));
}

// The system goes first, while the block it was created from still exists.
EffectSystem::~EffectSystem() {
  DestroySystem(0);
  EngFree(parms, 0, tag);
  parms = nullptr;
}

// Without allow_recreate a running system is left untouched. With it the old system is destroyed
// before the new one is tried, so a failed recreation leaves the effect inactive.
char EffectSystem::CreateSystem(char tick_once, char allow_recreate) {
  if (!parms) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (system) {
    if (!allow_recreate) {
      DebugErrorAlt(ENG_FUNC, "System already created");
      return 0;
    }
    DestroySystem(0);
  }
  system = new EngParticles();
  effect_time = 0.0f;
  // A failed Create must not leave the pointer set, or the next call without allow_recreate would
  // be refused as already created.
  if (!system->Create(max_particles, parms, 1)) {
    delete system;
    system = nullptr;
    return 0;
  }
  // The clock starts at 0.1 here rather than 0, and Tick adds to it from there.
  if (tick_once) {
    effect_time = 0.1f;
    system->TickUpdate(effect_time, 1);
  }
  return 1;
}

char EffectSystem::RestartSystem() { return CreateSystem(1, 1); }

// A finished effect that restarts still answers 1 in the same call, so the caller sees no gap; one
// that does not restart answers 0 and is inactive from then on.
char EffectSystem::Tick(char) {
  if (!IsActive()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // Despite its name, the variable is added as the length of the frame, since effect_time is a
  // running clock.
  effect_time += eng_main_frames_per_second;
  if (system->TickUpdate(effect_time, 0) != 0) return 1;
  // No live particle is left.
  if (restarts) return RestartSystem();
  // Destroying the system here frees the effect for its next use: IsActive turns 0 and a slot
  // search can pick it again.
  DestroySystem(0);
  return 0;
}

// The 2D mode and the transform are nested: 2D on, matrix pushed, draw, matrix popped, 2D
// restored. Undoing them in another order would mix up the device state.
char EffectSystem::Render(char push_transform, char prepare_2d, char, char, Vector3d*) {
  if (!IsActive()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  EngDevice* device = eng_main_device;
  if (!device) return 0;
  // Only a mode change that PrepareFor2DIfNeeded reports as made is undone below.
  char prepared = prepare_2d ? device->PrepareFor2DIfNeeded(1) : 0;
  // The identity replaces whatever transform the caller had set. A caller that places the effect
  // itself, as Effects::RenderMWinOff does, passes 0 to keep its own matrix.
  if (push_transform) {
    device->PushTransformMatrix();
    device->SetTransformMatrixIdentity();
  }
  char drawn = system->Render();
  if (push_transform) device->PopTransformMatrix();
  if (prepared) device->RestoreAfter2D();
  return drawn;
}

// Does nothing without a system, so repeated calls are harmless. It tests the pointer and not
// IsActive, so a system that exists but is not created is released too.
void EffectSystem::DestroySystem(char) {
  if (!system) return;
  system->DestroyGraphics();
  system->Destroy();
  delete system;
  system = nullptr;
}

// The error is only reported; the caller still receives the null pointer.
EngParticleSystemParms* EffectSystem::GetParms() {
  if (!parms) DebugStandardError(ENG_FUNC, 'NSTP');
  return parms;
}

EngParticles* EffectSystem::GetSystem() {
  if (!system) DebugStandardError(ENG_FUNC, 'NSTP');
  return system;
}

int EffectSystem::CountLiveParticles() const {
  if (!IsActive()) return 0;
  int live = 0;
  // The bound is the system's own count, because Fill may already have changed this object's
  // max_particles for the next system. A particle whose age is -1 or less counts as dead.
  for (int i = 0; i < system->max_particles; i++)
    if (system->particles[i].age > -1.0f) live++;
  return live;
}

// Only the block and the stored counts change here. The percentage is merely remembered; the
// caller has already worked it into the three counts.
char EffectSystem::Fill(const EffectRecipe& r, int percent, float scale, EngTexture* texture, int init_count,
                        int tick_count, int max_count) {
  if (!parms) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  percentage = percent;
  max_particles = max_count < 1 ? 1 : max_count;
  EngParticleSystemParms& p = *parms;
  // Clears what the previous fill left, so every field not assigned below is 0. Changes of one's
  // own to the block therefore belong after Fill.
  memset(&p, 0, sizeof(p));
  p.init_count = init_count;
  p.tick_count = tick_count;
  p.emission_type = r.emission_type;
  p.texture = texture && texture->IsOk() ? texture : nullptr;
  p.coloured = 1;
  p.fade_in = r.fade_in;
  p.blend_mode = r.blend_mode;
  p.rate = r.rate;
  p.spawn_gap = r.spawn_gap;
  // A scale of exactly 0 keeps the effect's own life.
  p.life_min = p.life_max = scale == 0.0f ? r.base_life : scale * r.base_life;
  p.speed = r.speed;
  p.attract = r.attract;
  p.attract_x = r.attract_x;
  p.attract_y = r.attract_y;
  p.attract_z = r.attract_z;
  p.attract_min = r.attract_min;
  p.attract_max = r.attract_max;
  p.start_colour = r.start_colour;
  p.end_colour = r.end_colour;
  p.random_start_colour = r.random_start_colour;
  p.start_alpha = r.start_alpha;
  p.end_alpha = r.end_alpha;
  p.start_size = r.start_size;
  p.end_size = r.end_size;
  p.spread_type = r.spread_type;
  p.spread_factor = r.spread_factor;
  p.spread_min = r.spread_min;
  p.spread_max = r.spread_max;
  p.spray_angle = r.spray_angle;
  p.vel_scale = r.direction;
  p.accel = r.acceleration;
  p.orbit = r.orbit;
  for (int axis = 0; axis < 3; axis++) {
    p.spin_speed[axis] = r.wave_speed[axis];
    p.spin_amplitude[axis] = r.wave_amplitude[axis];
  }
  p.keep_depth_test = r.keep_depth_test;
  p.two_sided = r.two_sided;
  return 1;
}

// ---- The classes' values -------------------------------------------------------------------
//
// Counts follow the percentage p of the effects level (integer arithmetic);
// a percentage of 0 gives each effect's full count.

namespace {

const EngMathRange3Var kNoRange = {0, 0, 0, 0, 0, 0};
const ColourRGB kBlack = {0.0f, 0.0f, 0.0f};

int AtLeastOne(int n) { return n < 1 ? 1 : n; }
// 1, or p / 100 from 100 on.
int OnePerHundred(int p) { return p >= 100 ? p / 100 : 1; }

// The recipes are initialised by position, in the field order of EffectRecipe. Adding or moving a
// field there means editing all six.
const EffectRecipe kExplosionBall = {
    ENG_PARTICLES_EMISSION_CONTINUOUS, 0, 0, 0, 0.12f, 0.438143f, 4.0f,
    0, 1, 0, 0, -4.20331f, -4.20331f,
    {1.0f, 0.909524f, 0.186705f}, {1.0f, 0.447619f, 0.0f}, 0,
    0.238095f, 0.495238f, 0.257143f, 0.495238f,
    ENG_PARTICLES_SPREAD_DISC, 50.0f, 0.0f, 0.0f, 360.0f,
    kNoRange, kNoRange, kNoRange,
    {3.930636f, 3.98844f, 3.930636f}, {1.763006f, 1.676301f, 1.589595f},
    1, 0};

const EffectRecipe kWildcardBall = {
    ENG_PARTICLES_EMISSION_CONTINUOUS, 1, 0, 0, 0.101429f, 0.438143f, 2.952381f,
    0, 1, 1, 0, 8.0f, 8.0f,
    {1.0f, 0.890476f, 0.728571f}, {1.0f, 0.133333f, 1.0f}, 0,
    0.314286f, 0.1f, 0.780952f, 0.0f,
    ENG_PARTICLES_SPREAD_DISC, 50.0f, -0.642857f, 1.0f, 360.0f,
    kNoRange, {0.0f, 0.0f, -0.5f, -0.5f, 0.0f, 0.0f}, kNoRange,
    {9.82659f, 9.82659f, 0.0f}, {0.001734f, 0.001734f, 0.003468f},
    1, 0};

const EffectRecipe kExplosion = {
    ENG_PARTICLES_EMISSION_BURST, 1, 0, 0, 0.052857f, 0.676f, 0.647619f,
    1, 1, 1, 0, -0.139373f, 0.139373f,
    {1.0f, 1.0f, 0.086705f}, {0.9f, 0.404762f, 0.0f}, 0,
    0.195238f, 0.0f, 0.0f, 0.171429f,
    ENG_PARTICLES_SPREAD_DISC, 20.95819f, -0.766667f, 1.0f, 360.0f,
    {0.150685f, 0.150685f, 0.150685f, 0.150685f, 0.0f, 0.0f}, kNoRange, kNoRange,
    {3.930636f, 3.98844f, 3.930636f}, {1.763006f, 1.676301f, 1.589595f},
    1, 0};

// DoRemove replaces the grey start colour with the ball's colour once the system exists; the black
// end colour stays.
const EffectRecipe kRemove = {
    ENG_PARTICLES_EMISSION_BURST, 0, 0, 0, 0.072857f, 0.676f, 0.32381f,
    0, 1, 1, 0, -2.0f, -2.0f,
    {0.371429f, 0.371429f, 0.37619f}, kBlack, 0,
    0.238095f, 0.0f, 0.066667f, 0.257143f,
    ENG_PARTICLES_SPREAD_DISC, 16.91138f, -0.92381f, 1.0f, 360.0f,
    {0.246575f, 0.246575f, 0.246575f, 0.246575f, 0.0f, 0.0f}, kNoRange, kNoRange,
    {3.930636f, 3.98844f, 3.930636f}, {1.763006f, 1.676301f, 1.589595f},
    1, 0};

// The start alpha is multiplied by the alpha scale when the block is filled.
const EffectRecipe kGameOver = {
    ENG_PARTICLES_EMISSION_CONTINUOUS, 1, 3, 71, 0.0f, 3.154082f, 0.762566f,
    1, 1, 1, 0, 0.102584f, 0.102584f,
    {0.740896f, 0.740896f, 0.740896f}, kBlack, 1,
    0.039007f, 0.0f, 0.074468f, 1.560284f,
    ENG_PARTICLES_SPREAD_DISC, 1.306039f, 0.0f, 1.0f, 360.0f,
    {0.004652f, 0.004652f, 0.004652f, 0.004652f, 0.004652f, 0.004652f},
    {-1.0f, 1.0f, -1.0f, 1.0f, -0.002965f, -0.002965f}, kNoRange,
    {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
    1, 1};

const EffectRecipe kMenu = {
    ENG_PARTICLES_EMISSION_CONTINUOUS, 1, 1, 0, 0.047143f, 2.103143f, 0.32381f,
    1, 1, 1, 0, 0.691115f, 0.691115f,
    {0.485714f, 0.485714f, 0.485714f}, kBlack, 0,
    1.0f, 1.0f, 0.0f, 2.0f,
    ENG_PARTICLES_SPREAD_CIRCLE, 1.438286f, -1.0f, 1.0f, 360.0f,
    kNoRange, kNoRange, {0.0f, 0.0f, 0.314159f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f}, {0.078035f, 0.071098f, 0.0f},
    1, 0};

}  // namespace

// For 33, 66 and 100 percent the maximum is 1, 3 and 6 (6 * 66 / 100 = 3), with one particle per
// spawn.
char ExplosionBallEffect::SetupParameters(int p, float s, EngTexture* texture) {
  int count = OnePerHundred(p);
  int max = p == 0 ? 6 : AtLeastOne(6 * p / 100);
  return Fill(kExplosionBall, p, s, texture, count, count, max);
}

// 60, 80 and 100 percent give maxima of 4, 6 and 8. The initial count is 1 for the first two and 2
// at 100.
char WildcardBallEffect::SetupParameters(int p, float s, EngTexture* texture) {
  int init = p >= 50 ? p / 50 : (p >= 1 ? 1 : 2);
  int max = p == 0 ? 8 : AtLeastOne(8 * p / 100);
  return Fill(kWildcardBall, p, s, texture, init, OnePerHundred(p), max);
}

// The initial count equals the maximum, so the burst can fill the system at once: 26, 53 and 81
// particles for 33, 66 and 100 percent. Tiny percentages still give one.
char ExplosionEffect::SetupParameters(int p, float s, EngTexture* texture) {
  int init = p == 0 ? 81 : (81 * p < 100 ? 1 : 81 * p / 100);
  int per_spawn = p == 0 ? 2 : (p < 50 ? 1 : p / 50);
  int max = p == 0 ? 81 : AtLeastOne(81 * p / 100);
  return Fill(kExplosion, p, s, texture, init, per_spawn, max);
}

// One particle per 5 percent, again with the initial count equal to the maximum: 33 gives 6, 66
// gives 13, 100 gives 20.
char RemoveEffect::SetupParameters(int p, float s, EngTexture* texture) {
  int init = p == 0 ? 20 : (p > 4 ? p / 5 : 1);
  int max = p == 0 ? 20 : AtLeastOne(p / 5);
  return Fill(kRemove, p, s, texture, init, OnePerHundred(p), max);
}

// The percentage is stored but does not change the fixed maximum of 605. Both spawn counts are 0;
// this recipe is the one with a non-zero rate.
char GameOverEffect::SetupParameters(int p, float s, float alpha_scale, EngTexture* texture) {
  if (!Fill(kGameOver, p, s, texture, 0, 0, 605)) return 0;
  // Must follow Fill, which would overwrite it. An alpha scale of 0.2 gives 0.039007 * 0.2, about
  // 0.0078.
  parms->start_alpha = kGameOver.start_alpha * alpha_scale;
  return 1;
}

// 33, 66 and 100 percent give maxima of 16, 32 and 49.
char MenuEffect::SetupParameters(int p, float s, EngTexture* texture) {
  int count = OnePerHundred(p);
  int max = p == 0 ? 49 : AtLeastOne(49 * p / 100);
  return Fill(kMenu, p, s, texture, count, count, max);
}
