// Vector maths: rounding, clamping, the logarithmic mapping, vectors,
// ranges, interpolation and rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "EngDebug.h"
#include "EngMath.h"
#include "EngRandom.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::LogHas;

namespace {

// Keeps the log in a folder of its own.
class MathLogTest : public testsupport::OwnLogTest {};

// Used only as an input. NaN is unequal to itself, so it could not be an expected value in
// EXPECT_EQ.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// ---- Rounding -------------------------------------------------------------------

TEST(EngMathRounding, ExactHalvesRoundTowardZeroInEveryForm) {
  struct Case {
    double value;
    int expected;
  };
  // Only an exact half goes toward zero: 2.5 gives 2 but 2.51 gives 3. 1.5 giving 1 sets this
  // apart from std::round and from rounding to even, which both give 2.
  const Case cases[] = {
      {2.5, 2},    {-2.5, -2},  {2.51, 3},  {-2.51, -3}, {2.6, 3},  {-2.6, -3}, {-0.6, -1},
      {0.5, 0},    {-0.5, 0},   {0.49, 0},  {1.5, 1},    {3.0, 3},  {-3.0, -3}, {0.0, 0},
      {-0.0, 0},   {99.5, 99},  {99.75, 100}, {-1e-7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The narrowing to float keeps the halves exact and does not carry any other row across a
    // half, so one expected value serves all three forms.
    EXPECT_EQ(c.expected, EngMathRound(static_cast<float>(c.value)));
    EXPECT_EQ(c.expected, EngMathRoundDouble(c.value));
    EXPECT_EQ(static_cast<long>(c.expected), EngMathRoundLong(c.value));
  }
}

TEST(EngMathRounding, ValuesBeyondTheIntegerRangeStayInIt) {
  // Converting an out-of-range float to int directly is undefined in C++, so the limits have to be
  // applied before the conversion. NaN has no nearer limit and becomes 0.
  EXPECT_EQ(INT_MAX, EngMathRound(1e10f));
  EXPECT_EQ(INT_MIN, EngMathRound(-1e10f));
  EXPECT_EQ(INT_MAX, EngMathRound(kInf));
  EXPECT_EQ(0, EngMathRound(kNaN));
  // Lies within one of the limit: rounding gives 2147483648, one more than INT_MAX. A range check
  // has to take the rounding step into account.
  EXPECT_EQ(INT_MAX, EngMathRoundDouble(2147483647.75));
  EXPECT_EQ(INT_MIN, EngMathRoundDouble(-2147483648.75));
  // INT_MIN is a power of two in size and so exact as a float; it comes through as an ordinary
  // value.
  EXPECT_EQ(INT_MIN, EngMathRound(-2147483648.0f));
}

TEST(EngMathRounding, UnsignedFormMakesNegativesZero) {
  EXPECT_EQ(4ul, EngMathRoundFloatToUnsignedLong(3.7f));
  EXPECT_EQ(3ul, EngMathRoundFloatToUnsignedLong(3.5f));
  // Rounded as signed this would be -4, which would wrap to a huge number if converted to
  // unsigned.
  EXPECT_EQ(0ul, EngMathRoundFloatToUnsignedLong(-3.7f));
}

TEST_F(MathLogTest, TruncateKeepsThreePlacesAndReportsOtherCounts) {
  // Despite the name the value is rounded: 1234.56 becomes 1235, where cutting off would leave
  // 1.234.
  EXPECT_FLOAT_EQ(1.235f, EngMathTruncateFloat(1.23456f, 3));
  EXPECT_FLOAT_EQ(-1.234f, EngMathTruncateFloat(-1.2344f, 3));
  // 1.0625 x 1000 is an exact half: toward zero.
  EXPECT_FLOAT_EQ(1.062f, EngMathTruncateFloat(1.0625f, 3));
  EXPECT_FLOAT_EQ(-1.062f, EngMathTruncateFloat(-1.0625f, 3));
  EXPECT_FALSE(LogHas("not implemented yet"));
  // Any count but 3 tried here gives the value back unchanged, hence the exact comparison, along
  // with a log message. The line above checks that three places log nothing.
  EXPECT_EQ(1.23456f, EngMathTruncateFloat(1.23456f, 2));
  EXPECT_TRUE(LogHas("Num decimal places = 2 not implemented yet"));
}

TEST(EngMathSigns, SignsAndAbsoluteValues) {
  struct Case {
    float a, b;
    float sign_a;
    char same;
  };
  // Zero has sign 0 yet counts as having the same sign as both -2 and 2. Code that needs strictly
  // equal signs must test for zero itself.
  const Case cases[] = {
      {3.0f, 2.0f, 1.0f, 1},  {-3.0f, -2.0f, -1.0f, 1}, {3.0f, -2.0f, 1.0f, 0},
      {-3.0f, 2.0f, -1.0f, 0}, {0.0f, -2.0f, 0.0f, 1},   {0.0f, 2.0f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    EXPECT_EQ(c.sign_a, EngMathGetSignFloat(c.a));
    EXPECT_EQ(c.same, EngMathSameSignFloat(c.a, c.b));
    EXPECT_EQ(c.same, EngMathSameSignFloat(c.b, c.a));
  }
  EXPECT_EQ(2.5f, EngMathFabs(-2.5f));
  EXPECT_EQ(7, EngMathAbs(-7));
  // The true absolute value, 2147483648, does not fit in an int, so the result stops at INT_MAX.
  EXPECT_EQ(INT_MAX, EngMathAbs(INT_MIN));
  EXPECT_EQ(2.25, EngMathDabs(-2.25));
}

// ---- Clamping and powers of two ------------------------------------------------------

TEST(EngMathClamping, MinimumAboveMaximumGivesTheMaximum) {
  struct Case {
    int v, min, max, expected;
  };
  // In the last two rows the limits are swapped. The result is the maximum, 0, whether the value
  // is above or below it, as if the minimum were applied first and the maximum last.
  const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 0}, {-5, 10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v << " in " << c.min << ".." << c.max);
    EXPECT_EQ(c.expected, EngMathClamp(c.v, c.min, c.max));
    EXPECT_EQ(static_cast<float>(c.expected),
              EngMathClamp(static_cast<float>(c.v), static_cast<float>(c.min), static_cast<float>(c.max)));
  }
}

TEST_F(MathLogTest, ClosestPowerOfTwoNotBelow) {
  struct Case {
    unsigned n, expected;
  };
  // Zero gives 1, the smallest power, and an exact power gives itself. 0x40000001 still has an
  // answer, 0x80000000, the largest power 32 bits can hold.
  const Case cases[] = {{0, 1},     {1, 1},       {2, 2},           {3, 4},
                        {256, 256}, {257, 512},   {1000, 1024},     {0x40000001u, 0x80000000u},
                        {0x80000000u, 0x80000000u}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, EngMathGetClosestPowerOf2Max(c.n)) << c.n;
  EXPECT_FALSE(LogHas("too large"));
  // No 32-bit power of two is large enough: refused rather than looping.
  EXPECT_EQ(0u, EngMathGetClosestPowerOf2Max(0x80000001u));
  // Every refused value returns 0, which is never a power of two, so callers can tell it from a
  // real result.
  EXPECT_EQ(0u, EngMathGetClosestPowerOf2Max(UINT_MAX));
  EXPECT_TRUE(LogHas("too large"));
}

// ---- Logarithmic mapping --------------------------------------------------------------

TEST_F(MathLogTest, LogarithmicMappingWarnsOutsideZeroToOneButStillMaps) {
  // This is e rounded to float, minus 1, rather than the exact e - 1. The mapping is (exp(v) - 1)
  // divided by it, which sends 0 to 0, 1 to 1 and 0.5 to about 0.378.
  const double e_minus_1 = 1.7182817459106445;
  EXPECT_EQ(0.0f, EngMathGetLogarithmicValueRangeZeroToOne(0.0f));
  EXPECT_FLOAT_EQ(1.0f, EngMathGetLogarithmicValueRangeZeroToOne(1.0f));
  EXPECT_FLOAT_EQ(static_cast<float>((std::exp(0.5) - 1.0) / e_minus_1),
                  EngMathGetLogarithmicValueRangeZeroToOne(0.5f));
  // Both ends of the range count as inside and give no warning.
  EXPECT_EQ(0, DebugGetNumMessages());

  // (e² - 1) / (e - 1) equals e + 1, about 3.718, so the result is not clamped to 1.
  EXPECT_NEAR(3.718, EngMathGetLogarithmicValueRangeZeroToOne(2.0f), 0.001);
  EXPECT_TRUE(LogHas("Warning: Value is > 1.0."));
  // Has to come before the call with -1, which writes this very message into the same log.
  EXPECT_FALSE(LogHas("Warning: Value is negative."));
  EXPECT_NEAR((std::exp(-1.0) - 1.0) / e_minus_1, EngMathGetLogarithmicValueRangeZeroToOne(-1.0f), 1e-6);
  EXPECT_TRUE(LogHas("Warning: Value is negative."));
}

TEST(EngMathLogarithmic, DoubleFormMapsItsOwnResultAgain) {
  float once = EngMathGetLogarithmicValueRangeZeroToOne(0.5f);
  EXPECT_EQ(EngMathGetLogarithmicValueRangeZeroToOne(once), EngMathGetDoubleLogarithmicValueRangeZeroToOne(0.5f));
  // Between 0 and 1 the curve lies below its input, so a second pass lowers the result again: 0.5
  // goes to about 0.378 and then to about 0.267. The ends 0 and 1 stay fixed.
  EXPECT_LT(EngMathGetDoubleLogarithmicValueRangeZeroToOne(0.5f), once);
  EXPECT_FLOAT_EQ(1.0f, EngMathGetDoubleLogarithmicValueRangeZeroToOne(1.0f));
}

// ---- Vectors -------------------------------------------------------------------------

TEST(EngMathVectors, LengthsAndProducts) {
  // Chosen for whole-number roots so that exact comparison works: 1 + 4 + 4 = 9 gives length 3,
  // and b - a = (3, 4, 0) gives 5.
  Vector3d a = {1.0f, 2.0f, 2.0f}, b = {4.0f, 6.0f, 2.0f};
  EXPECT_EQ(9.0f, EngMathGetVectorMagnitudeSquared(&a));
  EXPECT_EQ(3.0f, EngMathGetVectorMagnitude(&a));
  EXPECT_EQ(5.0f, EngMathGetLineLength3D(&a, &b));
  EXPECT_EQ(5.0f, EngMathGetLineLength2D(1.0f, 1.0f, 4.0f, 5.0f));
  // The form with two floats takes them as differences along x and y, not as a point pair; their
  // signs drop out in the squares.
  EXPECT_EQ(5.0f, EngMathGetLineLength2D(-3.0f, 4.0f));
  Vector2d p = {1.0f, 1.0f}, q = {-2.0f, 5.0f};
  EXPECT_EQ(5.0f, EngMathGetLineLength2D(&p, &q));
  EXPECT_EQ(20.0f, EngMathDotProduct(&a, &b));
  EXPECT_EQ(3.0f, EngMathDotProduct2D(&p, &q));

  // Null pointers give 0.
  EXPECT_EQ(0.0f, EngMathGetVectorMagnitude(nullptr));
  EXPECT_EQ(0.0f, EngMathGetLineLength3D(&a, nullptr));
  EXPECT_EQ(0.0f, EngMathGetLineLength2D(nullptr, &q));
  EXPECT_EQ(0.0f, EngMathDotProduct(nullptr, &b));
  EXPECT_EQ(0.0f, EngMathDotProduct2D(&p, nullptr));
}

TEST(EngMathVectors, CrossProductIsRightHandedAndMayOverwriteAnInput) {
  // The output starts at 9 so that components expected to be 0 must really be written.
  Vector3d x = {1, 0, 0}, y = {0, 1, 0}, out = {9, 9, 9};
  EngMathGetVectorCrossProduct(&out, &x, &y);
  EXPECT_EQ(0.0f, out.x);
  EXPECT_EQ(0.0f, out.y);
  EXPECT_EQ(1.0f, out.z);

  Vector3d a = {1, 2, 3}, b = {4, 5, 6};
  // The output is also the first input, so all three components must be computed before any is
  // stored. If a.x were already -3, y would come out as 3*4 - (-3)*6 = 30 instead of 6.
  EngMathGetVectorCrossProduct(&a, &a, &b);  // (2*6-3*5, 3*4-1*6, 1*5-2*4)
  EXPECT_EQ(-3.0f, a.x);
  EXPECT_EQ(6.0f, a.y);
  EXPECT_EQ(-3.0f, a.z);

  Vector3d untouched = {7, 7, 7};
  EngMathGetVectorCrossProduct(&untouched, nullptr, &b);
  EXPECT_EQ(7.0f, untouched.x);
}

TEST(EngMathVectors, UnifyNormalScalesToLengthOneAndLeavesZeroAlone) {
  // The length is 5, so the components become 3 / 5 and -4 / 5, keeping their signs.
  Vector3d v = {3.0f, 0.0f, -4.0f};
  EngMathUnifyNormal(&v);
  EXPECT_FLOAT_EQ(0.6f, v.x);
  EXPECT_EQ(0.0f, v.y);
  EXPECT_FLOAT_EQ(-0.8f, v.z);

  Vector3d zero = {0.0f, 0.0f, 0.0f};
  // Dividing by a length of zero would turn every component into NaN, so a zero vector is left as
  // it is. Callers cannot count on length one afterwards.
  EngMathUnifyNormal(&zero);
  EXPECT_EQ(0.0f, zero.x);
  EXPECT_EQ(0.0f, zero.y);
  EXPECT_EQ(0.0f, zero.z);
  EXPECT_FALSE(std::isnan(zero.x));

  float x = 0.0f, y = 2.0f, z = 0.0f;
  EngMathUnifyNormal(&x, &y, &z);
  EXPECT_EQ(1.0f, y);
  // Nothing is compared after these two calls; they only have to return when a pointer is null.
  EngMathUnifyNormal(static_cast<Vector3d*>(nullptr));
  EngMathUnifyNormal(&x, nullptr, &z);
}

// ---- Ranges ---------------------------------------------------------------------------

TEST(EngMathRanges, ARangeIsSetWhenItsMaximumIsNotBelowItsMinimumAndNotBothZero) {
  struct Case {
    float min, max;
    char active;
  };
  // Equal limits count as set unless both are zero: -1..-1 is active but 0..0 is not. A range
  // fixed at exactly zero therefore cannot be told from an unset one.
  const Case cases[] = {{0, 0, 0}, {1, 2, 1}, {2, 1, 0}, {-1, -1, 1}, {0, 1, 1}, {-1, 0, 1}, {3, -3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    // The range in each of the three places, the others unset.
    for (int axis = 0; axis < 3; axis++) {
      EngMathRange3Var r = {0, 0, 0, 0, 0, 0};
      // Steps from x_min to the pair for each axis, two floats at a time, so the members must keep
      // the order minimum, maximum for x, then y, then z. Axis 1 starts at the third float.
      float* slot = &r.x_min + 2 * axis;
      slot[0] = c.min;
      slot[1] = c.max;
      EXPECT_EQ(c.active, EngMathCheckIfRange3VarActive(&r)) << "axis " << axis;
    }
  }
  EXPECT_EQ(0, EngMathCheckIfRange3VarActive(nullptr));
}

TEST(EngMathRanges, VectorDrawsXThenYThenZFromThePlatformGenerator) {
  EngMathRange3Var r = {1.0f, 2.0f, -5.0f, 5.0f, 100.0f, 400.0f};
  srand(1234);
  float x = EngMiscRandRangeFloat(1.0f, 2.0f, 0);
  float y = EngMiscRandRangeFloat(-5.0f, 5.0f, 0);
  float z = EngMiscRandRangeFloat(100.0f, 400.0f, 0);
  // The three draws above moved the generator on. The same seed starts the sequence again, so the
  // function must draw x, y and z in that order, once each, to match exactly.
  srand(1234);
  Vector3d v = {0, 0, 0};
  EngMathSetVector3dFromRange3Var(&v, &r);
  EXPECT_EQ(x, v.x);
  EXPECT_EQ(y, v.y);
  EXPECT_EQ(z, v.z);
  // The maximum itself is not expected: each draw falls from the minimum up to but not including
  // it.
  EXPECT_TRUE(v.x >= 1.0f && v.x < 2.0f);
  EXPECT_TRUE(v.y >= -5.0f && v.y < 5.0f);
  EXPECT_TRUE(v.z >= 100.0f && v.z < 400.0f);

  // With either pointer null nothing is written.
  Vector3d untouched = {7, 7, 7};
  EngMathSetVector3dFromRange3Var(&untouched, nullptr);
  EngMathSetVector3dFromRange3Var(nullptr, &r);
  EXPECT_EQ(7.0f, untouched.x);
}

// ---- Interpolation ----------------------------------------------------------------------

TEST(EngMathInterpolation, EqualEndsGiveTheFirstExactlyWhateverT) {
  Vector3d a = {1.5f, -2.0f, 3.25f}, out = {0, 0, 0};
  // With an infinite or NaN t the usual a + (b - a) * t would be NaN even for equal ends, since 0
  // times infinity is NaN. Equal ends must therefore be returned before t is used.
  for (float t : {0.0f, 0.5f, 1.0f, 1e30f, kInf, kNaN}) {
    SCOPED_TRACE(t);
    ASSERT_EQ(1, EngMathInterpolateTwoVector3ds(a, a, t, &out));
    EXPECT_EQ(a.x, out.x);
    EXPECT_EQ(a.y, out.y);
    EXPECT_EQ(a.z, out.z);
    EXPECT_EQ(2.0f, EngMathInterpolateTwoFloats(2.0f, 2.0f, t));
  }
}

TEST(EngMathInterpolation, VectorsDimensionsAndColoursGoComponentByComponent) {
  Vector3d a = {0.0f, 10.0f, -4.0f}, b = {4.0f, 10.0f, 4.0f}, v;
  // A quarter of the way: x is 0 + 4 * 0.25 = 1 and z is -4 + 8 * 0.25 = -2. These fractions are
  // exact in binary, so the results can be compared exactly.
  ASSERT_EQ(1, EngMathInterpolateTwoVector3ds(a, b, 0.25f, &v));
  EXPECT_EQ(1.0f, v.x);
  EXPECT_EQ(10.0f, v.y);
  EXPECT_EQ(-2.0f, v.z);
  EXPECT_EQ(0, EngMathInterpolateTwoVector3ds(a, b, 0.25f, nullptr));

  // Position and size are blended alike, so halfway the width is 150 while the equal heights stay
  // at 50.
  Dimension da = {0, 0, 100, 50}, db = {10, 20, 200, 50}, d;
  ASSERT_EQ(1, EngMathInterpolateTwoDimensions(da, db, 0.5f, &d));
  EXPECT_EQ(5.0f, d.x);
  EXPECT_EQ(10.0f, d.y);
  EXPECT_EQ(150.0f, d.width);
  EXPECT_EQ(50.0f, d.height);
  EXPECT_EQ(0, EngMathInterpolateTwoDimensions(da, db, 0.5f, nullptr));

  ColourRGBA ca = {0, 1, 0.5f, 1}, cb = {1, 0, 0.5f, 0}, c;
  ASSERT_EQ(1, EngMathInterpolateTwoColourRGBAs(ca, cb, 0.75f, &c));
  EXPECT_EQ(0.75f, c.r);
  EXPECT_EQ(0.25f, c.g);
  EXPECT_EQ(0.5f, c.b);
  EXPECT_EQ(0.25f, c.a);
  EXPECT_EQ(0, EngMathInterpolateTwoColourRGBAs(ca, cb, 0.75f, nullptr));
}

TEST(EngMathInterpolation, AnglesTakeTheShortWayAndStayInMinusPiToPi) {
  struct Case {
    float a, b, t, expected;
  };
  // From 3 to -3 the plain difference is -6, but adding 2 pi leaves about 0.2832, the shorter way.
  // A quarter of that is 0.0708, giving 3.0708. At t = 1 the sum passes pi and is brought back to
  // -3.
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f, 0.5f},
      {3.0f, -3.0f, 0.25f, 3.0707963f},    // across +pi, not through 0
      {-3.0f, 3.0f, 0.25f, -3.0707963f},   // across -pi
      {3.0f, -3.0f, 1.0f, -3.0f},          // arrives, brought back into range
      {0.0f, 7.0f, 1.0f, 0.71681469f},     // b taken as 7 - 2 pi
      {-1.0f, 1.0f, 0.5f, 0.0f},
      {7.0f, 7.0f, 0.5f, 7.0f},            // equal: a as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    float r = EngMathInterpolateTwoAnglesRad(c.a, c.b, c.t);
    EXPECT_NEAR(c.expected, r, 1e-5);
    // Equal angles return a untouched, so 7 stays outside the range. For the other rows the result
    // may reach -pi but not +pi.
    if (c.a != c.b) {
      EXPECT_GE(r, -3.1415927f);
      EXPECT_LT(r, 3.1415927f);
    }
  }
}

