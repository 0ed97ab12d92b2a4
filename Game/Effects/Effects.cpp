/*
 * Decides when the particle effects start, where they are drawn and when they stop. Glows and
 * sparkles live in arrays of slots: a start call returns a slot number, which the caller passes
 * back to move or stop the effect. Explosion, removal, game-over and menu effects have one object
 * each, so starting one again replaces the run in progress. All share one texture, and the effects
 * level in the options picks particle percentages and life scales at each start. The menu effect
 * is ticked and drawn by its own pair of methods, the others by the MWinOff pair.
 */
#include "Effects.h"

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngTexture.h"
#include "GameSeams.h"
#include "Quobe.h"
#include "Tick.h"
#include "UserInfo.h"

// Particle percentages for levels 1 to 3, used by the glow, explosion, removal and menu effects;
// the sparkle has its own table.
const int e_percs[3] = {33, 66, 100};

namespace {

// Life scales by effects level 1..3.
const float kExplosionBallScale[3] = {0.5f, 0.75f, 1.0f};
const int kWildcardPercentage[3] = {60, 80, 100};
// Multiplies the recipe's life: level 1 gives 0.6 * 0.438143, about 0.263.
const float kWildcardScale[3] = {0.6f, 0.8f, 1.0f};
const float kExplosionAndMenuScale[3] = {0.8f, 0.9f, 1.0f};

// The index 0..2 of an effects level 1..3, -1 when effects are off.
int LevelIndex(int level) {
  // Callers must test for -1 before indexing a table. Levels above 3 count as 3, so 5 gives index
  // 2.
  if (level < 1) return -1;
  return level > 3 ? 2 : level - 1;
}
// The option is read at each start, so a changed level affects the next effect and not those
// already running.
int GameLevel() { return LevelIndex(options.game_effects); }

// The game-over swirl is fainter on the OpenGL device.
float GameOverAlphaScale() { return eng_main_device_type == ENG_DEVICE_TYPE_GL ? 0.2f : 1.0f; }

// Every effect in order: the menu effect, the glows, the sparkles, the
// explosion, the removal and the game-over swirl (the play effects are all
// but the first).
const int kNumEffects = 2 * EFFECTS_NUM_BALL_SLOTS + 4;
// Must fill exactly kNumEffects entries, four single effects and two per slot: one too few leaves
// an uninitialised pointer that the callers' loops would follow, one too many writes past the
// array. The menu effect has to stay at index 0, because TickMWinOff starts at 1 to leave it out.
void ListEffects(Effects* e, EffectSystem* (&out)[kNumEffects]) {
  int n = 0;
  out[n++] = e->menu;
  for (ExplosionBallEffect* glow : e->explosion_balls) out[n++] = glow;
  for (WildcardBallEffect* sparkle : e->wildcard_balls) out[n++] = sparkle;
  out[n++] = e->explosion;
  out[n++] = e->remove;
  out[n++] = e->game_over;
}

// Writes both the block, which a later restart reads, and the parameters of the running system.
// Inactive effects are skipped, since SetupParameters gives them the texture at their next start.
void SetTexture(EffectSystem* effect, EngTexture* texture) {
  if (!effect->IsActive()) return;
  EngTexture* usable = texture && texture->IsOk() ? texture : nullptr;
  effect->GetParms()->texture = usable;
  effect->GetSystem()->parms.texture = usable;
}

}  // namespace

// Makes all effect objects up front, so later code tests IsActive and never a null effect. The
// texture object is made too, but its image is loaded only in CreateGraphics.
Effects::Effects()
    : menu(new MenuEffect()),
      explosion(nullptr),
      remove(nullptr),
      game_over(nullptr),
      texture(nullptr),
      explosion_position{0.0f, 0.0f, 0.0f},
      explosion_scale{1.0f, 1.0f, 1.0f},
      game_over_position{0.0f, 0.0f, 0.0f},
      remove_position{0.0f, 0.0f, 0.0f},
      remove_scale{1.0f, 1.0f, 1.0f},
      remove_colour{1.0f, 1.0f, 1.0f} {
  for (int i = 0; i < EFFECTS_NUM_BALL_SLOTS; i++) {
    explosion_balls[i] = new ExplosionBallEffect();
    wildcard_balls[i] = new WildcardBallEffect();
    explosion_ball_positions[i] = nullptr;
    wildcard_ball_positions[i] = nullptr;
  }
  explosion = new ExplosionEffect();
  remove = new RemoveEffect();
  game_over = new GameOverEffect();
  texture = new EngTexture("Effects");
}

// Deletes in the reverse order of creation. Each effect has to be deleted through its own class,
// as EffectSystem's destructor is protected and not virtual.
Effects::~Effects() {
  delete texture;
  delete game_over;
  delete remove;
  delete explosion;
  for (int i = EFFECTS_NUM_BALL_SLOTS - 1; i >= 0; i--) {
    delete wildcard_balls[i];
    delete explosion_balls[i];
  }
  delete menu;
}

