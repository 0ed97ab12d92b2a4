// 4 x 4 matrices: layout, products, transforms, projections and views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "EngDebug.h"
#include "EngMatrix.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;

namespace {

// This is pi rounded to float, so the cosine of kPi / 2 comes out near -4.4e-8 instead of 0. That
// is why points turned by it are compared with a tolerance.
const float kPi = 3.14159265f;

// Tests that count or search log messages run on this fixture; the plain TEST cases check results
// and return values without looking at the log.
class MatrixLogTest : public testsupport::OwnLogTest {};

// A matrix of distinct, arbitrary elements.
EngMatrix RandomMatrix(std::mt19937* gen) {
  // Elements stay within 4 of zero, so a product element sums four terms of at most 16 and cannot
  // pass 64. Float steps there are about 4e-6, well inside the 1e-4 that ExpectIsProduct allows.
  std::uniform_real_distribution<float> dist(-4.0f, 4.0f);
  EngMatrix m;
  // The generator comes in by pointer, so successive calls continue one sequence and give
  // different matrices, while a fixed seed repeats the same run.
  for (float& e : m.m) e = dist(*gen);
  return m;
}

// a x b by the textbook definition over (row, column) elements.
void ExpectIsProduct(const EngMatrix& a, const EngMatrix& b, const EngMatrix& got) {
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      double sum = 0.0;
      // The cast makes the multiplication and the sum run in double, which keeps the reference
      // value's own rounding far below the tolerance.
      for (int k = 0; k < 4; k++) sum += static_cast<double>(a(r, k)) * b(k, c);
      EXPECT_NEAR(sum, got(r, c), 1e-4) << "row " << r << " column " << c;
    }
  }
}

// Compares without a tolerance, so use it where both sides must come from the same arithmetic or
// from exact values. 0 and -0 count as equal; a NaN element fails.
void ExpectMatrixEq(const EngMatrix& expected, const EngMatrix& got) {
  for (int i = 0; i < 16; i++) EXPECT_EQ(expected.m[i], got.m[i]) << "element " << i;
}

// The member transforms in place, so the point is built as a local and returned. The projection
// tests also depend on the member dividing by w: a frustum point comes back already divided.
Vector3d Transform(const EngMatrix& m, float x, float y, float z) {
  Vector3d v = {x, y, z};
  m.TransformVectorByMatrix(&v);
  return v;
}

// The tolerance is absolute. At 124, the largest value compared here, one float step is about
// 7.6e-6, so the default 1e-5 leaves room for a single step; larger expected values need a wider
// tolerance.
void ExpectVecNear(float x, float y, float z, const Vector3d& v, float tolerance = 1e-5f) {
  EXPECT_NEAR(x, v.x, tolerance);
  EXPECT_NEAR(y, v.y, tolerance);
  EXPECT_NEAR(z, v.z, tolerance);
}

// ---- Layout ------------------------------------------------------------------------

TEST(EngMatrixLayout, RowAndColumnMapToColumnMajorElements) {
  EngMatrix m;
  // Each element holds its own index, so reading (r, c) reveals which slot was used. Columns are
  // stored one after another: row 2 of column 3 is 4 * 3 + 2 = 14.
  for (int i = 0; i < 16; i++) m.m[i] = static_cast<float>(i);
  // The const reference picks the read-only element access, which has to use the same mapping as
  // the writable one.
  const EngMatrix& cm = m;
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      EXPECT_EQ(static_cast<float>(4 * c + r), m(r, c));
      EXPECT_EQ(static_cast<float>(4 * c + r), cm(r, c));
    }
  }
  m(2, 3) = 99.0f;  // row 2, column 3
  EXPECT_EQ(99.0f, m.m[14]);
  // The matrix must be nothing but its 16 floats. An added member or a virtual method would change
  // the size and break code that treats it as a plain block of elements.
  EXPECT_EQ(sizeof(float) * 16, sizeof(EngMatrix));
}

