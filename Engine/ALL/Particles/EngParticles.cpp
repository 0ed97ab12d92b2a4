// CPU particle systems: creating, ticking (spawning with the carried
// fraction, the spawn gap and the emission types), particles (birth with
// spread and spin, update with attraction, orbit, turning, colour, size and
// fade) and the device-independent part of drawing (device state and
// blending). The OpenGL draw itself is in GL/EngParticles_GL.cpp.
#include "EngParticles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMatrix.h"
#include "EngMisc.h"
#include "EngRandom.h"

// "No spread entries" is logged only the first few times in a run, counted
// over all systems.
#define ENG_PARTICLES_MAX_NO_SPREAD_ENTRIES_MESSAGES 3
// Runs a fixed pool of particle slots in which an age of -1 marks a free slot and a greater age a
// live one. Create copies the record, allocates the pool and derives the flags that CreateParticle
// and UpdateParticle test. TickUpdate then drives the rest: it advances the shared spin angles,
// passes live slots to UpdateParticle, works out how many births are due and fills free slots
// through CreateParticle, which calls AddSpread. Render only sets and restores device state around
// the draw. The births share prev_position, spawn_carry and the spin angles, so the order of steps
// within a tick matters.
static int eng_particles_no_spread_entries_messages = 0;

void EngParticles_ResetMessageCountsForTests() { eng_particles_no_spread_entries_messages = 0; }

// ---- Life ------------------------------------------------------------------------------------

// Destroy clears every field; with no slots it has nothing to free.
EngParticles::EngParticles() : particles(nullptr), created(0) { Destroy(0); }

EngParticles::~EngParticles() { Destroy(0); }

// Shared by the constructor, the destructor and Create, so it must cope with a system that never
// had slots. Nulling the pointer makes a second call harmless.
void EngParticles::Destroy(char) {
  if (particles) {
    // Slots without the created flag mean the two fields disagree; this is reported, and the slots
    // are freed all the same.
    if (!created) DebugErrorAlt(ENG_FUNC, "EngParticles exist, but not created");
    EngFree(particles, 1, "Destroy");
  }
  max_particles = 0;
  // Clears the borrowed texture and spread entry pointers without freeing what they point to,
  // since the caller owns both.
  memset(&parms, 0, sizeof(parms));
  particles = nullptr;
  created = 0;
  live_count = 0;
  last_update_time = 0.0f;
  last_spawn_time = 0.0f;
  spawn_carry = 0.0f;
  prev_position = Vector3d{0.0f, 0.0f, 0.0f};
  attract_point = Vector3d{0.0f, 0.0f, 0.0f};
  attract_direction = Vector3d{0.0f, 0.0f, 0.0f};
}

char EngParticles::Create(int max, const EngParticleSystemParms* parameters, char recreate) {
  if (!parameters) {
    DebugErrorAlt(ENG_FUNC, "No parms");
    return 0;
  }
  if (max < 1) {
    DebugErrorAlt(ENG_FUNC, "Bad num max particles [%d]", max);
    return 0;
  }
  if (created && !recreate) {
    DebugErrorAlt(ENG_FUNC, "System already created");
    return 0;
  }
  // The record may be this system's own copy, which Destroy clears.
  EngParticleSystemParms copy = *parameters;
  // Runs after the argument checks, so a refused call leaves an existing system as it was. It also
  // resets the clocks and the spawn carry, so a recreated system starts from time 0.
  if (created || particles) Destroy(0);

  parms = copy;
  max_particles = max;
  // Starts the emitter path at the emitter itself; with the zero left by Destroy, the first births
  // would be strewn between the origin and the emitter.
  prev_position = parms.position;
  particles = static_cast<EngParticle*>(EngMalloc(sizeof(EngParticle) * static_cast<size_t>(max), "Create", 1));
  if (!particles) {
    max_particles = 0;
    return 0;
  }
  // Must be set before the two calls below, as both return early on a system that is not created.
  created = 1;
  InitAllParticles();
  AfterParameterChanges();
  return 1;
}

