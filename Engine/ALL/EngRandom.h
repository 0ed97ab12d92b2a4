// Random numbers and animated values.
//
// - EngRandom: the Mersenne Twister MT19937, seeded from the system's random
//   device or from a 32-bit seed; eng_random_main stands behind the
//   EngRandom... free functions.
// - The EngMiscRand... family: draws from the platform's generator (rand()),
//   which the program object seeds once at start-up.
// - Values moved toward targets at a speed, and values animated once per
//   frame by the frame time (eng_main_frames_per_second, seconds per frame)
//   or by the clock (eng_main_current_time): throb and sine waves, traverse,
//   blend and changing values.
//
// Main thread only: nothing here is locked.
#ifndef ENGRANDOM_H
#define ENGRANDOM_H

#include <cstddef>

#include "EngMath.h"
#include "EngTypes.h"

// ---- The generator underneath -------------------------------------------------

#define RK_STATE_LEN 624

struct rk_state {
  EngUInt32 key[RK_STATE_LEN];
  // 0 to 624; 624 means the state is regenerated before the next draw.
  EngInt32 pos;
  // A spare normal deviate of rk_gauss.
  EngInt32 has_gauss;
  double gauss;
};

// Seeds with one 32-bit value (the published MT19937 seeding).
void rk_seed(EngUInt32 seed, rk_state* state);
// Seeds from the system's random device; when it cannot be read, from a
// hash of the process id, the time of day and the processor clock. Returns
// 0 when the device was used, 1 for the fallback.
int rk_randomseed(rk_state* state);
// The next 32-bit number.
EngUInt32 rk_random(rk_state* state);
// The next number shifted right by 1, and the number itself.
long rk_long(rk_state* state);
unsigned long rk_ulong(rk_state* state);
// A number from 0 to max inclusive, without bias.
EngUInt32 rk_interval(EngUInt32 max, rk_state* state);
// A double in [0, 1) with 53 random bits, from two draws.
double rk_double(rk_state* state);
// `size` bytes from successive draws, lowest byte first.
void rk_fill(void* buffer, size_t size, rk_state* state);
// Reads `size` bytes from "/dev/urandom" ("/dev/random" when `strong`);
// 0 on success, 1 on failure.
int rk_devfill(void* buffer, size_t size, int strong);
// The device, else rk_fill; returns what the device read returned.
int rk_altfill(void* buffer, size_t size, int strong, rk_state* state);
// A standard normal deviate (polar method); every second one is the spare
// of the call before.
double rk_gauss(rk_state* state);

// Test seam: the system source used by rk_randomseed and rk_altfill, with
// rk_devfill's contract. Null restores the device.
typedef int (*EngRandomSystemSourceFunc)(void* buffer, size_t size, int strong);
void EngRandomSetSystemSource(EngRandomSystemSourceFunc source);

// ---- EngRandom ------------------------------------------------------------

class EngRandom {
 public:
  rk_state state;

  // Cleared and seeded from the system.
  EngRandom();
  // Cleared and seeded with `seed`.
  explicit EngRandom(unsigned seed);

  void Init();
  void InitWithSeed(unsigned seed);

  unsigned RandomUnsigned();
  // True with probability n / (n + 1); false without a draw for n below 1.
  char RandomChance(int n);
  // A draw mod 2147483646.
  int RandomSigned();
  // A value in [0, |max|) on a grid fitting its size (see EngMiscRandFloat);
  // with `random_sign` one more draw makes it negative half of the time.
  float RandomFloat(float max, char random_sign);
  // -1 for an even draw, 1 for an odd one.
  int RandomSign();
  // min + RandomFloat(max - min, 0), or min when min is not below max;
  // `random_sign` as above.
  float RandomRangeFloat(float min, float max, char random_sign);
};

extern EngRandom eng_random_main;

void EngRandomInit();
void EngRandomInitWithSeed(unsigned seed);
unsigned EngRandomUnsigned();
int EngRandomSigned();
float EngRandomFloat(float max, char random_sign);
int EngRandomSign();
char EngRandomChance(int n);
float EngRandomRangeFloat(float min, float max, char random_sign);

