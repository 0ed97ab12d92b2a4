/*
 * Builds, multiplies and applies 4x4 matrices held as sixteen floats in column order, with the
 * translation in m[12] to m[14]. Points are column vectors, so in a product the right-hand matrix
 * acts on them first. The Set functions replace the whole matrix instead of adding to it, and
 * return this so that calls can be chained; combining transforms is the job of
 * PreMultiplyByMatrix. The look-at, frustum and perspective builders rest on the vector helpers or
 * on each other, and the transform functions finish with the divide by w that projections need.
 */
#include "EngMatrix.h"

#include "EngOrientation.h"

#include <cmath>
#include <cstring>

#include "EngDebug.h"

const float eng_matrix_identity_matrix[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                              0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// Element index of (row, column), row-major in the table: 4 column + row.
static const int em_index[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};

static float SinF(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
static float CosF(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }

EngMatrix::EngMatrix() { memcpy(m, eng_matrix_identity_matrix, sizeof(m)); }

// The masks wrap indices into 0..3, so no index reaches outside the table. Row 1, column 2 looks
// up entry 6, which is 9, or 4 * 2 + 1.
float& EngMatrix::operator()(int row, int column) { return m[em_index[(row & 3) * 4 + (column & 3)]]; }

float EngMatrix::operator()(int row, int column) const { return m[em_index[(row & 3) * 4 + (column & 3)]]; }

EngMatrix* EngMatrix::SetIdentityMatrix() {
  memcpy(m, eng_matrix_identity_matrix, sizeof(m));
  return this;
}

EngMatrix* EngMatrix::SetTranslateMatrix(float x, float y, float z) {
  // Starts from the identity so that nothing of the previous contents remains; the scale and
  // single-axis rotation setters do the same.
  SetIdentityMatrix();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return this;
}

EngMatrix* EngMatrix::SetTranslateMatrix(const Vector3d* v) {
  if (!v) return SetIdentityMatrix();
  return SetTranslateMatrix(v->x, v->y, v->z);
}

EngMatrix* EngMatrix::SetScaleMatrix(float sx, float sy, float sz) {
  SetIdentityMatrix();
  m[0] = sx;
  m[5] = sy;
  m[10] = sz;
  return this;
}

EngMatrix* EngMatrix::SetScaleMatrix(const Vector3d* v) {
  if (!v) return SetIdentityMatrix();
  return SetScaleMatrix(v->x, v->y, v->z);
}

EngMatrix* EngMatrix::SetScaleMatrix(float scale) { return SetScaleMatrix(scale, scale, scale); }

EngMatrix* EngMatrix::SetRotateXMatrix(float radians) {
  float c = CosF(radians), s = SinF(radians);
  SetIdentityMatrix();
  // A positive angle turns +y toward +z: (0, 1, 0) goes to (0, c, s).
  m[5] = c;
  m[6] = s;
  m[9] = -s;
  m[10] = c;
  return this;
}

EngMatrix* EngMatrix::SetRotateYMatrix(float radians) {
  float c = CosF(radians), s = SinF(radians);
  SetIdentityMatrix();
  // A positive angle turns +z toward +x: (0, 0, 1) goes to (s, 0, c).
  m[0] = c;
  m[2] = -s;
  m[8] = s;
  m[10] = c;
  return this;
}

EngMatrix* EngMatrix::SetRotateZMatrix(float radians) {
  float c = CosF(radians), s = SinF(radians);
  SetIdentityMatrix();
  // A positive angle turns +x toward +y: (1, 0, 0) goes to (c, s, 0).
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return this;
}

EngMatrix* EngMatrix::SetRotateXMatrixDeg(float degrees) { return SetRotateXMatrix(degrees * ENG_MATH_DEG_TO_RAD); }
EngMatrix* EngMatrix::SetRotateYMatrixDeg(float degrees) { return SetRotateYMatrix(degrees * ENG_MATH_DEG_TO_RAD); }
EngMatrix* EngMatrix::SetRotateZMatrixDeg(float degrees) { return SetRotateZMatrix(degrees * ENG_MATH_DEG_TO_RAD); }

// Multiplies out three rotations in one step, with the x turn reaching the point first, then y,
// then z. The signs are the reverse of the single-axis setters: with only ax set, m[6] is -sin and
// m[9] is +sin, so equal angles turn the opposite way here.
EngMatrix* EngMatrix::SetRotationXYZMatrix(float ax, float ay, float az) {
  float c1 = CosF(ax), s1 = SinF(ax);
  float c2 = CosF(ay), s2 = SinF(ay);
  float c3 = CosF(az), s3 = SinF(az);
  // Only the nine rotation elements and m[15] are assigned below; the clearing supplies the zeros
  // for translation and the bottom row.
  memset(m, 0, sizeof(m));
  m[0] = c2 * c3;
  m[1] = -c2 * s3;
  m[2] = s2;
  m[4] = c1 * s3 + s1 * s2 * c3;
  m[5] = c1 * c3 - s1 * s2 * s3;
  m[6] = -s1 * c2;
  m[8] = s1 * s3 - c1 * s2 * c3;
  m[9] = s1 * c3 + c1 * s2 * s3;
  m[10] = c1 * c2;
  m[15] = 1.0f;
  return this;
}

EngMatrix* EngMatrix::SetRotationXYZMatrix(const Vector3d* angles) {
  if (!angles) return SetIdentityMatrix();
  return SetRotationXYZMatrix(angles->x, angles->y, angles->z);
}

EngMatrix* EngMatrix::SetRotationXYZMatrixDeg(float ax, float ay, float az) {
  return SetRotationXYZMatrix(ax * ENG_MATH_DEG_TO_RAD, ay * ENG_MATH_DEG_TO_RAD, az * ENG_MATH_DEG_TO_RAD);
}

EngMatrix* EngMatrix::SetRotationXYZMatrixDeg(const Vector3d* angles) {
  if (!angles) return SetIdentityMatrix();
  return SetRotationXYZMatrixDeg(angles->x, angles->y, angles->z);
}

// ---- Transforming points ---------------------------------------------------

Vector3d* EngMatrix::TransformVectorByMatrix3(float x, float y, float z, Vector3d* out) const {
  if (!out) return nullptr;
  // Results are gathered in locals and the inputs arrive by value, so out may be the vector the
  // coordinates came from.
  float tx = m[0] * x + m[4] * y + m[8] * z + m[12];
  float ty = m[1] * x + m[5] * y + m[9] * z + m[13];
  float tz = m[2] * x + m[6] * y + m[10] * z + m[14];
  float tw = m[3] * x + m[7] * y + m[11] * z + m[15];
  // w is 1 for plain moves, turns and scales, and differs under a projection. A w of 0 cannot be
  // divided by, so the undivided values are returned.
  if (tw != 0.0f) {
    tx /= tw;
    ty /= tw;
    tz /= tw;
  }
  out->x = tx;
  out->y = ty;
  out->z = tz;
  return out;
}

Vector3d* EngMatrix::TransformVectorByMatrix(Vector3d* v) const {
  if (!v) return nullptr;
  return TransformVectorByMatrix3(v->x, v->y, v->z, v);
}

Vector3d* EngMatrix::TransformVectorByMatrix2(const Vector3d* in, Vector3d* out) const {
  if (!in || !out) return nullptr;
  return TransformVectorByMatrix3(in->x, in->y, in->z, out);
}

Vector2d* EngMatrix::TransformVector2dByMatrix2(const Vector2d* in, Vector2d* out) const {
  if (!in || !out) return nullptr;
  // Unlike the 3D forms, this one requires two separate vectors; the same pointer twice is logged
  // and gives null with the vector unchanged.
  if (in == out) {
    DebugStandardError(ENG_FUNC, 'NIMP');
    return nullptr;
  }
  // The input is treated as lying at z = 0, so the third column, m[8] to m[11], drops out.
  float x = m[0] * in->x + m[4] * in->y + m[12];
  float y = m[1] * in->x + m[5] * in->y + m[13];
  float w = m[3] * in->x + m[7] * in->y + m[15];
  if (w != 0.0f) {
    x /= w;
    y /= w;
  }
  out->x = x;
  out->y = y;
  return out;
}

// ---- Products -------------------------------------------------------------

EngMatrix* EngMatrix::PreMultiplyByMatrix(const EngMatrix* o) {
  // The result is this * o, so o acts on points first. If this moves by 5 along x and o scales by
  // 2, the point (1, 0, 0) becomes 2 and then 7. A null o leaves the matrix unchanged.
  if (!o) return this;
  if (o == this) {
    // Rows are written in place, so the right-hand factor must not change
    // under the product.
    EngMatrix copy = *o;
    // The copy has a different address, so the call goes only one level deep.
    return PreMultiplyByMatrix(&copy);
  }
  const float* b = o->m;
  for (int r = 0; r < 4; r++) {
    // The row is saved before the inner loop, which overwrites these same four elements while it
    // still needs their old values.
    float a0 = m[r], a1 = m[r + 4], a2 = m[r + 8], a3 = m[r + 12];
    for (int c = 0; c < 4; c++) {
      m[r + 4 * c] = a0 * b[4 * c] + a1 * b[4 * c + 1] + a2 * b[4 * c + 2] + a3 * b[4 * c + 3];
    }
  }
  return this;
}

EngMatrix* EngMatrixMultiplyMatrixByMatrix(const EngMatrix* a, const EngMatrix* b, EngMatrix* out) {
  if (!a || !b || !out) return nullptr;
  // When a, b and out are all the same matrix, this branch is skipped and PreMultiplyByMatrix
  // makes the copy itself.
  if (b == out && a != out) {
    // Copying a into out would overwrite b first.
    EngMatrix right = *b;
    *out = *a;
    return out->PreMultiplyByMatrix(&right);
  }
  *out = *a;
  return out->PreMultiplyByMatrix(b);
}

EngMatrix* EngMatrixLinearInterpolateTwoMatrices(const EngMatrix* a, const EngMatrix* b, float t, EngMatrix* out) {
  if (!a || !b || !out) return nullptr;
  // Blends element by element, so a mix of two rotations is generally not a rotation: halfway
  // between the identity and a 180 degree z turn, m[0] and m[5] are 0. out may be a or b, as each
  // element is read before it is written.
  for (int i = 0; i < 16; i++) {
    float from = a->m[i];
    out->m[i] = from + (b->m[i] - from) * t;
  }
  return out;
}

// ---- Projections and views ---------------------------------------------------

EngMatrix* EngMatrix::SetOrthoMatrix(float left, float right, float bottom, float top, float near_z, float far_z) {
  float width = right - left, height = top - bottom, depth = far_z - near_z;
  // Bad bounds leave the previous matrix in place and still return this, so a chained call carries
  // on with the old contents.
  if (width == 0.0f || height == 0.0f || depth == 0.0f) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters.");
    return this;
  }
  memset(m, 0, sizeof(m));
  // The scale and offset map left..right onto -1..1. With 0 and 800, m[0] is 0.0025 and m[12] is
  // -1, so x = 800 gives 1.
  m[0] = 2.0f / width;
  m[5] = 2.0f / height;
  // The minus sign makes -z the forward direction: z = -near_z maps to -1 and z = -far_z to 1.
  m[10] = -2.0f / depth;
  m[12] = -(right + left) / width;
  m[13] = -(top + bottom) / height;
  m[14] = -(far_z + near_z) / depth;
  m[15] = 1.0f;
  return this;
}

EngMatrix* EngMatrix::SetFrustumMatrix(float left, float right, float bottom, float top, float near_z, float far_z) {
  float width = right - left, height = top - bottom, depth = far_z - near_z;
  // A zero difference would fill the matrix with infinities and NaNs.
  if (width == 0.0f || height == 0.0f || depth == 0.0f) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters.");
    return this;
  }
  memset(m, 0, sizeof(m));
  m[0] = 2.0f * near_z / width;
  m[5] = 2.0f * near_z / height;
  m[8] = (right + left) / width;
  m[9] = (top + bottom) / height;
  m[10] = -(far_z + near_z) / depth;
  // Makes w equal to -z, so the later divide shrinks points by their distance. m[15] must stay 0
  // from the clearing above for this to hold.
  m[11] = -1.0f;
  m[14] = -2.0f * far_z * near_z / depth;
  return this;
}