// Tests the slot count, not the created flag; Create sets the count back to 0 when its allocation
// fails, so 1 is returned only for a system with slots.
char EngParticles::CreateGraphics() {
  if (max_particles > 0) return 1;
  DebugStandardError(ENG_FUNC, 'NSTP');
  return 0;
}

char EngParticles::InitAllParticles() {
  if (!created || !particles) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  memset(particles, 0, sizeof(EngParticle) * static_cast<size_t>(max_particles));
  // The zeroed age would count as a live newborn, so each slot needs the explicit -1. The clocks,
  // the carry and live_count are not touched here.
  for (int i = 0; i < max_particles; i++) particles[i].age = -1.0f;
  return 1;
}

// Births and updates read these flags instead of examining the ranges for each particle, so a
// changed range has no effect on whether its step runs until this is called.
void EngParticles::AfterParameterChanges() {
  if (!created) return;
  parms.vel_scale_active = EngMathCheckIfRange3VarActive(&parms.vel_scale);
  parms.accel_active = EngMathCheckIfRange3VarActive(&parms.accel);
  parms.orbit_active = EngMathCheckIfRange3VarActive(&parms.orbit);
  parms.turn_active = EngMathCheckIfRange3VarActive(&parms.turn);
  parms.vel_turn_active = EngMathCheckIfRange3VarActive(&parms.vel_turn);
  parms.spin_active = (parms.spin_mode[0] || parms.spin_mode[1] || parms.spin_mode[2]) ? 1 : 0;
}

// ---- Ticking ---------------------------------------------------------------------------------

