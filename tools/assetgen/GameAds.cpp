// Pictures of ten invented games for the other-games pages, for the ad
// table's rows 20 to 29 (row 22 is the one shown first). A row has either
// a pair of 256 x 256 pictures ("GameAd<row>a", "GameAd<row>b") or one
// 512 x 384 picture ("GameAd<row>a"); some are PNG with a transparent
// surround, the others JPEG.
#include <algorithm>
#include <cmath>

#include "AssetGen.h"
#include "Balls.h"
#include "Palette.h"

namespace ag {

namespace {

// Paints small scenes in memory and saves the ones asked for. MakeGameAds walks a table of names
// and scene functions. A scene lays down an opaque background, by Gradient or as per-pixel felt,
// then layers glows, bevelled tiles, solids and balls over it, so the order of calls decides what
// covers what. Colours are held multiplied by alpha, which is why Glow scales and clamps by it.
// The PNG scenes pass through Framed last, which rounds their corners and adds the rim. Random
// seeds are fixed numbers and draws come in sequence, so an extra draw shifts the choices after
// it.
void Gradient(Image& img, RGB top, RGB bottom) {
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      // Dividing by h - 1 makes the first row exactly `top` and the last exactly `bottom`; the
      // image must therefore be at least two rows high.
      float t = float(y) / (img.h - 1);
      RGB c = Mix(top, bottom, t);
      float* p = img.At(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      // Full alpha matters beyond the background itself: Glow multiplies by alpha and would add
      // nothing to a transparent pixel.
      p[3] = 1;
    }
}

// Adds light that fades from the centre to nothing at radius r, leaving alpha as it is. The centre
// may lie outside the picture, since the loops are clipped to it: BubbleReef puts centres at y =
// -20 with radius 140, which lights rows 0 to 119.
void Glow(Image& img, float cx, float cy, float r, RGB c, float strength) {
  for (int y = std::max(0, int(cy - r)); y < std::min(img.h, int(cy + r) + 1); y++)
    for (int x = std::max(0, int(cx - r)); x < std::min(img.w, int(cx + r) + 1); x++) {
      float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r;
      if (d >= 1) continue;
      // The square of the falloff gives a bright core and a soft rim: halfway out with strength
      // 0.25, k is 0.5 * 0.5 * 0.25 = 0.0625.
      float k = (1 - d) * (1 - d) * strength;
      float* p = img.At(x, y);
      // Clamping to alpha rather than to 1 keeps the premultiplied colour valid on
      // half-transparent pixels.
      p[0] = std::min(p[3], p[0] + c.r * k * p[3]);
      p[1] = std::min(p[3], p[1] + c.g * k * p[3]);
      p[2] = std::min(p[3], p[2] + c.b * k * p[3]);
    }
}

// A bevelled tile (rounded square) of `colour`, lit from the upper left,
// with its shadow.
void Tile(Image& img, float x, float y, float w, float h, RGB colour, float radius, float bevel = 4.f) {
  // Inside the callback a, b, c, d are the tile's corners in the coordinates of the small image l,
  // so the path must use them and not x and y.
  Local(img, x, y, x + w, y + h, 8, [&](Image& l, float a, float b, float c, float d) {
    Mask m = PathMask(l.w, l.h, [&](cairo_t* cr) { RoundedRect(cr, a, b, c - a, d - b, radius); });
    // The shadow goes in before the lit face, which then covers the part of it lying under the
    // tile.
    DropShadow(l, m, 3, 4, 3, 0.45f);
    PaintLit(l, m, BevelHeight(m, bevel, Profile::Round), 2.5f, Material{colour, 0.5f, 0.5f, 20.f, {1, 1, 1}});
  });
}

// A shape (cairo path) painted as a lit, bevelled solid.
void Solid(Image& img, const PathFn& path, RGB colour, float bevel, float shadow = 0.4f) {
  // The mask is as large as the picture, so `path` is given in picture coordinates, with no offset
  // as in Tile. A shadow of 0 skips the shadow step, as the distant hills and the glowing lanterns
  // need.
  Mask m = PathMask(img.w, img.h, path);
  if (shadow > 0) DropShadow(img, m, 3, 4, 4, shadow);
  PaintLit(img, m, BevelHeight(m, bevel, Profile::Round), 2.5f, Material{colour, 0.5f, 0.5f, 20.f, {1, 1, 1}});
}

// Centre and radius are in picture pixels. The ball is placed at a whole pixel, so fractions are
// dropped: radius 9 at (90, 140) gives a 19-pixel ball with its corner at (81, 131).
void Ball(Image& img, float cx, float cy, float r, RGB colour, double tilt = 0.4) {
  Image b = StillBall(int(2 * r + 1), colour, tilt);
  Over(img, b, int(cx - r), int(cy - r));
}

// The transparent surround of the PNG pictures: rounded corners, a steel
// rim and a soft shadow inside the picture's square.
Image Framed(const Image& scene) {
  int w = scene.w, h = scene.h;
  Image out(w, h);
  float m = 6;
  // The frame is 6 pixels from the left and top but 9 from the right and bottom, which leaves the
  // shadow more room on that side. For a width of 512 it runs from 6 to 503.
  Mask shape = PathMask(w, h, [&](cairo_t* cr) { RoundedRect(cr, m, m, w - 2 * m - 3, h - 2 * m - 3, 22); });
  DropShadow(out, shape, 3, 4, 4, 0.55f);
  Image inside = scene;
  // The scene is cut on a copy before it is laid over the shadow; uncut, its opaque corners would
  // hide the shadow and the transparent surround.
  SetAlpha(inside, shape);
  Over(out, inside);
  // The inner edge is 5 pixels further in on all four sides (11 to 498 at width 512), and its
  // radius is 5 less than 22, so the rim keeps the same width round the corners.
  Mask inner = PathMask(w, h, [&](cairo_t* cr) { RoundedRect(cr, m + 5, m + 5, w - 2 * m - 13, h - 2 * m - 13, 17); });
  Mask rim = Subtract(shape, inner);
  PaintLit(out, rim, BevelHeight(rim, 2.5f, Profile::Round), 2.f, SteelMaterial(kSteelLight), Brushed(7u, 0.1f));
  return out;
}

// ---- The games ----

// 20 "Tile Tide": matching tiles on a sea-green table.
Image TileTide(bool second) {
  Image img(256, 256);
  Gradient(img, {0.05f, 0.36f, 0.38f}, {0.02f, 0.16f, 0.20f});
  Glow(img, 60, 40, 200, {0.3f, 0.7f, 0.7f}, 0.25f);
  Rng rng(second ? 2002 : 2001);
  const RGB marks[4] = {{0.8f, 0.15f, 0.15f}, {0.1f, 0.45f, 0.25f}, {0.15f, 0.3f, 0.7f}, {0.85f, 0.6f, 0.1f}};
  // The first picture stacks three layers of 6 x 5, 4 x 3 and 2 x 1 tiles; the second has one
  // layer of 4 x 3 larger tiles.
  int layers = second ? 1 : 3;
  for (int layer = 0; layer < layers; layer++) {
    int cols = second ? 4 : 6 - layer * 2, rows = second ? 3 : 5 - layer * 2;
    float tw = second ? 52 : 34, th = second ? 68 : 44;
    // Layers are centred on the picture, then moved 4 left and 5 up per level so that they look
    // raised. Layer 0 starts at x = 128 - 102 = 26, layer 1 at 128 - 68 - 4 = 56. Lower layers
    // must be drawn first.
    float x0 = 128 - cols * tw / 2 - layer * 4, y0 = 128 - rows * th / 2 - layer * 5;
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) {
        float x = x0 + c * tw, y = y0 + r * th;
        Tile(img, x, y, tw - 3, th - 3, {0.95f, 0.92f, 0.84f}, 6, 3.5f);
        // One draw per tile picks both the shape and its colour, so k must stay below 4, the size
        // of `marks`.
        int k = rng.Int(4);
        bool lit = second && r == 1 && (c == 1 || c == 2);
        Local(img, x, y, x + tw, y + th, 2, [&](Image& l, float a, float b, float cc, float d) {
          // The face is 3 pixels smaller than its cell, so taking 3 off before halving centres the
          // mark on the face and not on the cell.
          float cx = (a + cc - 3) / 2, cy = (b + d - 3) / 2, s = (cc - a) * 0.22f;
          Mask m = PathMask(l.w, l.h, [&](cairo_t* cr) {
            if (k == 0) cairo_arc(cr, cx, cy, s, 0, 2 * M_PI);
            if (k == 1) RoundedRect(cr, cx - s * 0.45, cy - s * 1.3, s * 0.9, s * 2.6, s * 0.3);
            if (k == 2) Star(cr, cx, cy, s * 1.3, s * 0.55, 5, 0);
            if (k == 3) {
              cairo_arc(cr, cx - s * 0.6, cy, s * 0.6, 0, 2 * M_PI);
              // Without a new sub-path cairo would join the end of the first circle to the start
              // of the second with a line.
              cairo_new_sub_path(cr);
              cairo_arc(cr, cx + s * 0.6, cy, s * 0.6, 0, 2 * M_PI);
            }
          });
          PaintLit(l, m, BevelHeight(m, 1.5f, Profile::Round), 1.5f, Material{marks[k], 0.55f, 0.4f, 16.f, {1, 1, 1}});
        });
        // The light is added after the mark, so it brightens face and mark together.
        if (lit) Glow(img, x + tw / 2, y + th / 2, tw * 0.9f, {1.f, 0.9f, 0.5f}, 0.35f);
      }
  }
  return img;
}

// 21 "Lantern Drift": paper lanterns over a river at night.
Image LanternDrift() {
  Image img(512, 384);
  Gradient(img, {0.04f, 0.04f, 0.14f}, {0.12f, 0.06f, 0.20f});
  Rng rng(2101);
  for (int i = 0; i < 120; i++) {
    float x = float(rng.Range(0, 512)), y = float(rng.Range(0, 220));
    Glow(img, x, y, float(rng.Range(1.5, 3.5)), {0.9f, 0.9f, 1.f}, float(rng.Range(0.4, 1.0)));
  }
  // Hills and the river.
  Solid(img, [](cairo_t* cr) {
    cairo_move_to(cr, 0, 250);
    cairo_curve_to(cr, 120, 190, 220, 240, 300, 215);
    cairo_curve_to(cr, 380, 190, 450, 230, 512, 205);
    cairo_line_to(cr, 512, 384);
    cairo_line_to(cr, 0, 384);
  }, {0.05f, 0.08f, 0.12f}, 6, 0);
  Mask river = PathMask(512, 384, [](cairo_t* cr) {
    cairo_move_to(cr, 0, 300);
    cairo_curve_to(cr, 150, 270, 330, 290, 512, 265);
    cairo_line_to(cr, 512, 384);
    cairo_line_to(cr, 0, 384);
  });
  PaintFn(img, river, [](int x, int y) {
    // The ripple runs from 0 to 1 and repeats about every 7 rows (2 pi / 0.9). The inner sine
    // shifts its phase by up to 3 radians along x, which bends the lines into waves. Halving it
    // below keeps the water from going past the midpoint of the two blues.
    float ripple = 0.5f + 0.5f * std::sin(y * 0.9f + std::sin(x * 0.05f) * 3);
    return Mix(RGB{0.06f, 0.08f, 0.22f}, RGB{0.12f, 0.14f, 0.32f}, ripple * 0.5f);
  });
  const float pos[7][3] = {{80, 120, 26}, {170, 80, 20}, {250, 150, 30}, {330, 95, 22},
                           {410, 140, 27}, {470, 70, 16}, {130, 200, 18}};
  for (const auto& p : pos) {
    float x = p[0], y = p[1], r = p[2];
    // The halo comes before the body, which covers its middle and leaves the light showing round
    // the lantern.
    Glow(img, x, y, r * 3.2f, {1.f, 0.55f, 0.2f}, 0.35f);
    // A lantern higher up gets its reflection lower down, at a fifth of the distance: y = 70
    // reflects at 336, y = 200 at 310.
    Glow(img, x, 330 - (y - 100) * 0.2f, r * 1.8f, {1.f, 0.5f, 0.2f}, 0.25f);  // reflection
    Solid(img, [=](cairo_t* cr) {
      // The scale turns a unit circle into an oval 1.2 times as tall as wide. The path keeps its
      // shape after the restore, because cairo transforms points as they are added.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, r, r * 1.2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
    }, {1.f, 0.62f, 0.25f}, r * 0.6f, 0.f);
    Glow(img, x, y + r * 0.2f, r * 0.9f, {1.f, 0.95f, 0.6f}, 0.8f);
    Solid(img, [=](cairo_t* cr) {
      // The two bars run from 1.1 to 1.32 radii above and below the centre, so they overlap the
      // tips of the body, which end at 1.2 radii.
      cairo_rectangle(cr, x - r * 0.45, y - r * 1.32, r * 0.9, r * 0.22);
      cairo_rectangle(cr, x - r * 0.45, y + r * 1.1, r * 0.9, r * 0.22);
    }, {0.25f, 0.12f, 0.08f}, 2, 0.f);
  }
  return img;
}

// 22 "Gem Garden": cut gems on a leafy board.
void Gem(Image& img, float cx, float cy, float r, RGB colour, int kind) {
  Local(img, cx - r, cy - r, cx + r, cy + r, 6, [&](Image& l, float a, float b, float c, float d) {
    float x = (a + c) / 2, y = (b + d) / 2;
    // Kind 0 is a hexagon, 1 an octagon, and 2 or anything else a square.
    int n = kind == 0 ? 6 : kind == 1 ? 8 : 4;
    Mask m = PathMask(l.w, l.h, [&](cairo_t* cr) {
      // The turn is a quarter turn plus half a corner step for all three kinds, since pi / 4
      // equals pi / n when n is 4. The radius is the same at each corner, so the shapes are
      // regular.
      Polygon(cr, x, y, n, M_PI / 2 + (kind == 2 ? M_PI / 4 : M_PI / n), [&](int) { return r * 0.92; });
    });
    DropShadow(l, m, 2, 3, 3, 0.5f);
    // Facets: a flat table in the middle, sloping sides.
    PaintLit(l, m, BevelHeight(m, r * 0.45f, Profile::Linear), 4.f, GlassMaterial(colour));
    Glow(l, x - r * 0.3f, y - r * 0.3f, r * 0.5f, {1, 1, 1}, 0.5f);
  });
}

Image GemGarden(bool second) {
  Image img(256, 256);
  Gradient(img, {0.18f, 0.42f, 0.16f}, {0.07f, 0.22f, 0.08f});
  Rng rng(second ? 2202 : 2201);
  for (int i = 0; i < 40; i++) {
    float x = float(rng.Range(0, 256)), y = float(rng.Range(0, 256));
    Glow(img, x, y, float(rng.Range(10, 30)), {0.4f, 0.7f, 0.2f}, 0.18f);
  }
  const RGB gems[5] = {{0.9f, 0.1f, 0.2f}, {0.1f, 0.5f, 0.95f}, {0.95f, 0.8f, 0.1f}, {0.2f, 0.85f, 0.35f},
                       {0.7f, 0.2f, 0.9f}};
  if (!second) {
    // The board spans 14 to 242. The gem centres run from 34 to 34 + 5 * 37.6 = 222, so with
    // radius 15 the last ones end at 237, inside its edge.
    Tile(img, 14, 14, 228, 228, {0.35f, 0.25f, 0.14f}, 16, 8);
    for (int r = 0; r < 6; r++)
      for (int c = 0; c < 6; c++) {
        int k = rng.Int(5);
        // The cut follows from the colour, so gems of one colour share a shape. Five colours share
        // three cuts: colours 0 and 3 are both hexagons.
        Gem(img, 34 + c * 37.6f, 34 + r * 37.6f, 15, gems[k], k % 3);
      }
  } else {
    const float pos[7][3] = {{128, 128, 46}, {66, 80, 30}, {190, 78, 32}, {70, 184, 32},
                             {188, 186, 30}, {128, 44, 22}, {128, 214, 22}};
    // Seven gems use five colours, so the last two repeat the first two, but with another cut: gem
    // 0 is a hexagon and gem 5, of the same red, a square.
    for (int i = 0; i < 7; i++) Gem(img, pos[i][0], pos[i][1], pos[i][2], gems[i % 5], i % 3);
    Glow(img, 128, 128, 110, {1.f, 1.f, 0.8f}, 0.15f);
  }
  return img;
}

// 23 "Orbit Golf": a ball's path between planets to a flag.
Image OrbitGolf() {
  Image img(512, 384);
  Gradient(img, {0.02f, 0.02f, 0.07f}, {0.05f, 0.03f, 0.12f});
  Rng rng(2301);
  for (int i = 0; i < 200; i++)
    Glow(img, float(rng.Range(0, 512)), float(rng.Range(0, 384)), float(rng.Range(1.2, 3.0)), {1, 1, 1},
         float(rng.Range(0.3, 1.0)));
  Glow(img, 380, 120, 220, {0.5f, 0.2f, 0.6f}, 0.25f);
  Ball(img, 150, 250, 70, {0.25f, 0.55f, 0.95f}, 0.2);
  Ball(img, 390, 110, 45, {0.95f, 0.55f, 0.25f}, 1.0);
  Ball(img, 440, 300, 30, {0.4f, 0.85f, 0.45f}, 2.0);
  // The dotted path.
  for (int i = 0; i < 26; i++) {
    float t = i / 25.f;
    // The path starts on the ball at (90, 140), rises with half a sine wave and falls with the
    // straight term. At t = 1 it reaches about (430, 266), just above the top of the small planet
    // at y = 270. Moving the ball, planet or flag means changing these numbers too.
    float x = 90 + t * 340, y = 140 + std::sin(t * 3.1f) * -90 + t * 130;
    Glow(img, x, y, 4.f, {1, 1, 0.8f}, 0.9f);
  }
  // The flag on the small planet.
  Solid(img, [](cairo_t* cr) { cairo_rectangle(cr, 438, 232, 3, 40); }, {0.85f, 0.85f, 0.85f}, 1, 0.3f);
  Solid(img, [](cairo_t* cr) {
    cairo_move_to(cr, 441, 232);
    cairo_line_to(cr, 470, 240);
    cairo_line_to(cr, 441, 249);
    cairo_close_path(cr);
  }, {0.9f, 0.15f, 0.15f}, 2, 0.3f);
  // Drawn last so that it covers the first dot of its own path.
  Ball(img, 90, 140, 9, {0.97f, 0.97f, 0.97f}, 0);
  return img;
}

// 24 "Card Meadow": playing cards on green felt.
void Card(Image& img, float cx, float cy, float angle, int suit, const Font& font, const std::string& rank) {
  const float w = 56, h = 80;
  // The box reaches 60 pixels from the centre, and a card's corner is about 49 away (the root of
  // 28 * 28 + 40 * 40), so a card fits at whatever angle it is turned.
  Local(img, cx - 60, cy - 60, cx + 60, cy + 60, 4, [&](Image& l, float a, float b, float c, float d) {
    float x = (a + c) / 2, y = (b + d) / 2;
    auto body = [&](cairo_t* cr) {
      cairo_translate(cr, x, y);
      cairo_rotate(cr, angle);
      RoundedRect(cr, -w / 2, -h / 2, w, h, 6);
    };
    Mask m = PathMask(l.w, l.h, body);
    DropShadow(l, m, 3, 4, 4, 0.5f);
    PaintLit(l, m, BevelHeight(m, 2, Profile::Round), 1.5f, MatteMaterial({0.98f, 0.97f, 0.94f}));
    // Suits 0 and 1, heart and diamond, are red; the others are black.
    RGB ink = suit < 2 ? RGB{0.8f, 0.1f, 0.12f} : RGB{0.08f, 0.08f, 0.1f};
    Mask pip = PathMask(l.w, l.h, [&](cairo_t* cr) {
      cairo_translate(cr, x, y);
      cairo_rotate(cr, angle);
      if (suit == 0) {  // heart
        cairo_move_to(cr, 0, 12);
        cairo_curve_to(cr, -22, -4, -10, -20, 0, -8);
        cairo_curve_to(cr, 10, -20, 22, -4, 0, 12);
      } else if (suit == 1) {  // diamond
        cairo_move_to(cr, 0, -15);
        cairo_line_to(cr, 11, 0);
        cairo_line_to(cr, 0, 15);
        cairo_line_to(cr, -11, 0);
      } else if (suit == 2) {  // club
        for (auto p : {std::pair<double, double>{0, -7}, {-7, 3}, {7, 3}}) {
          // Keeps the three leaves of the club as separate circles, with no lines drawn between
          // them.
          cairo_new_sub_path(cr);
          cairo_arc(cr, p.first, p.second, 6.5, 0, 2 * M_PI);
        }
        cairo_rectangle(cr, -2, 2, 4, 12);
      } else {  // spade
        cairo_move_to(cr, 0, -14);
        cairo_curve_to(cr, 22, 2, 8, 16, 0, 6);
        cairo_curve_to(cr, -8, 16, -22, 2, 0, -14);
        cairo_rectangle(cr, -2, 4, 4, 10);
      }
      cairo_close_path(cr);
      // Translate and rotate add to the current matrix, so it is reset before the card's frame is
      // set up again; otherwise both would apply twice and throw the rank off the card.
      cairo_identity_matrix(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, angle);
      // The rank starts 5 in from the left and 16 down from the top edge, at (-23, -24) from the
      // card's centre. It shares the pip's mask, so both take the same ink.
      font.Path(cr, rank, -w / 2 + 5, -h / 2 + 16, 15);
    });
    PaintFlat(l, pip, ink);
  });
}

Image CardMeadow(bool second, const Font& font) {
  Image img(256, 256);
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      float n = Fbm(x / 6.f, y / 6.f, 3, 2401u);
      float dx = (x - 110) / 180.f, dy = (y - 100) / 180.f;
      // Light falls off with the squared distance from (110, 100). In the farthest corner the
      // first factor is still about 0.17, so the felt darkens there without going below zero.
      float k = (1.f - 0.6f * (dx * dx + dy * dy)) * (0.9f + 0.2f * n);
      float* p = img.At(x, y);
      p[0] = 0.08f * k;
      p[1] = 0.42f * k;
      p[2] = 0.18f * k;
      p[3] = 1;
    }
  if (!second) {
    const char* ranks[5] = {"A", "K", "Q", "J", "10"};
    for (int i = 0; i < 5; i++) {
      // The angle sets both the card's turn and its place on a flattened arc. The middle card is
      // upright at (128, 110); the first, turned by -0.56, sits at about (80, 119). Later cards
      // cover earlier ones but leave their top left ranks showing.
      float a = (i - 2) * 0.28f;
      Card(img, 128 + std::sin(a) * 90, 170 - std::cos(a) * 60, a, i % 4, font, ranks[i]);
    }
  } else {
    const char* ranks[4] = {"9", "8", "7", "6"};
    // A step of 38 down leaves the top of the card before it in view, with its rank. The suits
    // start at diamond and alternate red and black: diamond, club, spade, heart.
    for (int i = 0; i < 4; i++) Card(img, 90 + i * 26, 70 + i * 38, 0, (i + 1) % 4, font, ranks[i]);
    Card(img, 200, 150, 0.12f, 0, font, "A");
  }
  return img;
}