TEST(EngMatrixLayout, NewMatricesAndTheTableAreTheIdentity) {
  EngMatrix m;
  for (int i = 0; i < 16; i++) {
    // The diagonal has row equal to column, so its index is 4 * c + c = 5 * c: elements 0, 5, 10
    // and 15.
    float expected = (i % 5 == 0) ? 1.0f : 0.0f;
    EXPECT_EQ(expected, m.m[i]) << i;
    EXPECT_EQ(expected, eng_matrix_identity_matrix[i]) << i;
  }
  EngMatrix t;
  t.SetTranslateMatrix(1, 2, 3);
  EngMatrix copy;
  copy = t;
  ExpectMatrixEq(t, copy);
  copy = *&copy;  // self-assignment keeps it
  ExpectMatrixEq(t, copy);
}

// ---- Products -------------------------------------------------------------------------

TEST(EngMatrixProduct, PreMultiplyGivesThisTimesOther) {
  std::mt19937 gen(7);
  for (int round = 0; round < 20; round++) {
    SCOPED_TRACE(round);
    EngMatrix a = RandomMatrix(&gen), b = RandomMatrix(&gen);
    // The member overwrites its own object with the result, so a copy takes the product and a
    // stays intact for the check.
    EngMatrix product = a;
    EXPECT_EQ(&product, product.PreMultiplyByMatrix(&b));
    ExpectIsProduct(a, b, product);

    EngMatrix out;
    EXPECT_EQ(&out, EngMatrixMultiplyMatrixByMatrix(&a, &b, &out));
    // The free function has to agree with the member exactly, not just within the tolerance of the
    // textbook check.
    ExpectMatrixEq(product, out);
  }
}

TEST(EngMatrixProduct, OperandsMayBeTheResult) {
  std::mt19937 gen(11);
  EngMatrix a = RandomMatrix(&gen), b = RandomMatrix(&gen);
  EngMatrix expected;
  // The reference result goes to a separate matrix first. The calls below then write over one of
  // their operands, which gives the same elements only if no input is read after it has been
  // overwritten.
  EngMatrixMultiplyMatrixByMatrix(&a, &b, &expected);

  EngMatrix left = a;
  EngMatrixMultiplyMatrixByMatrix(&left, &b, &left);
  ExpectMatrixEq(expected, left);

  EngMatrix right = b;
  EngMatrixMultiplyMatrixByMatrix(&a, &right, &right);
  ExpectMatrixEq(expected, right);

  // The square, also through the member.
  EngMatrix square = a;
  // Here one object is left operand, right operand and result at once, the hardest aliasing case.
  square.PreMultiplyByMatrix(&square);
  ExpectIsProduct(a, a, square);
  EngMatrix both = a;
  EngMatrixMultiplyMatrixByMatrix(&both, &both, &both);
  ExpectMatrixEq(square, both);
}

TEST(EngMatrixProduct, TheOtherMatrixActsOnAPointFirst) {
  EngMatrix t, s;
  t.SetTranslateMatrix(10.0f, 20.0f, 30.0f);
  s.SetScaleMatrix(2.0f, 3.0f, 4.0f);
  // ts is t x s. The point (1, 1, 1) is scaled to (2, 3, 4) and then moved by (10, 20, 30) to (12,
  // 23, 34).
  EngMatrix ts = t;
  ts.PreMultiplyByMatrix(&s);
  // Scaled first, then moved.
  ExpectVecNear(12.0f, 23.0f, 34.0f, Transform(ts, 1.0f, 1.0f, 1.0f));
  // With the order swapped, (1, 1, 1) moves to (11, 21, 31) first and is then scaled by 2, 3 and 4
  // to (22, 63, 124).
  EngMatrix st = s;
  st.PreMultiplyByMatrix(&t);
  ExpectVecNear(22.0f, 63.0f, 124.0f, Transform(st, 1.0f, 1.0f, 1.0f));
}