char EngParticles::TickUpdate(float time, char initial) {
  if (!created || !particles) return -1;
  // The count is added on top of the rate below, so a system with rate 0 can still emit a fixed
  // number per spawning tick.
  int count = initial ? parms.init_count : parms.tick_count;
  // On a new system last_update_time is 0, so the first step equals the clock value passed in.
  // That value must be above 0, because CreateParticle refuses a step of 0.
  float dt = time - last_update_time;

  // Spin angles advance on every tick.
  for (int axis = 0; axis < 3; axis++) {
    // An axis without a spin mode keeps its angle, and so resumes from there if a mode is set
    // later.
    if (parms.spin_mode[axis] <= 0) continue;
    float& angle = parms.spin_angle[axis];
    angle += parms.spin_speed[axis] * dt;
    // One turn is enough for ordinary frame times and avoids the fmod below.
    if (angle > ENG_MATH_TWO_PI) angle -= ENG_MATH_TWO_PI;
    if (angle < 0.0f) angle += ENG_MATH_TWO_PI;
    // A long step (a paused clock) may need more than one turn.
    if (angle > ENG_MATH_TWO_PI || angle < 0.0f) {
      // With angle 0, speed 1 and a step of 20 seconds, the single turn above leaves 13.717 and
      // fmod brings it to about 1.150. fmod keeps the sign of its argument, hence the extra turn
      // for negative results.
      angle = std::fmod(angle, ENG_MATH_TWO_PI);
      if (angle < 0.0f) angle += ENG_MATH_TWO_PI;
      // An infinite angle makes fmod return NaN, which fails both comparisons; the negated test
      // catches that and restarts the angle at 0.
      if (!(angle >= 0.0f && angle <= ENG_MATH_TWO_PI)) angle = 0.0f;
    }
  }

  // Burst and continuous systems move their particles on ordinary ticks.
  char type = parms.emission_type;
  if (!initial && (type == ENG_PARTICLES_EMISSION_BURST || type == ENG_PARTICLES_EMISSION_CONTINUOUS)) {
    last_update_time = time;
    int live = 0;
    for (int i = 0; i < max_particles; i++) {
      EngParticle* p = &particles[i];
      // The age test comes first so that free slots are never aged; UpdateParticle itself does not
      // check for them.
      if (p->age > -1.0f && UpdateParticle(p, dt)) live++;
    }
    // Counted before this tick's births, so newborn particles first show up in live_count on the
    // next update pass.
    live_count = live;
    // Returns before the spawning step, so a continuous system whose last particle has just died
    // also reports 0 and adds nothing on this tick.
    if (live == 0) return 0;
  }

  // Spawning: on the initial tick, and on every tick of static and
  // continuous systems, no sooner than the gap after the last spawn.
  if (!(initial || type == ENG_PARTICLES_EMISSION_STATIC || type == ENG_PARTICLES_EMISSION_CONTINUOUS)) return 1;
  // A last_spawn_time of 0 means nothing has spawned yet, so the first spawn is not held back.
  // With a gap of 0.5 and a spawn at 1.0, a tick at 1.4 is skipped and one at 1.5 spawns.
  if (last_spawn_time > 0.0f && time - last_spawn_time < parms.spawn_gap) return 1;
  last_spawn_time = time;

  // With rate 50, a step of 0.05, a carry of 0.3 and a count of 0, n is 2.8: two particles are due
  // and 0.8 is carried to the next spawning tick.
  float n = static_cast<float>(parms.rate) * dt + spawn_carry + static_cast<float>(count);
  // Capping also drops the excess for good: n becomes a whole number, so the carry ends at 0 and
  // no backlog builds up.
  if (n > static_cast<float>(max_particles)) n = static_cast<float>(max_particles);
  // A clock that went backwards (or a negative count) spawns nothing and
  // carries nothing.
  if (!(n > 0.0f)) n = 0.0f;
  int k = static_cast<int>(n);
  spawn_carry = n - static_cast<float>(k);
  if (k == 0) {
    // Without a birth to move it, the start of the emitter path is moved here, so a later birth is
    // not placed on ground covered during this tick.
    prev_position = parms.position;
    return 1;
  }

  // Free slots in order; particles beyond the free slots are dropped. A
  // failed birth fails for the same reason in every slot (the record or the
  // time step), so the pass ends there instead of logging once per slot.
  int made = 0;
  for (int i = 0; i < max_particles && made < k; i++) {
    EngParticle* p = &particles[i];
    if (p->age > -1.0f) continue;
    if (!CreateParticle(dt, p)) break;
    made++;
  }
  return 1;
}

// ---- Particles -------------------------------------------------------------------------------

