// Vector maths: vectors, lengths and products, rounding and clamping,
// interpolation, random vectors from ranges and rectangle helpers.
// Everything here is stateless and re-entrant.
#ifndef ENGMATH_H
#define ENGMATH_H

#include "EngTypes.h"

struct Vector2d {
  float x, y;
};

struct Vector3d {
  float x, y, z;
};

struct Vector4d {
  float x, y, z, w;
};

// Three ranges: x minimum, x maximum, y minimum, y maximum, z minimum,
// z maximum. A range is set when its maximum is not below its minimum and
// the two are not both 0.
struct EngMathRange3Var {
  float x_min, x_max;
  float y_min, y_max;
  float z_min, z_max;
};

// Derived values of a rectangle (x, y, width, height).
struct DimensionVars {
  float centre_x, right, centre_y, bottom, half_width, half_height;
};
struct IDimensionVars {
  EngInt32 centre_x, right, centre_y, bottom, half_width, half_height;
};
struct DimensionVars2 {
  float x, centre_x, right, y, centre_y, bottom, width, height, half_width, half_height;
};
struct IDimensionVars2 {
  EngInt32 x, centre_x, right, y, centre_y, bottom, width, height, half_width, half_height;
};

#define ENG_MATH_PI 3.1415927f
#define ENG_MATH_TWO_PI 6.2831855f
#define ENG_MATH_HALF_PI 1.5707964f
// Degrees to radians, in single precision.
#define ENG_MATH_DEG_TO_RAD 0.017453292f

// ---- Absolute values, signs and rounding ---------------------------------
float EngMathFabs(float value);
int EngMathAbs(int value);
double EngMathDabs(double value);

// Nearest integer; an exact half rounds toward zero (2.5 -> 2, -2.5 -> -2,
// 2.51 -> 3). Values beyond the 32-bit range give the nearest end of it,
// NaN gives 0.
int EngMathRound(float value);
int EngMathRoundDouble(double value);
long EngMathRoundLong(double value);
// EngMathRound, with negative results made 0.
unsigned long EngMathRoundFloatToUnsignedLong(float value);

// -1, 0 or 1.
float EngMathGetSignFloat(float value);
// 0 only when one is above 0 and the other below 0.
char EngMathSameSignFloat(float a, float b);
// x rounded to `places` decimal places; only 3 places are supported (any
// other count is reported and x returned).
float EngMathTruncateFloat(float x, int places);

// min(max(v, min), max): a minimum above the maximum gives the maximum.
int EngMathClamp(int value, int min, int max);
float EngMathClamp(float value, float min, float max);

// (e^x - 1) / (e - 1): 0 -> 0, 1 -> 1. Values outside 0..1 are noted but
// still mapped.
float EngMathGetLogarithmicValueRangeZeroToOne(float value);
// The mapping above applied twice.
float EngMathGetDoubleLogarithmicValueRangeZeroToOne(float value);

// The smallest power of two not below n (1 for 0 and 1). n above 2^31 has
// no 32-bit answer: reported, 0.
unsigned EngMathGetClosestPowerOf2Max(unsigned n);

// ---- Vectors ------------------------------------------------------------
// Null pointers give 0.
float EngMathGetVectorMagnitudeSquared(const Vector3d* v);
float EngMathGetVectorMagnitude(const Vector3d* v);
float EngMathGetLineLength3D(const Vector3d* a, const Vector3d* b);
float EngMathGetLineLength2D(float x1, float y1, float x2, float y2);
float EngMathGetLineLength2D(float dx, float dy);
float EngMathGetLineLength2D(const Vector2d* a, const Vector2d* b);
float EngMathDotProduct(const Vector3d* a, const Vector3d* b);
float EngMathDotProduct2D(const Vector2d* a, const Vector2d* b);
// out = a x b (out may be a or b); nothing when a pointer is null.
void EngMathGetVectorCrossProduct(Vector3d* out, const Vector3d* a, const Vector3d* b);

// Scales the vector to length 1 in place; unchanged when its length is 0
// or a pointer is null.
void EngMathUnifyNormal(Vector3d* v);
void EngMathUnifyNormal(float* x, float* y, float* z);

// ---- Ranges -------------------------------------------------------------
// 1 when any of the three ranges is set; 0 for null.
char EngMathCheckIfRange3VarActive(const EngMathRange3Var* range);
// Each component drawn from its range with EngMiscRandRangeFloat, x then y
// then z; nothing for a null argument.
void EngMathSetVector3dFromRange3Var(Vector3d* v, const EngMathRange3Var* range);

// ---- Interpolation --------------------------------------------------------
// a + (b - a) t; exactly a when a equals b.
float EngMathInterpolateTwoFloats(float a, float b, float t);
// Both angles brought into [-pi, pi), the difference taken the short way;
// the result in [-pi, pi) again; a when a equals b.
float EngMathInterpolateTwoAnglesRad(float a, float b, float t);
// Per component as EngMathInterpolateTwoFloats; 1, or 0 for a null out.
char EngMathInterpolateTwoVector3ds(const Vector3d& a, const Vector3d& b, float t, Vector3d* out);
char EngMathInterpolateTwoDimensions(const Dimension& a, const Dimension& b, float t, Dimension* out);
char EngMathInterpolateTwoColourRGBAs(const ColourRGBA& a, const ColourRGBA& b, float t, ColourRGBA* out);

// ---- Rectangles -------------------------------------------------------------
// Fill the derived values of a rectangle; integer halves are rounded toward
// zero. A null argument is reported ('BAPA') and gives 0.
char EngMathFillDimensionVars(DimensionVars* out, const Dimension* d);
char EngMathFillDimensionVars(IDimensionVars* out, const IDimension* d);
char EngMathFillDimensionVars2(DimensionVars2* out, const Dimension* d);
char EngMathFillDimensionVars2(IDimensionVars2* out, const IDimension* d);

// 1 when left <= x < left + width and top <= y < top + height; a null
// argument is reported ('BAPA') and gives 0.
char EngMathIsPointInArea(const Vector2d* point, const Dimension* area);
char EngMathIsPointInArea(float x, float y, const Dimension* area);

#endif