TEST(EngMatrixProduct, NullArgumentsChangeNothing) {
  EngMatrix m, other;
  m.SetTranslateMatrix(1, 2, 3);
  EngMatrix before = m;
  EXPECT_EQ(&m, m.PreMultiplyByMatrix(nullptr));
  ExpectMatrixEq(before, m);
  // The two forms report a null differently: the member hands back its own object, while the free
  // function returns null. Neither may touch the valid output matrix, which the last comparison
  // checks.
  EXPECT_EQ(nullptr, EngMatrixMultiplyMatrixByMatrix(nullptr, &other, &m));
  EXPECT_EQ(nullptr, EngMatrixMultiplyMatrixByMatrix(&other, nullptr, &m));
  EXPECT_EQ(nullptr, EngMatrixMultiplyMatrixByMatrix(&other, &other, nullptr));
  ExpectMatrixEq(before, m);
}

TEST(EngMatrixProduct, LinearInterpolationIsElementWise) {
  EngMatrix a, b, out;
  a.SetTranslateMatrix(0.0f, 4.0f, -8.0f);
  b.SetScaleMatrix(3.0f);
  EXPECT_EQ(&out, EngMatrixLinearInterpolateTwoMatrices(&a, &b, 0.25f, &out));
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(a.m[i] + (b.m[i] - a.m[i]) * 0.25f, out.m[i]) << i;
  // Element 0 goes from 1 in the translation to 3 in the scale, so a quarter of the way is 1 + 2 *
  // 0.25 = 1.5. Element 13 goes from 4 to 0 and gives 4 - 4 * 0.25 = 3.
  EXPECT_EQ(1.5f, out.m[0]);
  EXPECT_EQ(3.0f, out.m[13]);
  EXPECT_EQ(nullptr, EngMatrixLinearInterpolateTwoMatrices(&a, nullptr, 0.5f, &out));
}

// ---- Setters and transforms -------------------------------------------------------------

