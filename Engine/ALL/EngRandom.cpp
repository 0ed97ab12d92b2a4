/*
 * Produces random numbers from two separate sources and moves values over time. EngRandom objects
 * draw from their own MT19937 state, and the free EngRandom functions share one global object; the
 * EngMiscRand functions draw from the C library's rand(), so seeding one source leaves the other
 * alone. Both put their floats on a decimal grid chosen by LadderScale. The throb, traverse, blend
 * and changing-value functions keep their progress in variables owned by the caller and advance it
 * by one step per call. The last three scale their speeds by eng_main_frames_per_second.
 */
#include "EngRandom.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"

// ---- MT19937 ------------------------------------------------------------------

#define RK_M 397
#define RK_MATRIX_A 0x9908b0dfu
// The two masks split a word into its top bit and its lower 31 bits; Regenerate joins the top bit
// of one word to the lower bits of the next.
#define RK_UPPER_MASK 0x80000000u
#define RK_LOWER_MASK 0x7fffffffu

// Where rk_randomseed and rk_altfill take system bytes from (null: device).
static EngRandomSystemSourceFunc er_system_source = nullptr;

// The global eng_random_main seeds itself when it is constructed, normally before main, so a
// source set later reaches it only through another EngRandomInit.
void EngRandomSetSystemSource(EngRandomSystemSourceFunc source) { er_system_source = source; }

// A result of 0 means the buffer was filled and anything else means failure, so a custom source
// has to follow the same convention as rk_devfill.
static int SystemFill(void* buffer, size_t size, int strong) {
  if (er_system_source) return er_system_source(buffer, size, strong);
  return rk_devfill(buffer, size, strong);
}