// ---- Rectangles -------------------------------------------------------------------------

TEST_F(MathLogTest, DimensionVarsFillCentresEdgesAndHalves) {
  Dimension d = {10.0f, 20.0f, 5.0f, 7.0f};
  DimensionVars v;
  ASSERT_EQ(1, EngMathFillDimensionVars(&v, &d));
  EXPECT_EQ(12.5f, v.centre_x);
  EXPECT_EQ(15.0f, v.right);
  EXPECT_EQ(23.5f, v.centre_y);
  EXPECT_EQ(27.0f, v.bottom);
  EXPECT_EQ(2.5f, v.half_width);
  EXPECT_EQ(3.5f, v.half_height);

  DimensionVars2 v2;
  ASSERT_EQ(1, EngMathFillDimensionVars2(&v2, &d));
  const float expected2[10] = {10.0f, 12.5f, 15.0f, 20.0f, 23.5f, 27.0f, 5.0f, 7.0f, 2.5f, 3.5f};
  // Reads the structure as ten floats from x on, which ties the test to the member order: x,
  // centre, right, y, centre, bottom, then width, height and their halves. Reordering or inserting
  // members breaks it.
  const float* got2 = &v2.x;
  for (int i = 0; i < 10; i++) EXPECT_EQ(expected2[i], got2[i]) << i;

  // Integer halves round toward zero.
  IDimension id = {10, 20, 5, -7};
  IDimensionVars iv;
  ASSERT_EQ(1, EngMathFillDimensionVars(&iv, &id));
  EXPECT_EQ(12, iv.centre_x);
  EXPECT_EQ(15, iv.right);
  // Half of -7 is -3, not -4, so the centre is 20 - 3 = 17. The negative height is accepted and
  // puts the bottom, 13, above the top.
  EXPECT_EQ(17, iv.centre_y);
  EXPECT_EQ(13, iv.bottom);
  EXPECT_EQ(2, iv.half_width);
  EXPECT_EQ(-3, iv.half_height);

  IDimensionVars2 iv2;
  ASSERT_EQ(1, EngMathFillDimensionVars2(&iv2, &id));
  const int iexpected2[10] = {10, 12, 15, 20, 17, 13, 5, -7, 2, -3};
  const EngInt32* igot2 = &iv2.x;
  for (int i = 0; i < 10; i++) EXPECT_EQ(iexpected2[i], igot2[i]) << i;

  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_EQ(0, EngMathFillDimensionVars(&v, nullptr));
  EXPECT_EQ(0, EngMathFillDimensionVars2(static_cast<IDimensionVars2*>(nullptr), &id));
  // One message from each of the two refused calls; the four successful fills above logged
  // nothing.
  EXPECT_EQ(2, DebugGetNumMessages());
  EXPECT_TRUE(LogHas("Bad parameters."));
}

