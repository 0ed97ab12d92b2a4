// The three atlases: the menus' buttons and frames ("QuobeButtons.tga"), the
// play field's frame ("Borders.tga") and the platform letters
// ("Platform.png"). The rectangles are the ones the game and the toolkit
// cut from them; every picture keeps its corners and rims inside the end
// caps the toolkit leaves unstretched.
#include <algorithm>
#include <cmath>

#include "AssetGen.h"
#include "Palette.h"

namespace ag {

namespace {

// A rounded rectangle path in pixels.
PathFn Rect(float x0, float y0, float x1, float y1, float rx, float ry) {
  return [=](cairo_t* cr) { RoundedRectXY(cr, x0, y0, x1 - x0, y1 - y0, rx, ry); };
}

Mask Inverted(Mask m) {
  for (float& v : m.v) v = -v;
  return m;
}

float Luma(RGB c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// ---- Buttons ----

enum ButtonState { kNormal = 0, kHighlighted = 1, kPressed = 2, kDisabled = 3 };

struct ButtonLook {
  float rx, ry;    // corner radii of the outer edge
  float rim_x, rim_y;  // width of the steel rim beside and above or below
  RGB face;
  float gloss;     // strength of the glass reflection on the upper face
};

// A button of `look` in the rectangle, in the given state: a bevelled
// steel rim round a glossy face. Highlighted is brighter, pressed is sunk
// (its face lit from below) and disabled is grey.
void Button(Image& img, float x0, float y0, float x1, float y1, const ButtonLook& look, ButtonState state) {
  int w = img.w, h = img.h;
  RGB face = look.face, steel = kSteelLight;
  float gloss = look.gloss;
  if (state == kHighlighted) {
    face = Mix(Scale(face, 1.3f), {1, 1, 1}, 0.12f);
    steel = Mix(steel, {1, 1, 1}, 0.3f);
    gloss *= 1.3f;
  } else if (state == kPressed) {
    face = Scale(face, 0.72f);
    steel = Scale(steel, 0.85f);
    gloss *= 0.35f;
  } else if (state == kDisabled) {
    float l = Luma(face) * 0.85f + 0.12f;
    face = {l, l, l * 1.03f};
    steel = Scale({0.6f, 0.61f, 0.63f}, 1.f);
    gloss = 0;
  }
  Mask outer = PathMask(w, h, Rect(x0, y0, x1, y1, look.rx, look.ry));
  Mask inner = PathMask(w, h, Rect(x0 + look.rim_x, y0 + look.rim_y, x1 - look.rim_x, y1 - look.rim_y,
                                   std::max(2.f, look.rx - look.rim_x), std::max(2.f, look.ry - look.rim_y)));
  float bevel = std::min(look.rim_x, look.rim_y) * 0.8f;
  PaintLit(img, outer, BevelHeight(outer, bevel, Profile::Round), 2.f, SteelMaterial(steel), Brushed(71u, 0.12f));
  // The face: a pillow lit from the upper left, or sunk when pressed.
  Mask pillow = BevelHeight(inner, std::min(x1 - x0, y1 - y0) * 0.18f, Profile::Round);
  if (state == kPressed) pillow = Inverted(pillow);
  Image f(w, h);
  PaintLit(f, inner, pillow, 5.f, Material{face, 0.55f, 0.45f, 20.f, {1, 1, 1}},
           Vertical(y0, {1.15f, 1.15f, 1.15f}, y1, {0.8f, 0.8f, 0.8f}));
  Over(img, f);
  if (state == kPressed) {
    // The rim's shadow on the sunk face, from the upper left.
    Mask shade = Subtract(inner, Shift(Blur(inner, 5), 4, 5));
    PaintFlat(img, Multiply(Blur(shade, 3), inner), {0, 0, 0}, 0.45f);
  }
  if (gloss > 0) {
    float gy1 = y0 + (y1 - y0) * 0.46f;
    Mask band = Multiply(inner, PathMask(w, h, Rect(x0 + look.rim_x * 1.6f, y0 + look.rim_y * 1.3f,
                                                    x1 - look.rim_x * 1.6f, gy1, look.rx * 0.7f, look.ry * 0.5f)));
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        float t = std::clamp((y - y0) / std::max(1.f, gy1 - y0), 0.f, 1.f);
        band.At(x, y) *= 1.f - t * 0.85f;
      }
    AddGlow(img, Blur(band, 3.f), {1, 1, 1}, gloss);
  }
}

// ---- QuobeButtons.tga ----

// A framed window or panel background: steel frame, navy glass inside.
// Its borders and corners stay within the narrowest caps of the shared
// users (about 20 px beside, 24 above and below).
void WindowBack(Image& img, float x0, float y0, float x1, float y1) {
  int w = img.w, h = img.h;
  const float border = 11, r = 16;
  Mask outer = PathMask(w, h, Rect(x0, y0, x1, y1, r, r));
  Mask inner = PathMask(w, h, Rect(x0 + border, y0 + border, x1 - border, y1 - border, r - border + 3, r - border + 3));
  Mask frame = Subtract(outer, inner);
  PaintLit(img, inner, Mask(w, h), 1.f, GlassMaterial({1, 1, 1}),
           [&](int x, int y) {
             float t = std::clamp(((x - x0) / (x1 - x0) * 0.4f + (y - y0) / (y1 - y0) * 0.6f), 0.f, 1.f);
             return Mix(Scale(kNavy, 1.35f), Scale(kNavyDeep, 1.1f), t);
           },
           0.93f);
  // The frame's shadow falling inwards.
  Mask inner_shade = Subtract(inner, Shift(Blur(inner, 5), 4, 4));
  PaintFlat(img, Multiply(Blur(inner_shade, 3), inner), {0, 0, 0}, 0.5f);
  PaintLit(img, frame, BevelHeight(frame, 5.5f, Profile::Round), 2.2f, SteelMaterial(kSteelMid), Brushed(81u, 0.18f));
}

// A dark box with a thin light rim (small corners for its small caps).
void DarkBox(Image& img, float x0, float y0, float x1, float y1) {
  int w = img.w, h = img.h;
  Mask outer = PathMask(w, h, Rect(x0, y0, x1, y1, 7, 7));
  Mask inner = PathMask(w, h, Rect(x0 + 2.5f, y0 + 2.5f, x1 - 2.5f, y1 - 2.5f, 5, 5));
  PaintLit(img, outer, BevelHeight(outer, 2.f, Profile::Round), 2.f, SteelMaterial(kSteelMid));
  Image face(w, h);
  PaintLit(face, inner, Inverted(BevelHeight(inner, 4, Profile::Round)), 2.f, GlassMaterial(kNavyDeep),
           Vertical(y0, {0.7f, 0.7f, 0.8f}, y1, {1.2f, 1.2f, 1.3f}), 0.92f);
  Over(img, face);
}

// An arrow glyph of light steel pointing in `dir` (0 left, 1 right, 2 up,
// 3 down) inside the rectangle.
void Arrow(Image& img, float x0, float y0, float x1, float y1, int dir) {
  int w = img.w, h = img.h;
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, s = std::min(x1 - x0, y1 - y0) * 0.40f;
  auto tri = [=](cairo_t* cr) {
    double a = dir == 0 ? M_PI : dir == 1 ? 0 : dir == 2 ? -M_PI / 2 : M_PI / 2;
    double px[3], py[3];
    for (int i = 0; i < 3; i++) {
      double t = a + i * 2 * M_PI / 3;
      px[i] = cx + s * std::cos(t) * (i == 0 ? 1.05 : 0.95);
      py[i] = cy + s * std::sin(t) * (i == 0 ? 1.05 : 0.95);
    }
    cairo_move_to(cr, px[0], py[0]);
    cairo_line_to(cr, px[1], py[1]);
    cairo_line_to(cr, px[2], py[2]);
    cairo_close_path(cr);
    cairo_set_line_width(cr, s * 0.35);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  };
  Mask m = PathMask(w, h, tri);
  DropShadow(img, m, 3, 4, 4, 0.5f);
  PaintLit(img, m, BevelHeight(m, s * 0.28f, Profile::Round), 3.f, SteelMaterial({0.92f, 0.93f, 0.95f}),
           Brushed(91u, 0.1f));
}

// A light neutral lozenge (tab heading, choice, selected row).
void Lozenge(Image& img, float x0, float y0, float x1, float y1) {
  int w = img.w, h = img.h;
  Mask outer = PathMask(w, h, Rect(x0, y0, x1, y1, 50, 62));
  Mask inner = PathMask(w, h, Rect(x0 + 8, y0 + 11, x1 - 8, y1 - 11, 43, 52));
  PaintLit(img, outer, BevelHeight(outer, 7, Profile::Round), 2.f, SteelMaterial(Scale(kSteelLight, 0.92f)),
           Brushed(101u, 0.1f));
  Image face(w, h);
  PaintLit(face, inner, BevelHeight(inner, 30, Profile::Round), 3.f, Material{{0.64f, 0.65f, 0.67f}, 0.6f, 0.3f, 16.f, {1, 1, 1}},
           Vertical(y0, {1.08f, 1.08f, 1.08f}, y1, {0.78f, 0.78f, 0.8f}));
  Over(img, face);
  Mask band = Multiply(inner, PathMask(w, h, Rect(x0 + 14, y0 + 15, x1 - 14, y0 + (y1 - y0) * 0.45f, 36, 30)));
  AddGlow(img, Blur(band, 3), {1, 1, 1}, 0.16f);
}

// A text field: sunk, dark, with a thin rim; focused adds a cyan glow.
void TextField(Image& img, float x0, float y0, float x1, float y1, bool focused) {
  int w = img.w, h = img.h;
  Mask outer = PathMask(w, h, Rect(x0, y0, x1, y1, 8, 8));
  Mask inner = PathMask(w, h, Rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, 6, 6));
  PaintLit(img, outer, BevelHeight(outer, 2.5f, Profile::Round), 2.f,
           SteelMaterial(focused ? Mix(kSteelLight, kCyan, 0.5f) : kSteelMid));
  Image face(w, h);
  PaintLit(face, inner, Inverted(BevelHeight(inner, 5, Profile::Round)), 2.f, GlassMaterial(Scale(kNavyDeep, 1.2f)));
  Over(img, face);
  Mask shade = Subtract(inner, Shift(Blur(inner, 3), 3, 3));
  PaintFlat(img, Multiply(Blur(shade, 2), inner), {0, 0, 0}, 0.5f);
  if (focused) {
    Mask ring = Subtract(inner, PathMask(w, h, Rect(x0 + 7, y0 + 7, x1 - 7, y1 - 7, 4, 4)));
    AddGlow(img, Blur(ring, 2), kCyan, 0.35f);
  }
}

// A square box: raised light steel with a shallow centre (the unchecked
// box and the scrollbars' thumb); with `tick` a cyan tick mark on it.
void CheckBox(Image& img, float x0, float y0, float x1, float y1, bool tick) {
  int w = img.w, h = img.h;
  Mask outer = PathMask(w, h, Rect(x0, y0, x1, y1, 8, 8));
  Mask inner = PathMask(w, h, Rect(x0 + 8, y0 + 8, x1 - 8, y1 - 8, 4, 4));
  DropShadow(img, outer, 1, 2, 2, 0.4f);
  PaintLit(img, outer, BevelHeight(outer, 5, Profile::Round), 2.5f, SteelMaterial(kSteelLight), Brushed(111u, 0.1f));
  Image face(w, h);
  PaintLit(face, inner, Inverted(BevelHeight(inner, 4, Profile::Round)), 2.f, SteelMaterial(Scale(kSteelLight, 0.88f)));
  Over(img, face);
  if (tick) {
    Mask m = PathMask(w, h, [&](cairo_t* cr) {
      float s = x1 - x0;
      cairo_move_to(cr, x0 + s * 0.22, y0 + s * 0.52);
      cairo_line_to(cr, x0 + s * 0.43, y0 + s * 0.74);
      cairo_line_to(cr, x0 + s * 0.80, y0 + s * 0.24);
      cairo_set_line_width(cr, s * 0.15);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    });
    DropShadow(img, m, 2, 2, 2, 0.5f);
    PaintLit(img, m, BevelHeight(m, 4, Profile::Round), 2.f, GlassMaterial(Mix(kBlue, kCyan, 0.5f)));
  }
}

// A glossy blue-cyan bar: the selected row of an open list.
void SelectedRow(Image& img, float x0, float y0, float x1, float y1) {
  int w = img.w, h = img.h;
  Mask m = PathMask(w, h, Rect(x0, y0, x1, y1, 14, 12));
  PaintLit(img, m, BevelHeight(m, 6, Profile::Round), 2.f, GlassMaterial(Mix(kBlue, kCyan, 0.35f)),
           Vertical(y0, {1.2f, 1.2f, 1.2f}, y1, {0.75f, 0.75f, 0.8f}));
  Mask band = Multiply(m, PathMask(w, h, Rect(x0 + 6, y0 + 3, x1 - 6, y0 + (y1 - y0) * 0.45f, 10, 6)));
  AddGlow(img, Blur(band, 1.5f), {1, 1, 1}, 0.25f);
}

// Each piece of the atlas is drawn on a picture of its own size.
template <typename F>
void Piece(Image& img, float x0, float y0, float x1, float y1, F draw) {
  Local(img, x0, y0, x1, y1, 14, draw);
}

Image Buttons() {
  const int s = 1024;
  Image img(s, s);
  // Window and panel backgrounds, the open list's parts, the row-empty part
  // and the tab divider at u 0.079 (a column of the panel's glass).
  Piece(img, 1.5f, 1.5f, 255.5f, 255.5f, [&](Image& l, float a, float b, float c, float d) { WindowBack(l, a, b, c, d); });
  // The same glass continues to the widest users' right edge (u 0.261).
  Mask extra = PathMask(s, s, [&](cairo_t* cr) { cairo_rectangle(cr, 255.5, 12, 12, 232); });
  PaintLit(img, extra, Mask(s, s), 1.f, GlassMaterial(kNavyDeep), nullptr, 0.93f);
  // Tab heading, choice, selected row (multiplied: light and neutral).
  Piece(img, 508, 1, 1023, 194, [&](Image& l, float a, float b, float c, float d) { Lozenge(l, a, b, c, d); });
  // Arrows left and right; up and down.
  Piece(img, 3, 261, 123, 379, [&](Image& l, float a, float b, float c, float d) { Arrow(l, a, b, c, d, 0); });
  Piece(img, 134, 261, 252, 379, [&](Image& l, float a, float b, float c, float d) { Arrow(l, a, b, c, d, 1); });
  Piece(img, 259, 257, 380, 382, [&](Image& l, float a, float b, float c, float d) { Arrow(l, a, b, c, d, 2); });
  Piece(img, 260, 386, 380, 508, [&](Image& l, float a, float b, float c, float d) { Arrow(l, a, b, c, d, 3); });
  // The dark box.
  Piece(img, 2, 386, 256, 447, [&](Image& l, float a, float b, float c, float d) { DarkBox(l, a, b, c, d); });
  // Check boxes; the unchecked one is also the scrollbars' thumb.
  Piece(img, 2, 450, 63, 511, [&](Image& l, float a, float b, float c, float d) { CheckBox(l, a, b, c, d, true); });
  Piece(img, 66, 450, 127, 511, [&](Image& l, float a, float b, float c, float d) { CheckBox(l, a, b, c, d, false); });
  // Text edit, normal and focused.
  Piece(img, 515, 257, 764, 318, [&](Image& l, float a, float b, float c, float d) { TextField(l, a, b, c, d, false); });
  Piece(img, 515, 320, 764, 382, [&](Image& l, float a, float b, float c, float d) { TextField(l, a, b, c, d, true); });
  // The open list's selected row.
  Piece(img, 513, 456, 767, 506, [&](Image& l, float a, float b, float c, float d) { SelectedRow(l, a, b, c, d); });
  // The main button's four states (also Panel, the push button, the hide
  // button, the scroll and panel backs, the table rows and Back2).
  ButtonLook main = {26, 42, 9, 14, {0.14f, 0.25f, 0.46f}, 0.24f};
  for (int st = 0; st < 4; st++) {
    float x0 = st * 256.f + 1.5f;
    Piece(img, x0, 515, x0 + 253, 765, [&](Image& l, float a, float b, float c, float d) { Button(l, a, b, c, d, main, ButtonState(st)); });
  }
  // The START button's four states; the disabled one is grey and plain
  // white at the upper left, where the plain white part is cut from.
  ButtonLook start = {26, 30, 10, 10, {0.16f, 0.58f, 0.30f}, 0.32f};
  for (int st = 0; st < 4; st++) {
    float x0 = st * 256.f + 4.f + (st ? 1.f : 0.f);
    Piece(img, x0, 772, x0 + 248, 1020, [&](Image& l, float a, float b, float c, float d) { Button(l, a, b, c, d, start, ButtonState(st)); });
  }
  {
    // The disabled face: plain white round the corner towards the light
    // (where the plain white part is cut from), greying away from it.
    float x0 = 3 * 256.f + 5.f, y0 = 772;
    Mask face = PathMask(s, s, Rect(x0 + 10, y0 + 10, x0 + 238, y0 + 238, 16, 20));
    PaintFn(img, face, [&](int x, int y) {
      float d = std::sqrt((x - x0 - 12.f) * (x - x0 - 12.f) + (y - y0 - 12.f) * (y - y0 - 12.f));
      float t = std::clamp((d - 124.f) / 150.f, 0.f, 1.f);
      float v = 1.f - 0.4f * t * t * (3 - 2 * t);
      return RGB{v, v, v};
    });
  }
  return img;
}

// ---- Borders.tga ----

Image Borders() {
  const int s = 1024;
  const float u6 = s / 6.f, v5 = s * 0.2f, v3 = s * 0.3f;
  const float left_bar0 = u6, left_bar1 = s * 5.f / 24.f, right_bar0 = s * 19.f / 24.f, right_bar1 = s * 5.f / 6.f;
  Image img(s, s);
  // The fills round the frame: a honeycomb of embossed steel cells, light
  // and neutral so that the tint colours it.
  Mask fills = PathMask(s, s, [&](cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, s, v5);
    cairo_rectangle(cr, 0, v5, u6, s - v5);
    cairo_rectangle(cr, right_bar1, v5, s - right_bar1, s - v5);
  });
  const float cell = 22.f;
  Mask combs = PathMask(s, s, [&](cairo_t* cr) { Honeycomb(cr, s, s, cell, cell - 2.6); });
  combs = Multiply(combs, fills);
  PaintFlat(img, fills, Scale(kSteelMid, 0.8f));
  PaintLit(img, combs, BevelHeight(combs, 6, Profile::Round), 1.6f, SteelMaterial(Scale(kSteelLight, 0.74f)),
           [&](int x, int y) {
             float n = Fbm(x / 90.f, y / 90.f, 3, 121u);
             float k = 0.85f + 0.3f * n;
             return RGB{k, k, k};
           });
  // Depth next to the frame: the fills darken towards the bars.
  Mask frame_shape = PathMask(s, s, [&](cairo_t* cr) {
    cairo_rectangle(cr, u6 + 4, v5, s * (0.83255f - 0.16745f), s);
  });
  Mask near = Multiply(Blur(frame_shape, 26), fills);
  PaintFlat(img, near, {0, 0, 0}, 0.55f);

