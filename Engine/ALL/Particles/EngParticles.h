// CPU particle systems. A caller fills a parameter record
// (EngParticleSystemParms), creates a system with a fixed number of particle
// slots, advances it with its own clock every frame (TickUpdate) and draws it
// (Render). The system spawns particles into free slots, moves, colours,
// fades, resizes and kills them, and draws each live particle as a textured
// square under whatever transform the caller has set.
//
// Coordinates are the caller's model units; times are seconds. Random draws
// come from the platform generator (the EngMiscRand... family and rand()), so
// a caller that seeds it with srand() gets the same particles again.
//
// The usual sequence: fill the record; Create(max, &record, 1); TickUpdate(a
// small start time such as 0.1, 1) for the first particles, keeping that time
// as the clock; every frame add the frame time to the clock and call
// TickUpdate(clock, 0), recreating the system when it returns 0; Render()
// inside the render; Destroy() when done.
//
// Main thread only.
#ifndef ENG_PARTICLES_H
#define ENG_PARTICLES_H

#include "EngMath.h"
#include "EngTypes.h"

class EngTexture;

struct IVector2d {
  EngInt32 x, y;
};

// Emission types.
#define ENG_PARTICLES_EMISSION_STATIC 0
#define ENG_PARTICLES_EMISSION_BURST 1
#define ENG_PARTICLES_EMISSION_CONTINUOUS 2

// Spread types (how the birth position is spread around the emitter).
#define ENG_PARTICLES_SPREAD_BOX 0
#define ENG_PARTICLES_SPREAD_DISC 1
#define ENG_PARTICLES_SPREAD_CIRCLE 2
#define ENG_PARTICLES_SPREAD_SQUARE_OUTLINE 3
#define ENG_PARTICLES_SPREAD_LINE_X 4
#define ENG_PARTICLES_SPREAD_LINE_Y 5
#define ENG_PARTICLES_SPREAD_PLANE_XZ 6
#define ENG_PARTICLES_SPREAD_PLANE_YZ 7
#define ENG_PARTICLES_SPREAD_ENTRIES 8

// Spin modes of one axis.
#define ENG_PARTICLES_SPIN_OFF 0
#define ENG_PARTICLES_SPIN_SINE 1
#define ENG_PARTICLES_SPIN_COSINE 2
#define ENG_PARTICLES_SPIN_TANGENT 3
#define ENG_PARTICLES_SPIN_SINE_SQUARED 4
#define ENG_PARTICLES_SPIN_MINUS_SINE_SQUARED 5

// The parameter record. The caller owns it; Create copies it whole. The
// active flags and spin_active are derived: Create recomputes them from the
// ranges and the spin modes.
struct EngParticleSystemParms {
  // Particles added on the initial tick, and on every ordinary spawning tick
  // on top of the rate.
  int init_count;
  int tick_count;
  // 0 static (never updated, keeps filling free slots), 1 burst (spawns
  // only on the initial tick), 2 continuous.
  char emission_type;
  // Texture of every particle; null: no texture bound for the draw. Not
  // owned.
  EngTexture* texture;
  // Non-zero: drawn in the particle's own colour; 0: white with its alpha.
  char coloured;
  // Non-zero: a new particle first fades in (alpha rises by 1 per second up
  // to start_alpha).
  char fade_in;
  // 0..5 (see Render).
  char blend_mode;
  // Particles per second added on every spawning tick (the fraction is
  // carried to the next spawning tick).
  EngUInt32 rate;
  // Least time between two spawning ticks.
  float spawn_gap;
  float life_min, life_max;
  // Receives the life drawn for the newest particle (in the system's copy).
  float last_life;
  // Initial speed.
  float speed;
  // Non-zero: particles are pulled towards `position`, on the axes whose
  // flags are non-zero, with a strength drawn from attract_min..attract_max.
  char attract;
  int attract_x, attract_y, attract_z;
  float attract_min, attract_max;
  // Colours at birth and at the end of life; with the random flags each
  // channel is drawn between the colour and its "_2" partner.
  ColourRGB start_colour, end_colour;
  ColourRGB start_colour_2, end_colour_2;
  int random_start_colour, random_end_colour;
  // Alpha at birth (or at the end of the fade-in) and at the end of life.
  float start_alpha, end_alpha;
  // Edge length of the square at birth and at the end of life.
  float start_size, end_size;
  // 0..8 (the ENG_PARTICLES_SPREAD_... values).
  char spread_type;
  // Divisor of every spread distance; must be above 0.
  float spread_factor;
  float spread_min, spread_max;
  // Half-angle in degrees of the cone of initial directions (about x).
  float spray_angle;
  // The emitter, also the point of attraction.
  Vector3d position;
  // Per-axis scale of the initial direction.
  char vel_scale_active;
  EngMathRange3Var vel_scale;
  // Acceleration.
  char accel_active;
  EngMathRange3Var accel;
  // Rotation speeds (radians per second about x, y, z) of the particle's
  // position about the origin.
  char orbit_active;
  EngMathRange3Var orbit;
  // Rotation speeds of the particle's square about its centre.
  char turn_active;
  EngMathRange3Var turn;
  // Rotation speeds of the particle's velocity.
  char vel_turn_active;
  EngMathRange3Var vel_turn;
  // Spin: a birth offset on each axis of amplitude x f(angle), the angle
  // advancing at its speed (radians per second) and kept within 0..2 pi.
  char spin_active;
  char spin_mode[3];
  float spin_speed[3];
  float spin_amplitude[3];
  float spin_angle[3];
  // Non-zero: the depth test stays as it is while drawing; 0: switched off.
  char keep_depth_test;
  // Two-sided polygons while drawing.
  char two_sided;
  // Spread type 8: the entries (not owned, must outlive the system) and
  // their bounding box.
  EngUInt32 spread_count;
  IVector2d* spread_entries;
  int spread_x, spread_width, spread_y, spread_height;
};