// ---- The platform generator -------------------------------------------------

// A value in [0, |max|): with a scale s of 10^6, 10^5, 10^4, 10^3, 100 or 1
// for |max| below 0.01, 0.1, 1, 10, 100 or from 100 on, it is
// (rand() mod trunc(|max| s)) / s; 0 without a draw when trunc(|max| s) is
// 0. With `random_sign` one more draw makes it negative half of the time.
float EngMiscRandFloat(float max, char random_sign);
double EngMiscRandDouble(double max, char random_sign);
// min + EngMiscRandFloat(max - min, 0), or min when min is not below max;
// `random_sign` as above.
float EngMiscRandRangeFloat(float min, float max, char random_sign);
double EngMiscRandRangeDouble(double min, double max, char random_sign);
// -1 or 1.
int EngMiscRandSign();
// rand() mod (n + 1) above 0; false for n below 1.
char EngMiscRandChance(int n);
// rand() mod n equal to 0; true for n below 2.
char EngMiscRand1InN(int n);
// min + rand() mod (max - min), or min when max is not above min.
int EngMiscRandRangeInt(int min, int max, char random_sign);
unsigned EngMiscRandRangeULong(unsigned min, unsigned max);

// ---- Comparing and moving values --------------------------------------------

// Equal, or the relative difference (b - a) / b (over a when b is 0) below
// 0.001 (0.1 for the "quite" form) in size.
char EngMiscFloatsAreNearlyEqual(float a, float b);
char EngMiscFloatsAreQuiteNearlyEqual(float a, float b);

// Moves pos toward target so that the axis with the largest distance moves
// by at most `speed` and all axes arrive together; never past the target.
// `fraction` (may be null) receives the part of the way moved. 1 when
// arrived (also for a null vector), else 0.
char EngMiscMoveVectorAtSpeed(Vector3d* pos, const Vector3d* target, float speed, float* fraction);
char EngMiscMoveVectorAtSpeed4D(Vector4d* pos, const Vector4d* target, float speed, float* fraction);
// The same; arrived when the fraction is at least 1 - tolerance.
char EngMiscMoveVectorAtSpeed2(Vector3d* pos, const Vector3d* target, float speed, float tolerance);
char EngMiscMoveVectorAtSpeed2D(Vector2d* pos, const Vector2d* target, float speed);

// Raises *v to min, then lowers it to max; nothing for null.
void EngMiscKeepInRangeFloat(float* v, float min, float max);
// Steps *v by speed toward target, landing exactly on it; 1 when there
// (0 for null).
char EngMiscMoveFloatAtSpeed(float* v, float target, float speed);
// The same step; 1 when it lands on the target or starts there (1 for null).
char EngMiscChangeVariableAtSpeedToDesiredAmount(float* v, float target, float speed);
char EngMiscChangeVariableAtSpeedToDesiredAmount(float* v, float target, float rise_speed, float fall_speed);
// False while the clock is before *next_time; else *next_time = now +
// interval and true.
char EngMiscHasTimeRepeated(double* next_time, double interval);

// Which side of the line through a and b the point p lies on: the signed
// cross product (b - a) x (p - a), in the x-y or the x-z plane; the Perp
// forms give the dot product (b - a) . (p - a), the side of the
// perpendicular through a. 0 for a null vector.
float EngMiscGetSideOfLinePointIsOn2D(const Vector3d* a, const Vector3d* b, const Vector3d* p);
float EngMiscGetSideOfLinePointIsOn2DXZ(const Vector3d* a, const Vector3d* b, const Vector3d* p);
float EngMiscGetSideOfLinePointIsOn2DPerp(const Vector3d* a, const Vector3d* b, const Vector3d* p);
float EngMiscGetSideOfLinePointIsOn2DPerpXZ(const Vector3d* a, const Vector3d* b, const Vector3d* p);

// A power of two near n: 2 below 2, 4 below 6, 8 below 12 ... 8192 below
// 12288; from 12288 on the smallest power of two not below n (0, reported,
// above 2^31).
unsigned EngMiscGetClosestPowerOf2(unsigned n);