TEST(EngMatrixTransform, BasicMatricesMovePoints) {
  struct Case {
    const char* name;
    EngMatrix m;
    Vector3d in, out;
  };
  EngMatrix translate, scale, rz, rzdeg, rx, ry, xyz, scale_one;
  translate.SetTranslateMatrix(1.0f, 2.0f, 3.0f);
  scale.SetScaleMatrix(2.0f, -1.0f, 0.5f);
  scale_one.SetScaleMatrix(3.0f);
  rz.SetRotateZMatrix(kPi / 2);
  rzdeg.SetRotateZMatrixDeg(90.0f);
  rx.SetRotateXMatrix(kPi / 2);
  ry.SetRotateYMatrix(kPi / 2);
  // The combined rotation turns the opposite way from SetRotateZMatrix for the same angle: (1, 0,
  // 0) goes to (0, -1, 0) here and to (0, 1, 0) there.
  xyz.SetRotationXYZMatrix(0.0f, 0.0f, kPi / 2);
  const Case cases[] = {
      {"translate", translate, {0, 0, 0}, {1, 2, 3}},
      {"scale", scale, {1, 1, 1}, {2, -1, 0.5f}},
      {"uniform scale", scale_one, {1, -2, 3}, {3, -6, 9}},
      {"rotate z", rz, {1, 0, 0}, {0, 1, 0}},
      {"rotate z degrees", rzdeg, {1, 0, 0}, {0, 1, 0}},
      {"rotate x", rx, {0, 1, 0}, {0, 0, 1}},
      {"rotate y", ry, {0, 0, 1}, {1, 0, 0}},
      {"rotation xyz", xyz, {1, 0, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectVecNear(c.out.x, c.out.y, c.out.z, Transform(c.m, c.in.x, c.in.y, c.in.z));
    Vector3d out2;
    EXPECT_EQ(&out2, c.m.TransformVectorByMatrix2(&c.in, &out2));
    ExpectVecNear(c.out.x, c.out.y, c.out.z, out2);
    Vector3d out3;
    EXPECT_EQ(&out3, c.m.TransformVectorByMatrix3(c.in.x, c.in.y, c.in.z, &out3));
    ExpectVecNear(c.out.x, c.out.y, c.out.z, out3);
    // Input and output are the same vector here. For the quarter turn about z, (1, 0, 0) must give
    // y = 1; if the new x of 0 were stored before y was computed, y would come out as 0.
    Vector3d same = c.in;
    c.m.TransformVectorByMatrix2(&same, &same);
    ExpectVecNear(c.out.x, c.out.y, c.out.z, same);
  }
  EXPECT_EQ(nullptr, translate.TransformVectorByMatrix(nullptr));
  EXPECT_EQ(nullptr, translate.TransformVectorByMatrix2(nullptr, nullptr));
}

TEST(EngMatrixTransform, CombinedRotationOfOneAngleIsTheSingleAxisTurnBackwards) {
  const float a = 0.7f;
  EngMatrix combined, single;
  struct Case {
    const char* axis;
    float ax, ay, az;
    // A pointer to the single-axis setter lets one loop body cover the three axes.
    EngMatrix* (EngMatrix::*single_axis)(float);
  };
  const Case cases[] = {{"x", a, 0, 0, &EngMatrix::SetRotateXMatrix},
                        {"y", 0, a, 0, &EngMatrix::SetRotateYMatrix},
                        {"z", 0, 0, a, &EngMatrix::SetRotateZMatrix}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    combined.SetRotationXYZMatrix(c.ax, c.ay, c.az);
    (single.*c.single_axis)(-a);
    ExpectMatrixEq(single, combined);
  }
  Vector3d degrees = {0.0f, 0.0f, 90.0f};
  combined.SetRotationXYZMatrixDeg(&degrees);
  // The comparison is exact, so the angle is formed with a float multiplication by the degree
  // factor; starting from kPi / 2 could differ in the last bit.
  single.SetRotateZMatrix(-90.0f * 0.017453292f);
  ExpectMatrixEq(single, combined);
}

TEST(EngMatrixTransform, VectorFormsGiveTheIdentityForNull) {
  EngMatrix identity, m;
  // The translation is set again before each null call, so a setter that merely returned would
  // leave 4, 5, 6 behind and fail: null has to write the identity. The casts give the null the
  // vector pointer type.
  m.SetTranslateMatrix(4, 5, 6);
  m.SetTranslateMatrix(static_cast<const Vector3d*>(nullptr));
  ExpectMatrixEq(identity, m);
  m.SetTranslateMatrix(4, 5, 6);
  m.SetScaleMatrix(static_cast<const Vector3d*>(nullptr));
  ExpectMatrixEq(identity, m);
  m.SetTranslateMatrix(4, 5, 6);
  m.SetRotationXYZMatrix(static_cast<const Vector3d*>(nullptr));
  ExpectMatrixEq(identity, m);
  m.SetTranslateMatrix(4, 5, 6);
  m.SetRotationXYZMatrixDeg(static_cast<const Vector3d*>(nullptr));
  ExpectMatrixEq(identity, m);

  Vector3d v = {4, 5, 6};
  m.SetTranslateMatrix(&v);
  EXPECT_EQ(4.0f, m.m[12]);
  EXPECT_EQ(5.0f, m.m[13]);
  EXPECT_EQ(6.0f, m.m[14]);
}

TEST_F(MatrixLogTest, TwoDimensionalTransformDividesByWAndRefusesTheSameVector) {
  EngMatrix m;
  // The 2D point is treated as z = 0 and w = 1, so (1, 2) moves to (6, -3) and the z shift of 100
  // does not show in the result.
  m.SetTranslateMatrix(5.0f, -5.0f, 100.0f);
  Vector2d in = {1.0f, 2.0f}, out = {0, 0};
  EXPECT_EQ(&out, m.TransformVector2dByMatrix2(&in, &out));
  EXPECT_EQ(6.0f, out.x);
  EXPECT_EQ(-3.0f, out.y);

  // Element 3 is row 3, column 0, so x now feeds w. For x = 1, w is 2, and (6, -3) becomes (3,
  // -1.5).
  m.m[3] = 1.0f;  // w' = x + 1
  EXPECT_EQ(&out, m.TransformVector2dByMatrix2(&in, &out));
  EXPECT_EQ(3.0f, out.x);
  EXPECT_EQ(-1.5f, out.y);

  EXPECT_EQ(0, DebugGetNumMessages());
  // Unlike the 3D forms, this one does not accept one vector as both input and output: it returns
  // null, leaves the vector alone and logs a message.
  EXPECT_EQ(nullptr, m.TransformVector2dByMatrix2(&in, &in));
  EXPECT_EQ(1.0f, in.x);
  EXPECT_TRUE(LogHas("Not implemented."));
}

TEST(EngMatrixTransform, RotationAnglesComeBackFromATurnMatrix) {
  EngMatrix m;
  Vector3d angles;
  m.SetRotationXYZMatrix(0.3f, 0.2f, -0.4f);
  m.GetRotationAngles(&angles);
  // The y angle comes back with its sign turned.
  ExpectVecNear(0.3f, -0.2f, -0.4f, angles);

  // Near a pole x is 0 and z carries the whole turn.
  m.SetRotateYMatrix(-kPi / 2);
  m.GetRotationAngles(&angles);
  // Near a sine of 1 an angle is very sensitive to rounding: a step of 6e-8 in the sine moves it
  // by about 3.5e-4, which the 1e-3 tolerance covers. The sign fits the case above, since
  // SetRotateYMatrix(-a) equals the combined turn with y = +a.
  EXPECT_NEAR(-kPi / 2, angles.y, 1e-3);
  EXPECT_EQ(0.0f, angles.x);
  EXPECT_NEAR(0.0f, angles.z, 1e-5);
  m.GetRotationAngles(nullptr);
}

TEST(EngMatrixTransform, OtherInterfaceCopiesAndTransposes) {
  EngMatrix m;
  for (int i = 0; i < 16; i++) m.m[i] = static_cast<float>(i + 1);
  EngMatrixDxMatrix dx;
  EXPECT_EQ(&dx, m.GetDxMatrix(&dx));
  // The copying form keeps the element order, so the two blocks match byte for byte; the forms
  // without an argument transpose in place instead.
  EXPECT_EQ(0, memcmp(dx.m, m.m, sizeof(dx.m)));
  EngMatrix back;
  back.ConvertFromDxMatrix(&dx);
  ExpectMatrixEq(m, back);

  EngMatrix t = m;
  t.GetDxMatrix();
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) EXPECT_EQ(m(r, c), t(c, r));
  }
  // A second transposition restores the original, so the two calls without arguments undo each
  // other.
  t.ConvertFromDxMatrix();
  ExpectMatrixEq(m, t);
}