EngMatrix* EngMatrix::SetPerspectiveMatrix(float fov_y_degrees, float aspect, float near_z, float far_z) {
  // Dividing by 360 rather than 180 gives half the field of view in radians. For 90 degrees the
  // tangent is 1, so h equals near_z.
  float angle = fov_y_degrees * 3.1415927f / 360.0f;
  float h = static_cast<float>(std::tan(static_cast<double>(angle))) * near_z;
  float w = h * aspect;
  // A near_z or aspect of 0 makes the width 0, which SetFrustumMatrix rejects, leaving the matrix
  // as it was.
  return SetFrustumMatrix(-w, w, -h, h, near_z, far_z);
}

// v made unit length, unless its length is 0.
static void Normalise(Vector3d* v) { EngMathUnifyNormal(v); }

EngMatrix* EngMatrix::SetLookAtMatrix(const Vector3d* eye, const Vector3d* target, const Vector3d* up) {
  if (!eye || !target || !up) return SetIdentityMatrix();
  // The z axis points from the target back to the eye, so the view looks along -z. up must not be
  // parallel to this line, or the cross product below is zero and gives no x axis.
  Vector3d z = {eye->x - target->x, eye->y - target->y, eye->z - target->z};
  Normalise(&z);
  Vector3d x, y;
  EngMathGetVectorCrossProduct(&x, up, &z);
  EngMathGetVectorCrossProduct(&y, &z, &x);
  Normalise(&x);
  Normalise(&y);
  // The axes go into the rows, so multiplying a point yields its distance along each axis.
  m[0] = x.x;
  m[4] = x.y;
  m[8] = x.z;
  m[1] = y.x;
  m[5] = y.y;
  m[9] = y.z;
  m[2] = z.x;
  m[6] = z.y;
  m[10] = z.z;
  m[3] = m[7] = m[11] = 0.0f;
  m[12] = m[13] = m[14] = 0.0f;
  m[15] = 1.0f;
  EngMatrix move;
  move.SetTranslateMatrix(-eye->x, -eye->y, -eye->z);
  // The move is the right-hand factor, so points are shifted by -eye before they are turned, which
  // puts the eye at the origin.
  return PreMultiplyByMatrix(&move);
}