// 25 "Brass Works": pipes carrying water through a board.
Image BrassWorks() {
  Image img(512, 384);
  Gradient(img, {0.22f, 0.17f, 0.12f}, {0.10f, 0.07f, 0.05f});
  Tile(img, 40, 30, 432, 324, {0.30f, 0.24f, 0.18f}, 18, 10);
  RGB brass = {0.85f, 0.65f, 0.30f};
  // Pipe runs: a path of cells.
  const int path[][2] = {{0, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}, {4, 2}, {4, 1}, {5, 1}, {6, 1}, {6, 2},
                         {6, 3}, {7, 3}};
  const int n = int(sizeof(path) / sizeof(path[0]));
  // Eight by six cells of 50 fill 400 x 300 from (56, 42), which leaves a border of 16 at the
  // sides and 12 above and below inside the board.
  float cs = 50, ox = 56, oy = 42;
  for (int r = 0; r < 6; r++)
    for (int c = 0; c < 8; c++) Tile(img, ox + c * cs + 2, oy + r * cs + 2, cs - 4, cs - 4, {0.42f, 0.34f, 0.25f}, 6, 3);
  Mask pipe = PathMask(512, 384, [&](cairo_t* cr) {
    for (int i = 0; i < n; i++) {
      // Points are cell centres, except that the first is moved to the left edge of its cell,
      // where the pipe enters. Neighbouring entries in `path` must share a side, or the pipe would
      // run diagonally.
      double x = ox + path[i][0] * cs + cs / 2, y = oy + path[i][1] * cs + cs / 2;
      if (i == 0)
        cairo_move_to(cr, x - cs / 2, y);
      else
        cairo_line_to(cr, x, y);
    }
    // Carries the pipe from the last centre to the right edge of its cell, at (456, 217). The
    // water glow below is set to that same point, so the two must change together.
    cairo_rel_line_to(cr, cs / 2, 0);
    cairo_set_line_width(cr, 18);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking writes the line into the mask and clears the path, so the open run is not filled as
    // an area as well.
    cairo_stroke(cr);
  });
  DropShadow(img, pipe, 3, 4, 4, 0.5f);
  // A bevel of 9 is half the pipe's width of 18, so the two slopes meet in the middle and the pipe
  // looks round.
  PaintLit(img, pipe, BevelHeight(pipe, 9, Profile::Round), 9.f, Material{brass, 0.4f, 0.9f, 30.f, {1.f, 0.9f, 0.6f}});
  // Joints sit on every second cell, 7 for the 14 in the path, and go on after the pipe because
  // they lie over it.
  for (int i = 0; i < n; i += 2) {
    float x = ox + path[i][0] * cs + cs / 2, y = oy + path[i][1] * cs + cs / 2;
    Tile(img, x - 13, y - 13, 26, 26, Scale(brass, 0.9f), 7, 3);
  }
  // Water arriving at the end.
  Glow(img, ox + 8 * cs, oy + 3 * cs + cs / 2, 40, {0.3f, 0.7f, 1.f}, 0.6f);
  return img;
}