void EngParticles::AddSpread(Vector3d* pos) {
  // CreateParticle has already refused a factor that is not above 0, so the divisions below cannot
  // divide by zero.
  const float s = parms.spread_factor;
  const float lo = parms.spread_min;
  const float hi = parms.spread_max;
  switch (parms.spread_type) {
    case ENG_PARTICLES_SPREAD_BOX:
      pos->x += EngMiscRandRangeFloat(lo, hi, 0) / s;
      pos->y += EngMiscRandRangeFloat(lo, hi, 0) / s;
      pos->z += EngMiscRandRangeFloat(lo, hi, 0) / s;
      break;
    case ENG_PARTICLES_SPREAD_DISC:
    case ENG_PARTICLES_SPREAD_CIRCLE: {
      float a = EngMiscRandFloat(ENG_MATH_TWO_PI, 0);
      // The radius is the width of the range, not its upper end: lo 10, hi 50 and a factor of 10
      // give 4. The disc then draws a radius up to that, while the circle keeps it; z is unchanged
      // in both.
      float r = (hi - lo) / s;
      if (parms.spread_type == ENG_PARTICLES_SPREAD_DISC) r = EngMiscRandFloat(r, 0);
      pos->x += std::cos(a) * r;
      pos->y += std::sin(a) * r;
      break;
    }
    case ENG_PARTICLES_SPREAD_SQUARE_OUTLINE:
      // Picks one of the four sides, fixing one coordinate at lo or hi and drawing the other along
      // the side. With lo -20, hi 20 and a factor of 10, case 0 lies at x -2 with y between -2 and
      // 2.
      switch (rand() % 4) {
        case 0:
          pos->x += lo / s;
          pos->y += EngMiscRandRangeFloat(lo, hi, 0) / s;
          break;
        case 1:
          pos->x += hi / s;
          pos->y += EngMiscRandRangeFloat(lo, hi, 0) / s;
          break;
        case 2:
          pos->x += EngMiscRandRangeFloat(lo, hi, 0) / s;
          pos->y += lo / s;
          break;
        default:
          pos->x += EngMiscRandRangeFloat(lo, hi, 0) / s;
          pos->y += hi / s;
          break;
      }
      break;
    case ENG_PARTICLES_SPREAD_LINE_X:
      pos->x += EngMiscRandRangeFloat(lo, hi, 1) / s;
      break;
    case ENG_PARTICLES_SPREAD_LINE_Y:
      pos->y += EngMiscRandRangeFloat(lo, hi, 1) / s;
      break;
    case ENG_PARTICLES_SPREAD_PLANE_XZ:
      pos->x += EngMiscRandRangeFloat(lo, hi, 1) / s;
      pos->z += EngMiscRandRangeFloat(lo, hi, 1) / s;
      break;
    case ENG_PARTICLES_SPREAD_PLANE_YZ:
      pos->y += EngMiscRandRangeFloat(lo, hi, 1) / s;
      pos->z += EngMiscRandRangeFloat(lo, hi, 1) / s;
      break;
    case ENG_PARTICLES_SPREAD_ENTRIES:
      // Entries that all share one x or one y give a box of zero width or height, which would be a
      // divisor below; they take the message branch and the position gets no offset.
      if (parms.spread_count >= 2 && parms.spread_entries && parms.spread_width > 0 && parms.spread_height > 0) {
        const IVector2d& e = parms.spread_entries[static_cast<EngUInt32>(rand()) % parms.spread_count];
        // Maps the entry to its fraction of the bounding box, then to lo..hi. An x of 30 in a box
        // starting at 10 with width 40 gives 0.5; with lo 0, hi 20 and a factor of 10 the offset
        // is 1. Double keeps the integer subtraction exact.
        float fx = static_cast<float>((static_cast<double>(e.x) - parms.spread_x) / parms.spread_width);
        float fy = static_cast<float>((static_cast<double>(e.y) - parms.spread_y) / parms.spread_height);
        pos->x += (fx * (hi - lo) + lo) / s;
        pos->y += (fy * (hi - lo) + lo) / s;
      } else if (eng_particles_no_spread_entries_messages < ENG_PARTICLES_MAX_NO_SPREAD_ENTRIES_MESSAGES) {
        eng_particles_no_spread_entries_messages++;
        DebugErrorAlt(ENG_FUNC, "No spread entries");
      }
      break;
    default:
      break;
  }
}

// The spin offset of one axis.
static float EngParticlesSpinOffset(char mode, float angle, float amplitude) {
  switch (mode) {
    case ENG_PARTICLES_SPIN_SINE:
      return amplitude * std::sin(angle);
    case ENG_PARTICLES_SPIN_COSINE:
      return amplitude * std::cos(angle);
    // Unlike the sine modes, this is not bounded by the amplitude: the offset grows very large as
    // the angle nears a quarter or three quarters of a turn.
    case ENG_PARTICLES_SPIN_TANGENT:
      return amplitude * std::tan(angle);
    // Squaring keeps the offset on one side of the emitter, between 0 and the amplitude; the next
    // mode mirrors it to the other side.
    case ENG_PARTICLES_SPIN_SINE_SQUARED: {
      float s = std::sin(angle);
      return amplitude * s * s;
    }
    case ENG_PARTICLES_SPIN_MINUS_SINE_SQUARED: {
      float s = std::sin(angle);
      return -amplitude * s * s;
    }
    default:
      return 0.0f;
  }
}