  // The frame: the top bar across and the side bars hanging from it.
  Mask frame = PathMask(s, s,
                        [&](cairo_t* cr) {
                          cairo_rectangle(cr, s * 0.16745f, v5, s * (0.83255f - 0.16745f), s - v5 + 10);
                          RoundedRect(cr, left_bar1, v3, right_bar0 - left_bar1, s, 14);
                        },
                        true);
  PaintLit(img, frame, BevelHeight(frame, 12, Profile::Round), 2.5f, SteelMaterial(Scale(kSteelLight, 1.05f)),
           Brushed(131u, 0.16f));
  // A rail along the top bar's middle, where the balls hang.
  float rail_y0 = v5 + (v3 - v5) * 0.42f, rail_y1 = v5 + (v3 - v5) * 0.66f;
  Local(img, left_bar1 + 6, rail_y0, right_bar0 - 6, rail_y1, 4, [&](Image& l, float a, float b, float c, float d) {
    Mask rail = PathMask(l.w, l.h, [&](cairo_t* cr) { RoundedRect(cr, a, b, c - a, d - b, 8); });
    PaintLit(l, rail, Inverted(BevelHeight(rail, 6, Profile::Round)), 2.5f, SteelMaterial(Scale(kSteelMid, 0.9f)),
             Brushed(132u, 0.15f));
  });
  // A groove down each side bar.
  for (float bx : {(left_bar0 + left_bar1) / 2, (right_bar0 + right_bar1) / 2}) {
    Local(img, bx - 5, v3 + 14, bx + 5, float(s), 4, [&](Image& l, float a, float b, float c, float d) {
      Mask groove = PathMask(l.w, l.h, [&](cairo_t* cr) { RoundedRect(cr, a, b, c - a, d - b + 20, 5); });
      PaintLit(l, groove, Inverted(BevelHeight(groove, 4, Profile::Round)), 2.f, SteelMaterial(kSteelMid));
    });
  }
  // Rivets along the top bar.
  for (int i = 0; i < 9; i++) {
    float rx = s * 0.16745f + 20 + i * (s * (0.83255f - 0.16745f) - 40) / 8.f;
    for (float ry : {v5 + 14.f, v3 - 14.f}) {
      Local(img, rx - 6, ry - 6, rx + 6, ry + 6, 6, [&](Image& l, float a, float b, float, float) {
        Mask rv = PathMask(l.w, l.h, [&](cairo_t* cr) { cairo_arc(cr, a + 6, b + 6, 5.5, 0, 2 * M_PI); });
        DropShadow(l, rv, 1.5f, 2, 1.5f, 0.5f);
        PaintLit(l, rv, BevelHeight(rv, 4, Profile::Round), 2.5f, SteelMaterial(kSteelLight));
      });
    }
  }
  return img;
}