// 26 "Snow Slope": a sled on a snowy hill; the second picture a board of
// frosted tiles.
Image SnowSlope(bool second) {
  Image img(256, 256);
  if (!second) {
    Gradient(img, {0.35f, 0.55f, 0.85f}, {0.75f, 0.85f, 0.95f});
    Solid(img, [](cairo_t* cr) {
      cairo_move_to(cr, 0, 120);
      cairo_curve_to(cr, 80, 110, 170, 200, 256, 190);
      cairo_line_to(cr, 256, 256);
      cairo_line_to(cr, 0, 256);
    }, {0.95f, 0.97f, 1.f}, 20, 0.2f);
    for (float px : {30.f, 62.f, 214.f}) {
      // The two trees on the left stand at y = 128 and the one on the right at 200, following the
      // fall of the hill.
      float base = px < 100 ? 128 : 200;
      Solid(img, [=](cairo_t* cr) {
        cairo_move_to(cr, px, base - 60);
        cairo_line_to(cr, px + 18, base);
        cairo_line_to(cr, px - 18, base);
        cairo_close_path(cr);
      }, {0.1f, 0.4f, 0.22f}, 4, 0.3f);
    }
    Solid(img, [](cairo_t* cr) {
      cairo_translate(cr, 130, 150);
      // With y pointing down, a positive angle turns clockwise, so the sled tips down to the
      // right, along the slope.
      cairo_rotate(cr, 0.45);
      RoundedRect(cr, -30, -8, 60, 12, 5);
    }, {0.8f, 0.2f, 0.15f}, 3, 0.4f);
    Ball(img, 128, 128, 14, {0.95f, 0.8f, 0.2f}, 0.5);
  } else {
    Gradient(img, {0.55f, 0.72f, 0.9f}, {0.3f, 0.45f, 0.7f});
    Rng rng(2602);
    for (int r = 0; r < 5; r++)
      for (int c = 0; c < 5; c++) {
        float x = 18 + c * 45, y = 18 + r * 45;
        Tile(img, x, y, 40, 40, {0.85f, 0.92f, 1.f}, 8, 4);
        // Gives about one tile in three a snowflake.
        if (rng.Int(3) == 0) {
          Local(img, x, y, x + 40, y + 40, 2, [&](Image& l, float a, float b, float cc, float d) {
            Mask flake = PathMask(l.w, l.h, [&](cairo_t* cr) {
              float cx = (a + cc) / 2, cy = (b + d) / 2;
              // Three bars through the centre, 60 degrees apart, make six arms. Save and restore
              // stop the translation and rotation of one bar from adding to the next.
              for (int i = 0; i < 3; i++) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, i * M_PI / 3);
                cairo_rectangle(cr, -13, -1.6, 26, 3.2);
                cairo_restore(cr);
              }
            });
            PaintLit(l, flake, BevelHeight(flake, 1.5f, Profile::Round), 1.5f, GlassMaterial(kBlue));
          });
        }
      }
  }
  return img;
}