// One colour channel of a new particle: the given value, or with `random` a
// draw between it and its partner.
static float EngParticlesDrawChannel(char random, float a, float b) {
  if (!random) return a;
  // Orders the pair first, so the two colours may be given either way round, channel by channel.
  return EngMiscRandRangeFloat(a < b ? a : b, a < b ? b : a, 0);
}

// All refusals come before the first write, so a refused slot stays free. The life is drawn early
// because the colour, alpha and size speeds are divided by it.
char EngParticles::CreateParticle(float dt, EngParticle* p) {
  if (!p) {
    DebugErrorAlt(ENG_FUNC, "No EngParticle");
    return 0;
  }
  if (!created) {
    DebugErrorAlt(ENG_FUNC, "Bad Parent");
    return 0;
  }
  if (!(parms.spread_factor > 0.0f)) {
    DebugErrorAlt(ENG_FUNC, "Parent spread factor <= 0");
    return 0;
  }
  // The step is a divisor in the birth position below. The negated form refuses NaN as well as 0
  // and negative steps.
  if (!(dt > 0.0f)) {
    DebugErrorAlt(ENG_FUNC, "time counter<= 0");
    return 0;
  }

  p->age = 0.0f;
  float life = EngMiscRandRangeFloat(parms.life_min, parms.life_max, 0);
  // Records the draw before clamping, so it can differ from the life the particle really gets.
  parms.last_life = life;
  // The lower bound keeps the divisions by life finite, even for a range of 0.
  p->life = EngMathClamp(life, 0.001f, 10000.0f);

  const Vector3d zero = {0.0f, 0.0f, 0.0f};
  // A reused slot still holds the values of its last particle, and the flags below may skip the
  // assignments. An inactive vel_scale therefore leaves 0, which makes the initial velocity 0
  // whatever the speed.
  p->acceleration = zero;
  p->vel_scale = zero;
  p->orbit_speed = zero;
  p->vel_turn_speed = zero;
  p->turn_speed = zero;
  if (parms.accel_active) EngMathSetVector3dFromRange3Var(&p->acceleration, &parms.accel);
  if (parms.vel_scale_active) EngMathSetVector3dFromRange3Var(&p->vel_scale, &parms.vel_scale);
  if (parms.orbit_active) EngMathSetVector3dFromRange3Var(&p->orbit_speed, &parms.orbit);
  if (parms.vel_turn_active) EngMathSetVector3dFromRange3Var(&p->vel_turn_speed, &parms.vel_turn);
  if (parms.turn_active) EngMathSetVector3dFromRange3Var(&p->turn_speed, &parms.turn);

  // Colour at birth, then its change per second towards the end colour.
  char random_start = parms.random_start_colour ? 1 : 0;
  p->colour.r = EngParticlesDrawChannel(random_start, parms.start_colour.r, parms.start_colour_2.r);
  p->colour.g = EngParticlesDrawChannel(random_start, parms.start_colour.g, parms.start_colour_2.g);
  p->colour.b = EngParticlesDrawChannel(random_start, parms.start_colour.b, parms.start_colour_2.b);
  p->colour.a = 1.0f;
  p->colour.r = EngMathClamp(p->colour.r, 0.0f, 1.0f);
  p->colour.g = EngMathClamp(p->colour.g, 0.0f, 1.0f);
  p->colour.b = EngMathClamp(p->colour.b, 0.0f, 1.0f);
  p->plain_colour = ColourRGBA{1.0f, 1.0f, 1.0f, 1.0f};
  char random_end = parms.random_end_colour ? 1 : 0;
  float end_r = EngParticlesDrawChannel(random_end, parms.end_colour.r, parms.end_colour_2.r);
  float end_g = EngParticlesDrawChannel(random_end, parms.end_colour.g, parms.end_colour_2.g);
  float end_b = EngParticlesDrawChannel(random_end, parms.end_colour.b, parms.end_colour_2.b);
  // Computed from the clamped birth colour so that the change ends on the end colour: red from 1
  // to 0 over a life of 2 seconds gives -0.5 per second.
  p->colour_speed.r = (end_r - p->colour.r) / p->life;
  p->colour_speed.g = (end_g - p->colour.g) / p->life;
  p->colour_speed.b = (end_b - p->colour.b) / p->life;

  p->alpha = EngMathClamp(parms.start_alpha, 0.0f, 1.0f);
  p->alpha_speed = (parms.end_alpha - p->alpha) / p->life;
  p->size = EngMathClamp(parms.start_size, 0.0001f, 10000.0f);
  p->size_speed = (parms.end_size - p->size) / p->life;

  // Birth along the emitter's motion since the last birth, then the spread.
  const Vector3d& from = prev_position;
  const Vector3d& to = parms.position;
  // The draw divided by dt is a fraction of the path: from 2 to 6 with dt 0.1 and a draw of 0.025,
  // x is 3. Each axis has its own draw, so a birth lies in the box between the two positions, not
  // necessarily on the straight line.
  p->position.x = from.x + EngMiscRandFloat(dt, 0) * (to.x - from.x) / dt;
  p->position.y = from.y + EngMiscRandFloat(dt, 0) * (to.y - from.y) / dt;
  p->position.z = from.z + EngMiscRandFloat(dt, 0) * (to.z - from.z) / dt;
  AddSpread(&p->position);
  // Later births in the same pass therefore start from the emitter's current position, with only
  // spread and spin added.
  prev_position = parms.position;

  // Direction in a cone about the x axis.
  float a = EngMiscRandFloat(ENG_MATH_TWO_PI, 0);
  // The tilt away from the x axis, converted from degrees; a is the turn around that axis. A tilt
  // of 0 sends the particle straight along x.
  float b = EngMiscRandFloat(parms.spray_angle, 0) * ENG_MATH_PI / 180.0f;
  float speed = EngMathClamp(parms.speed, 0.001f, 10000.0f);
  p->velocity.x = p->vel_scale.x * std::cos(b) * speed;
  p->velocity.y = p->vel_scale.y * std::sin(b) * std::cos(a) * speed;
  p->velocity.z = p->vel_scale.z * std::sin(b) * std::sin(a) * speed;

  // Drawn even while attraction is off, so live particles have a strength ready if it is switched
  // on later.
  p->attraction = EngMiscRandRangeFloat(parms.attract_min, parms.attract_max, 0);

  if (parms.spin_active) {
    // The angles belong to the system and move once per tick, so particles born in the same tick
    // get the same spin offset.
    p->position.x += EngParticlesSpinOffset(parms.spin_mode[0], parms.spin_angle[0], parms.spin_amplitude[0]);
    p->position.y += EngParticlesSpinOffset(parms.spin_mode[1], parms.spin_angle[1], parms.spin_amplitude[1]);
    p->position.z += EngParticlesSpinOffset(parms.spin_mode[2], parms.spin_angle[2], parms.spin_amplitude[2]);
  }
  // Copied only after spread and spin, so a newborn has no apparent movement from its unshifted
  // position.
  p->prev_position = p->position;

  p->fading_in = parms.fade_in ? 1 : 0;
  p->fade_in_alpha = 0.0f;
  return 1;
}

