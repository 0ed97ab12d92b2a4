// Random numbers (MT19937 and the platform generator), moving values, and
// the values animated by frame time and clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngRandom.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::LogHas;

namespace {

// Keeps the log in a folder of its own, and restores the frame time, the
// clock and the device after each test.
class RandomTest : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    // Taken before anything in the test can change them. The animated values read the frame time,
    // clock and device from these globals, so a changed value left behind would alter later tests.
    saved_frame_time_ = eng_main_frames_per_second;
    saved_time_ = eng_main_current_time.load();
    saved_device_ = eng_main_device;
    OwnLogTest::SetUp();
  }
  void TearDown() override {
    eng_main_frames_per_second = saved_frame_time_;
    eng_main_current_time = saved_time_;
    eng_main_device = saved_device_;
    // Back to the normal source, so that a fixed or failing one does not seed the generators of
    // later tests.
    EngRandomSetSystemSource(nullptr);
    OwnLogTest::TearDown();
  }

  // A stand-in for the graphics device: only its presence is looked at.
  void PretendDeviceExists() { eng_main_device = reinterpret_cast<EngDevice*>(&fake_device_); }

  float saved_frame_time_ = 0.0f;
  double saved_time_ = 0.0;
  EngDevice* saved_device_ = nullptr;
  // Only its address is used, as a device pointer that is not null; nothing may call through it.
  int fake_device_ = 0;
};

const float kPi = 3.14159265f;

// The next few values of the platform generator after srand(seed).
std::vector<int> PlatformDraws(unsigned seed, int count) {
  srand(seed);
  std::vector<int> draws;
  for (int i = 0; i < count; i++) draws.push_back(rand());
  // Seeds again, so the code under test draws exactly the numbers just returned. A stray rand()
  // between this and the tested call would shift the comparison.
  srand(seed);
  return draws;
}

// ---- MT19937 ------------------------------------------------------------------------

TEST(EngRandomMT, SeededDrawsEqualTheStandardEngine) {
  // Covers the extremes 0 and 0xffffffff as well as 5489, the default seed of std::mt19937.
  for (unsigned seed : {0u, 1u, 42u, 5489u, 123456789u, 0xffffffffu}) {
    SCOPED_TRACE(seed);
    EngRandom mine(seed);
    std::mt19937 reference(seed);
    // 2,000 draws cross three regenerations of the state.
    for (int i = 0; i < 2000; i++) {
      ASSERT_EQ(reference(), mine.RandomUnsigned()) << "draw " << i;
    }
  }
}

TEST(EngRandomMT, TenThousandthDrawOfTheDefaultSeedIsThePublishedValue) {
  EngRandom mine(5489u);
  unsigned value = 0;
  for (int i = 0; i < 10000; i++) value = mine.RandomUnsigned();
  // The C++ standard fixes this value for a default-constructed std::mt19937, so the check does
  // not depend on the library's own engine.
  EXPECT_EQ(4123659995u, value);
}

TEST(EngRandomMT, ReseedingStartsTheSequenceAgain) {
  EngRandom a(77u), b(77u);
  std::vector<unsigned> first;
  // 700 draws go past the 624 words of state, so the reseeding below meets a generator that has
  // regenerated once and is partly used.
  for (int i = 0; i < 700; i++) {
    first.push_back(a.RandomUnsigned());
    EXPECT_EQ(first.back(), b.RandomUnsigned());
  }
  a.InitWithSeed(77u);
  // A position of 624 marks all words as used: the next draw regenerates the state first. Seeding
  // must also drop a stored Gaussian value, or the next one would come from the old sequence.
  EXPECT_EQ(624, a.state.pos);
  EXPECT_EQ(0, a.state.has_gauss);
  for (int i = 0; i < 700; i++) ASSERT_EQ(first[i], a.RandomUnsigned()) << i;

  EngRandomInitWithSeed(77u);
  for (int i = 0; i < 10; i++) EXPECT_EQ(first[i], EngRandomUnsigned());
}

// The system source: a fixed byte pattern, or a failure.
int PatternSource(void* buffer, size_t size, int) {
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  // Gives the bytes 3, 10, 17, 24 and so on, wrapping at 256. None of the first four has its top
  // bit set, which the test below relies on.
  for (size_t i = 0; i < size; i++) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  return 0;
}
int FailingSource(void*, size_t, int) { return 1; }

TEST_F(RandomTest, SystemSeedTakesAllWordsFromTheDeviceWithTheTopBitOfWordZeroSet) {
  EngRandomSetSystemSource(PatternSource);
  // The constructor seeds from the system source, so the source has to be replaced before this
  // line.
  EngRandom r;
  EngUInt32 expected[RK_STATE_LEN];
  PatternSource(expected, sizeof(expected), 0);
  EXPECT_EQ(expected[0] | 0x80000000u, r.state.key[0]);
  EXPECT_NE(expected[0], r.state.key[0]);  // the pattern's word 0 lacks the bit
  for (int i = 1; i < RK_STATE_LEN; i++) ASSERT_EQ(expected[i], r.state.key[i]) << i;
  EXPECT_EQ(624, r.state.pos);
  EXPECT_EQ(0, r.state.has_gauss);
  // Returns 0 when the system source supplied the seed and 1 when it had to fall back, as the next
  // test shows.
  EXPECT_EQ(0, rk_randomseed(&r.state));
}

TEST_F(RandomTest, WithoutTheDeviceTheSeedIsOneStandardSeedingOfAHash) {
  EngRandomSetSystemSource(FailingSource);
  EngRandom r;
  // Standard seeding stores the seed itself in word 0, so it can be read back to build the
  // reference. It has to be read before the first draw, which regenerates the state and overwrites
  // the word.
  EngUInt32 seed = r.state.key[0];
  EXPECT_EQ(624, r.state.pos);
  std::mt19937 reference(seed);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(reference(), r.RandomUnsigned()) << i;
  EXPECT_EQ(1, rk_randomseed(&r.state));
  EXPECT_EQ(0, DebugGetNumMessages());  // silently
}

TEST(EngRandomMT, DeviceSeedsDifferBetweenObjects) {
  EngRandom a, b;
  // Word 0 with its top bit set guarantees a state that is not all zeros, which this generator
  // could not leave.
  EXPECT_NE(0u, a.state.key[0] & 0x80000000u);
  bool differ = false;
  for (int i = 0; i < 4; i++) differ = differ || (a.RandomUnsigned() != b.RandomUnsigned());
  EXPECT_TRUE(differ);
  // The global instance reseeds from the device too.
  EngRandomInit();
  EXPECT_EQ(624, eng_random_main.state.pos);
  EXPECT_NE(0u, eng_random_main.state.key[0] & 0x80000000u);
}