// 27 "Word Tower": lettered tiles stacked into a tower against the sky.
Image WordTower(const Font& font) {
  Image img(512, 384);
  Gradient(img, {0.95f, 0.62f, 0.35f}, {0.45f, 0.25f, 0.45f});
  Glow(img, 120, 300, 160, {1.f, 0.9f, 0.5f}, 0.35f);
  const char* rows[6] = {"W", "ORD", "TOWER", "LETTERS", "PUZZLING", "STACKS UP"};
  const float ts = 34;
  // Rows are drawn from the bottom up, so the shadow of a tile falls on the row below it. The tops
  // run from y = 302 for the last row to 112 for the single W.
  for (int r = 5; r >= 0; r--) {
    std::string row = rows[r];
    float y = 350 - (6 - r) * (ts + 4) - 10;
    // Centres the row by its character count, spaces included: the nine characters of the last row
    // start at 256 - 166.5 = 89.5.
    float x0 = 256 - row.size() * (ts + 3) / 2;
    for (size_t i = 0; i < row.size(); i++) {
      // The index still advances, so a space leaves a gap one tile wide.
      if (row[i] == ' ') continue;
      float x = x0 + i * (ts + 3);
      Tile(img, x, y, ts, ts, {0.95f, 0.86f, 0.62f}, 5, 3);
      std::string letter(1, row[i]);
      Local(img, x, y, x + ts, y + ts, 2, [&](Image& l, float a, float b, float c, float d) {
        Mask m = PathMask(l.w, l.h,
                          [&](cairo_t* cr) { font.PathCentred(cr, letter, (a + c) / 2, (b + d) / 2, ts * 0.5, 1, 0, ts * 0.62); });
        PaintFlat(l, m, {0.25f, 0.14f, 0.08f});
      });
    }
  }
  return img;
}

