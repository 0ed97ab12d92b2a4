// The OpenGL half of triangle lists: the arrays live in memory and are handed
// to OpenGL as client arrays at every draw.
#include <GL/glew.h>

#include "EngDebug.h"
#include "EngMisc.h"
#include "EngTexture.h"
#include "EngTriangleList.h"

// These three tests decide which optional arrays a list gets from Create_GL, going by the type's
// number: 2 has texture coordinates, 3 adds normals to them, 4 has normals and colours, 5 colours
// and texture coordinates, 6 all three, 7 colours alone. Other numbers have positions only.
static bool EngTriangleListHasNormals(EngTriangleListType t) { return t == 3 || t == 4 || t == 6; }
static bool EngTriangleListHasColours(EngTriangleListType t) { return t >= 4 && t <= 7; }
static bool EngTriangleListHasTexCoords(EngTriangleListType t) { return t == 2 || t == 3 || t == 5 || t == 6; }

// Builds the arrays the type needs and fills them with defaults. An existing list is warned about
// and then replaced, but a zero triangle count is refused before Destroy_GL, so the old list
// survives that mistake.
char EngTriangleList::Create_GL(EngTriangleListType t, EngTexture* tex, unsigned n) {
  if (created) DebugWarning("EngTriangleList::Create", "Warning - Already created");
  if (n == 0) {
    DebugErrorAlt(ENG_FUNC, "Invalid num triangles");
    return 0;
  }
  Destroy_GL();
  type = t;
  size_t triangles = n;
  // Nine floats per triangle: three vertices of x, y, z. Colours take twelve (r, g, b, a) and
  // texture coordinates six (u, v).
  positions = static_cast<float*>(EngMalloc(triangles * 9 * sizeof(float), "EngTriangleList", 0));
  if (!positions) {
    DebugErrorAlt(ENG_FUNC, "No memory (verts - num triangles=%u)", n);
    // Destroy_GL also serves a half-built list, so each failed allocation leaves the object empty
    // instead of partly filled.
    Destroy_GL();
    return 0;
  }
  if (EngTriangleListHasNormals(t)) {
    normals = static_cast<float*>(EngMalloc(triangles * 9 * sizeof(float), "EngTriangleList", 0));
    if (!normals) {
      DebugErrorAlt(ENG_FUNC, "No memory (normals - num triangles=%u)", n);
      Destroy_GL();
      return 0;
    }
  }
  if (EngTriangleListHasColours(t)) {
    colours = static_cast<float*>(EngMalloc(triangles * 12 * sizeof(float), "EngTriangleList", 0));
    if (!colours) {
      DebugErrorAlt(ENG_FUNC, "No memory (cols - num triangles=%u)", n);
      Destroy_GL();
      return 0;
    }
  }
  if (EngTriangleListHasTexCoords(t)) {
    tex_coords = static_cast<float*>(EngMalloc(triangles * 6 * sizeof(float), "EngTriangleList", 0));
    if (!tex_coords) {
      DebugErrorAlt(ENG_FUNC, "No memory (tcs - num triangles=%u)", n);
      Destroy_GL();
      return 0;
    }
  }
  // These must be set before the defaults below, because CanSet turns the setters away while the
  // list is not created or the index is not under count.
  count = n;
  created = 1;
  // Positions have no value until set; the zeros keep them defined.
  for (size_t k = 0; k < triangles * 9; k++) positions[k] = 0.0f;
  for (unsigned i = 0; i < n; i++) {
    if (colours) SetColour_GL(i, 1.0f, 1.0f, 1.0f, 1.0f);
    if (tex_coords) SetTextureCoordinates_GL(i, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    // SetNormals_GL negates z, so the -1 passed here is stored as +1.
    if (normals) SetNormals_GL(i, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, -1.0f);
  }
  // The list only borrows the texture: Destroy_GL neither releases it nor clears the pointer.
  texture = tex;
  return 1;
}

void EngTriangleList::Destroy_GL() {
  EngFree(positions, 0, "EngTriangleList");
  EngFree(normals, 0, "EngTriangleList");
  EngFree(tex_coords, 0, "EngTriangleList");
  EngFree(colours, 0, "EngTriangleList");
  // With the pointers cleared, a second Destroy_GL frees nothing twice, and CanSet and the draw
  // calls turn back on created.
  positions = normals = tex_coords = colours = nullptr;
  count = 0;
  created = 0;
}

// Shared guard of the setters. A list not created, or one whose type lacks the array, is passed
// over in silence; an index past the end is logged.
bool EngTriangleList::CanSet(const float* array, unsigned i) const {
  if (!created || !array) return false;
  if (i >= count) {
    DebugErrorAlt(ENG_FUNC, "Invalid Triangle %u (num=%u)", i, count);
    return false;
  }
  return true;
}

// Three vertices stored first, third, second.
static void EngTriangleListStore3(float* p, float xa, float ya, float za, float xb, float yb, float zb, float xc,
                                  float yc, float zc) {
  // Swapping the second and third vertices turns the triangle's winding round, which matters
  // wherever face culling is on.
  p[0] = xa;
  p[1] = ya;
  p[2] = za;
  p[3] = xc;
  p[4] = yc;
  p[5] = zc;
  p[6] = xb;
  p[7] = yb;
  p[8] = zb;
}

void EngTriangleList::SetPositions_GL(unsigned i, float xa, float ya, float za, float xb, float yb, float zb,
                                      float xc, float yc, float zc) {
  if (!CanSet(positions, i)) return;
  EngTriangleListStore3(positions + static_cast<size_t>(i) * 9, xa, ya, za, xb, yb, zb, xc, yc, zc);
}

void EngTriangleList::SetPositionsP_GL(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c) {
  if (!a || !b || !c) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  SetPositions_GL(i, a->x, a->y, a->z, b->x, b->y, b->z, c->x, c->y, c->z);
}

// Takes x and y on a 640 x 480 screen with y running down and converts them to OpenGL's -1 to 1
// with y running up: (480, 120) becomes (0.5, 0.5). z passes through unchanged.
void EngTriangleList::SetPositionsRatioed_GL(unsigned i, float xa, float ya, float za, float xb, float yb, float zb,
                                             float xc, float yc, float zc) {
  SetPositions_GL(i, xa / 320.0f - 1.0f, 1.0f - ya / 240.0f, za, xb / 320.0f - 1.0f, 1.0f - yb / 240.0f, zb,
                  xc / 320.0f - 1.0f, 1.0f - yc / 240.0f, zc);
}

void EngTriangleList::SetNormals_GL(unsigned i, float xa, float ya, float za, float xb, float yb, float zb, float xc,
                                    float yc, float zc) {
  if (!CanSet(normals, i)) return;
  // z changes sign on the way in, so what is read from the array is the opposite of what the
  // caller gave.
  EngTriangleListStore3(normals + static_cast<size_t>(i) * 9, xa, ya, -za, xb, yb, -zb, xc, yc, -zc);
}

void EngTriangleList::SetNormalsP_GL(unsigned i, Vector3d* a, Vector3d* b, Vector3d* c) {
  if (!a || !b || !c) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  SetNormals_GL(i, a->x, a->y, a->z, b->x, b->y, b->z, c->x, c->y, c->z);
}

void EngTriangleList::SetTextureCoordinates_GL(unsigned i, float ua, float va, float ub, float vb, float uc,
                                               float vc) {
  if (!CanSet(tex_coords, i)) return;
  float* p = tex_coords + static_cast<size_t>(i) * 6;
  p[0] = ua;
  p[1] = va;
  p[2] = ub;
  p[3] = vb;
  p[4] = uc;
  p[5] = vc;
}

void EngTriangleList::SetColour_GL(unsigned i, float r, float g, float b, float a) {
  if (!CanSet(colours, i)) return;
  // One negative component refuses the whole colour and keeps the old one. Values above 1 are
  // stored as given.
  if (r < 0.0f || g < 0.0f || b < 0.0f || a < 0.0f) {
    DebugErrorAlt(ENG_FUNC, "Invalid values");
    return;
  }
  float* p = colours + static_cast<size_t>(i) * 12;
  for (int v = 0; v < 3; v++, p += 4) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
}

void EngTriangleList::SetColour_GL(unsigned i, ColourRGBA* colour) {
  if (colour) {
    SetColour_GL(i, colour->r, colour->g, colour->b, colour->a);
  } else {
    // A null colour means opaque white here, whereas SetVertexColour_GL treats it as an error.
    SetColour_GL(i, 1.0f, 1.0f, 1.0f, 1.0f);
  }
}

void EngTriangleList::SetVertexColour_GL(unsigned i, int vertex, float r, float g, float b, float a) {
  if (!CanSet(colours, i)) return;
  if (vertex < 0 || vertex > 2) {
    DebugErrorAlt(ENG_FUNC, "Invalid vertex num %d", vertex);
    return;
  }
  // Twelve floats per triangle and four per vertex: triangle 2, vertex 1 starts at float 28.
  float* p = colours + static_cast<size_t>(i) * 12 + static_cast<size_t>(vertex) * 4;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

void EngTriangleList::SetVertexColour_GL(unsigned i, int vertex, ColourRGBA* colour) {
  if (!colour) {
    DebugErrorAlt(ENG_FUNC, "No colour specified");
    return;
  }
  SetVertexColour_GL(i, vertex, colour->r, colour->g, colour->b, colour->a);
}

void EngTriangleList::SetTexture_GL(EngTexture* tex) { texture = tex; }

// The arrays are ordinary memory that OpenGL reads at each draw, so there is nothing to lock
// before changing them and nothing to send afterwards.
char EngTriangleList::PrepareToAlterData_GL() { return 1; }

void EngTriangleList::DoneAlteringData_GL() {}

// Forgets which texture was bound, so the next draw binds its own. Call it before a run of draws,
// since other code may have bound something else meanwhile.
void EngTriangleList::SetupForDrawing_GL() { bound_texture = nullptr; }

void EngTriangleList::DrawTriangles_GL() { DrawTrianglesSet_GL(0, count); }

// Draws n triangles from first on. Used directly, it relies on SetupForDrawing_GL before and
// CleanupAfterDrawing_GL after; the SetupAndDraw calls do both themselves.
void EngTriangleList::DrawTrianglesSet_GL(unsigned first, unsigned n) {
  if (!created) return;
  if (texture) {
    // Repeated draws of the same list skip the bind. That holds only while nothing else binds a
    // texture in between.
    if (texture != bound_texture) {
      texture->BindTexture_GL();
      bound_texture = texture;
    }
  } else {
    bound_texture = nullptr;
  }
  if (type != ENG_TRIANGLE_LIST_POS && type != ENG_TRIANGLE_LIST_POS_NORM_TEX && type != ENG_TRIANGLE_LIST_POS_TEX_COL &&
      type != ENG_TRIANGLE_LIST_POS_COL) {
    DebugErrorAlt(ENG_FUNC, "Type %d not implemented yet", static_cast<int>(type));
    return;
  }
  if (first >= count) return;
  // Subtracting from count instead of adding first and n cannot wrap, since first is already known
  // to be smaller. With count = 10, first = 8 and n = 5, two triangles are drawn.
  if (n > count - first) n = count - first;
  if (n == 0) return;
  GLint start = static_cast<GLint>(first) * 3;
  GLsizei vertices = static_cast<GLsizei>(n) * 3;
  // OpenGL takes this pointer as a memory address only while no buffer is bound to
  // GL_ARRAY_BUFFER. The stride of 0 means tightly packed vertices.
  glVertexPointer(3, GL_FLOAT, 0, positions);
  glEnableClientState(GL_VERTEX_ARRAY);
  switch (type) {
    case ENG_TRIANGLE_LIST_POS:
      glDrawArrays(GL_TRIANGLES, start, vertices);
      glDisableClientState(GL_VERTEX_ARRAY);
      // Callers that switched texturing off for a plain list get it back.
      glEnable(GL_TEXTURE_2D);
      return;
    case ENG_TRIANGLE_LIST_POS_NORM_TEX:
      glNormalPointer(GL_FLOAT, 0, normals);
      glTexCoordPointer(2, GL_FLOAT, 0, tex_coords);
      glEnableClientState(GL_NORMAL_ARRAY);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glDrawArrays(GL_TRIANGLES, start, vertices);
      // Each client state switched on for a type is switched off again, so a later draw does not
      // read through pointers left from this list.
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisableClientState(GL_NORMAL_ARRAY);
      break;
    case ENG_TRIANGLE_LIST_POS_TEX_COL:
      glTexCoordPointer(2, GL_FLOAT, 0, tex_coords);
      glColorPointer(4, GL_FLOAT, 0, colours);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      glDrawArrays(GL_TRIANGLES, start, vertices);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      break;
    default:  // positions and colours
      glColorPointer(4, GL_FLOAT, 0, colours);
      glEnableClientState(GL_COLOR_ARRAY);
      glDrawArrays(GL_TRIANGLES, start, vertices);
      glDisableClientState(GL_COLOR_ARRAY);
      break;
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void EngTriangleList::CleanupAfterDrawing_GL() {
  if (texture) glBindTexture(GL_TEXTURE_2D, 0);
  // After a draw with a colour array OpenGL leaves the current colour undefined, so white is set
  // for whatever draws next.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  bound_texture = nullptr;
}

void EngTriangleList::SetupAndDraw_GL() {
  if (!created) return;
  bound_texture = nullptr;
  DrawTrianglesSet_GL(0, count);
  CleanupAfterDrawing_GL();
}

// Same sequence as SetupAndDraw_GL for part of the list; a range running past the end is cut short
// by DrawTrianglesSet_GL.
void EngTriangleList::SetupAndDrawPart_GL(unsigned first, unsigned n) {
  if (!created) return;
  bound_texture = nullptr;
  DrawTrianglesSet_GL(first, n);
  CleanupAfterDrawing_GL();
}
