// The play field's panels and pieces: the bottom strip (and the editor's
// with its palette sockets), the back of the MENU button, the box behind
// the online place, the turret's barrel and base.
#include <algorithm>
#include <cmath>

#include "AssetGen.h"
#include "Palette.h"

namespace ag {

namespace {

// The bottom strip: a brushed steel floor under a bevelled lip, with a
// recessed channel in the middle for the turret. The strip is drawn 100
// virtual pixels high at y 380 and stretched to the frame's inner width.
Image StripBase(int w, int h) {
  Image img(w, h);
  img.Fill(kSteelDark);
  Mask all(w, h, 1.f);
  // The floor: brushed steel darkening downwards.
  PaintLit(img, all, Mask(w, h), 1.f, SteelMaterial({1, 1, 1}),
           [&](int x, int y) {
             RGB t = Mix(Scale(kSteelMid, 0.78f), Scale(kSteelDark, 0.9f), float(y) / h);
             RGB b = Brushed(11u, 0.22f)(x, y);
             return RGB{t.r * b.r, t.g * b.g, t.b * b.b};
           });
  // The lip along the top edge: the field's floor line.
  Mask lip = PathMask(w, h, [&](cairo_t* cr) { cairo_rectangle(cr, -10, -10, w + 20, 10 + 13); });
  DropShadow(img, lip, 0, 3, 3, 0.6f);
  PaintLit(img, lip, BevelHeight(lip, 6, Profile::Round), 2.5f, SteelMaterial(Scale(kSteelLight, 0.85f)),
           Brushed(12u, 0.15f));
  // The turret's channel between the two boxes.
  float cx0 = w * 0.29f, cx1 = w * 0.71f;
  Mask channel = PathMask(w, h, [&](cairo_t* cr) {
    RoundedRectXY(cr, cx0, h * 0.47, cx1 - cx0, h * 0.62, 18, 22);
  });
  // Inset: the walls fall away from the upper left, so the light meets the
  // lower right wall. Heights inverted.
  Mask well = BevelHeight(channel, 7, Profile::Round);
  for (float& v : well.v) v = -v;
  PaintLit(img, channel, well, 2.5f, SteelMaterial(Scale(kSteelDark, 0.75f)), Brushed(13u, 0.2f));
  Mask inner_shadow = Subtract(channel, Shift(Blur(channel, 4), 3, 4));
  PaintFlat(img, Multiply(Blur(inner_shadow, 2), channel), {0, 0, 0}, 0.5f);
  // Four screw heads on the lip, none near the lower right corner.
  for (float fx : {0.012f, 0.988f, 0.38f, 0.62f}) {
    float sx = fx * w, sy = 6.5f;
    Mask screw = PathMask(w, h, [&](cairo_t* cr) { cairo_arc(cr, sx, sy, 3.6, 0, 2 * M_PI); });
    DropShadow(img, screw, 1, 1, 1, 0.5f);
    PaintLit(img, screw, BevelHeight(screw, 2.5f, Profile::Round), 2.f, SteelMaterial(kSteelMid));
  }
  return img;
}

// A recessed dark display box for the score or level text.
void TextBox(Image& img, float x0, float x1, float y0, float y1) {
  int w = img.w, h = img.h;
  Mask rim = PathMask(w, h, [&](cairo_t* cr) { RoundedRect(cr, x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6, 8); });
  PaintLit(img, rim, BevelHeight(rim, 3, Profile::Round), 2.f, SteelMaterial(kSteelMid), Brushed(21u, 0.15f));
  Mask face = PathMask(w, h, [&](cairo_t* cr) { RoundedRect(cr, x0, y0, x1 - x0, y1 - y0, 6); });
  Mask inset = BevelHeight(face, 4, Profile::Round);
  for (float& v : inset.v) v = -v;
  PaintLit(img, face, inset, 2.f, GlassMaterial(kNavyDeep), Vertical(y0, {1.3f, 1.3f, 1.4f}, y1, {0.8f, 0.8f, 0.85f}));
  // The glass's faint reflection in its upper half.
  Mask gloss = PathMask(w, h, [&](cairo_t* cr) {
    RoundedRectXY(cr, x0 + 4, y0 + 3, x1 - x0 - 8, (y1 - y0) * 0.38, 4, 4);
  });
  AddGlow(img, Blur(gloss, 1.5f), {0.55f, 0.65f, 0.8f}, 0.12f);
}

Image Bottom() {
  const int w = 512, h = 128;
  Image img = StripBase(w, h);
  // Boxes at 27..163 and 479..615 of a 640-wide design; the text sits at
  // y 440, 60 of the strip's 100 virtual pixels.
  float k = w / 640.f, ky = h / 100.f;
  TextBox(img, 27 * k, 163 * k, 44 * ky, 76 * ky);
  TextBox(img, 479 * k, 615 * k, 44 * ky, 76 * ky);
  return img;
}

Image CpBottom() {
  const int w = 512, h = 128;
  Image img = StripBase(w, h);
  // Ten sockets 10.16 % of the width apart, centred, at y 408 (28 of 100).
  float cy = 28.f * h / 100.f;
  for (int i = 0; i < 10; i++) {
    float cx = w * (0.5f + (i - 4.5f) * 0.1016f);
    auto oval = [&](double r) {
      return [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 1.1);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
      };
    };
    Mask ring = PathMask(w, h, oval(14));
    PaintLit(img, ring, BevelHeight(ring, 3, Profile::Round), 2.f, SteelMaterial(kSteelLight), Brushed(31u, 0.1f));
    Mask hole = PathMask(w, h, oval(11));
    Mask cup = BevelHeight(hole, 6, Profile::Round);
    for (float& v : cup.v) v = -v;
    PaintLit(img, hole, cup, 2.5f, SteelMaterial(kNavyDeep));
  }
  return img;
}

Image TextBack() {
  // A light steel plate; the game darkens all but its rim (3 x 2 at 60 x 30).
  const int w = 64, h = 32, k = 4;
  Mask plate = PathMask(w * k, h * k, [&](cairo_t* cr) { RoundedRect(cr, 0, 0, w * k, h * k, 5 * k); });
  Image big(w * k, h * k);
  big.Fill(Scale(kSteelMid, 0.8f));
  PaintLit(big, plate, BevelHeight(plate, 3.2f * k, Profile::Round), 2.f, SteelMaterial(kSteelLight),
           Brushed(41u, 0.12f));
  return Resize(big, w, h);
}

Image BoxBg() {
  // Smoked glass with round ends inside the outer 7 % of the width and a
  // light steel rim.
  const int w = 256, h = 64;
  Image img(w, h);
  auto pill = [&](double inset) {
    return [=](cairo_t* cr) { RoundedRectXY(cr, inset, inset, w - 2 * inset, h - 2 * inset, 17 - inset, 24 - inset); };
  };
  Mask outer = PathMask(w, h, pill(0.5));
  Mask inner = PathMask(w, h, pill(3.5));
  PaintLit(img, outer, BevelHeight(outer, 3, Profile::Round), 2.f, SteelMaterial(kSteelLight));
  Image glass(w, h);
  PaintLit(glass, inner, BevelHeight(inner, 5, Profile::Cove), 1.5f, GlassMaterial(kNavyDeep),
           Vertical(4, {2.2f, 2.2f, 2.4f}, h - 4, {0.9f, 0.9f, 1.f}));
  Over(img, glass);
  Mask gloss = PathMask(w, h, [&](cairo_t* cr) { RoundedRectXY(cr, 12, 6, w - 24, h * 0.34, 10, 8); });
  AddGlow(img, Blur(gloss, 2), {0.7f, 0.8f, 0.95f}, 0.16f);
  // The glass lets a little of what is behind show through.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float* p = img.At(x, y);
      float keep = 1.f - 0.12f * inner.At(x, y);
      for (int c = 0; c < 4; c++) p[c] *= keep;
    }
  return img;
}