// ---- Platform.png ----

Image Platform(const Font& font) {
  const int s = 256, k = 4;
  Image big(s * k, s * k);
  struct Cell {
    char letter;
    int col, row;
  };
  const Cell cells[] = {{'M', 0, 0}, {'W', 1, 0}, {'I', 2, 0}, {'P', 3, 0}, {'A', 0, 1}, {'L', 1, 1}, {'R', 2, 1},
                        {'S', 3, 1}, {'F', 0, 2}, {'r', 1, 2}, {'B', 2, 2}, {'b', 3, 2}};
  for (const Cell& c : cells) {
    // Inside the drawn part of the cell (a margin of 0.01 of the atlas).
    float x0 = (c.col * 64 + 5) * k, y0 = (c.row * 64 + 5) * k, x1 = (c.col * 64 + 59) * k, y1 = (c.row * 64 + 59) * k;
    ButtonLook badge = {9.f * k, 9.f * k, 3.f * k, 3.f * k, Mix(kNavy, kBlue, 0.35f), 0.25f};
    Local(big, x0, y0, x1, y1, 4.f * k,
          [&](Image& l, float a, float b, float c2, float d) { Button(l, a, b, c2, d, badge, kNormal); });
    LabelStyle style;
    style.outline_width = 2.2f * k;
    style.bevel = 1.6f * k;
    style.shadow_offset = 1.5f * k;
    std::string text(1, c.letter);
    Local(big, x0, y0, x1, y1, 4.f * k, [&](Image& l, float a, float b, float c2, float d) {
      DrawLabel(l, [&](cairo_t* cr) { font.PathCentred(cr, text, (a + c2) / 2, (b + d) / 2, 30.f * k, 1.0, 0, 36.f * k); },
                style);
    });
  }
  return Resize(big, s, s);
}

}  // namespace

void MakeAtlases(Context& ctx) {
  if (ctx.Wanted("QuobeButtons.tga"))
    SaveTga(ctx, "QuobeButtons.tga", Buttons(),
            "menu atlas: frames, buttons in four states, arrows, boxes at the toolkit's rectangles (cairo + own emboss)");
  if (ctx.Wanted("Borders.tga"))
    SaveTga(ctx, "Borders.tga", Borders(),
            "play-field frame atlas: steel bars and honeycomb fills, light and neutral for tinting (cairo + own emboss)");
  if (ctx.Wanted("Platform.png")) {
    Font font(ctx.font_file);
    SavePng(ctx, "Platform.png", Platform(font), true,
            "platform letters: steel badges with VeraBd letters (FreeType outlines), 4 x 4 cells");
  }
}

}  // namespace ag