// Ends every effect, the menu's included, and forgets the callers' position pointers, which may
// not outlive the game being reset. The loaded texture stays.
void Effects::InitVars() {
  EffectSystem* all[kNumEffects];
  ListEffects(this, all);
  for (EffectSystem* effect : all) effect->DestroySystem(0);
  for (int i = 0; i < EFFECTS_NUM_BALL_SLOTS; i++) {
    explosion_ball_positions[i] = nullptr;
    wildcard_ball_positions[i] = nullptr;
  }
  game_over_position = {0.0f, 0.0f, 0.0f};
}

// A failed load is reported but the answer is still 1; SetTexture then hands out null because the
// texture is not OK. A texture that is already loaded is kept.
char Effects::CreateGraphics() {
  if (!texture->IsOk() && !texture->LoadFromFile("NormalEffect.png", 1, 2)) {
    DebugErrorAlt(ENG_FUNC, "Could not load normal effect texture");
  }
  EffectSystem* all[kNumEffects];
  ListEffects(this, all);
  for (EffectSystem* effect : all) SetTexture(effect, texture);
  return 1;
}

// Takes the texture away from every active effect before destroying it, so none keeps pointing at
// a destroyed one. The systems themselves stay, and CreateGraphics gives them the texture again.
void Effects::DestroyGraphics() {
  EffectSystem* all[kNumEffects];
  ListEffects(this, all);
  for (EffectSystem* effect : all) {
    SetTexture(effect, nullptr);
    if (effect->IsActive()) effect->GetSystem()->DestroyGraphics();
  }
  texture->Destroy();
}

// ---- The menus -------------------------------------------------------------------------------

void Effects::StartMenuEffects() {
  // The menu has its own level, separate from the one for play.
  int l = LevelIndex(options.menu_effects);
  if (l < 0) return;
  menu->SetupParameters(e_percs[l], kExplosionAndMenuScale[l], texture);
  // Recreation is allowed, so a call while the effect runs starts it afresh with the current
  // level.
  menu->CreateSystem(1, 1);
}

void Effects::StopMenuEffects() { menu->DestroySystem(0); }

// Asks IsActive again after the tick, because Tick may have tried to rebuild the system and
// failed.
char Effects::TickMWinOn() {
  if (!menu->IsActive()) return 0;
  menu->Tick(0);
  return menu->IsActive();
}

// Passes push_transform, so the effect is drawn under an identity matrix whatever the caller had
// set.
void Effects::RenderMWinOn() {
  if (menu->IsActive()) menu->Render(1, 0, 0, 0, nullptr);
}

// ---- Glows and sparkles ------------------------------------------------------------------

namespace {

// The first inactive slot, or -1 with "No free systems".
template <typename Effect>
int FreeSlot(Effect* const (&slots)[EFFECTS_NUM_BALL_SLOTS]) {
  // A slot is free as soon as its effect is inactive, whether it was stopped or ran out by itself.
  for (int i = 0; i < EFFECTS_NUM_BALL_SLOTS; i++)
    if (!slots[i]->IsActive()) return i;
  DebugErrorAlt(ENG_FUNC, "No free systems");
  return -1;
}

// Checks the upper end only. Callers turn away negative slots first and silently, so the -1 of a
// refused start can be passed on without a message.
bool ValidSlot(int slot) {
  if (slot < EFFECTS_NUM_BALL_SLOTS) return true;
  DebugErrorAlt(ENG_FUNC, "Invalid ball num %d", slot);
  return false;
}

}  // namespace

// The pointer is kept, not the vector's value, so the glow follows the ball as it moves. The
// vector must stay alive until the slot is stopped or given another pointer. Answers -1 when
// effects are off, tick_in_loop is set, no slot is free or the system cannot be created.
int Effects::StartExplosionBall(Vector3d* position) {
  int l = GameLevel();
  if (tick_in_loop || l < 0) return -1;
  int slot = FreeSlot(explosion_balls);
  if (slot < 0) return -1;
  explosion_balls[slot]->SetupParameters(e_percs[l], kExplosionBallScale[l], texture);
  if (!explosion_balls[slot]->CreateSystem(1, 1)) return -1;
  // Stored only after the system exists, so a failed start keeps no pointer.
  explosion_ball_positions[slot] = position;
  return slot;
}