TEST(EngRandomMT, ChanceSignAndSignedFollowTheDraw) {
  std::mt19937 reference(99u);
  EngRandom r(99u);
  // No draw for n below 1.
  EXPECT_EQ(0, r.RandomChance(0));
  // These two calls must not use up a draw; if they did, every comparison below would be off by
  // one.
  EXPECT_EQ(0, r.RandomChance(-3));
  for (int i = 0; i < 200; i++) {
    unsigned draw = reference();
    ASSERT_EQ((draw & 1u) ? 1 : 0, r.RandomChance(1)) << i;
  }
  for (int i = 0; i < 50; i++) {
    unsigned draw = reference();
    // RandomChance(n) gives 1 in n out of n + 1 cases, not in one out of n: with 6, the result is
    // 0 only when the draw divides evenly by 7.
    ASSERT_EQ(draw % 7u > 0 ? 1 : 0, r.RandomChance(6)) << i;
  }
  // n + 1 does not overflow for the largest n.
  unsigned draw = reference();
  // INT_MAX + 1 is 0x80000000, which fits an unsigned value but not an int.
  EXPECT_EQ(draw % 0x80000000u > 0 ? 1 : 0, r.RandomChance(INT_MAX));
  for (int i = 0; i < 50; i++) {
    unsigned d = reference();
    ASSERT_EQ((d & 1u) ? 1 : -1, r.RandomSign()) << i;
  }
  for (int i = 0; i < 50; i++) {
    unsigned d = reference();
    // The remainder lies between 0 and 2147483645, so the result is never negative, whatever the
    // function's name suggests.
    ASSERT_EQ(static_cast<int>(d % 2147483646u), r.RandomSigned()) << i;
  }
}

// The precision ladder: a grid of 1 / scale below |max|, as (draw mod steps) / scale.
struct LadderCase {
  float max;
  float scale;
  // Equals |max| times scale: 5.0 at a scale of 1000 has 5000 steps, so the largest result is
  // 4.999 and the maximum itself is not reached.
  unsigned steps;
};
// The rung depends on the size of max. 99.99 still has steps of 0.01, but 100 has whole numbers. A
// negative max counts by its magnitude, so -0.5 gives the same non-negative values as 0.5.
const LadderCase kLadder[] = {
    {0.005f, 1000000.0f, 5000}, {0.05f, 100000.0f, 5000}, {0.5f, 10000.0f, 5000}, {5.0f, 1000.0f, 5000},
    {50.0f, 100.0f, 5000},      {250.0f, 1.0f, 250},      {-0.5f, 10000.0f, 5000}, {100.0f, 1.0f, 100},
    {0.0099f, 1000000.0f, 9900}, {99.99f, 100.0f, 9999},
};

TEST_F(RandomTest, MTFloatFollowsThePrecisionLadder) {
  for (const LadderCase& c : kLadder) {
    SCOPED_TRACE(c.max);
    std::mt19937 reference(5u);
    EngRandom r(5u);
    for (int i = 0; i < 200; i++) {
      // Repeats the calculation in float and in the same order, which is what allows an exact
      // comparison.
      float expected = static_cast<float>(reference() % c.steps) / c.scale;
      ASSERT_EQ(expected, r.RandomFloat(c.max, 0)) << i;
    }
  }
  // With a random sign, one more draw: even turns the sign.
  std::mt19937 reference(8u);
  EngRandom r(8u);
  for (int i = 0; i < 100; i++) {
    float value = static_cast<float>(reference() % 5000u) / 1000.0f;
    // The sign draw follows the value draw and is taken even when the value is 0, so the reference
    // has to draw in every round too.
    if ((reference() & 1u) == 0) value = -value;
    ASSERT_EQ(value, r.RandomFloat(5.0f, 1)) << i;
  }
  EXPECT_EQ(0, DebugGetNumMessages());
}

TEST(EngRandomMT, TinyMaximumGivesZeroWithoutADraw) {
  std::mt19937 reference(3u);
  EngRandom r(3u);
  EXPECT_EQ(0.0f, r.RandomFloat(0.0000009f, 0));
  EXPECT_EQ(0.0f, r.RandomFloat(0.0f, 1));
  EXPECT_EQ(0.0f, r.RandomFloat(std::nanf(""), 1));
  // The reference has not been used yet, so equality proves that none of the three calls drew a
  // number, not even for the random sign asked for in two of them.
  EXPECT_EQ(reference(), r.RandomUnsigned());
}

TEST(EngRandomMT, RangeFloatStartsAtTheMinimum) {
  std::mt19937 reference(21u);
  EngRandom r(21u);
  // An empty or reversed range returns the minimum without a draw, which the loop below confirms
  // by staying in step with the reference.
  EXPECT_EQ(3.0f, r.RandomRangeFloat(3.0f, 3.0f, 0));
  EXPECT_EQ(5.0f, r.RandomRangeFloat(5.0f, 2.0f, 0));
  for (int i = 0; i < 100; i++) {
    // The width, 3.0, is what picks the ladder's rung: 3000 steps of 0.001 added to 2, so the
    // results run from 2.0 to 4.999.
    float expected = 2.0f + static_cast<float>(reference() % 3000u) / 1000.0f;
    ASSERT_EQ(expected, r.RandomRangeFloat(2.0f, 5.0f, 0)) << i;
  }
  float expected = 2.0f + static_cast<float>(reference() % 3000u) / 1000.0f;
  // The sign turns the whole value, minimum included. With a sign, the range 2 to 5 also yields -2
  // to -4.999, but nothing between -2 and 2.
  if ((reference() & 1u) == 0) expected = -expected;
  EXPECT_EQ(expected, r.RandomRangeFloat(2.0f, 5.0f, 1));

  // The free functions share one global generator, so after seeding it, five calls to different
  // functions consume one sequence in order.
  EngRandomInitWithSeed(21u);
  std::mt19937 again(21u);
  EXPECT_EQ(2.0f + static_cast<float>(again() % 3000u) / 1000.0f, EngRandomRangeFloat(2.0f, 5.0f, 0));
  EXPECT_EQ(static_cast<float>(again() % 5000u) / 10000.0f, EngRandomFloat(0.5f, 0));
  EXPECT_EQ((again() & 1u) ? 1 : -1, EngRandomSign());
  EXPECT_EQ(again() % 3u > 0 ? 1 : 0, EngRandomChance(2));
  EXPECT_EQ(static_cast<int>(again() % 2147483646u), EngRandomSigned());
}

// ---- The generator functions underneath ------------------------------------------------

TEST_F(RandomTest, GeneratorHelpersDrawAsDescribed) {
  rk_state state;
  std::mt19937 reference(1234u);
  rk_seed(1234u, &state);

  // rk_long, rk_ulong
  EngUInt32 d = reference();
  // Dropping the lowest bit leaves 31 bits, so the result is not negative even where long has 32
  // bits.
  EXPECT_EQ(static_cast<long>(d >> 1), rk_long(&state));
  d = reference();
  EXPECT_EQ(static_cast<unsigned long>(d), rk_ulong(&state));

  // rk_double from two draws, 53 bits.
  EngUInt32 a = reference() >> 5, b = reference() >> 6;
  double expected = (a * 67108864.0 + b) / 9007199254740992.0;
  double got = rk_double(&state);
  EXPECT_EQ(expected, got);
  EXPECT_GE(got, 0.0);
  EXPECT_LT(got, 1.0);

  // rk_interval: masked draws repeated until at most max.
  EXPECT_EQ(0u, rk_interval(0, &state));
  for (EngUInt32 max : {1u, 5u, 8u, 1000u, 0xffffffffu}) {
    // Builds the smallest run of one bits that covers max: 7 for 5, 15 for 8, 1023 for 1000. For
    // 5, a masked 6 or 7 is thrown away and drawn again; taking a remainder instead would favour
    // some values.
    EngUInt32 mask = 1;
    while (mask < max) mask = (mask << 1) | 1;
    EngUInt32 value;
    do {
      value = reference() & mask;
    } while (value > max);
    EXPECT_EQ(value, rk_interval(max, &state)) << max;
  }

  // rk_fill: lowest byte first; the last partial word from one more draw.
  unsigned char bytes[7];
  // Seven bytes need one whole word and three bytes of a second one, which covers both ways of
  // copying.
  rk_fill(bytes, sizeof(bytes), &state);
  EngUInt32 w0 = reference(), w1 = reference();
  const unsigned char expected_bytes[7] = {
      static_cast<unsigned char>(w0),       static_cast<unsigned char>(w0 >> 8),
      static_cast<unsigned char>(w0 >> 16), static_cast<unsigned char>(w0 >> 24),
      static_cast<unsigned char>(w1),       static_cast<unsigned char>(w1 >> 8),
      static_cast<unsigned char>(w1 >> 16)};
  EXPECT_EQ(0, memcmp(expected_bytes, bytes, sizeof(bytes)));

  // rk_altfill: the device, else the generator.
  EngRandomSetSystemSource(FailingSource);
  rk_state alt;
  rk_seed(9u, &alt);
  unsigned char from_alt[10];
  // The 1 reports that the device failed, yet the buffer is filled: its bytes equal those of
  // rk_fill from a generator with the same seed.
  EXPECT_EQ(1, rk_altfill(from_alt, sizeof(from_alt), 0, &alt));
  rk_state plain;
  rk_seed(9u, &plain);
  unsigned char from_fill[10];
  rk_fill(from_fill, sizeof(from_fill), &plain);
  EXPECT_EQ(0, memcmp(from_alt, from_fill, sizeof(from_fill)));
  EngRandomSetSystemSource(PatternSource);
  EXPECT_EQ(0, rk_altfill(from_alt, sizeof(from_alt), 0, &alt));
  EXPECT_EQ(3, from_alt[0]);
  EXPECT_EQ(10, from_alt[1]);
}