TEST_F(MathLogTest, PointInAreaIncludesTheTopLeftEdgesOnly) {
  // Covers x from 10 up to 40 and y from 20 up to 60, the far edges being the position plus the
  // size.
  Dimension area = {10.0f, 20.0f, 30.0f, 40.0f};
  struct Case {
    float x, y;
    char inside;
  };
  // (10, 20) is inside but x = 40 and y = 60 are not, so two areas placed side by side never both
  // claim a point on their shared edge.
  const Case cases[] = {{10.0f, 20.0f, 1}, {39.99f, 59.99f, 1}, {40.0f, 30.0f, 0}, {20.0f, 60.0f, 0},
                        {9.99f, 30.0f, 0}, {20.0f, 19.99f, 0},  {25.0f, 40.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(c.inside, EngMathIsPointInArea(c.x, c.y, &area));
    Vector2d p = {c.x, c.y};
    EXPECT_EQ(c.inside, EngMathIsPointInArea(&p, &area));
  }
  // A point outside is an ordinary answer and is not logged. The null pointers below return the
  // same 0, so only the log tells the two apart.
  EXPECT_EQ(0, DebugGetNumMessages());
  Vector2d p = {25.0f, 40.0f};
  EXPECT_EQ(0, EngMathIsPointInArea(&p, nullptr));
  EXPECT_EQ(0, EngMathIsPointInArea(nullptr, &area));
  EXPECT_EQ(0, EngMathIsPointInArea(25.0f, 40.0f, nullptr));
  EXPECT_EQ(3, DebugGetNumMessages());
  EXPECT_TRUE(LogHas("Bad parameters."));
}

}  // namespace
