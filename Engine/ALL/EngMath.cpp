/*
 * Rounds, clamps and interpolates numbers, measures and combines vectors, and works out the edges
 * and centres of rectangles. The functions keep no data of their own between calls, so they need
 * no set-up and no call order. Rounding to an integer goes through TruncateToInt32, which keeps
 * out-of-range values away from the cast. Several pointer forms check their arguments and then
 * pass the numbers to a simpler form or a shared template. Null vectors are ignored quietly, while
 * the rectangle fills and the point test also log an error.
 */
#include "EngMath.h"

#include <climits>
#include <cmath>

#include "EngDebug.h"
#include "EngRandom.h"

// ---- Local helpers ----------------------------------------------------------

// The value truncated toward zero as a 32-bit integer. Values beyond the
// range give the nearest end of it (flagged through `saturated`), NaN 0.
static int TruncateToInt32(double value, char* saturated) {
  *saturated = 0;
  // NaN fails every ordered comparison, so without this test it would slip past both range checks
  // and reach the cast.
  if (std::isnan(value)) {
    *saturated = 1;
    return 0;
  }
  // 2^31 is one above INT_MAX. Anything below it, such as 2147483647.9, still truncates to a valid
  // int.
  if (value >= 2147483648.0) {
    *saturated = 1;
    return INT_MAX;
  }
  // The bound lies one below INT_MIN because truncation goes toward zero: -2147483648.5 becomes
  // INT_MIN and needs no flag.
  if (value <= -2147483649.0) {
    *saturated = 1;
    return INT_MIN;
  }
  // Casting a value that does not fit an int is undefined behaviour; the three tests above leave
  // only values that fit.
  return static_cast<int>(value);
}

// ---- Absolute values, signs and rounding ---------------------------------

float EngMathFabs(float value) { return std::fabs(value); }

int EngMathAbs(int value) {
  // +2147483648 has no int form, so negating INT_MIN would overflow. The nearest value,
  // 2147483647, is returned instead.
  if (value == INT_MIN) return INT_MAX;
  return value < 0 ? -value : value;
}

double EngMathDabs(double value) { return std::fabs(value); }

int EngMathRound(float value) {
  char saturated;
  int i = TruncateToInt32(value, &saturated);
  if (saturated) return i;
  // A float this close to the ends of the int range has no fraction left, so unlike the double
  // version this one needs no extra test before stepping by 1.
  if (value > 0.0f) {
    // The strict comparison keeps halves down: 2.5 leaves 0.5 and stays 2, while 2.75 leaves 0.75
    // and gives 3.
    if (value - static_cast<float>(i) > 0.5f) return i + 1;
  } else {
    // Works on the mirrored value, so -2.75 has the fraction 0.75 and steps from -2 to -3. Zero
    // also comes this way and stays 0.
    float neg = -value;
    if (neg - std::trunc(neg) > 0.5f) return i - 1;
  }
  return i;
}

int EngMathRoundDouble(double value) {
  char saturated;
  // A double such as 2147483647.75 truncates to INT_MAX without being flagged as saturated, which
  // is why the ends are tested separately below.
  int i = TruncateToInt32(value, &saturated);
  // A step from either end of the range would leave it.
  if (saturated || i == INT_MAX || i == INT_MIN) return i;
  if (value > 0.0) {
    if (value - static_cast<double>(i) > 0.5) return i + 1;
  } else {
    double neg = -value;
    if (neg - std::trunc(neg) > 0.5) return i - 1;
  }
  return i;
}

// The rounding happens in an int, so the result keeps to the 32-bit range even where long is
// wider.
long EngMathRoundLong(double value) { return static_cast<long>(EngMathRoundDouble(value)); }

unsigned long EngMathRoundFloatToUnsignedLong(float value) {
  int rounded = EngMathRound(value);
  return rounded < 0 ? 0ul : static_cast<unsigned long>(rounded);
}