// ---- Projections and views ------------------------------------------------------------------

TEST(EngMatrixProjection, OrthoMapsTheVirtualScreenOntoTheUnitSquare) {
  EngMatrix m;
  // Bottom is 480 and top is 0, so y grows downwards on the screen and upwards in the result. For
  // (160, 360, 0.5): x = 2 * 160 / 640 - 1 = -0.5, y = 1 - 2 * 360 / 480 = -0.5, and z changes
  // sign.
  EXPECT_EQ(&m, m.SetOrthoMatrix(0.0f, 640.0f, 480.0f, 0.0f, -1.0f, 1.0f));
  struct Case {
    Vector3d in, out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {-1, 1, 0}},
      {{640, 480, 0}, {1, -1, 0}},
      {{320, 240, 0}, {0, 0, 0}},
      {{160, 360, 0.5f}, {-0.5f, -0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
    ExpectVecNear(c.out.x, c.out.y, c.out.z, Transform(m, c.in.x, c.in.y, c.in.z));
  }
}

TEST(EngMatrixProjection, FrustumAndPerspectiveMapTheNearAndFarPlanes) {
  EngMatrix f;
  EXPECT_EQ(&f, f.SetFrustumMatrix(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f));
  // This -1 makes w = -z, so points farther down -z are divided by more. With element 15 at 0, a
  // point at z = 0 has w = 0 and cannot be projected.
  EXPECT_EQ(-1.0f, f.m[11]);
  EXPECT_EQ(0.0f, f.m[15]);
  ExpectVecNear(1.0f, 1.0f, -1.0f, Transform(f, 1.0f, 1.0f, -1.0f));
  ExpectVecNear(1.0f, -1.0f, 1.0f, Transform(f, 10.0f, -10.0f, -10.0f));
  // Depth is not linear after the division: with near 1 and far 10 the middle value 0 lies at z =
  // -20 / 11, about -1.8, and not halfway at -5.5.
  ExpectVecNear(0.0f, 0.0f, 0.0f, Transform(f, 0.0f, 0.0f, -20.0f / 11.0f));

  // 90 degrees: the near plane's half height is the near distance.
  EngMatrix p;
  EXPECT_EQ(&p, p.SetPerspectiveMatrix(90.0f, 2.0f, 1.0f, 100.0f));
  EngMatrix expected;
  // The half height is 1 * tan(45 degrees) = 1, and the aspect of 2 makes the half width 2.
  expected.SetFrustumMatrix(-2.0f, 2.0f, -1.0f, 1.0f, 1.0f, 100.0f);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(expected.m[i], p.m[i], 1e-6) << i;
  ExpectVecNear(1.0f, 1.0f, -1.0f, Transform(p, 2.0f, 1.0f, -1.0f));
}

TEST_F(MatrixLogTest, ProjectionsRefuseBoxesThatWouldDivideByZero) {
  struct Case {
    const char* name;
    float l, r, b, t, n, f;
  };
  const Case cases[] = {
      {"zero width", 0.0f, 0.0f, 0.0f, 480.0f, -1.0f, 1.0f},
      {"zero height", 0.0f, 640.0f, 5.0f, 5.0f, -1.0f, 1.0f},
      {"zero depth", 0.0f, 640.0f, 480.0f, 0.0f, 2.0f, 2.0f},
  };
  EngMatrix before;
  before.SetTranslateMatrix(1.0f, 2.0f, 3.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log per case makes message 0 belong to the ortho call and message 1 to the
    // frustum call, so those two calls must keep their order.
    ResetLog();
    EngMatrix ortho = before, frustum = before;
    EXPECT_EQ(&ortho, ortho.SetOrthoMatrix(c.l, c.r, c.b, c.t, c.n, c.f));
    EXPECT_EQ(&frustum, frustum.SetFrustumMatrix(c.l, c.r, c.b, c.t, c.n, c.f));
    ExpectMatrixEq(before, ortho);
    ExpectMatrixEq(before, frustum);
    EXPECT_EQ(2, DebugGetNumMessages());
    EXPECT_TRUE(Has(DebugGetMessage(0), "Invalid parameters.")) << DebugGetMessage(0);
    EXPECT_TRUE(Has(DebugGetMessage(0), "SetOrthoMatrix")) << DebugGetMessage(0);
    EXPECT_TRUE(Has(DebugGetMessage(1), "Invalid parameters.")) << DebugGetMessage(1);
    EXPECT_TRUE(Has(DebugGetMessage(1), "SetFrustumMatrix")) << DebugGetMessage(1);
  }

  // A perspective without a view box (aspect 0, or a near distance of 0)
  // is refused the same way.
  ResetLog();
  EngMatrix p = before;
  // An aspect of 0 puts the left and right edges together; a near distance of 0 collapses the
  // height as well. Each call adds one message, hence the count of 2.
  p.SetPerspectiveMatrix(60.0f, 0.0f, 1.0f, 100.0f);
  ExpectMatrixEq(before, p);
  p.SetPerspectiveMatrix(60.0f, 1.5f, 0.0f, 100.0f);
  ExpectMatrixEq(before, p);
  EXPECT_EQ(2, DebugGetNumMessages());
  EXPECT_TRUE(LogHas("Invalid parameters."));
}

TEST(EngMatrixView, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
  // The point in is given in world space and out is the same point as seen from the eye. In the
  // last case (2, 2, -7) is 1 to the right of the line of sight and 10 ahead, giving (1, 0, -10),
  // although up has length 3.
  struct Case {
    const char* name;
    Vector3d eye, target, up;
    Vector3d in, out;
  };
  const Case cases[] = {
      {"target itself", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, -5}},
      {"point above target", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2, -5}},
      {"eye itself", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {0, 0, 5}, {0, 0, 0}},
      {"from +x", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, -5}},
      // Looking along -x with y up, -z lies to the right.
      {"from +x, right side", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, -5}},
      {"up not unit, target off origin", {1, 2, 3}, {1, 2, -7}, {0, 3, 0}, {2, 2, -7}, {1, 0, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngMatrix m;
    EXPECT_EQ(&m, m.SetLookAtMatrix(&c.eye, &c.target, &c.up));
    ExpectVecNear(c.out.x, c.out.y, c.out.z, Transform(m, c.in.x, c.in.y, c.in.z));
    // Elements 3, 7, 11 and 15 form the bottom row. Exactly 0, 0, 0, 1 keeps w at 1, so a view
    // matrix adds no perspective division.
    EXPECT_EQ(0.0f, m.m[3]);
    EXPECT_EQ(0.0f, m.m[7]);
    EXPECT_EQ(0.0f, m.m[11]);
    EXPECT_EQ(1.0f, m.m[15]);
  }

  EngMatrix m, identity;
  Vector3d v = {1, 2, 3};
  m.SetTranslateMatrix(9, 9, 9);
  m.SetLookAtMatrix(nullptr, &v, &v);
  ExpectMatrixEq(identity, m);
}