Image Turret() {
  // The barrel, pivot at the bottom centre: a steel tube with a muzzle ring
  // and a breech, shaded as a cylinder lit from the left.
  const int w = 64, h = 160;
  Image img(w, h);
  auto body = [&](cairo_t* cr) {
    cairo_move_to(cr, 14, h);
    cairo_line_to(cr, 18, 30);
    cairo_line_to(cr, w - 18, 30);
    cairo_line_to(cr, w - 14, h);
    cairo_close_path(cr);
  };
  auto ring = [&](double y, double half, double height) {
    return [=](cairo_t* cr) { RoundedRect(cr, w / 2.0 - half, y, 2 * half, height, 3); };
  };
  auto cylinder = [&](const Mask& m, RGB colour, float shine) {
    // Across the tube: bright a third from the left, dark at the right.
    PaintFn(img, m, [&](int x, int y) {
      float u = (x + 0.5f) / w;
      float ang = (u - 0.5f) * 2.4f;
      float diff = std::max(0.f, std::cos(ang + 0.55f));
      float spec = std::pow(std::max(0.f, std::cos(ang + 0.35f)), 40.f) * shine;
      float k = 0.22f + 0.78f * diff;
      RGB b = Brushed(51u, 0.12f)(y, x);
      return RGB{std::min(1.f, colour.r * k * b.r + spec), std::min(1.f, colour.g * k * b.g + spec),
                 std::min(1.f, colour.b * k * b.b + spec)};
    });
  };
  Mask tube = PathMask(w, h, body);
  cylinder(tube, Scale(kSteelMid, 1.15f), 0.45f);
  // A blue stripe down the barrel, the game's accent.
  Mask stripe = Multiply(PathMask(w, h, [&](cairo_t* cr) { cairo_rectangle(cr, 0, 44, w, 70); }), tube);
  Image tinted(w, h);
  PaintFn(tinted, stripe, [&](int x, int) {
    float u = (x + 0.5f) / w;
    float k = 0.35f + 0.75f * std::max(0.f, std::cos((u - 0.5f) * 2.4f + 0.55f));
    return Scale(kBlue, k);
  });
  Over(img, tinted);
  for (auto r : {ring(6, 24, 26), ring(120, 22, 8), ring(134, 21, 8)}) {
    Mask m = PathMask(w, h, r);
    DropShadow(img, m, 0, 2, 2, 0.4f);
    cylinder(m, Scale(kSteelLight, 0.92f), 0.6f);
  }
  // The muzzle's opening.
  Mask bore = PathMask(w, h, [&](cairo_t* cr) { RoundedRectXY(cr, w / 2.0 - 13, 7, 26, 6, 8, 3); });
  PaintFlat(img, Blur(bore, 0.8f), {0.05f, 0.06f, 0.08f}, 0.9f);
  return img;
}