TEST(EngRandomGenerator, DeviceFillReadsTheRequestedBytes) {
  unsigned char a[64] = {0}, b[64] = {0};
  EXPECT_EQ(0, rk_devfill(a, sizeof(a), 0));
  EXPECT_EQ(0, rk_devfill(b, sizeof(b), 0));
  // Two reads of 64 random bytes being equal is too unlikely to matter, so a match would mean that
  // the buffers were not filled.
  EXPECT_NE(0, memcmp(a, b, sizeof(a)));
  EXPECT_EQ(1, rk_devfill(nullptr, 4, 0));
}

TEST(EngRandomGenerator, GaussKeepsTheSecondDeviateForTheNextCall) {
  rk_state state;
  rk_seed(2024u, &state);
  double first = rk_gauss(&state);
  ASSERT_EQ(1, state.has_gauss);
  // Values are made in pairs. The first call returns one and leaves the other here, the second
  // call hands it over without new draws, and has_gauss tells which case applies.
  double spare = state.gauss;
  EXPECT_EQ(spare, rk_gauss(&state));
  EXPECT_EQ(0, state.has_gauss);
  EXPECT_TRUE(std::isfinite(first));

  // Mean about 0, variance about 1.
  double sum = 0, squares = 0;
  const int n = 20000;
  for (int i = 0; i < n; i++) {
    double g = rk_gauss(&state);
    sum += g;
    squares += g * g;
  }
  // With 20,000 values the mean strays by about 0.007 and the variance by about 0.01, so 0.05
  // leaves ample room. The fixed seed also makes the result the same on every run.
  EXPECT_NEAR(0.0, sum / n, 0.05);
  EXPECT_NEAR(1.0, squares / n, 0.05);
}

// ---- The platform generator --------------------------------------------------------------

TEST_F(RandomTest, PlatformFloatFollowsThePrecisionLadder) {
  for (const LadderCase& c : kLadder) {
    SCOPED_TRACE(c.max);
    std::vector<int> draws = PlatformDraws(31u, 100);
    for (int i = 0; i < 100; i++) {
      float expected = static_cast<float>(static_cast<unsigned>(draws[i]) % c.steps) / c.scale;
      float got = EngMiscRandFloat(c.max, 0);
      ASSERT_EQ(expected, got) << i;
      ASSERT_GE(got, 0.0f);
      ASSERT_LT(got, std::fabs(c.max));
    }
  }
  // 0.5: multiples of 0.0001; 250: whole numbers 0 to 249.
  srand(5u);
  for (int i = 0; i < 500; i++) {
    float v = EngMiscRandFloat(0.5f, 0);
    float steps = v * 10000.0f;
    // The product of two floats is not exactly whole, hence the small tolerance. Whole-number
    // results need none and are compared with floor directly.
    ASSERT_NEAR(steps, std::round(steps), 1e-2) << v;
    float w = EngMiscRandFloat(250.0f, 0);
    ASSERT_EQ(w, std::floor(w));
    ASSERT_LE(w, 249.0f);
  }
  EXPECT_EQ(0, DebugGetNumMessages());
}

TEST(EngMiscRand, SignsRangesAndChances) {
  // A random sign takes one more draw; an even one turns the sign.
  std::vector<int> d = PlatformDraws(17u, 2);
  float expected = static_cast<float>(d[0] % 5000) / 1000.0f;
  if ((d[1] & 1) == 0) expected = -expected;
  EXPECT_EQ(expected, EngMiscRandFloat(5.0f, 1));

  // No draw below the finest grid step, or for an empty range.
  d = PlatformDraws(18u, 1);
  EXPECT_EQ(0.0f, EngMiscRandFloat(0.0000001f, 0));
  EXPECT_EQ(3.0f, EngMiscRandRangeFloat(3.0f, 3.0f, 0));
  EXPECT_EQ(5.0f, EngMiscRandRangeFloat(5.0f, 2.0f, 0));
  EXPECT_EQ(5.0, EngMiscRandRangeDouble(5.0, 2.0, 0));
  EXPECT_EQ(0, EngMiscRandChance(0));
  EXPECT_EQ(0, EngMiscRandChance(-4));
  EXPECT_EQ(1, EngMiscRand1InN(1));
  EXPECT_EQ(1, EngMiscRand1InN(-2));
  EXPECT_EQ(9, EngMiscRandRangeInt(9, 9, 0));
  EXPECT_EQ(9, EngMiscRandRangeInt(9, 3, 0));
  EXPECT_EQ(7u, EngMiscRandRangeULong(7u, 7u));
  // The very first number after seeding is still waiting, so not one of the calls above has drawn.
  EXPECT_EQ(d[0], rand());

  // Each call below takes the next one or two of these draws, so inserting, removing or moving a
  // call shifts the index of all that follow.
  d = PlatformDraws(19u, 12);
  EXPECT_EQ(-1.0f + static_cast<float>(d[0] % 3000) / 1000.0f, EngMiscRandRangeFloat(-1.0f, 2.0f, 0));
  // The double forms go through the float ladder: the width 20 has steps of 0.01, hence 2000 steps
  // and the cast to float before the sum.
  EXPECT_EQ(10.0 + static_cast<double>(static_cast<float>(d[1] % 2000) / 100.0f),
            EngMiscRandRangeDouble(10.0, 30.0, 0));
  EXPECT_EQ(static_cast<double>(static_cast<float>(d[2] % 2500) / 1000.0f), EngMiscRandDouble(2.5, 0));
  EXPECT_EQ((d[3] & 1) ? 1 : -1, EngMiscRandSign());
  EXPECT_EQ(d[4] % 4 > 0 ? 1 : 0, EngMiscRandChance(3));
  // EngMiscRand1InN(6) gives 1 in one case out of six, the opposite sense of EngMiscRandChance(3)
  // above, which gives 1 in three cases out of four.
  EXPECT_EQ(d[5] % 6 == 0 ? 1 : 0, EngMiscRand1InN(6));
  EXPECT_EQ(-10 + d[6] % 20, EngMiscRandRangeInt(-10, 10, 0));
  // The upper bound is left out, so the value runs from -10 to 9. The sign is applied after the
  // minimum has been added, which lets -10 turn into 10.
  int with_sign = -10 + d[7] % 20;
  if ((d[8] & 1) == 0) with_sign = -with_sign;
  EXPECT_EQ(with_sign, EngMiscRandRangeInt(-10, 10, 1));
  // A span beyond the integer range does not overflow.
  int wide = EngMiscRandRangeInt(-2000000000, 2000000000, 0);
  EXPECT_EQ(static_cast<int>(-2000000000LL + d[9] % 4000000000LL), wide);
  EXPECT_EQ(100u + static_cast<unsigned>(d[10]) % 50u, EngMiscRandRangeULong(100u, 150u));
  // n + 1 does not overflow for the largest n: rand() mod 2^31 is the draw.
  EXPECT_EQ(d[11] > 0 ? 1 : 0, EngMiscRandChance(INT_MAX));
}