void rk_seed(EngUInt32 seed, rk_state* state) {
  if (!state) return;
  state->key[0] = seed;
  for (int i = 1; i < RK_STATE_LEN; i++) {
    EngUInt32 previous = state->key[i - 1];
    // The product wraps at 32 bits by design. Adding the index keeps seed 0 from producing an
    // all-zero state: word 0 is 0, but word 1 becomes 1.
    state->key[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<EngUInt32>(i);
  }
  // An index at the end makes the next rk_random regenerate before it hands out a word. The spare
  // gaussian is dropped too, or the first rk_gauss after seeding would still depend on the old
  // sequence.
  state->pos = RK_STATE_LEN;
  state->has_gauss = 0;
  state->gauss = 0.0;
}

// Thomas Wang's 32-bit integer hash.
static EngUInt32 rk_hash(EngUInt32 key) {
  key += ~(key << 15);
  key ^= (key >> 10);
  key += (key << 3);
  key ^= (key >> 6);
  key += ~(key << 11);
  key ^= (key >> 16);
  return key;
}

// For a valid state, a result of 1 means that the system bytes were not to be had and the clock
// was used instead; the state is seeded and usable either way.
int rk_randomseed(rk_state* state) {
  if (!state) return 1;
  if (SystemFill(state->key, sizeof(state->key), 0) == 0) {
    // Word 0 must not leave the whole state zero.
    state->key[0] |= 0x80000000u;
    state->pos = RK_STATE_LEN;
    state->has_gauss = 0;
    state->gauss = 0.0;
    return 0;
  }
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  // Process ids and clock readings differ mostly in their low bits, so each is hashed over the
  // whole word before they are combined.
  EngUInt32 seed = rk_hash(static_cast<EngUInt32>(getpid())) ^ rk_hash(static_cast<EngUInt32>(tv.tv_sec)) ^
                   rk_hash(static_cast<EngUInt32>(tv.tv_usec)) ^ rk_hash(static_cast<EngUInt32>(clock()));
  // This rewrites the entire state, so bytes left by a partly failed system fill do not survive.
  rk_seed(seed, state);
  return 1;
}

// Regenerates all 624 words.
static void Regenerate(rk_state* state) {
  // Works in place and in ascending order, split into three parts so that no index needs a modulo.
  // Words 0 to 226 mix in old words 397 places ahead, words 227 to 622 mix in words 227 places
  // back that are already new, and the last word pairs with the new word 0.
  EngUInt32* key = state->key;
  int i = 0;
  for (; i < RK_STATE_LEN - RK_M; i++) {
    EngUInt32 y = (key[i] & RK_UPPER_MASK) | (key[i + 1] & RK_LOWER_MASK);
    key[i] = key[i + RK_M] ^ (y >> 1) ^ ((y & 1u) ? RK_MATRIX_A : 0u);
  }
  for (; i < RK_STATE_LEN - 1; i++) {
    EngUInt32 y = (key[i] & RK_UPPER_MASK) | (key[i + 1] & RK_LOWER_MASK);
    key[i] = key[i + (RK_M - RK_STATE_LEN)] ^ (y >> 1) ^ ((y & 1u) ? RK_MATRIX_A : 0u);
  }
  EngUInt32 y = (key[RK_STATE_LEN - 1] & RK_UPPER_MASK) | (key[0] & RK_LOWER_MASK);
  key[RK_STATE_LEN - 1] = key[RK_M - 1] ^ (y >> 1) ^ ((y & 1u) ? RK_MATRIX_A : 0u);
  state->pos = 0;
}

EngUInt32 rk_random(rk_state* state) {
  // The index points at the next unused word. The shifts below work on a copy, because Regenerate
  // needs the raw words left in the state.
  if (state->pos < 0 || state->pos >= RK_STATE_LEN) Regenerate(state);
  EngUInt32 y = state->key[state->pos++];
  y ^= (y >> 11);
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= (y >> 18);
  return y;
}

// Dropping one bit leaves 0 to 2^31 - 1, which is not negative even where long has 32 bits.
long rk_long(rk_state* state) { return static_cast<long>(rk_random(state) >> 1); }

unsigned long rk_ulong(rk_state* state) { return rk_random(state); }

EngUInt32 rk_interval(EngUInt32 max, rk_state* state) {
  if (max == 0) return 0;
  // Copies the highest set bit into every lower place, then redraws values above max, which keeps
  // all results from 0 to max inclusive equally likely. For max 5 the mask is 7, and a 6 or 7 is
  // thrown away. The number of draws therefore varies.
  EngUInt32 mask = max;
  mask |= mask >> 1;
  mask |= mask >> 2;
  mask |= mask >> 4;
  mask |= mask >> 8;
  mask |= mask >> 16;
  EngUInt32 value;
  while ((value = (rk_random(state) & mask)) > max) {
  }
  return value;
}

double rk_double(rk_state* state) {
  // Takes 27 bits from the first draw and 26 from the second, together the 53 bits a double can
  // hold exactly. Dividing a * 2^26 + b by 2^53 gives a result from 0 up to but not including 1.
  EngUInt32 a = rk_random(state) >> 5, b = rk_random(state) >> 6;
  return (a * 67108864.0 + b) / 9007199254740992.0;
}

void rk_fill(void* buffer, size_t size, rk_state* state) {
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  while (size >= 4) {
    // Bytes are taken low end first by shifting, so the same state gives the same bytes on any
    // byte order. A remainder of 1 to 3 bytes costs one more whole draw: 6 bytes use two draws.
    EngUInt32 r = rk_random(state);
    *bytes++ = static_cast<unsigned char>(r & 0xff);
    *bytes++ = static_cast<unsigned char>((r >> 8) & 0xff);
    *bytes++ = static_cast<unsigned char>((r >> 16) & 0xff);
    *bytes++ = static_cast<unsigned char>((r >> 24) & 0xff);
    size -= 4;
  }
  if (size == 0) return;
  EngUInt32 r = rk_random(state);
  while (size-- > 0) {
    *bytes++ = static_cast<unsigned char>(r & 0xff);
    r >>= 8;
  }
}

int rk_devfill(void* buffer, size_t size, int strong) {
  if (!buffer) return 1;
  int fd = open(strong ? "/dev/random" : "/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(fd, bytes + done, size - done);
    // A signal may interrupt the read before it delivers anything, so that case is retried. Short
    // reads go round the loop again; end of file or another error ends it, and the buffer may then
    // be partly filled.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  return done == size ? 0 : 1;
}

int rk_altfill(void* buffer, size_t size, int strong, rk_state* state) {
  int result = SystemFill(buffer, size, strong);
  // The system's status is returned unchanged, so a non-zero result tells the caller that the
  // bytes came from the generator, not that the buffer was left empty.
  if (result != 0) rk_fill(buffer, size, state);
  return result;
}

double rk_gauss(rk_state* state) {
  // Each accepted pair below yields two gaussian values. One is returned and the other waits here,
  // so every second call makes no draw.
  if (state->has_gauss) {
    double spare = state->gauss;
    state->has_gauss = 0;
    state->gauss = 0.0;
    return spare;
  }
  double x1, x2, r2;
  // Keeps only points inside the unit circle. Zero is refused as well, since the logarithm and the
  // division below cannot take it. With x1 and x2 both 0.5, r2 is 0.5, f is about 1.665 and both
  // values are about 0.83.
  do {
    x1 = 2.0 * rk_double(state) - 1.0;
    x2 = 2.0 * rk_double(state) - 1.0;
    r2 = x1 * x1 + x2 * x2;
  } while (r2 >= 1.0 || r2 == 0.0);
  double f = std::sqrt(-2.0 * std::log(r2) / r2);
  state->gauss = f * x1;
  state->has_gauss = 1;
  return f * x2;
}

// ---- The precision ladder ---------------------------------------------------------

// The grid of a random float below m: 1 / scale.
static float LadderScale(float m) {
  if (m < 0.01f) return 1000000.0f;
  if (m < 0.1f) return 100000.0f;
  if (m < 1.0f) return 10000.0f;
  if (m < 10.0f) return 1000.0f;
  if (m < 100.0f) return 100.0f;
  // From 100 up the results are whole numbers: 100 gives 0 to 99, while 99.5 still gives
  // hundredths up to 99.49.
  return 1.0f;
}

// The number of grid steps below m (m x scale truncated); 0 when there are
// none (also for NaN), saturated for huge values.
static EngUInt64 LadderSteps(float m, float scale) {
  float scaled = m * scale;
  // The test is negated so that NaN, which fails every comparison, also ends here. A limit of
  // 0.0000005 scales to 0.5, less than one step, and callers then return 0 without drawing.
  if (!(scaled >= 1.0f)) return 0;
  // Converting a float of 2^64 or more to 64 bits is undefined; the cut-off lies just below that.
  if (scaled >= 1.8e19f) return UINT64_MAX;
  return static_cast<EngUInt64>(scaled);
}

// ---- EngRandom ------------------------------------------------------------

EngRandom eng_random_main;

EngRandom::EngRandom() {
  memset(&state, 0, sizeof(state));
  Init();
}

EngRandom::EngRandom(unsigned seed) {
  memset(&state, 0, sizeof(state));
  InitWithSeed(seed);
}

void EngRandom::Init() { rk_randomseed(&state); }

void EngRandom::InitWithSeed(unsigned seed) { rk_seed(seed, &state); }

unsigned EngRandom::RandomUnsigned() { return rk_random(&state); }

char EngRandom::RandomChance(int n) {
  // The chance of a 1 is n in n + 1: n = 1 gives one in two and n = 3 gives three in four. Below 1
  // the answer is 0 and no draw is used.
  if (n < 1) return 0;
  EngUInt32 sides = static_cast<EngUInt32>(n) + 1u;
  return (rk_random(&state) % sides) > 0 ? 1 : 0;
}

// The remainder lies between 0 and 2147483645, so the result is not negative.
int EngRandom::RandomSigned() { return static_cast<int>(rk_random(&state) % 2147483646u); }

float EngRandom::RandomFloat(float max, char random_sign) {
  float m = std::fabs(max);
  float scale = LadderScale(m);
  // Only the magnitude of max counts. For 2.5 the scale is 1000, which makes 2500 steps and
  // results from 0 to 2.499. A random sign costs a second draw, so the flag changes the sequence
  // that follows.
  EngUInt64 steps = LadderSteps(m, scale);
  if (steps == 0) return 0.0f;
  float result = static_cast<float>(rk_random(&state) % steps) / scale;
  if (!(result < m)) DebugErrorAlt(ENG_FUNC, "Function not working properly");
  if (random_sign && (rk_random(&state) & 1u) == 0) result = -result;
  return result;
}

int EngRandom::RandomSign() { return (rk_random(&state) & 1u) ? 1 : -1; }

float EngRandom::RandomRangeFloat(float min, float max, char random_sign) {
  // When min is not below max the result is min. The width of the range, not its bounds, picks the
  // grid: 2 to 5 moves in thousandths. The sign is turned on the finished value, so that range can
  // also give -5 to -2.
  float result = min;
  if (min < max) result = min + RandomFloat(max - min, 0);
  if (random_sign && (rk_random(&state) & 1u) == 0) result = -result;
  return result;
}

void EngRandomInit() { eng_random_main.Init(); }
void EngRandomInitWithSeed(unsigned seed) { eng_random_main.InitWithSeed(seed); }
unsigned EngRandomUnsigned() { return eng_random_main.RandomUnsigned(); }
int EngRandomSigned() { return eng_random_main.RandomSigned(); }
float EngRandomFloat(float max, char random_sign) { return eng_random_main.RandomFloat(max, random_sign); }
int EngRandomSign() { return eng_random_main.RandomSign(); }
char EngRandomChance(int n) { return eng_random_main.RandomChance(n); }
float EngRandomRangeFloat(float min, float max, char random_sign) {
  return eng_random_main.RandomRangeFloat(min, max, random_sign);
}

// ---- The platform generator -------------------------------------------------

// rand() gives 0 to RAND_MAX (2^31 - 1); an even draw turns the sign.
static char PlatformDrawTurnsSign() { return (rand() & 1) == 0 ? 1 : 0; }

float EngMiscRandFloat(float max, char random_sign) {
  float m = std::fabs(max);
  float scale = LadderScale(m);
  EngUInt64 steps = LadderSteps(m, scale);
  if (steps == 0) return 0.0f;
  // With max 0.5 there are 5000 steps of 1/10000, so a draw of 12345 leaves 2345 and gives 0.2345.
  float result = static_cast<float>(static_cast<EngUInt64>(rand()) % steps) / scale;
  if (!(result < m) || result < 0.0f) DebugErrorAlt(ENG_FUNC, "Function not working properly");
  if (random_sign && PlatformDrawTurnsSign()) result = -result;
  return result;
}

double EngMiscRandDouble(double max, char random_sign) {
  // The value passes through float, so the result has the float version's grid and precision.
  return EngMiscRandFloat(static_cast<float>(max), random_sign);
}

float EngMiscRandRangeFloat(float min, float max, char random_sign) {
  float result = min;
  if (min < max) result = min + EngMiscRandFloat(max - min, 0);
  if (random_sign && PlatformDrawTurnsSign()) result = -result;
  return result;
}

double EngMiscRandRangeDouble(double min, double max, char random_sign) {
  double result = min;
  if (min < max) result = min + static_cast<double>(EngMiscRandFloat(static_cast<float>(max - min), 0));
  if (random_sign && PlatformDrawTurnsSign()) result = -result;
  return result;
}

int EngMiscRandSign() { return (rand() & 1) ? 1 : -1; }

char EngMiscRandChance(int n) {
  if (n < 1) return 0;
  // Widened to 64 bits because n + 1 would overflow an int when n is the largest int.
  EngInt64 sides = static_cast<EngInt64>(n) + 1;
  return (rand() % sides) > 0 ? 1 : 0;
}

char EngMiscRand1InN(int n) {
  // Here n = 4 gives a 1 one time in four, whereas EngMiscRandChance(4) gives it four times in
  // five.
  if (n < 2) return 1;
  return (rand() % n) == 0 ? 1 : 0;
}

int EngMiscRandRangeInt(int min, int max, char random_sign) {
  int result = min;
  if (max > min) {
    // The difference of two ints may not fit in an int, hence 64 bits. The upper bound is
    // excluded: 3 to 7 gives 3, 4, 5 or 6.
    EngInt64 span = static_cast<EngInt64>(max) - min;
    result = static_cast<int>(min + rand() % span);
  }
  // The smallest int has no positive counterpart, so it keeps its sign.
  if (random_sign && PlatformDrawTurnsSign() && result != INT32_MIN) result = -result;
  return result;
}

unsigned EngMiscRandRangeULong(unsigned min, unsigned max) {
  if (max <= min) return min;
  return min + static_cast<unsigned>(static_cast<unsigned>(rand()) % (max - min));
}

// ---- Comparing and moving values --------------------------------------------

static char FloatsWithin(float a, float b, float limit) {
  // Equal values leave first, so at least one is non-zero below and the divisor cannot be 0. Zero
  // against any other finite value gives a ratio of size 1 and fails both limits used here. 100
  // and 100.05 differ by about 0.0005 and pass the 0.001 limit.
  if (a == b) return 1;
  float relative = (b != 0.0f) ? (b - a) / b : (b - a) / a;
  return std::fabs(relative) < limit ? 1 : 0;
}

char EngMiscFloatsAreNearlyEqual(float a, float b) { return FloatsWithin(a, b, 0.001f); }
char EngMiscFloatsAreQuiteNearlyEqual(float a, float b) { return FloatsWithin(a, b, 0.1f); }

// Moves `count` components of pos toward target (see the header); writes
// the fraction moved when asked and returns it (1 when there already).
static float MoveComponents(float* pos, const float* target, int count, float speed, float* fraction) {
  // Four slots, so count must not exceed 4. Speed limits the component with the farthest to go,
  // not the straight-line distance: from (0, 0) to (10, 5) at speed 2 the fraction is 0.2 and the
  // move is (2, 1).
  float distance[4];
  float largest = 0.0f;
  for (int i = 0; i < count; i++) {
    distance[i] = target[i] - pos[i];
    float size = std::fabs(distance[i]);
    if (size > largest) largest = size;
  }
  // Nothing is written in this case, so *fraction keeps whatever the caller had in it.
  if (largest == 0.0f) return 1.0f;
  float f = (speed <= largest) ? speed / largest : 1.0f;
  // On the last step the target is copied, since adding the distance could miss it by a rounding
  // error and callers may compare for equality.
  for (int i = 0; i < count; i++) pos[i] = (f == 1.0f) ? target[i] : pos[i] + distance[i] * f;
  if (fraction) *fraction = f;
  return f;
}

char EngMiscMoveVectorAtSpeed(Vector3d* pos, const Vector3d* target, float speed, float* fraction) {
  // Null counts as arrived, so a caller waiting for the move to finish does not wait for ever.
  if (!pos || !target) return 1;
  float p[3] = {pos->x, pos->y, pos->z};
  const float t[3] = {target->x, target->y, target->z};
  float f = MoveComponents(p, t, 3, speed, fraction);
  *pos = {p[0], p[1], p[2]};
  return f == 1.0f ? 1 : 0;
}

char EngMiscMoveVectorAtSpeed4D(Vector4d* pos, const Vector4d* target, float speed, float* fraction) {
  if (!pos || !target) return 1;
  float p[4] = {pos->x, pos->y, pos->z, pos->w};
  const float t[4] = {target->x, target->y, target->z, target->w};
  float f = MoveComponents(p, t, 4, speed, fraction);
  *pos = {p[0], p[1], p[2], p[3]};
  return f == 1.0f ? 1 : 0;
}

char EngMiscMoveVectorAtSpeed2(Vector3d* pos, const Vector3d* target, float speed, float tolerance) {
  if (!pos || !target) return 1;
  float p[3] = {pos->x, pos->y, pos->z};
  const float t[3] = {target->x, target->y, target->z};
  float f = MoveComponents(p, t, 3, speed, nullptr);
  *pos = {p[0], p[1], p[2]};
  // Tolerance is a share of the distance left before this step: with 0.1, covering 90 percent of
  // it counts as arrived, though pos is then still short of the target.
  return f >= 1.0f - tolerance ? 1 : 0;
}

char EngMiscMoveVectorAtSpeed2D(Vector2d* pos, const Vector2d* target, float speed) {
  if (!pos || !target) return 1;
  float p[2] = {pos->x, pos->y};
  const float t[2] = {target->x, target->y};
  float f = MoveComponents(p, t, 2, speed, nullptr);
  *pos = {p[0], p[1]};
  return f == 1.0f ? 1 : 0;
}

void EngMiscKeepInRangeFloat(float* v, float min, float max) {
  if (!v) return;
  // If min is greater than max, max wins because it is tested last: 5 with min 8 and max 6 becomes
  // 8, then 6.
  if (*v < min) *v = min;
  if (*v > max) *v = max;
}

// One step of *v toward target: rise_speed upwards, fall_speed downwards,
// landing exactly on the target. 1 when it is there afterwards.
static char StepToward(float* v, float target, float rise_speed, float fall_speed) {
  if (*v < target) {
    *v += rise_speed;
    if (*v >= target) *v = target;
  } else if (*v > target) {
    *v -= fall_speed;
    if (*v <= target) *v = target;
  }
  return *v == target ? 1 : 0;
}

char EngMiscMoveFloatAtSpeed(float* v, float target, float speed) {
  // Null gives 0 here, while the two functions below report it as 1, already there.
  if (!v) return 0;
  return StepToward(v, target, speed, speed);
}

char EngMiscChangeVariableAtSpeedToDesiredAmount(float* v, float target, float speed) {
  if (!v) return 1;
  return StepToward(v, target, speed, speed);
}

char EngMiscChangeVariableAtSpeedToDesiredAmount(float* v, float target, float rise_speed, float fall_speed) {
  if (!v) return 1;
  return StepToward(v, target, rise_speed, fall_speed);
}

char EngMiscHasTimeRepeated(double* next_time, double interval) {
  if (!next_time) return 0;
  double now = eng_main_current_time.load();
  // The next time counts from now, not from the time that was due, so a late call brings no burst
  // of catching up. Due at 10 with interval 1 and called at 10.3, it is next due at 11.3.
  if (now < *next_time) return 0;
  *next_time = now + interval;
  return 1;
}

float EngMiscGetSideOfLinePointIsOn2D(const Vector3d* a, const Vector3d* b, const Vector3d* p) {
  if (!a || !b || !p) return 0.0f;
  // The cross product of a-b and a-p: positive on the left of the line with y pointing up,
  // negative on the right, 0 on it. For a (0, 0), b (2, 0) and p (1, 3) it is 6.
  return (b->x - a->x) * (p->y - a->y) - (b->y - a->y) * (p->x - a->x);
}

float EngMiscGetSideOfLinePointIsOn2DXZ(const Vector3d* a, const Vector3d* b, const Vector3d* p) {
  if (!a || !b || !p) return 0.0f;
  return (b->x - a->x) * (p->z - a->z) - (b->z - a->z) * (p->x - a->x);
}

float EngMiscGetSideOfLinePointIsOn2DPerp(const Vector3d* a, const Vector3d* b, const Vector3d* p) {
  if (!a || !b || !p) return 0.0f;
  // The dot product instead: positive when p lies ahead of a in the direction of b, 0 on the
  // perpendicular through a. The same points as above give 2.
  return (b->x - a->x) * (p->x - a->x) + (b->y - a->y) * (p->y - a->y);
}

float EngMiscGetSideOfLinePointIsOn2DPerpXZ(const Vector3d* a, const Vector3d* b, const Vector3d* p) {
  if (!a || !b || !p) return 0.0f;
  return (b->x - a->x) * (p->x - a->x) + (b->z - a->z) * (p->z - a->z);
}

unsigned EngMiscGetClosestPowerOf2(unsigned n) {
  if (n < 2) return 2;
  for (unsigned power = 4; power <= 8192; power <<= 1) {
    // The halfway point goes to the larger power: 47 gives 32 and 48 gives 64.
    if (n < power + power / 2) return power;
  }
  if (n > 0x80000000u) {
    DebugErrorAlt(ENG_FUNC, "Value %u is too large", n);
    return 0;
  }
  // From 12288 on: the next power of 2 at or above n.
  return EngMathGetClosestPowerOf2Max(n);
}

char EngMiscBounceVariable(float* v, char* dir, float min, float max, float step) {
  if (!v || !dir) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  *v += static_cast<float>(*dir) * step;
  // The direction is tested along with the limit, so a value outside the range that is already
  // heading back is not turned round again. The 1 is returned only by the call that bounces.
  if (*dir > 0 && *v >= max) {
    *v = max;
    *dir = static_cast<char>(-*dir);
    return 1;
  }
  if (*dir < 0 && *v <= min) {
    *v = min;
    *dir = static_cast<char>(-*dir);
    return 1;
  }
  return 0;
}

// ---- Waves --------------------------------------------------------------------

#define ENG_RANDOM_FOUR_PI 12.566371f
#define ENG_RANDOM_THREE_HALVES_PI 4.712389f

// (sin(phase + shift) + 1) / 2, the sine taken in double precision of the
// single-precision sum.
static float HalfSinePlusHalf(float phase, float shift) {
  float sum = phase + shift;
  return static_cast<float>((std::sin(static_cast<double>(sum)) + 1.0) * 0.5);
}

float EngMiscThrobEffect(float* phase, float step, char* cycled) {
  if (cycled) *cycled = 0;
  if (!phase) return 0.0f;
  float old_phase = *phase;
  float new_phase = old_phase + 2.0f * step;
  char turned = 0;
  // The phase covers two pulses of 2 pi before it wraps, and passing the middle is reported too,
  // so a rising phase sets cycled once per pulse.
  if (new_phase >= ENG_RANDOM_FOUR_PI) {
    new_phase -= ENG_RANDOM_FOUR_PI;
    turned = 1;
  } else if (new_phase < -ENG_MATH_HALF_PI) {
    new_phase += ENG_RANDOM_FOUR_PI;
    turned = 1;
  } else if (new_phase < old_phase || (old_phase < ENG_MATH_TWO_PI && new_phase >= ENG_MATH_TWO_PI)) {
    turned = 1;
  }
  *phase = new_phase;
  if (cycled) *cycled = turned;
  // The shift makes phase 0 give 0 and phase pi give the peak of 1.
  return HalfSinePlusHalf(new_phase, ENG_RANDOM_THREE_HALVES_PI);
}

// Adds 2 x step to the phase, wrapping at `period`.
static float WaveEffect(float* phase, float step, char* wrapped, float period) {
  if (wrapped) *wrapped = 0;
  if (!phase) return 0.0f;
  float new_phase = *phase + 2.0f * step;
  // Takes off one period at most, so twice the step has to stay below the period.
  if (new_phase >= period) {
    new_phase -= period;
    if (wrapped) *wrapped = 1;
  }
  *phase = new_phase;
  // Gives 0 at phase 0, 0.5 at half pi and 1 at pi. With a period of 2 pi the value glides back
  // down; with pi it jumps from 1 to 0 at the wrap.
  return 1.0f - HalfSinePlusHalf(new_phase, ENG_MATH_HALF_PI);
}

float EngMiscSineWaveEffect(float* phase, float step, char* wrapped) {
  return WaveEffect(phase, step, wrapped, ENG_MATH_TWO_PI);
}

float EngMiscHalfSineWaveEffect(float* phase, float step, char* wrapped) {
  return WaveEffect(phase, step, wrapped, ENG_MATH_PI);
}

// ---- Traverse -----------------------------------------------------------------

char EngMiscSetupTraverseVar(EngMiscTraverseVar* var, EngMiscTraverseType type, float speed) {
  if (!var) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  memset(var, 0, sizeof(*var));
  var->type = type;
  var->speed = speed;
  var->phase = 0.0f;
  // Ping-pong multiplies its step by this, so a 0 would hold it still.
  var->direction = 1;
  var->value = 0.0f;
  return 0;
}

float EngMiscTraverseVarTick(EngMiscTraverseVar* var, char* done) {
  if (done) *done = 0;
  if (!var) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0.0f;
  }
  // The same speed takes about pi times as long for an eased rise as for a linear one, because the
  // phase runs to pi and the linear value to 1.
  float d = var->speed * eng_main_frames_per_second;
  // The waves add twice their step to the phase; the phase moves by d.
  float wave_step = d * 0.5f;
  char flag = 0;
  switch (var->type) {
    case ENG_MISC_TRAVERSE_HOLD:
      break;
    case ENG_MISC_TRAVERSE_LINEAR_RISE:
      if (var->value < 1.0f) {
        var->value += d;
        if (var->value >= 1.0f) var->value = 1.0f;
      }
      // The two single rises go on reporting done on each call after they reach 1; the repeating
      // types report it only on the call that wraps or turns.
      flag = var->value >= 1.0f ? 1 : 0;
      break;
    case ENG_MISC_TRAVERSE_EASED_RISE:
      if (var->value < 1.0f) {
        char wrapped = 0;
        var->value = EngMiscHalfSineWaveEffect(&var->phase, wave_step, &wrapped);
        // The wrapped phase already belongs to a new rise, so the value is pinned to 1, which also
        // stops further advances.
        if (wrapped) var->value = 1.0f;
      }
      flag = var->value >= 1.0f ? 1 : 0;
      break;
    case ENG_MISC_TRAVERSE_REPEATING_RAMP:
      var->value += d;
      if (var->value >= 1.0f) {
        // Keeps the overshoot so that the period does not drift: 0.95 plus 0.1 becomes 0.05, not
        // 0.
        var->value -= 1.0f;
        flag = 1;
      }
      break;
    case ENG_MISC_TRAVERSE_REPEATING_EASED_RISE:
      var->value = EngMiscHalfSineWaveEffect(&var->phase, wave_step, &flag);
      break;
    case ENG_MISC_TRAVERSE_PING_PONG:
      var->value += static_cast<float>(var->direction) * d;
      if ((var->direction > 0 && var->value >= 1.0f) || (var->direction < 0 && var->value <= 0.0f)) {
        var->direction = static_cast<EngInt8>(-var->direction);
        flag = 1;
      }
      break;
    case ENG_MISC_TRAVERSE_WAVE:
      var->value = EngMiscSineWaveEffect(&var->phase, wave_step, &flag);
      break;
    default:
      DebugErrorAlt(ENG_FUNC, "Unknown type: %d", static_cast<int>(var->type));
      break;
  }
  if (done) *done = flag;
  return var->value;
}

// ---- Blend ------------------------------------------------------------------------

char EngMiscRestartBlendVar(EngMiscBlendVar* var) {
  if (!var) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // The current value stays as it is until the next EngMiscUpdateBlendVar, which sets it to start.
  var->stage = 0;
  return 1;
}

char EngMiscUpdateBlendVar(EngMiscBlendVar* var) {
  if (!var) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // A multiplier of 0 or less counts as 1, which also protects the divisions below. A rate of 2
  // doubles the speeds and halves the waits, so a hold of 4 lasts 2.
  float rate = var->rate_multiplier > 0.0f ? var->rate_multiplier : 1.0f;
  double now = eng_main_current_time.load();
  // One stage runs per call, and a change of stage takes effect on the next. The order is reset,
  // arm the first wait, wait, rise, hold, fall, wait at the bottom.
  switch (var->stage) {
    case 0:
      var->current = var->start;
      var->next_time = now;
      var->stage = 1;
      break;
    case 1:
      var->next_time = now + var->first_wait / rate;
      var->stage = 2;
      break;
    case 2:
      if (now > var->next_time) var->stage = 3;
      break;
    case 3:
      var->current += var->rise_speed * rate * eng_main_frames_per_second;
      if (var->current >= var->top) {
        var->current = var->top;
        var->next_time = now + var->hold_time / rate;
        var->stage = 4;
      }
      break;
    case 4:
      if (now > var->next_time) var->stage = 5;
      break;
    case 5:
      var->current -= var->fall_speed * rate * eng_main_frames_per_second;
      if (var->current <= var->bottom) {
        var->current = var->bottom;
        var->next_time = now + var->bottom_wait / rate;
        var->stage = 6;
      }
      break;
    case 6:
      if (now > var->next_time) {
        // Goes back to 1, not 0, so later cycles repeat the first wait but continue from bottom
        // instead of jumping to start. The 1 is returned once per cycle.
        var->stage = 1;
        return 1;
      }
      break;
    default:
      break;
  }
  return 0;
}

// ---- Changing value ---------------------------------------------------------------

float EngMiscSetupChangeVarFloat(double min_wait, double max_wait, float min, float max, char random_sign,
                                 char angle, float max_change, float min_speed, float max_speed,
                                 char random_start, EngMiscChangeVarFloat2* var) {
  if (!var) return 0.0f;
  if (random_sign && angle) DebugErrorAlt(ENG_FUNC, "Sign and angle specified");
  if (max_change != 0.0f && !angle) DebugErrorAlt(ENG_FUNC, "Parameter Error");
  var->min_wait = min_wait;
  var->max_wait = max_wait;
  var->min = min;
  var->max = max;
  var->random_sign = random_sign;
  var->angle = angle ? 1.0f : 0.0f;
  var->max_change = max_change;
  var->min_speed = min_speed;
  var->max_speed = max_speed;
  // Without a random start, current keeps the caller's value, so it must be set beforehand.
  if (random_start) var->current = EngMiscRandRangeFloat(min, max, random_sign);
  // Zero stands for no wait scheduled; the first tick sees it and draws one.
  var->next_change_time = 0.0;
  var->moving = 0;
  var->setup = 1;
  return var->current;
}

// The next target of the angle mode: a random change of at most the
// maximum change either way, brought back into [-pi, pi) by a whole turn and
// clamped to the range. When the way from the current value is longer than
// half a turn, the current value moves by a whole turn so that the value
// turns the short way.
static float NextAngleTarget(EngMiscChangeVarFloat2* var) {
  float target = var->current + EngMiscRandFloat(var->max_change, 1);
  if (target >= ENG_MATH_PI || target < -ENG_MATH_PI) {
    target = std::fmod(target + ENG_MATH_PI, ENG_MATH_TWO_PI);
    // fmod keeps the sign of its first argument, so a negative remainder needs another turn.
    if (target < 0.0f) target += ENG_MATH_TWO_PI;
    target -= ENG_MATH_PI;
  }
  target = EngMathClamp(target, var->min, var->max);
  // From 3.0 a change of 0.5 gives 3.5, which wraps to about -2.78. The way there would be 5.78,
  // so current becomes about -3.28, the same angle, and has only 0.5 to climb.
  if (target - var->current > ENG_MATH_PI) {
    var->current += ENG_MATH_TWO_PI;
  } else if (var->current - target > ENG_MATH_PI) {
    var->current -= ENG_MATH_TWO_PI;
  }
  return target;
}

float EngMiscChangeVarFloatTick(EngMiscChangeVarFloat2* var) {
  if (!var || !eng_main_device) return 0.0f;
  if (!var->setup) {
    DebugErrorAlt(ENG_FUNC, "Var not setup");
    return 0.0f;
  }
  double now = eng_main_current_time.load();
  // The three parts run in this order so that one call can end a move, schedule the wait and, if
  // that wait is zero, pick the next target. The new move takes its first step on the following
  // call.
  if (var->moving) {
    float step = var->speed * eng_main_frames_per_second;
    if (var->target > var->current) {
      var->current += step;
      if (var->current >= var->target) var->moving = 0;
    } else if (var->target < var->current) {
      var->current -= step;
      if (var->current <= var->target) var->moving = 0;
    } else {
      var->moving = 0;
    }
  }
  if (!var->moving && var->next_change_time == 0.0) {
    double wait = var->min_wait;
    if (var->min_wait < var->max_wait) {
      wait += EngMiscRandFloat(static_cast<float>(var->max_wait - var->min_wait), 0);
    }
    var->next_change_time = now + wait;
  }
  if (!var->moving && var->next_change_time != 0.0 && now >= var->next_change_time) {
    // Cleared so that the next wait is drawn only when this move has ended.
    var->next_change_time = 0.0;
    if (var->angle != 0.0f && var->max_change != 0.0f) {
      var->target = NextAngleTarget(var);
    } else {
      var->target = EngMiscRandRangeFloat(var->min, var->max, var->random_sign);
    }
    // The speed is drawn once here and holds for the whole move.
    var->speed = var->min_speed;
    if (var->min_speed < var->max_speed) var->speed += EngMiscRandFloat(var->max_speed - var->min_speed, 0);
    var->moving = 1;
  }
  return var->current;
}