// 28 "Bubble Reef": bubbles and fish over a coral reef.
Image BubbleReef(bool second) {
  Image img(256, 256);
  Gradient(img, {0.1f, 0.55f, 0.75f}, {0.02f, 0.15f, 0.35f});
  for (int i = 0; i < 6; i++) Glow(img, 30.f + i * 45, -20, 140, {0.6f, 0.9f, 1.f}, 0.12f);
  Rng rng(second ? 2802 : 2801);
  // Coral.
  for (int i = 0; i < 7; i++) {
    float x = float(rng.Range(0, 256)), h = float(rng.Range(30, 80));
    RGB c = i % 2 ? RGB{0.95f, 0.45f, 0.45f} : RGB{0.95f, 0.65f, 0.25f};
    Solid(img, [=](cairo_t* cr) {
      cairo_move_to(cr, x - 14, 256);
      cairo_curve_to(cr, x - 20, 256 - h * 0.6, x - 4, 256 - h, x, 256 - h);
      cairo_curve_to(cr, x + 6, 256 - h, x + 18, 256 - h * 0.5, x + 14, 256);
      cairo_close_path(cr);
    }, c, 6, 0.3f);
  }
  // Fish.
  int fish = second ? 1 : 3;
  for (int i = 0; i < fish; i++) {
    // The three small fish sit 70 apart at x = 60, 130 and 200, with the middle one 50 lower. The
    // single fish is 2.2 times as large, and its bevel and eye scale with it.
    float fx = second ? 128 : 60.f + i * 70, fy = second ? 120 : 90.f + (i % 2) * 50, s = second ? 2.2f : 1.f;
    RGB c = i == 1 ? RGB{0.3f, 0.6f, 1.f} : RGB{1.f, 0.6f, 0.1f};
    Solid(img, [=](cairo_t* cr) {
      cairo_translate(cr, fx, fy);
      cairo_scale(cr, s, s);
      cairo_move_to(cr, -24, 0);
      cairo_curve_to(cr, -14, -14, 10, -14, 20, 0);
      cairo_curve_to(cr, 10, 14, -14, 14, -24, 0);
      // The tail is a second outline that starts inside the body, at 16 against the body's end at
      // 20, so no gap shows between them. The fish faces left.
      cairo_move_to(cr, 16, 0);
      cairo_line_to(cr, 30, -10);
      cairo_line_to(cr, 30, 10);
      cairo_close_path(cr);
    }, c, 5 * s, 0.3f);
    Glow(img, fx - 14 * s, fy - 3 * s, 3.5f * s, {0, 0, 0}, 0);
    Solid(img, [=](cairo_t* cr) { cairo_arc(cr, fx - 14 * s, fy - 3 * s, 2.8 * s, 0, 2 * M_PI); }, {0.05f, 0.05f, 0.08f},
          1, 0);
  }
  // Bubbles: glassy, light.
  for (int i = 0; i < (second ? 10 : 18); i++) {
    float x = float(rng.Range(10, 246)), y = float(rng.Range(10, 200)), r = float(rng.Range(4, 16));
    Local(img, x - r, y - r, x + r, y + r, 2, [&](Image& l, float a, float b, float c, float d) {
      Mask m = PathMask(l.w, l.h, [&](cairo_t* cr) { cairo_arc(cr, (a + c) / 2, (b + d) / 2, r, 0, 2 * M_PI); });
      // Taking away a disc of 0.8 r leaves a rim, so the tint does not cover the middle of the
      // bubble.
      Mask ring = Subtract(m, PathMask(l.w, l.h, [&](cairo_t* cr) {
        cairo_arc(cr, (a + c) / 2, (b + d) / 2, r * 0.8, 0, 2 * M_PI);
      }));
      PaintFlat(l, Blur(ring, 1), {0.85f, 0.95f, 1.f}, 0.7f);
      Glow(l, (a + c) / 2 - r * 0.35f, (b + d) / 2 - r * 0.35f, r * 0.35f, {1, 1, 1}, 0.9f);
    });
  }
  return img;
}