char EngParticles::UpdateParticle(EngParticle* p, float dt) {
  if (!created) {
    DebugErrorAlt(ENG_FUNC, "Bad Parent");
    return 0;
  }
  if (!p) return 0;

  p->age += dt;
  // Death is tested before any movement, so a particle is not moved or drawn on the tick that ends
  // its life. Only the age is reset; CreateParticle overwrites the rest on reuse.
  if (p->age >= p->life) {
    p->age = -1.0f;
    return 0;
  }

  p->prev_position = p->position;
  // Moves with the velocity from before this step's acceleration. From rest with acceleration 10
  // and dt 0.1, the first step moves 0 and the second 0.1.
  p->position.x += p->velocity.x * dt;
  p->position.y += p->velocity.y * dt;
  p->position.z += p->velocity.z * dt;
  p->velocity.x += p->acceleration.x * dt;
  p->velocity.y += p->acceleration.y * dt;
  p->velocity.z += p->acceleration.z * dt;

  if (parms.attract) {
    // Read from the record on every update, so live particles follow a moving emitter. Both work
    // fields are shared by the system and overwritten for each particle.
    attract_point = parms.position;
    attract_direction.x = parms.attract_x ? attract_point.x - p->position.x : 0.0f;
    attract_direction.y = parms.attract_y ? attract_point.y - p->position.y : 0.0f;
    attract_direction.z = parms.attract_z ? attract_point.z - p->position.z : 0.0f;
    EngMathUnifyNormal(&attract_direction);
    float pull = p->attraction * dt;
    p->velocity.x += attract_direction.x * pull;
    p->velocity.y += attract_direction.y * pull;
    p->velocity.z += attract_direction.z * pull;
  }

  if (parms.orbit_active) {
    EngMatrix turn;
    turn.SetRotationXYZMatrix(p->orbit_speed.x * dt, p->orbit_speed.y * dt, p->orbit_speed.z * dt);
    turn.TransformVectorByMatrix(&p->position);
  }
  // The position has already moved, so the turned velocity first takes effect on the next step.
  if (parms.vel_turn_active) {
    EngMatrix turn;
    turn.SetRotationXYZMatrix(p->vel_turn_speed.x * dt, p->vel_turn_speed.y * dt, p->vel_turn_speed.z * dt);
    turn.TransformVectorByMatrix(&p->velocity);
  }

  p->colour.r += p->colour_speed.r * dt;
  p->colour.g += p->colour_speed.g * dt;
  p->colour.b += p->colour_speed.b * dt;
  p->size += p->size_speed * dt;

  // Fading in: one alpha unit per second up to the start alpha, then on
  // towards the end alpha over the rest of the life.
  if (p->fading_in) {
    // With a start alpha of 0.5 and steps of 0.25, the fade ends at age 0.5. If the life is 2.5
    // and the end alpha 0, the new alpha speed is -0.5 / 2, or -0.25 per second.
    p->fade_in_alpha += dt;
    if (p->fade_in_alpha >= parms.start_alpha) {
      p->fading_in = 0;
      p->alpha = p->fade_in_alpha;
      if (p->life > p->age) p->alpha_speed = (parms.end_alpha - p->alpha) / (p->life - p->age);
    }
  } else {
    p->alpha += p->alpha_speed * dt;
  }
  // Written to both colours, so switching `coloured` on a running system does not change how
  // opaque its particles are.
  float drawn = p->fading_in ? p->fade_in_alpha : p->alpha;
  p->colour.a = drawn;
  p->plain_colour.a = drawn;

  if (p->colour.r < 0.0f) p->colour.r = 0.0f;
  if (p->colour.g < 0.0f) p->colour.g = 0.0f;
  if (p->colour.b < 0.0f) p->colour.b = 0.0f;
  return 1;
}

