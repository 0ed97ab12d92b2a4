// 4 x 4 matrices in the layout OpenGL loads.
//
// Element (row r, column c) is element 4c + r (column-major). Points are
// column vectors: x' = m0 x + m4 y + m8 z + m12, y' = m1 x + m5 y + m9 z + m13,
// z' = m2 x + m6 y + m10 z + m14, w' = m3 x + m7 y + m11 z + m15. The
// translation lies in elements 12, 13 and 14. The sixteen floats are the
// whole object and go to the graphics device unchanged.
//
// Every setter overwrites all 16 elements and returns the matrix itself;
// only SetOrthoMatrix and SetFrustumMatrix with parameters that would divide
// by zero, and SetOrientationMatrix with an unknown orientation, leave the
// matrix as it was.
#ifndef ENGMATRIX_H
#define ENGMATRIX_H

#include "EngMath.h"
#include "EngTypes.h"

// The same sixteen floats, for another graphics interface.
struct EngMatrixDxMatrix {
  float m[16];
};

// The identity as a table.
extern const float eng_matrix_identity_matrix[16];

class EngMatrix {
 public:
  float m[16];

  // A new matrix is the identity.
  EngMatrix();
  EngMatrix(const EngMatrix& other) = default;
  EngMatrix& operator=(const EngMatrix& other) = default;

  // Element (row, column), that is element 4 column + row.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;

  EngMatrix* SetIdentityMatrix();
  EngMatrix* SetTranslateMatrix(float x, float y, float z);
  // Identity for a null vector.
  EngMatrix* SetTranslateMatrix(const Vector3d* v);
  EngMatrix* SetScaleMatrix(float sx, float sy, float sz);
  EngMatrix* SetScaleMatrix(const Vector3d* v);
  EngMatrix* SetScaleMatrix(float scale);

  // Single-axis turns (radians, or degrees in the Deg forms). A Z turn by a
  // positive angle turns the x axis toward the y axis.
  EngMatrix* SetRotateXMatrix(float radians);
  EngMatrix* SetRotateYMatrix(float radians);
  EngMatrix* SetRotateZMatrix(float radians);
  EngMatrix* SetRotateXMatrixDeg(float degrees);
  EngMatrix* SetRotateYMatrixDeg(float degrees);
  EngMatrix* SetRotateZMatrixDeg(float degrees);
  // The combined turn of three angles; with one non-zero angle it equals the
  // single-axis matrix of the negated angle. The vector forms give the
  // identity for null.
  EngMatrix* SetRotationXYZMatrix(float ax, float ay, float az);
  EngMatrix* SetRotationXYZMatrix(const Vector3d* angles);
  EngMatrix* SetRotationXYZMatrixDeg(float ax, float ay, float az);
  EngMatrix* SetRotationXYZMatrixDeg(const Vector3d* angles);

  // The point transform in place, divided by w' when w' is not 0. Returns
  // the vector (null for null).
  Vector3d* TransformVectorByMatrix(Vector3d* v) const;
  // The same into another vector (in and out may be the same); returns out,
  // null when a pointer is null.
  Vector3d* TransformVectorByMatrix2(const Vector3d* in, Vector3d* out) const;
  Vector3d* TransformVectorByMatrix3(float x, float y, float z, Vector3d* out) const;
  // x' = m0 x + m4 y + m12, y' = m1 x + m5 y + m13, divided by
  // w' = m3 x + m7 y + m15 when w' is not 0. The same vector for in and out
  // is refused ('NIMP'). Returns out, or null.
  Vector2d* TransformVector2dByMatrix2(const Vector2d* in, Vector2d* out) const;

  // This becomes this x o: o acts on a point first, then the old matrix.
  // Null leaves the matrix unchanged; o may be this matrix.
  EngMatrix* PreMultiplyByMatrix(const EngMatrix* o);

  // Orthographic projection. A zero width, height or depth is reported
  // ("Invalid parameters.") and leaves the matrix unchanged.
  EngMatrix* SetOrthoMatrix(float left, float right, float bottom, float top, float near_z, float far_z);
  // Perspective projection of a view box on the near plane; the same check
  // as SetOrthoMatrix.
  EngMatrix* SetFrustumMatrix(float left, float right, float bottom, float top, float near_z, float far_z);
  // A frustum with the vertical field of view in degrees and the aspect
  // ratio width / height.
  EngMatrix* SetPerspectiveMatrix(float fov_y_degrees, float aspect, float near_z, float far_z);
  // The view from `eye` toward `target` with `up` upwards, right-handed (the
  // view looks down -z). Identity for a null argument.
  EngMatrix* SetLookAtMatrix(const Vector3d* eye, const Vector3d* target, const Vector3d* up);
  // The left-handed form: forward f = unit(target - eye), side
  // s = unit(up x f), u = f x s; rows -s, -u, -f and the translation
  // (s.eye, u.eye, f.eye). Identity for a null argument.
  EngMatrix* SetLookAtMatrixLH(const Vector3d* eye, const Vector3d* target, const Vector3d* up);

  // The turn of the alternative screen orientation, which is always 0 (the
  // identity) on the desktop. The form with an argument takes the
  // orientation: 0 identity, 1 half turn, 2 a turn by -90 degrees, 3 by 90
  // degrees; any other value leaves the matrix unchanged.
  EngMatrix* SetOrientationMatrix();
  EngMatrix* SetOrientationMatrix(int orientation_alt);

  // The angles of a turn matrix: y = -asin(m2), then x and z (x = 0 near
  // the poles). Nothing for null.
  void GetRotationAngles(Vector3d* out) const;

  // Element for element copies to and from the other interface's record.
  EngMatrixDxMatrix* GetDxMatrix(EngMatrixDxMatrix* out) const;
  EngMatrix* ConvertFromDxMatrix(const EngMatrixDxMatrix* in);
  // These two transpose the matrix in place.
  EngMatrix* GetDxMatrix();
  EngMatrix* ConvertFromDxMatrix();
};

// out = a x b (b acts on a point first); out may be a or b. Returns out, or
// null when an argument is null.
EngMatrix* EngMatrixMultiplyMatrixByMatrix(const EngMatrix* a, const EngMatrix* b, EngMatrix* out);
// Element-wise a + (b - a) t; out may be a or b. Returns out, or null.
EngMatrix* EngMatrixLinearInterpolateTwoMatrices(const EngMatrix* a, const EngMatrix* b, float t, EngMatrix* out);

#endif