// 29 "Sky Blocks": blocks falling into a well, clouds behind.
Image SkyBlocks() {
  Image img(512, 384);
  Gradient(img, {0.35f, 0.62f, 0.95f}, {0.75f, 0.88f, 1.f});
  Rng rng(2901);
  for (int i = 0; i < 9; i++) {
    float x = float(rng.Range(0, 512)), y = float(rng.Range(20, 200));
    // Five overlapping glows 18 apart, with alternate ones 8 lower, make a lumpy cloud centred on
    // x.
    for (int k = 0; k < 5; k++) Glow(img, x + k * 18 - 36, y + (k % 2) * 8, 34, {1, 1, 1}, 0.35f);
  }
  // The well.
  Tile(img, 150, 20, 212, 350, {0.2f, 0.25f, 0.4f}, 14, 8);
  const RGB cols[5] = {{0.95f, 0.3f, 0.3f}, {0.3f, 0.75f, 0.35f}, {0.3f, 0.5f, 0.95f}, {0.95f, 0.8f, 0.2f},
                       {0.7f, 0.35f, 0.9f}};
  const float s = 28;
  for (int r = 0; r < 5; r++)
    for (int c = 0; c < 7; c++) {
      // These skips leave gaps in the pile: one cell deep in column 5 and two deep in column 2.
      if (r == 0 && (c == 2 || c == 5)) continue;
      if (r == 1 && c == 2) continue;
      // The colour depends just on the cell and a fixed number, so changing the gaps leaves the
      // other blocks' colours alone.
      int k = int(Hash(uint32_t(r), uint32_t(c), 2902u) % 5u);
      Tile(img, 160 + c * s, 330 - r * s, s - 2, s - 2, cols[k], 4, 3);
    }
  // A falling column of three.
  for (int i = 0; i < 3; i++) Tile(img, 244, 70 + i * s, s - 2, s - 2, cols[(i * 2 + 1) % 5], 4, 3);
  return img;
}

}  // namespace

