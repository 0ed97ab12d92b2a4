/*
 * Holds the shared colours and lit materials, and paints embossed lettering and bevelled steel
 * frames with them. Brushed and Vertical return functions that give a colour for each pixel, which
 * PaintLit takes as its last argument. DrawLabel and SteelFrame turn cairo paths into masks,
 * derive a bevel height from each mask and paint the result straight into the caller's image.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace ag {

const RGB kSteelLight = {0.80f, 0.83f, 0.87f};
const RGB kSteelMid = {0.52f, 0.56f, 0.62f};
const RGB kSteelDark = {0.22f, 0.25f, 0.30f};
const RGB kNavy = {0.10f, 0.15f, 0.27f};
const RGB kNavyDeep = {0.035f, 0.05f, 0.10f};
const RGB kBlue = {0.22f, 0.44f, 0.78f};
const RGB kCyan = {0.50f, 0.82f, 1.00f};
const RGB kGold = {1.00f, 0.80f, 0.32f};
const RGB kGreen = {0.22f, 0.66f, 0.34f};
const RGB kStripText = {0.4786885f, 0.5344262f, 0.5606557f};

Material SteelMaterial(RGB colour) { return Material{colour, 0.42f, 0.75f, 22.f, {1.f, 1.f, 1.f}}; }
Material GlassMaterial(RGB colour) { return Material{colour, 0.55f, 0.9f, 60.f, {1.f, 1.f, 1.f}}; }
Material MatteMaterial(RGB colour) { return Material{colour, 0.55f, 0.12f, 8.f, {1.f, 1.f, 1.f}}; }

std::function<RGB(int, int)> Brushed(uint32_t seed, float strength) {
  return [seed, strength](int x, int y) {
    // Noise changes slowly along x and quickly along y, which draws the grain out into horizontal
    // streaks. The weights add up to 1.
    float streak = ValueNoise(x * 0.02f, y * 0.9f, seed) * 0.6f + ValueNoise(x * 0.08f, y * 1.7f, seed + 1) * 0.4f;
    // Centred on 1: at strength 0.2, a streak of 0 gives 0.9 and a streak of 1 gives 1.1.
    float k = 1.f + (streak - 0.5f) * strength;
    return RGB{k, k, k};
  };
}

std::function<RGB(int, int)> Vertical(float y0, RGB top, float y1, RGB bottom) {
  // Captures by value, as the function outlives this call. The floor of 1 prevents division by
  // zero when both rows coincide.
  return [=](int, int y) { return Mix(top, bottom, std::clamp((y - y0) / std::max(1.f, y1 - y0), 0.f, 1.f)); };
}

void DrawLabel(Image& dst, const PathFn& path, const LabelStyle& s) {
  int w = dst.w, h = dst.h;
  // The path callback runs again for the outline, so it must draw the same shape each time.
  Mask letters = PathMask(w, h, path);
  Mask outline = PathMask(w, h, [&](cairo_t* cr) {
    path(cr);
    // A stroke is centred on its path, so only half the width shows outside the letters.
    cairo_set_line_width(cr, s.outline_width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  });
  // The letters' rows, for the fill's gradient.
  int y0 = h, y1 = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (letters.At(x, y) > 0.5f) {
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (s.shadow > 0) DropShadow(dst, outline, s.shadow_offset, s.shadow_offset, s.outline_width + 2, s.shadow);
  PaintLit(dst, outline, BevelHeight(outline, s.outline_width, Profile::Round), 1.5f,
           Material{s.outline, 0.6f, 0.35f, 16.f, {1, 1, 1}});
  // Painted last, to cover the inner half of the outline's stroke.
  PaintLit(dst, letters, BevelHeight(letters, s.bevel, Profile::Round), 2.2f,
           Material{{1, 1, 1}, 0.5f, 0.55f, 18.f, {1, 1, 1}}, Vertical(float(y0), s.fill_top, float(y1), s.fill_bottom));
}

void SteelFrame(Image& dst, const PathFn& outer, const PathFn& inner, float bevel, RGB steel, uint32_t seed) {
  Mask frame = PathMask(dst.w, dst.h,
                        [&](cairo_t* cr) {
                          outer(cr);
                          inner(cr);
                        },
                        true);
  PaintLit(dst, frame, BevelHeight(frame, bevel, Profile::Round), 2.f, SteelMaterial(steel), Brushed(seed, 0.18f));
}

}  // namespace ag