// Works as StartExplosionBall does, with the same rule for the pointer's lifetime, but on the
// sparkle slots; the two kinds number their slots separately.
int Effects::StartWildcardBall(Vector3d* position) {
  int l = GameLevel();
  if (tick_in_loop || l < 0) return -1;
  int slot = FreeSlot(wildcard_balls);
  if (slot < 0) return -1;
  wildcard_balls[slot]->SetupParameters(kWildcardPercentage[l], kWildcardScale[l], texture);
  if (!wildcard_balls[slot]->CreateSystem(1, 1)) return -1;
  wildcard_ball_positions[slot] = position;
  return slot;
}

// Swaps the pointer that is followed, for instance when the ball's record moves in memory. With
// null the glow is drawn under an identity matrix.
void Effects::UpdateExplosionBallPos(int slot, Vector3d* position) {
  if (slot < 0 || tick_in_loop || !ValidSlot(slot)) return;
  explosion_ball_positions[slot] = position;
}

void Effects::UpdateWildcardBallPos(int slot, Vector3d* position) {
  if (slot < 0 || tick_in_loop || !ValidSlot(slot)) return;
  wildcard_ball_positions[slot] = position;
}

// Unlike starting and updating, stopping ignores tick_in_loop, so clean-up always takes place.
// Clearing the pointer ends the need for the caller's vector.
void Effects::StopExplosionBall(int slot) {
  if (slot < 0 || !ValidSlot(slot)) return;
  explosion_balls[slot]->DestroySystem(0);
  explosion_ball_positions[slot] = nullptr;
}

void Effects::StopWildcardBall(int slot) {
  if (slot < 0 || !ValidSlot(slot)) return;
  wildcard_balls[slot]->DestroySystem(0);
  wildcard_ball_positions[slot] = nullptr;
}

// ---- Bursts and the game-over swirl --------------------------------------------------------

void Effects::DoExplosion(Vector3d* position, Vector3d* scale) {
  int l = GameLevel();
  if (tick_in_loop || !position || !scale || l < 0) return;
  // A burst stays where it began, so the position is copied, with x already multiplied by
  // grid_aspect. With an aspect of 0.75, x = 2 is stored as 1.5. The slots instead apply the
  // aspect at each draw.
  explosion_position = {position->x * grid_aspect, position->y, position->z};
  explosion_scale = {scale->x * grid_aspect, scale->y, scale->z};
  explosion->SetupParameters(e_percs[l], kExplosionAndMenuScale[l], texture);
  explosion->CreateSystem(1, 1);
}

// There is a single removal effect, so a second removal cuts the first one short.
void Effects::DoRemove(Vector3d* position, Vector3d* scale, float* colour) {
  int l = GameLevel();
  if (tick_in_loop || !position || !scale || l < 0) return;
  remove_position = {position->x * grid_aspect, position->y, position->z};
  remove_scale = {scale->x * grid_aspect, scale->y, scale->z};
  // Without a colour the previous removal's colour is used again, white at first.
  if (colour) remove_colour = {colour[0], colour[1], colour[2]};
  // A life scale of 0 keeps the recipe's full life of 0.676 at every level.
  remove->SetupParameters(e_percs[l], 0.0f, texture);
  if (!remove->CreateSystem(1, 1)) return;
  // The burst spawned at once takes the ball's colour from its first frame.
  remove->GetParms()->start_colour = remove_colour;
  // CreateSystem has already spawned the burst with the recipe's grey, so changing the block alone
  // would come too late. The running system's parameters and its existing particles are recoloured
  // as well.
  EngParticles* system = remove->GetSystem();
  system->parms.start_colour = remove_colour;
  // Covers every particle entry, live or not, which spares a test of the age.
  for (int i = 0; i < system->max_particles; i++) {
    EngParticle& p = system->particles[i];
    p.colour.r = remove_colour.r;
    p.colour.g = remove_colour.g;
    p.colour.b = remove_colour.b;
  }
}

void Effects::DoGameOver(float x, float y, float z) {
  game_over_position = {x, -y, z};
  // Neither the effects level nor tick_in_loop is tested, so the swirl starts even with effects
  // off. Percentage 0 and scale 0 select the full values: 605 particles and a life of 3.154082.
  game_over->SetupParameters(0, 0.0f, GameOverAlphaScale(), texture);
  game_over->CreateSystem(1, 1);
}

void Effects::ChangeGameOverFromTurretRot(float angle) {
  if (!game_over->IsActive()) return;
  EngParticles* system = game_over->GetSystem();
  // Equal limits leave no random spread. The angle is multiplied by 0.9 in all, so 10 gives 9.
  system->parms.orbit.z_min = system->parms.orbit.z_max = angle * 3.0f * 0.3f;
  // Tells the running system that its parameters were edited from outside.
  system->AfterParameterChanges();
}

void Effects::StopGameOver() {
  game_over_position = {0.0f, 0.0f, 0.0f};
  game_over->DestroySystem(0);
}