void MakeGameAds(Context& ctx) {
  // The font is loaded once and captured by reference in the table below; it outlives the lambdas,
  // which run inside this function.
  Font font(ctx.font_file);
  struct Pic {
    const char* name;
    std::function<Image()> make;
    // Chooses the encoder, and must agree with the extension in `name`, which is not looked at.
    bool png;
    const char* making;
  };
  const Pic pics[] = {
      {"GameAd20a.jpg", [] { return TileTide(false); }, false, "invented game \"Tile Tide\": tiles on a table"},
      {"GameAd20b.jpg", [] { return TileTide(true); }, false, "invented game \"Tile Tide\": a matching pair lit"},
      {"GameAd21a.png", [] { return Framed(LanternDrift()); }, true, "invented game \"Lantern Drift\": lanterns over a river"},
      {"GameAd22a.png", [] { return Framed(GemGarden(false)); }, true, "invented game \"Gem Garden\": a board of gems"},
      {"GameAd22b.png", [] { return Framed(GemGarden(true)); }, true, "invented game \"Gem Garden\": a cluster of gems"},
      {"GameAd23a.jpg", [] { return OrbitGolf(); }, false, "invented game \"Orbit Golf\": a shot between planets"},
      {"GameAd24a.jpg", [&] { return CardMeadow(false, font); }, false, "invented game \"Card Meadow\": a fan of cards"},
      {"GameAd24b.jpg", [&] { return CardMeadow(true, font); }, false, "invented game \"Card Meadow\": a column of cards"},
      {"GameAd25a.png", [] { return Framed(BrassWorks()); }, true, "invented game \"Brass Works\": pipes on a board"},
      {"GameAd26a.png", [] { return Framed(SnowSlope(false)); }, true, "invented game \"Snow Slope\": a sled on a hill"},
      {"GameAd26b.png", [] { return Framed(SnowSlope(true)); }, true, "invented game \"Snow Slope\": frosted tiles"},
      {"GameAd27a.jpg", [&] { return WordTower(font); }, false, "invented game \"Word Tower\": a tower of letter tiles"},
      {"GameAd28a.jpg", [] { return BubbleReef(false); }, false, "invented game \"Bubble Reef\": fish and bubbles"},
      {"GameAd28b.jpg", [] { return BubbleReef(true); }, false, "invented game \"Bubble Reef\": a fish up close"},
      {"GameAd29a.png", [] { return Framed(SkyBlocks()); }, true, "invented game \"Sky Blocks\": blocks in a well"},
  };
  for (const Pic& p : pics) {
    // Tested before make() runs, so a picture that was not asked for costs no drawing time.
    if (!ctx.Wanted(p.name)) continue;
    Image img = p.make();
    std::string making = std::string(p.making) + " (cairo + own shading)";
    if (p.png)
      SavePng(ctx, p.name, img, true, making);
    else
      SaveJpg(ctx, p.name, img, making, 90);
  }
}

}  // namespace ag