EngMatrix* EngMatrix::SetLookAtMatrixLH(const Vector3d* eye, const Vector3d* target, const Vector3d* up) {
  if (!eye || !target || !up) return SetIdentityMatrix();
  Vector3d f = {target->x - eye->x, target->y - eye->y, target->z - eye->z};
  Normalise(&f);
  Vector3d s, u;
  EngMathGetVectorCrossProduct(&s, up, &f);
  Normalise(&s);
  // s is already unit length and at right angles to f, so u comes out unit length without another
  // Normalise.
  EngMathGetVectorCrossProduct(&u, &f, &s);
  // The rows hold the negated axes, so a target at distance d still lands at z = -d. Rows one and
  // three match SetLookAtMatrix, while the second has the opposite sign.
  m[0] = -s.x;
  m[4] = -s.y;
  m[8] = -s.z;
  m[1] = -u.x;
  m[5] = -u.y;
  m[9] = -u.z;
  m[2] = -f.x;
  m[6] = -f.y;
  m[10] = -f.z;
  m[3] = m[7] = m[11] = 0.0f;
  // The rows are already negated, so the plain dot products cancel the eye position and take it to
  // the origin.
  m[12] = EngMathDotProduct(&s, eye);
  m[13] = EngMathDotProduct(&u, eye);
  m[14] = EngMathDotProduct(&f, eye);
  m[15] = 1.0f;
  return this;
}

