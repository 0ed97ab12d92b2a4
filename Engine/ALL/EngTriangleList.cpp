// The triangle-list facade: each operation calls its OpenGL half when the
// device type is OpenGL.
#include "EngTriangleList.h"

#include "EngMain.h"

// Passes each triangle-list operation on to its OpenGL half, and drops it when another device type
// is active. The type is looked up again on every call, so one list can change from working to
// inert while it exists. A list is made with Create, filled through the Set operations and then
// drawn, either in one go with SetupAndDraw or in steps with SetupForDrawing, the draw calls and
// CleanupAfterDrawing. Arguments go through as they come, without any range or null check at this
// level.
static inline bool EngTriangleListIsGL() { return eng_main_device_type == ENG_DEVICE_TYPE_GL; }

// Null arrays and a count of 0 mark a list that holds nothing yet, which is the state the
// destructor meets when Create was never called.
EngTriangleList::EngTriangleList()
    : created(0),
      type(ENG_TRIANGLE_LIST_NONE),
      texture(nullptr),
      count(0),
      bound_texture(nullptr),
      positions(nullptr),
      normals(nullptr),
      tex_coords(nullptr),
      colours(nullptr) {}

// The arrays are ours whatever the device type: they are freed in any case.
EngTriangleList::~EngTriangleList() { Destroy_GL(); }

// With another device type this answers 0 and leaves the list untouched, so it stays uncreated.
char EngTriangleList::Create(EngTriangleListType t, EngTexture* tex, unsigned n) {
  return EngTriangleListIsGL() ? Create_GL(t, tex, n) : 0;
}

// Unlike the destructor this looks at the device type first, so under another type the arrays stay
// allocated until the list itself is deleted.
void EngTriangleList::Destroy() {
  if (EngTriangleListIsGL()) Destroy_GL();
}

void EngTriangleList::SetPositions(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc,
                                   float yc, float zc) {
  if (EngTriangleListIsGL()) SetPositions_GL(i, xa, ya, za, xb, yb, zb, xc, yc, zc);
}

void EngTriangleList::SetPositionsP(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c) {
  if (EngTriangleListIsGL()) SetPositionsP_GL(i, a, b, c);
}

void EngTriangleList::SetPositionsRatioed(unsigned i, float xa, float ya, float za, float xb, float yb, float zb,
                                          float xc, float yc, float zc) {
  if (EngTriangleListIsGL()) SetPositionsRatioed_GL(i, xa, ya, za, xb, yb, zb, xc, yc, zc);
}

void EngTriangleList::SetNormals(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc,
                                 float yc, float zc) {
  if (EngTriangleListIsGL()) SetNormals_GL(i, xa, ya, za, xb, yb, zb, xc, yc, zc);
}

void EngTriangleList::SetNormalsP(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c) {
  if (EngTriangleListIsGL()) SetNormalsP_GL(i, a, b, c);
}

void EngTriangleList::SetTextureCoordinates(unsigned i, float ua, float va, float ub, float vb, float uc, float vc) {
  if (EngTriangleListIsGL()) SetTextureCoordinates_GL(i, ua, va, ub, vb, uc, vc);
}

void EngTriangleList::SetColour(unsigned i, float r, float g, float b, float a) {
  if (EngTriangleListIsGL()) SetColour_GL(i, r, g, b, a);
}

void EngTriangleList::SetColour(unsigned i, ColourRGBA* colour) {
  if (EngTriangleListIsGL()) SetColour_GL(i, colour);
}

void EngTriangleList::SetVertexColour(unsigned i, int vertex, float r, float g, float b, float a) {
  if (EngTriangleListIsGL()) SetVertexColour_GL(i, vertex, r, g, b, a);
}

void EngTriangleList::SetVertexColour(unsigned i, int vertex, ColourRGBA* colour) {
  if (EngTriangleListIsGL()) SetVertexColour_GL(i, vertex, colour);
}

void EngTriangleList::SetTexture(EngTexture* tex) {
  if (EngTriangleListIsGL()) SetTexture_GL(tex);
}

// The 0 given without OpenGL reads like a refusal by the OpenGL half.
char EngTriangleList::PrepareToAlterData() { return EngTriangleListIsGL() ? PrepareToAlterData_GL() : 0; }

void EngTriangleList::DoneAlteringData() {
  if (EngTriangleListIsGL()) DoneAlteringData_GL();
}

void EngTriangleList::SetupAndDraw() {
  if (EngTriangleListIsGL()) SetupAndDraw_GL();
}

// first and n count triangles, and neither is compared with count here.
void EngTriangleList::SetupAndDrawPart(unsigned first, unsigned n) {
  if (EngTriangleListIsGL()) SetupAndDrawPart_GL(first, n);
}

void EngTriangleList::SetupForDrawing() {
  if (EngTriangleListIsGL()) SetupForDrawing_GL();
}

void EngTriangleList::DrawTriangles() {
  if (EngTriangleListIsGL()) DrawTriangles_GL();
}

void EngTriangleList::DrawTrianglesSet(unsigned first, unsigned n) {
  if (EngTriangleListIsGL()) DrawTrianglesSet_GL(first, n);
}

void EngTriangleList::CleanupAfterDrawing() {
  if (EngTriangleListIsGL()) CleanupAfterDrawing_GL();
}
