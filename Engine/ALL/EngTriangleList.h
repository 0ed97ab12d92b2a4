// Triangle lists: the vertex data of a fixed number of triangles of one kind
// (positions, with normals, texture coordinates or colours) drawn in one call
// from client-side arrays. Every operation calls its OpenGL half (the _GL
// operation of the same name) when the device type is OpenGL, otherwise it
// does nothing and answers 0.
//
// Positions and normals of a triangle are stored in the order first, third,
// second of the vertices given; texture coordinates and per-vertex colours in
// the order given.
#ifndef ENG_TRIANGLE_LIST_H
#define ENG_TRIANGLE_LIST_H

#include "EngMath.h"
#include "EngTypes.h"

class EngTexture;

enum EngTriangleListType : EngInt32 {
  ENG_TRIANGLE_LIST_NONE = 0,
  ENG_TRIANGLE_LIST_POS = 1,               // drawn
  ENG_TRIANGLE_LIST_POS_TEX = 2,           // not drawn
  ENG_TRIANGLE_LIST_POS_NORM_TEX = 3,      // drawn
  ENG_TRIANGLE_LIST_POS_NORM_COL = 4,      // not drawn
  ENG_TRIANGLE_LIST_POS_TEX_COL = 5,       // drawn
  ENG_TRIANGLE_LIST_POS_NORM_TEX_COL = 6,  // not drawn
  ENG_TRIANGLE_LIST_POS_COL = 7,           // drawn
};

class EngTriangleList {
 public:
  EngTriangleList();
  ~EngTriangleList();
  EngTriangleList(const EngTriangleList&) = delete;
  EngTriangleList& operator=(const EngTriangleList&) = delete;

  char Create(EngTriangleListType type, EngTexture* texture, unsigned count);
  void Destroy();
  void SetPositions(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc, float yc,
                    float zc);
  void SetPositionsP(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c);
  // From the 640 x 480 virtual screen: x / 320 - 1, 1 - y / 240, z unchanged.
  void SetPositionsRatioed(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc, float yc,
                           float zc);
  void SetNormals(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc, float yc,
                  float zc);
  void SetNormalsP(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c);
  void SetTextureCoordinates(unsigned i, float ua, float va, float ub, float vb, float uc, float vc);
  void SetColour(unsigned i, float r, float g, float b, float a);
  void SetColour(unsigned i, ColourRGBA* colour);
  void SetVertexColour(unsigned i, int vertex, float r, float g, float b, float a);
  void SetVertexColour(unsigned i, int vertex, ColourRGBA* colour);
  void SetTexture(EngTexture* texture);
  char PrepareToAlterData();
  void DoneAlteringData();
  void SetupAndDraw();
  void SetupAndDrawPart(unsigned first, unsigned n);
  void SetupForDrawing();
  void DrawTriangles();
  void DrawTrianglesSet(unsigned first, unsigned n);
  void CleanupAfterDrawing();

  // ---- OpenGL halves ----
  char Create_GL(EngTriangleListType type, EngTexture* texture, unsigned count);
  void Destroy_GL();
  void SetPositions_GL(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc, float yc,
                       float zc);
  void SetPositionsP_GL(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c);
  void SetPositionsRatioed_GL(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc,
                              float yc, float zc);
  void SetNormals_GL(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc, float yc,
                     float zc);
  void SetNormalsP_GL(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c);
  void SetTextureCoordinates_GL(unsigned i, float ua, float va, float ub, float vb, float uc, float vc);
  void SetColour_GL(unsigned i, float r, float g, float b, float a);
  void SetColour_GL(unsigned i, ColourRGBA* colour);
  void SetVertexColour_GL(unsigned i, int vertex, float r, float g, float b, float a);
  void SetVertexColour_GL(unsigned i, int vertex, ColourRGBA* colour);
  void SetTexture_GL(EngTexture* texture);
  char PrepareToAlterData_GL();
  void DoneAlteringData_GL();
  void SetupAndDraw_GL();
  void SetupAndDrawPart_GL(unsigned first, unsigned n);
  void SetupForDrawing_GL();
  void DrawTriangles_GL();
  void DrawTrianglesSet_GL(unsigned first, unsigned n);
  void CleanupAfterDrawing_GL();

  // Read access for the toolkit and tests.
  char IsCreated() const { return created; }
  EngTriangleListType GetType() const { return type; }
  EngUInt32 GetCount() const { return count; }
  const float* GetPositions() const { return positions; }
  const float* GetNormals() const { return normals; }
  const float* GetTexCoords() const { return tex_coords; }
  const float* GetColours() const { return colours; }

 private:
  // 1 when the list is created, has the array and i is a triangle of it
  // (an index beyond the list is reported).
  bool CanSet(const float* array, unsigned i) const;

  char created;
  EngTriangleListType type;
  EngTexture* texture;
  EngUInt32 count;
  EngTexture* bound_texture;
  float* positions;   // 9 per triangle
  float* normals;     // 9 per triangle
  float* tex_coords;  // 6 per triangle
  float* colours;     // 12 per triangle
};

#endif