// *v += *dir x step; at or beyond max (moving up) or min (moving down) the
// value is set to that bound, the direction turns and 1 is returned.
char EngMiscBounceVariable(float* v, char* dir, float min, float max, float step);

// ---- Waves --------------------------------------------------------------------
// Each adds 2 x step to the phase and returns a value from 0 to 1. Flag
// pointers may be null.

// (1 - cos phase) / 2 over a phase of 0 to 4 pi: 0, 1, 0, 1, 0. `cycled`
// is set when the phase passes 2 pi, wraps at 4 pi (or below -pi / 2), or
// goes backwards.
float EngMiscThrobEffect(float* phase, float step, char* cycled);
// The same curve over 0 to 2 pi; `wrapped` when the phase wraps at 2 pi.
float EngMiscSineWaveEffect(float* phase, float step, char* wrapped);
// Rises from 0 to 1 over 0 to pi, then starts again.
float EngMiscHalfSineWaveEffect(float* phase, float step, char* wrapped);

// ---- Traverse -----------------------------------------------------------------

enum EngMiscTraverseType : EngInt32 {
  ENG_MISC_TRAVERSE_HOLD = 1,
  ENG_MISC_TRAVERSE_LINEAR_RISE = 2,
  ENG_MISC_TRAVERSE_EASED_RISE = 3,
  ENG_MISC_TRAVERSE_REPEATING_RAMP = 4,
  ENG_MISC_TRAVERSE_REPEATING_EASED_RISE = 5,
  ENG_MISC_TRAVERSE_PING_PONG = 6,
  ENG_MISC_TRAVERSE_WAVE = 7,
};

struct EngMiscTraverseVar {
  EngMiscTraverseType type;
  // Units per second.
  float speed;
  // Radians, for the wave types.
  float phase;
  // 1 or -1, for ping-pong.
  EngInt8 direction;
  float value;
};

// Clears the record and sets type, speed, phase 0, direction 1, value 0.
// Returns 0.
char EngMiscSetupTraverseVar(EngMiscTraverseVar* var, EngMiscTraverseType type, float speed);
// Advances by speed x frame time and returns the value; `done` (may be
// null) as the type says.
float EngMiscTraverseVarTick(EngMiscTraverseVar* var, char* done);

// ---- Blend ------------------------------------------------------------------------

// Rises from the start to the top, holds, falls to the bottom, waits, and
// rises again. The caller fills the first nine fields.
struct EngMiscBlendVar {
  // 0 or below counts as 1.
  float rate_multiplier;
  float start;
  float bottom;
  float top;
  // Units per second.
  float rise_speed;
  float fall_speed;
  // Seconds.
  double first_wait;
  double hold_time;
  double bottom_wait;
  // 0 to 6.
  EngUInt8 stage;
  // A clock value.
  double next_time;
  float current;
};

// Restarts from the start value at the next update; 1 (0 for null).
char EngMiscRestartBlendVar(EngMiscBlendVar* var);
// One step, once per frame; 1 when a cycle ended.
char EngMiscUpdateBlendVar(EngMiscBlendVar* var);

// ---- Changing value ---------------------------------------------------------------

// A value that waits a random time, picks a random target, moves to it at
// a random speed and starts again.
struct EngMiscChangeVarFloat2 {
  char setup;
  double min_wait, max_wait;
  float min, max;
  char random_sign;
  // 0.0 or 1.0.
  float angle;
  float max_change;
  float min_speed, max_speed;
  float current;
  char moving;
  // 0 when no change is scheduled.
  double next_change_time;
  float speed;
  float target;
};

float EngMiscSetupChangeVarFloat(double min_wait, double max_wait, float min, float max, char random_sign,
                                 char angle, float max_change, float min_speed, float max_speed,
                                 char random_start, EngMiscChangeVarFloat2* var);
// One step, once per frame; returns the current value (0, with nothing
// changed, before the graphics device exists).
float EngMiscChangeVarFloatTick(EngMiscChangeVarFloat2* var);

#endif