// ---- Comparing and moving values ------------------------------------------------------------

TEST(EngMiscMove, NearlyEqualUsesTheRelativeDifference) {
  struct Case {
    float a, b;
    char nearly, quite;
  };
  // The gap is measured against the size of the values: 1000 and 1000.5 pass both tests although
  // they are 0.5 apart, while 0.0001 and 0 fail both. 1.002 differs by 0.2 percent and passes the
  // looser one only. Two zeros count as equal.
  const Case cases[] = {
      {1.0f, 1.0f, 1, 1},       {1.0f, 1.0005f, 1, 1}, {1.0f, 1.002f, 0, 1}, {1.0f, 1.2f, 0, 0},
      {-1.0f, -1.0005f, 1, 1},  {0.0f, 0.0f, 1, 1},    {0.0001f, 0.0f, 0, 0}, {1000.0f, 1000.5f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    EXPECT_EQ(c.nearly, EngMiscFloatsAreNearlyEqual(c.a, c.b));
    EXPECT_EQ(c.quite, EngMiscFloatsAreQuiteNearlyEqual(c.a, c.b));
  }
}

TEST(EngMiscMove, VectorsMoveAtSpeedAlongTheLongestAxisAndArriveTogether) {
  Vector3d target = {10.0f, 5.0f, 0.0f};
  Vector3d pos = {0.0f, 0.0f, 0.0f};
  float fraction = -1.0f;
  // The x axis has the longest way, 10, so a speed of 2 covers 0.2 of it. The other axes move by
  // the same fraction, y by 1, and so all of them arrive together.
  EXPECT_EQ(0, EngMiscMoveVectorAtSpeed(&pos, &target, 2.0f, &fraction));
  EXPECT_FLOAT_EQ(2.0f, pos.x);
  EXPECT_FLOAT_EQ(1.0f, pos.y);
  EXPECT_EQ(0.0f, pos.z);
  EXPECT_FLOAT_EQ(0.2f, fraction);

  // Just 1.0 is left along x, less than the speed of 2, so the position is set to the target
  // exactly and the fraction is 1 rather than 2.
  pos = {9.0f, 4.5f, 0.0f};
  EXPECT_EQ(1, EngMiscMoveVectorAtSpeed(&pos, &target, 2.0f, &fraction));
  EXPECT_EQ(10.0f, pos.x);
  EXPECT_EQ(5.0f, pos.y);
  EXPECT_EQ(1.0f, fraction);

  // Already there: arrived, nothing written.
  fraction = -7.0f;
  EXPECT_EQ(1, EngMiscMoveVectorAtSpeed(&pos, &target, 2.0f, &fraction));
  // A return of 1 does not mean that the fraction was written; a caller that starts at the target
  // finds its old value there.
  EXPECT_EQ(-7.0f, fraction);
  EXPECT_EQ(1, EngMiscMoveVectorAtSpeed(nullptr, &target, 2.0f, nullptr));

  // Never past the target, however many steps.
  pos = {0.3f, -7.1f, 2.2f};
  int steps = 0;
  while (!EngMiscMoveVectorAtSpeed(&pos, &target, 0.7f, nullptr) && steps < 100) {
    steps++;
    ASSERT_LE(pos.x, 10.0f);
    ASSERT_LE(pos.y, 5.0f);
    ASSERT_GE(pos.z, 0.0f);
  }
  // 12.1 / 0.7 is about 17.3. The loop counts the moves that do not arrive, so 17 are counted and
  // the eighteenth lands.
  EXPECT_EQ(17, steps);  // 12.1 along y at 0.7 a step
  EXPECT_EQ(10.0f, pos.x);
  EXPECT_EQ(5.0f, pos.y);
  EXPECT_EQ(0.0f, pos.z);
}

TEST(EngMiscMove, FourTwoAndToleranceForms) {
  Vector4d p4 = {0, 0, 0, 0}, t4 = {1, 2, 3, 8};
  float fraction = 0.0f;
  // w is the longest axis with 8, so a speed of 2 gives the fraction 0.25. The 6 that are left are
  // covered by the second call in one go.
  EXPECT_EQ(0, EngMiscMoveVectorAtSpeed4D(&p4, &t4, 2.0f, &fraction));
  EXPECT_EQ(0.25f, fraction);
  EXPECT_EQ(2.0f, p4.w);
  EXPECT_EQ(0.25f, p4.x);
  EXPECT_EQ(1, EngMiscMoveVectorAtSpeed4D(&p4, &t4, 6.0f, &fraction));
  EXPECT_EQ(8.0f, p4.w);

  Vector2d p2 = {0, 0}, t2 = {-4, 1};
  EXPECT_EQ(0, EngMiscMoveVectorAtSpeed2D(&p2, &t2, 1.0f));
  EXPECT_EQ(-1.0f, p2.x);
  EXPECT_EQ(0.25f, p2.y);
  EXPECT_EQ(1, EngMiscMoveVectorAtSpeed2D(&p2, &t2, 3.0f));
  EXPECT_EQ(-4.0f, p2.x);

  Vector3d p = {0, 0, 0}, t = {10, 0, 0};
  EXPECT_EQ(0, EngMiscMoveVectorAtSpeed2(&p, &t, 8.0f, 0.1f));  // 0.8 of the way
  p = {0, 0, 0};
  EXPECT_EQ(1, EngMiscMoveVectorAtSpeed2(&p, &t, 9.5f, 0.1f));  // 0.95 >= 0.9
  // Arriving within the tolerance does not snap to the target: the position stays at 9.5 although
  // the call reports 1.
  EXPECT_EQ(9.5f, p.x);
}

TEST(EngMiscMove, FloatsStepAndLandExactly) {
  struct Case {
    float start, target, speed;
    float after;
    char moved_there;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.3f, 0.3f, 0}, {0.9f, 1.0f, 0.3f, 1.0f, 1}, {1.0f, 1.0f, 0.3f, 1.0f, 1},
      {2.0f, 1.0f, 0.5f, 1.5f, 0}, {1.2f, 1.0f, 0.5f, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
    float v = c.start;
    EXPECT_EQ(c.moved_there, EngMiscMoveFloatAtSpeed(&v, c.target, c.speed));
    EXPECT_FLOAT_EQ(c.after, v);
    v = c.start;
    EXPECT_EQ(c.moved_there, EngMiscChangeVariableAtSpeedToDesiredAmount(&v, c.target, c.speed));
    EXPECT_FLOAT_EQ(c.after, v);
  }
  float v = 0.0f;
  // The third argument is the speed upwards and the fourth the speed downwards: going up adds
  // 0.25, and turning towards -1 takes off 0.5.
  EXPECT_EQ(0, EngMiscChangeVariableAtSpeedToDesiredAmount(&v, 1.0f, 0.25f, 0.5f));
  EXPECT_EQ(0.25f, v);
  EXPECT_EQ(0, EngMiscChangeVariableAtSpeedToDesiredAmount(&v, -1.0f, 0.25f, 0.5f));
  EXPECT_EQ(-0.25f, v);
  // The two functions differ for a null pointer: this one returns 0, the next one 1, as if it had
  // arrived.
  EXPECT_EQ(0, EngMiscMoveFloatAtSpeed(nullptr, 1.0f, 1.0f));
  EXPECT_EQ(1, EngMiscChangeVariableAtSpeedToDesiredAmount(nullptr, 1.0f, 1.0f));

  float k = -3.0f;
  EngMiscKeepInRangeFloat(&k, 0.0f, 1.0f);
  EXPECT_EQ(0.0f, k);
  k = 3.0f;
  EngMiscKeepInRangeFloat(&k, 0.0f, 1.0f);
  EXPECT_EQ(1.0f, k);
  k = 3.0f;
  // The lower bound is applied first and the upper bound last, so in a reversed range the upper
  // bound wins.
  EngMiscKeepInRangeFloat(&k, 2.0f, 1.0f);  // raised, then lowered
  EXPECT_EQ(1.0f, k);
  EngMiscKeepInRangeFloat(nullptr, 0.0f, 1.0f);
}

TEST_F(RandomTest, TimeRepeatsOnceTheClockReachesTheNextTime) {
  double next = 0.0;
  eng_main_current_time = 10.0;
  // Starting from 0, the first call fires at once. The next time is the clock plus the interval,
  // 10.5 and not 0.5, so intervals that were missed are not made up for. Reaching the time exactly
  // is enough.
  EXPECT_EQ(1, EngMiscHasTimeRepeated(&next, 0.5));
  EXPECT_EQ(10.5, next);
  eng_main_current_time = 10.25;
  EXPECT_EQ(0, EngMiscHasTimeRepeated(&next, 0.5));
  EXPECT_EQ(10.5, next);
  eng_main_current_time = 10.5;
  EXPECT_EQ(1, EngMiscHasTimeRepeated(&next, 0.5));
  EXPECT_EQ(11.0, next);
  EXPECT_EQ(0, EngMiscHasTimeRepeated(nullptr, 0.5));
}

TEST(EngMiscMove, SideOfLine) {
  Vector3d a = {0, 0, 0}, b = {2, 0, 0};
  struct Case {
    Vector3d p;
    float side, side_xz, perp;
  };
  // The side is the cross product of b - a and p - a, in x and y or in x and z. For (1, 1, 0) it
  // is 2 * 1 = 2, and its sign tells the side. The perp value is their dot product, which is
  // negative when the point lies behind a: 2 * -1 = -2.
  const Case cases[] = {
      {{1, 1, 0}, 2.0f, 0.0f, 2.0f},
      {{1, -1, 0}, -2.0f, 0.0f, 2.0f},
      {{-1, 0, 3}, 0.0f, 6.0f, -2.0f},
      {{3, 0, -1}, 0.0f, -2.0f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
    EXPECT_EQ(c.side, EngMiscGetSideOfLinePointIsOn2D(&a, &b, &c.p));
    EXPECT_EQ(c.side_xz, EngMiscGetSideOfLinePointIsOn2DXZ(&a, &b, &c.p));
    EXPECT_EQ(c.perp, EngMiscGetSideOfLinePointIsOn2DPerp(&a, &b, &c.p));
    EXPECT_EQ(c.perp, EngMiscGetSideOfLinePointIsOn2DPerpXZ(&a, &b, &c.p));
  }
  EXPECT_EQ(0.0f, EngMiscGetSideOfLinePointIsOn2D(nullptr, &b, &a));
}

TEST_F(RandomTest, ClosestPowerOfTwoPrefersTheNearerBelow12288) {
  struct Case {
    unsigned n, expected;
  };
  // Below 12288 the nearer power wins, and a tie goes up: 6 gives 8 and 12 gives 16. From 12288 on
  // the result is the next power up, so 16385 becomes 32768 though 16384 is closer. The smallest
  // inputs stand apart: 0 and 1 give 2, and 2 gives 4.
  const Case cases[] = {
      {0, 2},       {1, 2},         {2, 4},          {5, 4},          {6, 8},          {11, 8},
      {12, 16},     {100, 128},     {8191, 8192},    {12287, 8192},   {12288, 16384},  {16384, 16384},
      {16385, 32768}, {0x80000000u, 0x80000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, EngMiscGetClosestPowerOf2(c.n)) << c.n;
  // Checked before the next call, which logs: a number above 2^31 has no higher power in 32 bits
  // and gives 0.
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_EQ(0u, EngMiscGetClosestPowerOf2(0x80000001u));
  EXPECT_TRUE(LogHas("too large"));
}

TEST_F(RandomTest, BounceTurnsAtTheBounds) {
  float v = 0.5f;
  char dir = 1;
  // The steps are multiples of 0.25, which floats hold exactly, so exact comparison is fine. The
  // turn is reported on the call that reaches the bound, and the value moves away from it with the
  // next one.
  const float expected[] = {0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
  const char turned[] = {0, 1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(turned[i], EngMiscBounceVariable(&v, &dir, 0.0f, 1.0f, 0.25f)) << i;
    EXPECT_EQ(expected[i], v) << i;
  }
  // Overshooting is clamped to the bound.
  v = 0.9f;
  dir = 1;
  EXPECT_EQ(1, EngMiscBounceVariable(&v, &dir, 0.0f, 1.0f, 0.25f));
  EXPECT_EQ(1.0f, v);
  EXPECT_EQ(-1, dir);
  EXPECT_EQ(0, EngMiscBounceVariable(nullptr, &dir, 0.0f, 1.0f, 0.25f));
  EXPECT_TRUE(LogHas("Bad parameters."));
}

// ---- Waves -------------------------------------------------------------------------

float Throb(float phase) { return (1.0f - std::cos(phase)) / 2.0f; }

TEST(EngMiscWaves, ThrobFollowsOneMinusCosineAndFlagsItsTurns) {
  struct Case {
    const char* name;
    float phase, step;
    float new_phase;
    char cycled;
  };
  const float four_pi = 12.566371f;
  // The phase advances by twice the step. Passing 2 pi raises the flag, 6.0 + 0.4 being beyond
  // 6.283, and so does wrapping at 4 pi. A negative step raises it too, and a phase below minus
  // half pi is moved up by 4 pi.
  const Case cases[] = {
      {"rising", 0.0f, 0.25f, 0.5f, 0},
      {"at the top", kPi - 0.5f, 0.25f, kPi, 0},
      {"past 2 pi", 6.0f, 0.2f, 6.4f, 1},
      {"just below 2 pi", 5.9f, 0.1f, 6.1f, 0},
      {"into the second half", 7.0f, 0.5f, 8.0f, 0},
      {"wraps at 4 pi", 12.4f, 0.1f, 12.6f - four_pi, 1},
      {"backwards", 1.0f, -0.1f, 0.8f, 1},
      {"below minus half pi", -1.5f, -0.1f, -1.7f + four_pi, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float phase = c.phase;
    // Neither of the two valid results, so a call that forgot to write the flag would be noticed.
    char cycled = 7;
    float value = EngMiscThrobEffect(&phase, c.step, &cycled);
    EXPECT_NEAR(c.new_phase, phase, 1e-5);
    EXPECT_EQ(c.cycled, cycled);
    EXPECT_NEAR(Throb(phase), value, 1e-5);
    // The flag pointer may be null.
    phase = c.phase;
    EXPECT_EQ(value, EngMiscThrobEffect(&phase, c.step, nullptr));
  }
  char cycled = 7;
  EXPECT_EQ(0.0f, EngMiscThrobEffect(nullptr, 0.1f, &cycled));
  EXPECT_EQ(0, cycled);
}

TEST(EngMiscWaves, ThrobRisesAndFallsTwicePerFourPiAndCyclesTwice) {
  float phase = 0.0f;
  int cycles = 0;
  float top_first = 0, bottom_middle = 1, top_second = 0;
  // 2 x step = 4 pi / 64 a call: 64 calls are one full run (give or take
  // the rounding of the sums, hence two more).
  const float step = 12.566371f / 128.0f;
  for (int i = 1; i <= 66; i++) {
    char cycled = 0;
    float v = EngMiscThrobEffect(&phase, step, &cycled);
    cycles += cycled;
    // The value peaks near call 16, is back at 0 near call 32 and peaks again near call 48. The
    // three windows sit around those calls with room for rounding.
    if (i <= 24) top_first = std::max(top_first, v);
    if (i >= 28 && i <= 36) bottom_middle = std::min(bottom_middle, v);
    if (i >= 40 && i <= 56) top_second = std::max(top_second, v);
  }
  EXPECT_EQ(2, cycles);
  EXPECT_NEAR(1.0f, top_first, 1e-5);
  EXPECT_NEAR(0.0f, bottom_middle, 1e-5);
  EXPECT_NEAR(1.0f, top_second, 1e-5);
  EXPECT_LT(phase, 0.6f);  // wrapped back to the start
}

TEST(EngMiscWaves, SineAndHalfSineWavesWrapAtTheirPeriods) {
  struct Case {
    const char* name;
    float (*wave)(float*, float, char*);
    float phase, step, new_phase;
    char wrapped;
  };
  // The sine wave has a period of 2 pi, going up and down again. The half sine wave wraps at pi,
  // just when it reaches 1, so it jumps back to 0 instead of falling.
  const Case cases[] = {
      {"sine rising", EngMiscSineWaveEffect, 0.0f, 0.25f, 0.5f, 0},
      {"sine at pi", EngMiscSineWaveEffect, kPi - 1.0f, 0.5f, kPi, 0},
      {"sine wraps", EngMiscSineWaveEffect, 6.0f, 0.2f, 6.4f - 6.2831855f, 1},
      {"half sine rising", EngMiscHalfSineWaveEffect, 1.0f, 0.25f, 1.5f, 0},
      {"half sine wraps", EngMiscHalfSineWaveEffect, 3.0f, 0.1f, 3.2f - 3.1415927f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float phase = c.phase;
    char wrapped = 7;
    float value = c.wave(&phase, c.step, &wrapped);
    EXPECT_NEAR(c.new_phase, phase, 1e-5);
    EXPECT_EQ(c.wrapped, wrapped);
    EXPECT_NEAR(Throb(phase), value, 1e-5);
    char flag = 7;
    EXPECT_EQ(0.0f, c.wave(nullptr, 0.1f, &flag));
    EXPECT_EQ(0, flag);
  }
}

// ---- Traverse ----------------------------------------------------------------------------

TEST_F(RandomTest, TraverseLinearRiseReachesOneAfterTwoSecondsAtHalfSpeed) {
  // A power of two, so adding it up stays exact and the values can be compared without a
  // tolerance. A speed of 0.5 then adds 1/32 a frame and reaches 1 on frame 32.
  eng_main_frames_per_second = 0.0625f;  // 16 frames a second
  EngMiscTraverseVar var;
  // Filled with junk first, so the zeros and the direction checked below must have been written by
  // the set-up.
  memset(&var, 0x5a, sizeof(var));
  EXPECT_EQ(0, EngMiscSetupTraverseVar(&var, ENG_MISC_TRAVERSE_LINEAR_RISE, 0.5f));
  EXPECT_EQ(0.0f, var.value);
  EXPECT_EQ(0.0f, var.phase);
  EXPECT_EQ(1, var.direction);
  for (int frame = 1; frame <= 31; frame++) {
    char done = 7;
    EXPECT_EQ(frame / 32.0f, EngMiscTraverseVarTick(&var, &done)) << frame;
    EXPECT_EQ(0, done) << frame;
  }
  // The rise stays at 1 and reports done on every later tick, so a caller that wants to act once
  // has to remember that it did.
  for (int frame = 32; frame <= 35; frame++) {
    char done = 0;
    EXPECT_EQ(1.0f, EngMiscTraverseVarTick(&var, &done)) << frame;
    EXPECT_EQ(1, done) << frame;
  }
}

TEST_F(RandomTest, TraverseTypesStepByFrameTime) {
  eng_main_frames_per_second = 0.0625f;
  struct Case {
    const char* name;
    EngMiscTraverseType type;
    float speed;
    std::vector<float> values;
    std::vector<char> done;
  };
  const Case cases[] = {
      {"hold", ENG_MISC_TRAVERSE_HOLD, 5.0f, {0, 0, 0}, {0, 0, 0}},
      {"repeating ramp", ENG_MISC_TRAVERSE_REPEATING_RAMP, 4.0f, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f}, {0, 0, 0, 1, 0}},
      // Overshoots past 1 before turning, and likewise at 0.
      {"ping-pong",
       ENG_MISC_TRAVERSE_PING_PONG,
       3.0f,
       {0.1875f, 0.375f, 0.5625f, 0.75f, 0.9375f, 1.125f, 0.9375f, 0.75f, 0.5625f, 0.375f, 0.1875f, 0.0f, 0.1875f},
       {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngMiscTraverseVar var;
    EngMiscSetupTraverseVar(&var, c.type, c.speed);
    for (size_t i = 0; i < c.values.size(); i++) {
      char done = 7;
      EXPECT_FLOAT_EQ(c.values[i], EngMiscTraverseVarTick(&var, &done)) << i;
      EXPECT_EQ(c.done[i], done) << i;
    }
  }
}

TEST_F(RandomTest, TraverseWavesAdvanceThePhaseBySpeedTimesFrameTime) {
  eng_main_frames_per_second = 0.0625f;
  const float speed = 8.0f;  // d = 0.5 radians a frame

  // Eased rise: the half sine wave until it wraps, then 1 for good.
  EngMiscTraverseVar eased;
  EngMiscSetupTraverseVar(&eased, ENG_MISC_TRAVERSE_EASED_RISE, speed);
  for (int frame = 1; frame <= 6; frame++) {
    char done = 7;
    float v = EngMiscTraverseVarTick(&eased, &done);
    EXPECT_NEAR(Throb(0.5f * frame), v, 1e-5) << frame;
    EXPECT_EQ(0, done) << frame;
  }
  char done = 0;
  // The seventh frame brings the phase to 3.5, past pi. The value is held at 1 from then on, where
  // the plain half sine wave would start again near 0.
  EXPECT_EQ(1.0f, EngMiscTraverseVarTick(&eased, &done));  // phase 3.5 wraps
  EXPECT_EQ(1, done);
  EXPECT_EQ(1.0f, EngMiscTraverseVarTick(&eased, &done));
  EXPECT_EQ(1, done);

  // Repeating eased rise: starts again after the wrap.
  EngMiscTraverseVar repeating;
  EngMiscSetupTraverseVar(&repeating, ENG_MISC_TRAVERSE_REPEATING_EASED_RISE, speed);
  int wraps = 0;
  for (int frame = 1; frame <= 7; frame++) {
    float v = EngMiscTraverseVarTick(&repeating, &done);
    wraps += done;
    EXPECT_NEAR(Throb(repeating.phase), v, 1e-5);
  }
  EXPECT_EQ(1, wraps);
  // The wrap subtracts pi instead of setting the phase to 0, so the part that went beyond, about
  // 0.358, is kept and the timing does not drift.
  EXPECT_NEAR(3.5f - 3.1415927f, repeating.phase, 1e-5);

  // Wave: 0 to 1 and back over 2 pi of phase.
  EngMiscTraverseVar wave;
  EngMiscSetupTraverseVar(&wave, ENG_MISC_TRAVERSE_WAVE, speed);
  wraps = 0;
  float highest = 0.0f;
  for (int frame = 1; frame <= 13; frame++) {
    float v = EngMiscTraverseVarTick(&wave, &done);
    wraps += done;
    highest = std::max(highest, v);
    EXPECT_NEAR(Throb(wave.phase), v, 1e-5);
    // Frame 12 ends at phase 6.0 and frame 13 at 6.5, with 2 pi between them, so the flag must
    // stay 0 until the last frame.
    if (frame < 13) {
      EXPECT_EQ(0, done) << frame;
    }
  }
  EXPECT_EQ(1, wraps);  // at phase 6.5
  EXPECT_GT(highest, 0.99f);
}

TEST_F(RandomTest, TraverseRefusesNullAndUnknownTypes) {
  char done = 7;
  EXPECT_EQ(0.0f, EngMiscTraverseVarTick(nullptr, &done));
  EXPECT_EQ(0, done);
  EXPECT_EQ(0, EngMiscSetupTraverseVar(nullptr, ENG_MISC_TRAVERSE_HOLD, 1.0f));
  // One message from each of the two calls: the tick and the set-up both report a null record.
  EXPECT_EQ(2, DebugGetNumMessages());
  EXPECT_TRUE(LogHas("Bad parameters."));

  EngMiscTraverseVar var;
  // The record is used here with a type that no branch of the tick handles. The tick reports it
  // and hands back the stored value unchanged.
  EngMiscSetupTraverseVar(&var, static_cast<EngMiscTraverseType>(9), 1.0f);
  var.value = 0.25f;
  EXPECT_EQ(0.25f, EngMiscTraverseVarTick(&var, &done));
  EXPECT_TRUE(LogHas("Unknown type: 9"));
}

// ---- Blend ------------------------------------------------------------------------------

TEST_F(RandomTest, BlendRisesHoldsFallsAndEndsOneCycleAtATime) {
  const double frame = 0.0625;
  eng_main_frames_per_second = static_cast<float>(frame);
  struct Case {
    float multiplier;
    double rise, hold, fall;  // seconds
  };
  // A multiplier of 0 or below counts as 1. A multiplier of 2 shortens the hold as well as the
  // moves: 3 seconds become 1.5.
  const Case cases[] = {{0.0f, 1.0, 3.0, 1.0}, {-1.0f, 1.0, 3.0, 1.0}, {2.0f, 0.5, 1.5, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    // The gameplay's blend: start 0, bottom 0, top 1, speeds 1, waits 0, hold 3.
    EngMiscBlendVar blend = {c.multiplier, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0, 3.0, 0.0, 0, 0.0, 0.0f};
    double now = 100.0;
    double rise_start = -1, top_at = -1, fall_start = -1, bottom_at = -1;
    int cycles = 0;
    float previous = 0.0f;
    for (int i = 0; i < 400 && cycles < 3; i++, now += frame) {
      eng_main_current_time = now;
      char ended = EngMiscUpdateBlendVar(&blend);
      ASSERT_GE(blend.current, 0.0f);
      ASSERT_LE(blend.current, 1.0f);
      if (cycles == 0) {
        // The first changed value appears at the end of a frame's movement, so the move began one
        // frame earlier. Without the subtraction each move would seem one frame too short.
        if (rise_start < 0 && blend.current > previous) rise_start = now - frame;
        if (top_at < 0 && blend.current == 1.0f) top_at = now;
        if (top_at >= 0 && fall_start < 0 && blend.current < 1.0f) fall_start = now - frame;
        if (fall_start >= 0 && bottom_at < 0 && blend.current == 0.0f) bottom_at = now;
      }
      if (ended) {
        // A cycle ends only after the value has been down at the bottom.
        EXPECT_EQ(0.0f, blend.current);
        cycles++;
      }
      previous = blend.current;
    }
    EXPECT_EQ(3, cycles);
    EXPECT_NEAR(c.rise, top_at - rise_start, 1e-9);
    // The hold ends on the first frame after it.
    EXPECT_NEAR(c.hold, fall_start - top_at, frame + 1e-9);
    // The hold may overrun by up to a frame but must not be cut short, so this lower bound has no
    // tolerance.
    EXPECT_GE(fall_start - top_at, c.hold);
    EXPECT_NEAR(c.fall, bottom_at - fall_start, 1e-9);
  }
}

TEST_F(RandomTest, BlendStagesWaitForTheClockAndRestartFromTheStart) {
  eng_main_frames_per_second = 0.25f;
  // Start 0.5, bottom 0, top 1, speeds 1, a first wait of 2 s, then a hold and a last wait of 1 s.
  // The start differs from the bottom so that a restart can be told from a finished fall.
  EngMiscBlendVar blend = {0.0f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f, 2.0, 1.0, 1.0, 0, 0.0, 0.0f};
  eng_main_current_time = 10.0;
  EXPECT_EQ(0, EngMiscUpdateBlendVar(&blend));  // stage 0: the start value
  EXPECT_EQ(0.5f, blend.current);
  EXPECT_EQ(1, blend.stage);
  EXPECT_EQ(0, EngMiscUpdateBlendVar(&blend));  // stage 1: first wait set
  EXPECT_EQ(12.0, blend.next_time);
  EXPECT_EQ(2, blend.stage);
  // At exactly 12.0 the stage does not change: a blend needs the clock to be past the time,
  // whereas EngMiscHasTimeRepeated is satisfied when it is reached.
  eng_main_current_time = 12.0;  // not yet after it
  EngMiscUpdateBlendVar(&blend);
  EXPECT_EQ(2, blend.stage);
  eng_main_current_time = 12.25;
  EngMiscUpdateBlendVar(&blend);
  EXPECT_EQ(3, blend.stage);
  EXPECT_EQ(0.5f, blend.current);  // the move starts with the next update
  EngMiscUpdateBlendVar(&blend);
  EXPECT_EQ(0.75f, blend.current);

  // Restarting goes back to stage 0, and the update after it puts the start value in place. A
  // caller should not expect to see 0.5 before that update.
  EXPECT_EQ(1, EngMiscRestartBlendVar(&blend));
  EXPECT_EQ(0, blend.stage);
  EngMiscUpdateBlendVar(&blend);
  EXPECT_EQ(0.5f, blend.current);

  // An unknown stage is left as it is: nothing moves, no cycle end is reported, and the record
  // does not recover by itself.
  blend.stage = 7;
  blend.current = 0.3f;
  EXPECT_EQ(0, EngMiscUpdateBlendVar(&blend));
  EXPECT_EQ(7, blend.stage);
  EXPECT_EQ(0.3f, blend.current);

  EXPECT_EQ(0, EngMiscRestartBlendVar(nullptr));
  EXPECT_TRUE(LogHas("Bad parameters."));
}

// ---- Changing value -----------------------------------------------------------------------

TEST_F(RandomTest, ChangeVarDoesNothingBeforeTheDeviceExists) {
  eng_main_device = nullptr;
  EngMiscChangeVarFloat2 var;
  memset(&var, 0, sizeof(var));
  EngMiscSetupChangeVarFloat(2.0, 2.9, 0.1f, 1.0f, 0, 0, 0.0f, 0.1f, 0.1f, 0, &var);
  var.current = 0.5f;
  EngMiscChangeVarFloat2 before;
  // The snapshot is compared byte by byte, so the record was cleared with memset first and current
  // was set before the copy. The tick returns 0 here, not the stored 0.5.
  memcpy(&before, &var, sizeof(var));
  EXPECT_EQ(0.0f, EngMiscChangeVarFloatTick(&var));
  EXPECT_EQ(0, memcmp(&before, &var, sizeof(var)));
  EXPECT_EQ(0.0f, EngMiscChangeVarFloatTick(nullptr));
}

TEST_F(RandomTest, ChangeVarSetupReportsOddParametersAndRefusesUnsetRecords) {
  EngMiscChangeVarFloat2 var;
  memset(&var, 0, sizeof(var));
  var.current = 0.75f;
  // Without a random start, the set-up keeps and returns the value already in the record, so
  // current has to be filled in before it is used.
  EXPECT_EQ(0.75f, EngMiscSetupChangeVarFloat(1.0, 2.0, 0.0f, 1.0f, 0, 0, 0.0f, 1.0f, 2.0f, 0, &var));
  EXPECT_EQ(1, var.setup);
  EXPECT_EQ(0.0f, var.angle);
  EXPECT_EQ(0, DebugGetNumMessages());

  // Odd combinations are reported but not refused: the record is still set up after each of these
  // two calls.
  EngMiscSetupChangeVarFloat(1.0, 2.0, 0.0f, 1.0f, 1, 1, 0.5f, 1.0f, 2.0f, 0, &var);
  EXPECT_TRUE(LogHas("Sign and angle specified"));
  EXPECT_EQ(1.0f, var.angle);
  EngMiscSetupChangeVarFloat(1.0, 2.0, 0.0f, 1.0f, 0, 0, 0.5f, 1.0f, 2.0f, 0, &var);
  EXPECT_TRUE(LogHas("Parameter Error"));
  EXPECT_EQ(0.0f, EngMiscSetupChangeVarFloat(1.0, 2.0, 0.0f, 1.0f, 0, 0, 0.0f, 1.0f, 2.0f, 0, nullptr));

  // A random start draws from the range (with its sign).
  std::vector<int> d = PlatformDraws(44u, 2);
  float expected = 2.0f + static_cast<float>(d[0] % 2000) / 1000.0f;
  if ((d[1] & 1) == 0) expected = -expected;
  EXPECT_EQ(expected, EngMiscSetupChangeVarFloat(0.0, 0.0, 2.0f, 4.0f, 1, 0, 0.0f, 1.0f, 1.0f, 1, &var));
  EXPECT_EQ(expected, var.current);

  // The tick checks for the device before it looks at the record, so the message about the missing
  // set-up can be reached only with a device present.
  PretendDeviceExists();
  EngMiscChangeVarFloat2 unset;
  memset(&unset, 0, sizeof(unset));
  EXPECT_EQ(0.0f, EngMiscChangeVarFloatTick(&unset));
  EXPECT_TRUE(LogHas("Var not setup"));
}

TEST_F(RandomTest, ChangeVarWaitsPicksATargetAndMovesToIt) {
  PretendDeviceExists();
  eng_main_frames_per_second = 0.0625f;
  eng_main_current_time = 50.0;
  // The gameplay's menu background: waits 2.0 to 2.9 s, values 0.1 to 1.0,
  // speed 0.1 a second.
  EngMiscChangeVarFloat2 var;
  memset(&var, 0, sizeof(var));
  var.current = 0.5f;
  EngMiscSetupChangeVarFloat(2.0, 2.9, 0.1f, 1.0f, 0, 0, 0.0f, 0.1f, 0.1f, 0, &var);

  std::vector<int> d = PlatformDraws(61u, 2);
  // The widths of both ranges are 0.9, which falls on the rung with steps of 0.0001, hence 9000
  // steps. The wait takes the first draw and the target the second.
  double wait = 2.0 + static_cast<double>(static_cast<float>(d[0] % 9000) / 10000.0f);
  float target = 0.1f + static_cast<float>(d[1] % 9000) / 10000.0f;

  // The first tick schedules the change.
  EXPECT_EQ(0.5f, EngMiscChangeVarFloatTick(&var));
  // The tick that schedules the change draws only the wait. The target is drawn when the time
  // comes, so the order of the two draws is part of what is tested.
  EXPECT_DOUBLE_EQ(50.0 + wait, var.next_change_time);
  EXPECT_EQ(0, var.moving);

  // Nothing moves until the clock reaches it.
  eng_main_current_time = 50.0 + wait - 0.01;
  EXPECT_EQ(0.5f, EngMiscChangeVarFloatTick(&var));
  EXPECT_EQ(0, var.moving);
  eng_main_current_time = 50.0 + wait;
  // The tick on which the time is reached picks the target and sets moving, but the value takes
  // its first step on the next tick. Reaching the time exactly is enough.
  EXPECT_EQ(0.5f, EngMiscChangeVarFloatTick(&var));
  EXPECT_EQ(1, var.moving);
  EXPECT_EQ(target, var.target);
  EXPECT_EQ(0.1f, var.speed);  // no draw when the speeds are equal
  // Zero means that no change is scheduled; it stays so until the move has ended.
  EXPECT_EQ(0.0, var.next_change_time);

  // 0.1 a second at 16 frames a second, until at or past the target.
  float step = 0.1f * 0.0625f;
  int frames = 0;
  float previous = 0.5f;
  // A step is 0.00625 and the target at most 0.5 away, so about 80 frames are enough. The limit of
  // 1000 only keeps a failure from looping forever.
  while (var.moving && frames < 1000) {
    float v = EngMiscChangeVarFloatTick(&var);
    frames++;
    if (var.moving) {
      EXPECT_NEAR(step, std::fabs(v - previous), 1e-6);
    }
    previous = v;
  }
  EXPECT_NEAR(std::fabs(target - 0.5f) / step, static_cast<float>(frames), 1.0f);
  // The value may stop up to one step past the target, as it is not set to the target on arrival.
  EXPECT_NEAR(target, var.current, step);
  // The next wait is scheduled on the tick that arrives.
  EXPECT_GE(var.next_change_time, eng_main_current_time.load() + 2.0);
  EXPECT_LE(var.next_change_time, eng_main_current_time.load() + 2.9);
}

}  // namespace