// ---- Drawing ---------------------------------------------------------------------------------

char EngParticles::Render() {
  EngDevice* device = eng_main_device;
  if (!device || !device->IsReady()) return 0;
  if (!created || !particles) return 0;

  char depth_was_on = 0;
  // Stays 0 when the depth test is kept, so the restore at the end does not switch on something
  // that was not switched off here.
  if (!parms.keep_depth_test) depth_was_on = device->TurnOffDepthBufferIfNeeded();
  char lighting_was_on = device->TurnOffLightingIfNeeded();
  char two_sided = parms.two_sided ? 1 : 0;
  char two_sided_before = device->AreTwoSidedPolygonsOn() ? 1 : 0;
  char two_sided_changed = 0;
  // The device is called only on a real difference, and the flag makes the restore below match.
  // Both values were reduced to 0 or 1 so that they compare properly.
  if (two_sided != two_sided_before) {
    device->ShowTwoSidedPolygons(two_sided);
    two_sided_changed = 1;
  }

  // Source and destination factors of each blend mode.
  static const int* const kBlendFactors[][2] = {
      {&EDEV_BLEND_SRC_ALPHA, &EDEV_BLEND_ONE},
      {&EDEV_BLEND_DEST_COLOUR, &EDEV_BLEND_ONE},
      {&EDEV_BLEND_INV_DEST_COLOUR, &EDEV_BLEND_SRC_COLOUR},
      {&EDEV_BLEND_ZERO, &EDEV_BLEND_INV_SRC_COLOUR},
      {&EDEV_BLEND_SRC_ALPHA, &EDEV_BLEND_INV_SRC_ALPHA},
      {&EDEV_BLEND_SRC_ALPHA_SATURATE, &EDEV_BLEND_INV_SRC_ALPHA},
  };
  const int mode = parms.blend_mode;
  if (mode >= 0 && mode < static_cast<int>(std::size(kBlendFactors))) {
    // The table holds addresses, so the factor values are read at the moment of drawing, not when
    // the table is set up.
    device->EnableSpecificBlending(*kBlendFactors[mode][0], *kBlendFactors[mode][1]);
  } else {
    // The device reports the unknown type and keeps the caller's blending.
    device->EnableBlendingType(99);
  }

  // With another device type the state is still set and restored and 1 is returned, but no
  // particle is drawn.
  if (eng_main_device_type == ENG_DEVICE_TYPE_GL && eng_main_device_gl) RenderParticles_GL();

  if (two_sided_changed) device->ShowTwoSidedPolygons(two_sided_before);
  device->DisableBlending();
  if (depth_was_on) device->TurnOnDepthBuffer();
  if (lighting_was_on) device->TurnOnLighting();
  return 1;
}

