// The play field's and the menus' single pictures: roll sheets and masks,
// special balls, turret, bottom panels, boxes, the menu background, the
// title picture, the makers' logo, the splash and the small sprites.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AssetGen.h"
#include "Balls.h"
#include "Palette.h"

namespace ag {

namespace {

// ---- Balls and masks ----

void MakeBalls(Context& ctx) {
  for (int s = 0; s < 6; s++) {
    char name[16];
    snprintf(name, sizeof(name), "%02d.jpg", s);
    // The name is tested before RollSheet runs, so an unwanted sheet costs no ray tracing. The
    // names run from 00.jpg to 05.jpg.
    if (!ctx.Wanted(name)) continue;
    SaveJpg(ctx, name, RollSheet(s),
            "roll sheet: 8 x 8 cells of 64 px, cell 35c + f = colour c turned (f + 0.5) x 180/35 degrees, "
            "ray-traced spheres (own shader)",
            95);
  }
  if (ctx.Wanted("RollAlpha64.tga"))
    SaveTga(ctx, "RollAlpha64.tga", RoundMask(64), "round mask, 64 px, computed disc coverage");
  if (ctx.Wanted("RollAlpha.tga"))
    SaveTga(ctx, "RollAlpha.tga", RoundMask(128), "round mask, 128 px, computed disc coverage");
  const char* specials[3] = {"1.tga", "2.tga", "3.tga"};
  const char* making[3] = {"wildcard ball: rainbow spiral with a star, ray-traced sphere",
                           "exploding ball: gold with an embossed sunburst, ray-traced sphere",
                           "stone ball: granite from value noise, ray-traced sphere"};
  // One 128 px mask serves the three special balls. Its size has to match the balls and the mask
  // `a` below, since all are read at the same x and y.
  Image mask = RoundMask(128);
  for (int k = 0; k < 3; k++) {
    if (!ctx.Wanted(specials[k])) continue;
    Image ball = SpecialBall(k, 128);
    Mask a(128, 128);
    for (int y = 0; y < 128; y++)
      for (int x = 0; x < 128; x++) a.At(x, y) = mask.At(x, y)[3];
    SetAlpha(ball, a);
    SaveTga(ctx, specials[k], ball, making[k]);
  }
}

// ---- Small sprites ----

Image NormalEffect() {
  Image img(64, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      // Measured from the middle of the picture with a radius of 31, not 32, so the outermost
      // pixels lie beyond 1 and stay clear: x = 0 gives u = -1.016.
      float u = (x + 0.5f - 32) / 31.f, v = (y + 0.5f - 32) / 31.f;
      float d2 = u * u + v * v;
      // Half way out by area, at d2 = 0.5, the glow is 0.5^2.2 * 0.753, about 0.16. The exp term
      // only lifts the core.
      float a = d2 >= 1.f ? 0.f : std::pow(1.f - d2, 2.2f) * (0.75f + 0.25f * std::exp(-d2 * 9.f));
      float* p = img.At(x, y);
      // White with premultiplied alpha: colour and alpha are the same number.
      p[0] = p[1] = p[2] = p[3] = std::min(1.f, a);
    }
  return img;
}

// Drawn at four times the size and averaged down by Resize, which smooths the thin slanted edges.
Image WinCorner() {
  // Three raised diagonal ridges in the lower right, like a grip.
  const int s = 16, k = 4;
  Mask ridges = PathMask(s * k, s * k, [&](cairo_t* cr) {
    cairo_scale(cr, k, k);
    for (int i = 0; i < 3; i++) {
      // For i = 0 the ridge runs between the lines x + y = 18.3 and x + y = 20.1, about 1.3 final
      // pixels thick. A larger `o` moves it towards the corner and shortens it.
      double o = 4.0 + i * 4.0;
      cairo_move_to(cr, s - 0.5, o - 1.2);
      cairo_line_to(cr, s - 0.5, o + 0.6);
      cairo_line_to(cr, o + 0.6, s - 0.5);
      cairo_line_to(cr, o - 1.2, s - 0.5);
      cairo_close_path(cr);
    }
  });
  Image big(s * k, s * k);
  // Only the path is scaled by k. Shadow and bevel sizes count enlarged pixels, so an offset of 3
  // is 0.75 pixels in the result.
  DropShadow(big, ridges, 3, 3, 2, 0.55f);
  PaintLit(big, ridges, BevelHeight(ridges, 4, Profile::Round), 3.f,
           Material{kSteelLight, 0.5f, 0.6f, 20.f, {1, 1, 1}});
  return Resize(big, s, s);
}

}  // namespace

void MakePictures(Context& ctx) {
  MakeBalls(ctx);
  if (ctx.Wanted("NormalEffect.png"))
    SavePng(ctx, "NormalEffect.png", NormalEffect(), true, "white glow, alpha falling off from the centre");
  if (ctx.Wanted("WinCorner.tga")) SaveTga(ctx, "WinCorner.tga", WinCorner(), "window grip: three embossed ridges");
  MakePanels(ctx);
  MakeMenuPictures(ctx);
}

}  // namespace ag