TEST(EngMatrixView, LeftHandedLookAtLooksDownPlusZ) {
  Vector3d eye = {0, 0, -5}, target = {0, 0, 0}, up = {0, 1, 0};
  EngMatrix m;
  EXPECT_EQ(&m, m.SetLookAtMatrixLH(&eye, &target, &up));
  // Rows -s, -u, -f with s = (1, 0, 0), u = (0, 1, 0), f = (0, 0, 1);
  // translation s.eye, u.eye, f.eye.
  ExpectVecNear(0.0f, 0.0f, -5.0f, Transform(m, 0, 0, 0));
  ExpectVecNear(-1.0f, -2.0f, -5.0f, Transform(m, 1, 2, 0));
  ExpectVecNear(0.0f, 0.0f, -6.0f, Transform(m, 0, 0, 1));
  EngMatrix identity;
  // m still holds the view from above, so getting the identity shows that a null target overwrites
  // the matrix and does not leave it alone.
  m.SetLookAtMatrixLH(&eye, nullptr, &up);
  ExpectMatrixEq(identity, m);
}

TEST(EngMatrixView, OrientationMatricesTurnAboutZ) {
  struct Case {
    int orientation;
    float m0, m1, m4, m5;
  };
  const Case cases[] = {
      {0, 1.0f, 0.0f, 0.0f, 1.0f},
      {1, -1.0f, -8.742278e-08f, 8.742278e-08f, -1.0f},
      {2, 1.1924881e-08f, -1.0f, 1.0f, 1.1924881e-08f},
      {3, -4.371139e-08f, 1.0f, -1.0f, -4.371139e-08f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    EngMatrix m;
    // The matrix starts with a translation while the expected one starts as the identity, so the
    // setter must rewrite the whole matrix and not just its four rotation elements.
    m.SetTranslateMatrix(7, 8, 9);
    EXPECT_EQ(&m, m.SetOrientationMatrix(c.orientation));
    EngMatrix expected;
    // The tiny table values stand where an exact quarter or half turn has 0. They are compared
    // exactly, so a change in how the setter gets its elements can fail here even if the turn
    // looks the same.
    expected.m[0] = c.m0;
    expected.m[1] = c.m1;
    expected.m[4] = c.m4;
    expected.m[5] = c.m5;
    ExpectMatrixEq(expected, m);
  }

  EngMatrix m, before;
  m.SetTranslateMatrix(7, 8, 9);
  before = m;
  // Orientations outside 0 to 3 leave the matrix as it was, unlike the null vectors above, which
  // reset it to the identity.
  m.SetOrientationMatrix(4);
  ExpectMatrixEq(before, m);
  m.SetOrientationMatrix(-1);
  ExpectMatrixEq(before, m);
  // The desktop's alternative orientation is 0.
  m.SetOrientationMatrix();
  ExpectMatrixEq(EngMatrix(), m);
}

}  // namespace