Image TurretEnd() {
  // The turret's base round the pivot: a steel dome on a short plinth.
  const int w = 64, h = 48, k = 2;
  Image big(w * k, h * k);
  Mask plinth = PathMask(w * k, h * k, [&](cairo_t* cr) { RoundedRect(cr, 3 * k, 27 * k, 58 * k, 19 * k, 6 * k); });
  Mask dome = PathMask(w * k, h * k, [&](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 32 * k, 28 * k);
    cairo_scale(cr, 23 * k, 23 * k);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
  });
  DropShadow(big, Max(plinth, dome), 2 * k, 3 * k, 3 * k, 0.55f);
  PaintLit(big, plinth, BevelHeight(plinth, 4 * k, Profile::Round), 2.f, SteelMaterial(kSteelMid),
           Brushed(61u, 0.15f));
  Mask round = BevelHeight(dome, 20 * k, Profile::Round);
  PaintLit(big, dome, round, 18.f, Material{Scale(kSteelMid, 1.1f), 0.3f, 0.7f, 30.f, {1, 1, 1}});
  // The accent ring round the dome's foot.
  Mask band = Multiply(dome, PathMask(w * k, h * k, [&](cairo_t* cr) { cairo_rectangle(cr, 0, 21 * k, w * k, 4 * k); }));
  Image blue(w * k, h * k);
  PaintLit(blue, band, round, 18.f, Material{kBlue, 0.4f, 0.8f, 30.f, {1, 1, 1}});
  Over(big, blue);
  return Resize(big, w, h);
}

}  // namespace

void MakePanels(Context& ctx) {
  if (ctx.Wanted("Bottom.jpg"))
    SaveJpg(ctx, "Bottom.jpg", Bottom(), "bottom strip: brushed steel, bevelled lip, two recessed text boxes (cairo + own emboss)");
  if (ctx.Wanted("CpBottom.bmp"))
    SaveBmp(ctx, "CpBottom.bmp", CpBottom(), "editor's bottom strip: the strip with ten palette sockets (cairo + own emboss)");
  if (ctx.Wanted("TextBack.bmp"))
    SaveBmp(ctx, "TextBack.bmp", TextBack(), "light steel plate behind the MENU button (cairo + own emboss)");
  if (ctx.Wanted("BoxBg.png"))
    SavePng(ctx, "BoxBg.png", BoxBg(), true, "smoked glass box with round ends and a steel rim (cairo + own emboss)");
  if (ctx.Wanted("Turret.png"))
    SavePng(ctx, "Turret.png", Turret(), true, "turret barrel: shaded steel tube with rings (cairo + own shading)");
  if (ctx.Wanted("TurretEnd.tga"))
    SaveTga(ctx, "TurretEnd.tga", TurretEnd(), "turret base: steel dome on a plinth (cairo + own emboss)");
}

}  // namespace ag