EngMatrix* EngMatrix::SetOrientationMatrix() { return SetOrientationMatrix(EngMainGetOrientationAlt()); }

EngMatrix* EngMatrix::SetOrientationMatrix(int orientation_alt) {
  // The sines and cosines of the turns as single precision gives them.
  float c, s;
  switch (orientation_alt) {
    case 0:
      return SetIdentityMatrix();
    case 1:  // 180 degrees
      c = -1.0f;
      s = -8.742278e-08f;
      break;
    case 2:  // -90 degrees
      c = 1.1924881e-08f;
      s = -1.0f;
      break;
    case 3:  // 90 degrees
      c = -4.371139e-08f;
      s = 1.0f;
      break;
    default:
      // An unknown value keeps the current matrix, whereas 0 resets it to the identity.
      return this;
  }
  SetIdentityMatrix();
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  return this;
}

void EngMatrix::GetRotationAngles(Vector3d* out) const {
  if (!out) return;
  double sine = m[2];
  // Rounding can push the element slightly past 1 or -1, where asin would return NaN.
  if (sine > 1.0) sine = 1.0;
  if (sine < -1.0) sine = -1.0;
  double y = -std::asin(sine);
  out->y = static_cast<float>(y);
  // Within about 0.3 degrees of a quarter turn in y, the elements used for x and z shrink toward 0
  // and their ratios become unreliable.
  if (std::cos(y) > 0.005) {
    out->x = static_cast<float>(std::atan2(-static_cast<double>(m[6]), static_cast<double>(m[10])));
    out->z = static_cast<float>(std::atan2(-static_cast<double>(m[1]), static_cast<double>(m[0])));
  } else {
    // Here the x and z turns act about the same line, so x is fixed at 0 and z takes the whole
    // turn, read from m[4] and m[5].
    out->x = 0.0f;
    out->z = static_cast<float>(std::atan2(static_cast<double>(m[4]), static_cast<double>(m[5])));
  }
}