// One particle slot.
struct EngParticle {
  Vector3d prev_position;
  // Centre of the square.
  Vector3d position;
  // Units per second, and units per second per second.
  Vector3d velocity;
  Vector3d acceleration;
  Vector3d vel_scale;
  // Current colour; its alpha is the drawn alpha.
  ColourRGBA colour;
  // White with the drawn alpha; used when `coloured` is 0.
  ColourRGBA plain_colour;
  // Change of r, g, b per second.
  ColourRGB colour_speed;
  char fading_in;
  float fade_in_alpha;
  float alpha, alpha_speed;
  float size, size_speed;
  // Seconds since birth; -1 marks a free slot.
  float age;
  float life;
  float attraction;
  Vector3d orbit_speed, vel_turn_speed, turn_speed;
};

class EngParticles {
 public:
  // Every field 0, not created.
  EngParticles();
  ~EngParticles();
  EngParticles(const EngParticles&) = delete;
  EngParticles& operator=(const EngParticles&) = delete;

  // Copies the record, allocates `max` free slots and derives the flags.
  // Refuses a null record ("No parms"), max below 1 ("Bad num max particles
  // [%d]") and, without `recreate`, a system already created ("System
  // already created"); with `recreate` a created system is destroyed first.
  // The record may be this system's own `parms`. 1 when created.
  char Create(int max, const EngParticleSystemParms* parameters, char recreate);
  // Advances the system to the caller's clock value `time`; `initial`
  // spawns init_count (plus the rate) whatever the emission type. 1 running,
  // 0 no live particle left (burst and continuous), -1 not created.
  char TickUpdate(float time, char initial);
  // Draws the live particles with the record's blend mode and puts the
  // device state back (blending ends off). 1 drawn, 0 nothing drawn (no
  // ready graphics device, or not created).
  char Render();
  // The system holds no graphics of its own: 1 when it has slots, else
  // 'NSTP' and 0.
  char CreateGraphics();
  void DestroyGraphics() {}
  // Frees the slots and returns every field to 0 (not created). The
  // argument has no effect.
  void Destroy(char unused = 0);
  // Every slot zeroed and free; 'NSTP' and 0 when not created.
  char InitAllParticles();
  // Recomputes the derived flags from the ranges and spin modes (only when
  // created). Call it after changing `parms` of a running system.
  void AfterParameterChanges();
  // Fills one slot as a new particle; dt is the tick's time step. 0 on error
  // (the slot stays free).
  char CreateParticle(float dt, EngParticle* particle);
  // Advances one particle by dt: 1 alive, 0 died (the slot is freed) or
  // error.
  char UpdateParticle(EngParticle* particle, float dt);

  // Number of slots; 0 until created.
  int max_particles;
  // The system's private copy of the parameters. Changes here act at once;
  // call AfterParameterChanges after changing ranges or spin modes.
  EngParticleSystemParms parms;
  // The slots (owned), max_particles of them.
  EngParticle* particles;
  char created;
  // Live particles after the last update pass.
  int live_count;
  float last_update_time;
  float last_spawn_time;
  // Fraction of a particle carried to the next spawning tick.
  float spawn_carry;
  // The emitter position when the last particle was born.
  Vector3d prev_position;
  // Work values of the attraction: the point and the direction.
  Vector3d attract_point;
  Vector3d attract_direction;

 private:
  // Adds the spread offset of the record to a birth position.
  void AddSpread(Vector3d* pos);
  // The OpenGL draw of every live particle.
  void RenderParticles_GL();
};

// Fills the spread-entry fields of a record: a null record does nothing; a
// count of 0 or no entries clears spread_count and spread_entries; otherwise
// the entries are borrowed and their bounding box computed.
void EngParticles_SetParmsSpreadEntries(EngParticleSystemParms* parms, EngUInt32 count, IVector2d** entries);

// Test support: "No spread entries" may be logged three times again.
void EngParticles_ResetMessageCountsForTests();

#endif
