// The game's six particle effects. Each class wraps one engine particle
// system and supplies the values of its parameter block; they share the
// same operations (set up, create, restart, tick, draw, destroy) and differ
// only in their values, their particle counts and what happens when the
// system runs out of live particles: the continuous ones (the glow of an
// exploding ball, the game-over swirl and the menu background) start
// again, the bursts (explosion, removal) and the wildcard sparkle end.
//
// An effect is active while its system exists and is created. Classes are
// created on the heap by the effects manager; none is polymorphic.
//
// Main thread only.
#ifndef EFFECT_SYSTEMS_H
#define EFFECT_SYSTEMS_H

#include "EngMath.h"
#include "EngParticles.h"
#include "EngTypes.h"

class EngTexture;

// The values of a parameter block that do not depend on the percentage.
struct EffectRecipe {
  char emission_type;
  char fade_in;
  char blend_mode;
  EngUInt32 rate;
  float spawn_gap;
  float base_life;
  float speed;
  char attract;
  int attract_x, attract_y, attract_z;
  float attract_min, attract_max;
  ColourRGB start_colour, end_colour;
  int random_start_colour;
  float start_alpha, end_alpha;
  float start_size, end_size;
  char spread_type;
  float spread_factor, spread_min, spread_max, spray_angle;
  EngMathRange3Var direction, acceleration, orbit;
  float wave_speed[3];
  float wave_amplitude[3];
  char keep_depth_test;
  char two_sided;
};

// What every effect class holds and does.
class EffectSystem {
 public:
  EffectSystem(const EffectSystem&) = delete;
  EffectSystem& operator=(const EffectSystem&) = delete;

  // Creates the system from the parameter block with this class's maximum
  // particle count. Without a block: 'NSTP' and 0. A system that exists is
  // refused without `allow_recreate` ("System already created", 0) and
  // otherwise dropped first. With `tick_once` the system gets its initial
  // spawn at effect time 0.1 s.
  char CreateSystem(char tick_once, char allow_recreate);
  // CreateSystem(1, 1).
  char RestartSystem();
  // Adds the frame time to the effect time and advances the system; a
  // system that has finished restarts or ends, as the class says. 1 while
  // active afterwards; an inactive effect gives 'NSTP' and 0.
  char Tick(char unused);
  // Draws the system, optionally in the device's 2D mode and inside a pushed
  // identity transform. 0 when nothing was drawn.
  char Render(char push_transform, char prepare_2d, char unused1, char unused2, Vector3d* unused3);
  // Destroys the system: the effect becomes inactive.
  void DestroySystem(char unused);
  // The members, 'NSTP' when missing.
  EngParticleSystemParms* GetParms();
  EngParticles* GetSystem();

  char IsActive() const { return system && system->created; }
  EngInt32 GetPercentage() const { return percentage; }
  float GetEffectTime() const { return effect_time; }
  // The maximum particle count for the stored percentage.
  int GetMaxParticles() const { return max_particles; }
  // Live particles of the system (0 when inactive).
  int CountLiveParticles() const;

 protected:
  // `tag` is the class's name (the parameter block's memory tag).
  EffectSystem(const char* tag, char restarts_when_finished);
  ~EffectSystem();

  // Fills the whole block from a recipe (the values below) for the
  // percentage, the life scale and the texture; 'NSTP' and 0 without a
  // block.
  char Fill(const EffectRecipe& recipe, int percentage, float scale, EngTexture* texture, int init_count, int tick_count,
            int max_count);

  EngParticles* system;
  EngParticleSystemParms* parms;
  float effect_time;
  EngInt32 percentage;

 private:
  const char* tag;
  char restarts;
  int max_particles;
};


// The glow that follows an exploding ball; restarts when finished.
class ExplosionBallEffect : public EffectSystem {
 public:
  ExplosionBallEffect() : EffectSystem("ExplosionBallEffect", 1) {}
  char SetupParameters(int percentage, float scale, EngTexture* texture);
  Vector3d scale = {0.0f, 0.0f, 0.0f};  // kept, not used in drawing
};

// The sparkle that follows a wildcard ball; ends when finished.
class WildcardBallEffect : public EffectSystem {
 public:
  WildcardBallEffect() : EffectSystem("WildcardBallEffect", 0) {}
  char SetupParameters(int percentage, float scale, EngTexture* texture);
};

// The burst where an exploding ball goes off; ends when finished.
class ExplosionEffect : public EffectSystem {
 public:
  ExplosionEffect() : EffectSystem("ExplosionEffect", 0) {}
  char SetupParameters(int percentage, float scale, EngTexture* texture);
  Vector3d scale = {0.0f, 0.0f, 0.0f};
};

// The burst in a removed ball's colour; ends when finished.
class RemoveEffect : public EffectSystem {
 public:
  RemoveEffect() : EffectSystem("RemoveEffect", 0) {}
  char SetupParameters(int percentage, float scale, EngTexture* texture);
  Vector3d scale = {0.0f, 0.0f, 0.0f};
};

// The dark swirl of a lost game; restarts when finished.
class GameOverEffect : public EffectSystem {
 public:
  GameOverEffect() : EffectSystem("GameOverEffect", 1) {}
  char SetupParameters(int percentage, float scale, float alpha_scale, EngTexture* texture);
  Vector3d scale = {0.0f, 0.0f, 0.0f};
};

// The slow effect behind the menus; restarts when finished.
class MenuEffect : public EffectSystem {
 public:
  MenuEffect() : EffectSystem("MenuEffect", 1) {}
  char SetupParameters(int percentage, float scale, EngTexture* texture);
};

#endif