// ---- The other interface's record ---------------------------------------------

EngMatrixDxMatrix* EngMatrix::GetDxMatrix(EngMatrixDxMatrix* out) const {
  if (!out) return nullptr;
  // Copies the elements in the same order; only the form without arguments transposes.
  memcpy(out->m, m, sizeof(m));
  return out;
}

EngMatrix* EngMatrix::ConvertFromDxMatrix(const EngMatrixDxMatrix* in) {
  if (in) memcpy(m, in->m, sizeof(m));
  return this;
}

static void Transpose(float* m) {
  for (int r = 0; r < 4; r++) {
    // Starting above the diagonal swaps each pair once; a full loop would swap every pair twice
    // and restore the original.
    for (int c = r + 1; c < 4; c++) {
      float t = m[4 * c + r];
      m[4 * c + r] = m[4 * r + c];
      m[4 * r + c] = t;
    }
  }
}

EngMatrix* EngMatrix::GetDxMatrix() {
  // Changes this matrix itself, so it no longer suits the transform functions above until it is
  // transposed back.
  Transpose(m);
  return this;
}

EngMatrix* EngMatrix::ConvertFromDxMatrix() {
  // Transposing is its own inverse, so the same step undoes GetDxMatrix().
  Transpose(m);
  return this;
}