float EngMathGetSignFloat(float value) {
  if (value > 0.0f) return 1.0f;
  if (value < 0.0f) return -1.0f;
  return 0.0f;
}

// Zero counts as matching either sign, since both tests need one value strictly above 0 and the
// other strictly below.
char EngMathSameSignFloat(float a, float b) {
  if (a > 0.0f && b < 0.0f) return 0;
  if (a < 0.0f && b > 0.0f) return 0;
  return 1;
}

float EngMathTruncateFloat(float x, int places) {
  if (places != 3) {
    DebugErrorAlt(ENG_FUNC, "Num decimal places = %d not implemented yet", places);
    return x;
  }
  // 1.2346 becomes 1234.6, rounds to 1235 and returns as 1.235. The scaled value passes through a
  // 32-bit integer, so x * 1000 has to fit one.
  return static_cast<float>(EngMathRound(x * 1000.0f)) / 1000.0f;
}

int EngMathClamp(int value, int min, int max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

// A NaN value fails both comparisons and comes back unchanged.
float EngMathClamp(float value, float min, float max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

// The curve stays below the straight line between its ends: 0.5 gives (1.6487 - 1) / 1.7183, about
// 0.378.
float EngMathGetLogarithmicValueRangeZeroToOne(float value) {
  if (value == 0.0f) return 0.0f;
  if (value < 0.0f) DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Warning: Value is negative.");
  if (value > 1.0f) DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Warning: Value is > 1.0.");
  // e - 1 as the single-precision constant gives it.
  return static_cast<float>((std::exp(static_cast<double>(value)) - 1.0) / 1.7182817459106445);
}

// The second pass bends the curve further: 0.5 goes to about 0.378 and then to about 0.267.
float EngMathGetDoubleLogarithmicValueRangeZeroToOne(float value) {
  return EngMathGetLogarithmicValueRangeZeroToOne(EngMathGetLogarithmicValueRangeZeroToOne(value));
}

unsigned EngMathGetClosestPowerOf2Max(unsigned n) {
  // Past 2^31 the doubling below would shift the only set bit out, leaving 0, and the loop would
  // never end.
  if (n > 0x80000000u) {
    DebugErrorAlt(ENG_FUNC, "Value %u is too large", n);
    return 0;
  }
  // For n = 5 this runs 1, 2, 4, 8 and stops at 8. An exact power such as 4 is returned as it is.
  unsigned power = 1;
  while (power < n) power <<= 1;
  return power;
}

// ---- Vectors ------------------------------------------------------------

float EngMathGetVectorMagnitudeSquared(const Vector3d* v) {
  if (!v) return 0.0f;
  return v->x * v->x + v->y * v->y + v->z * v->z;
}

float EngMathGetVectorMagnitude(const Vector3d* v) {
  if (!v) return 0.0f;
  return static_cast<float>(std::sqrt(static_cast<double>(EngMathGetVectorMagnitudeSquared(v))));
}

float EngMathGetLineLength3D(const Vector3d* a, const Vector3d* b) {
  if (!a || !b) return 0.0f;
  Vector3d d = {b->x - a->x, b->y - a->y, b->z - a->z};
  return EngMathGetVectorMagnitude(&d);
}

float EngMathGetLineLength2D(float x1, float y1, float x2, float y2) {
  return EngMathGetLineLength2D(x2 - x1, y2 - y1);
}

float EngMathGetLineLength2D(float dx, float dy) {
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float EngMathGetLineLength2D(const Vector2d* a, const Vector2d* b) {
  if (!a || !b) return 0.0f;
  return EngMathGetLineLength2D(b->x - a->x, b->y - a->y);
}

float EngMathDotProduct(const Vector3d* a, const Vector3d* b) {
  if (!a || !b) return 0.0f;
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

float EngMathDotProduct2D(const Vector2d* a, const Vector2d* b) {
  if (!a || !b) return 0.0f;
  return a->x * b->x + a->y * b->y;
}

void EngMathGetVectorCrossProduct(Vector3d* out, const Vector3d* a, const Vector3d* b) {
  if (!out || !a || !b) return;
  // Through locals: out may be one of the inputs.
  float x = a->y * b->z - a->z * b->y;
  float y = a->z * b->x - a->x * b->z;
  float z = a->x * b->y - a->y * b->x;
  out->x = x;
  out->y = y;
  out->z = z;
}

void EngMathUnifyNormal(float* x, float* y, float* z) {
  if (!x || !y || !z) return;
  // The sum is complete before any component is overwritten, so all three are divided by the same
  // length: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  float sum = *x * *x + *y * *y + *z * *z;
  double length = std::sqrt(static_cast<double>(sum));
  // Dividing a zero vector by its length would turn the components into NaN.
  if (length == 0.0) return;
  *x = static_cast<float>(*x / length);
  *y = static_cast<float>(*y / length);
  *z = static_cast<float>(*z / length);
}

void EngMathUnifyNormal(Vector3d* v) {
  if (!v) return;
  EngMathUnifyNormal(&v->x, &v->y, &v->z);
}

// ---- Ranges -------------------------------------------------------------

static char RangeIsSet(float min, float max) { return (max >= min && !(min == 0.0f && max == 0.0f)) ? 1 : 0; }

char EngMathCheckIfRange3VarActive(const EngMathRange3Var* range) {
  if (!range) return 0;
  // One set range is enough. A range of 5 to 5 counts as set, but 0 to 0 does not.
  return (RangeIsSet(range->x_min, range->x_max) || RangeIsSet(range->y_min, range->y_max) ||
          RangeIsSet(range->z_min, range->z_max))
             ? 1
             : 0;
}

void EngMathSetVector3dFromRange3Var(Vector3d* v, const EngMathRange3Var* range) {
  // Whether the ranges are set is not tested here; EngMathCheckIfRange3VarActive answers that
  // separately.
  if (!v || !range) return;
  v->x = EngMiscRandRangeFloat(range->x_min, range->x_max, 0);
  v->y = EngMiscRandRangeFloat(range->y_min, range->y_max, 0);
  v->z = EngMiscRandRangeFloat(range->z_min, range->z_max, 0);
}

// ---- Interpolation --------------------------------------------------------

float EngMathInterpolateTwoFloats(float a, float b, float t) {
  // Also covers two equal infinities, whose difference would be NaN. t is not clamped, so values
  // outside 0..1 extend beyond a and b.
  if (a == b) return a;
  return a + (b - a) * t;
}

// The angle brought into [-pi, pi).
static float WrapAngle(float angle) {
  // Angles already in range are returned untouched, which spares them the rounding of the steps
  // below.
  if (angle >= -ENG_MATH_PI && angle < ENG_MATH_PI) return angle;
  // Shifting by pi lets the remainder work on 0..2 pi: 4.0 becomes 7.1416, leaves 0.8584, and
  // shifts back to -2.2832.
  float wrapped = std::fmod(angle + ENG_MATH_PI, ENG_MATH_TWO_PI);
  // fmod keeps the sign of its first argument, so angles below -pi leave a negative remainder that
  // needs one more turn.
  if (wrapped < 0.0f) wrapped += ENG_MATH_TWO_PI;
  wrapped -= ENG_MATH_PI;
  // Rounding may land exactly on the upper end.
  if (wrapped >= ENG_MATH_PI) wrapped -= ENG_MATH_TWO_PI;
  if (wrapped < -ENG_MATH_PI) wrapped = -ENG_MATH_PI;
  return wrapped;
}

// From 3.0 to -3.0 the plain difference is -6.0, so the target moves up to 3.2832 and the
// difference becomes 0.2832. With t = 0.25 the result is 3.0708 instead of a sweep back through
// zero.
float EngMathInterpolateTwoAnglesRad(float a, float b, float t) {
  if (a == b) return a;
  float from = WrapAngle(a);
  float to = WrapAngle(b);
  float difference = to - from;
  if (std::fabs(difference) >= ENG_MATH_PI) {
    // The short way round: move the target by a whole turn toward the start.
    to += (to > from) ? -ENG_MATH_TWO_PI : ENG_MATH_TWO_PI;
    difference = to - from;
  }
  // The moved target can lie outside [-pi, pi), so the result is wrapped once more.
  return WrapAngle(from + difference * t);
}

char EngMathInterpolateTwoVector3ds(const Vector3d& a, const Vector3d& b, float t, Vector3d* out) {
  if (!out) return 0;
  // Each component is read before the same one is written, so out may be a or b.
  out->x = EngMathInterpolateTwoFloats(a.x, b.x, t);
  out->y = EngMathInterpolateTwoFloats(a.y, b.y, t);
  out->z = EngMathInterpolateTwoFloats(a.z, b.z, t);
  return 1;
}

char EngMathInterpolateTwoDimensions(const Dimension& a, const Dimension& b, float t, Dimension* out) {
  if (!out) return 0;
  out->x = EngMathInterpolateTwoFloats(a.x, b.x, t);
  out->y = EngMathInterpolateTwoFloats(a.y, b.y, t);
  out->width = EngMathInterpolateTwoFloats(a.width, b.width, t);
  out->height = EngMathInterpolateTwoFloats(a.height, b.height, t);
  return 1;
}

char EngMathInterpolateTwoColourRGBAs(const ColourRGBA& a, const ColourRGBA& b, float t, ColourRGBA* out) {
  if (!out) return 0;
  out->r = EngMathInterpolateTwoFloats(a.r, b.r, t);
  out->g = EngMathInterpolateTwoFloats(a.g, b.g, t);
  out->b = EngMathInterpolateTwoFloats(a.b, b.b, t);
  out->a = EngMathInterpolateTwoFloats(a.a, b.a, t);
  return 1;
}

// ---- Rectangles -------------------------------------------------------------

// Halves, centres and far edges, the same for float and integer rectangles
// (an integer half rounds toward zero).
template <typename Vars, typename Area>
static void FillDerivedVars(Vars* out, const Area* d) {
  // The halves come first because the centres read them back from out. For integers, x = 10 and
  // width = 5 give half 2, centre 12 and right edge 15.
  out->half_width = d->width / 2;
  out->half_height = d->height / 2;
  out->centre_x = d->x + out->half_width;
  out->right = d->x + d->width;
  out->centre_y = d->y + out->half_height;
  out->bottom = d->y + d->height;
}

// The rectangle itself as well.
template <typename Vars, typename Area>
static void FillAllVars(Vars* out, const Area* d) {
  out->x = d->x;
  out->y = d->y;
  out->width = d->width;
  out->height = d->height;
  FillDerivedVars(out, d);
}

char EngMathFillDimensionVars(DimensionVars* out, const Dimension* d) {
  // The test comes before any write, so a failed call leaves the output as it was.
  if (!out || !d) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  FillDerivedVars(out, d);
  return 1;
}

char EngMathFillDimensionVars(IDimensionVars* out, const IDimension* d) {
  if (!out || !d) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  FillDerivedVars(out, d);
  return 1;
}

char EngMathFillDimensionVars2(DimensionVars2* out, const Dimension* d) {
  if (!out || !d) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  FillAllVars(out, d);
  return 1;
}

char EngMathFillDimensionVars2(IDimensionVars2* out, const IDimension* d) {
  if (!out || !d) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  FillAllVars(out, d);
  return 1;
}

char EngMathIsPointInArea(float x, float y, const Dimension* area) {
  if (!area) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // The far edges are excluded, so a point on the border shared by two adjoining rectangles
  // belongs to one of them only. A width or height of 0 or less contains no point.
  return (x >= area->x && x < area->x + area->width && y >= area->y && y < area->y + area->height) ? 1 : 0;
}

char EngMathIsPointInArea(const Vector2d* point, const Dimension* area) {
  if (!point || !area) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  return EngMathIsPointInArea(point->x, point->y, area);
}