// Stops what belongs to particular balls. An explosion under way is left to end by itself, and the
// game-over swirl has its own stop.
void Effects::StopSpecialBallEffects() {
  for (int i = 0; i < EFFECTS_NUM_BALL_SLOTS; i++) {
    StopExplosionBall(i);
    StopWildcardBall(i);
  }
  remove->DestroySystem(0);
}

// ---- Ticking and drawing during play ---------------------------------------------------------

char Effects::TickMWinOff() {
  if (tick_in_loop) return 0;
  char any = 0;
  EffectSystem* all[kNumEffects];
  ListEffects(this, all);
  // Starts at 1 to pass over the menu effect, which TickMWinOn advances.
  for (int i = 1; i < kNumEffects; i++) {
    EffectSystem* effect = all[i];
    if (!effect->IsActive()) continue;
    // Set before the tick, so the answer is 1 even in the frame in which the last effect ends.
    any = 1;
    effect->Tick(0);
  }
  return any;
}

// One matrix push serves all effects, made only when the first active one is met; a frame without
// effects leaves the matrix stack alone.
void Effects::RenderMWinOff() {
  EngDevice* device = eng_main_device;
  if (!device) return;
  char pushed = 0;
  auto begin = [&] {
    if (!pushed) device->PushTransformMatrix();
    pushed = 1;
  };
  // Reads the ball's position through the kept pointer at each draw. The y axis is flipped and z
  // is flattened to 0: with an aspect of 0.75, (2, 1) is drawn at (1.5, -1).
  auto follow = [&](EffectSystem* effect, const Vector3d* position) {
    if (!effect->IsActive()) return;
    begin();
    if (position) {
      device->SetTransformMatrixPos(position->x * grid_aspect, -position->y, 0.0f);
    } else {
      device->SetTransformMatrixIdentity();
    }
    // The first 0 keeps Render from replacing the matrix just set.
    effect->Render(0, 0, 0, 0, nullptr);
  };
  for (int i = 0; i < EFFECTS_NUM_BALL_SLOTS; i++) follow(explosion_balls[i], explosion_ball_positions[i]);
  for (int i = 0; i < EFFECTS_NUM_BALL_SLOTS; i++) follow(wildcard_balls[i], wildcard_ball_positions[i]);
  auto burst = [&](EffectSystem* effect, const Vector3d& position, const Vector3d& scale) {
    if (!effect->IsActive()) return;
    begin();
    // The aspect is already in the stored x values, so it must not be applied again here.
    device->SetTransformMatrixPosScale(position.x, -position.y, 0.0f, scale.x, scale.y, 1.0f);
    effect->Render(0, 0, 0, 0, nullptr);
  };
  burst(explosion, explosion_position, explosion_scale);
  burst(remove, remove_position, remove_scale);
  if (game_over->IsActive()) {
    begin();
    game_over->Render(0, 0, 0, 0, nullptr);
  }
  // Matches the single push in begin; popping without it would unbalance the stack.
  if (pushed) device->PopTransformMatrix();
}

// ---- Seams -------------------------------------------------------------------------------

void EffectsInstallSeams() {
  // Each entry forwards to the global effects object, so callers elsewhere need only game_seams.
  // Start calls pass the slot number back, and pointers go through unchanged, so the lifetime rule
  // for positions holds for seam callers too.
  game_seams.EffectsStartExplosionBall = [](Vector3d* position) { return effects.StartExplosionBall(position); };
  game_seams.EffectsStartWildcardBall = [](Vector3d* position) { return effects.StartWildcardBall(position); };
  game_seams.EffectsUpdateExplosionBallPos = [](int slot, Vector3d* position) {
    effects.UpdateExplosionBallPos(slot, position);
  };
  game_seams.EffectsUpdateWildcardBallPos = [](int slot, Vector3d* position) {
    effects.UpdateWildcardBallPos(slot, position);
  };
  game_seams.EffectsDoGameOver = [](float x, float y, float z) { effects.DoGameOver(x, y, z); };
  game_seams.EffectsChangeGameOverFromTurretRot = [](float angle) { effects.ChangeGameOverFromTurretRot(angle); };
  game_seams.EffectsStopExplosionBall = [](int slot) { effects.StopExplosionBall(slot); };
  game_seams.EffectsStopWildcardBall = [](int slot) { effects.StopWildcardBall(slot); };
  game_seams.EffectsDoExplosion = [](Vector3d* position, Vector3d* scale) { effects.DoExplosion(position, scale); };
  game_seams.EffectsDoRemove = [](Vector3d* position, Vector3d* scale, float* colour) {
    effects.DoRemove(position, scale, colour);
  };
  game_seams.EffectsStopSpecialBallEffects = [] { effects.StopSpecialBallEffects(); };
  game_seams.EffectsStopGameOver = [] { effects.StopGameOver(); };
}