// ---- Spread entries --------------------------------------------------------------------------

void EngParticles_SetParmsSpreadEntries(EngParticleSystemParms* parms, EngUInt32 count, IVector2d** entries) {
  if (!parms) return;
  if (count == 0 || !entries || !*entries) {
    // The box fields keep their old values; AddSpread looks at the count and the pointer first and
    // does not reach them.
    parms->spread_count = 0;
    parms->spread_entries = nullptr;
    return;
  }
  parms->spread_count = count;
  parms->spread_entries = *entries;
  // The box of the entries themselves, whatever their range.
  const IVector2d* e = *entries;
  // 64 bits, since the distance between two 32-bit coordinates may not fit in 32: from
  // -2,000,000,000 to 2,000,000,000 is 4,000,000,000.
  EngInt64 min_x = e[0].x, max_x = e[0].x, min_y = e[0].y, max_y = e[0].y;
  for (EngUInt32 i = 1; i < count; i++) {
    if (e[i].x < min_x) min_x = e[i].x;
    if (e[i].x > max_x) max_x = e[i].x;
    if (e[i].y < min_y) min_y = e[i].y;
    if (e[i].y > max_y) max_y = e[i].y;
  }
  // The distance between the extremes, not a number of columns: x values from 10 to 50 give 40, so
  // AddSpread's fraction runs from 0 to exactly 1.
  EngInt64 width = max_x - min_x, height = max_y - min_y;
  parms->spread_x = static_cast<int>(min_x);
  parms->spread_width = static_cast<int>(width > INT32_MAX ? INT32_MAX : width);
  parms->spread_y = static_cast<int>(min_y);
  parms->spread_height = static_cast<int>(height > INT32_MAX ? INT32_MAX : height);
}
