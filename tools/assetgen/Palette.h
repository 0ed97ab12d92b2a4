// The one look of the game's pictures: its colours, its materials and the
// pieces every picture is built from (brushed steel, glass, outlined
// letters), all lit by the common light from the upper left.
#ifndef ASSETGEN_PALETTE_H
#define ASSETGEN_PALETTE_H

#include <functional>
#include <string>

#include "Raster.h"

namespace ag {

// Steel of frames and rims, from light to dark.
extern const RGB kSteelLight;
extern const RGB kSteelMid;
extern const RGB kSteelDark;
// The deep blue of panels and backgrounds, and its lighter accents.
extern const RGB kNavy;
extern const RGB kNavyDeep;
extern const RGB kBlue;
extern const RGB kCyan;
extern const RGB kGold;
extern const RGB kGreen;
// The text colour of the bottom strip's score and level.
extern const RGB kStripText;

// Materials.
Material SteelMaterial(RGB colour);
Material GlassMaterial(RGB colour);
Material MatteMaterial(RGB colour);

// A tint of brushed metal: fine horizontal streaks around 1.0.
std::function<RGB(int, int)> Brushed(uint32_t seed, float strength);
// A tint that runs from `top` at y0 to `bottom` at y1.
std::function<RGB(int, int)> Vertical(float y0, RGB top, float y1, RGB bottom);

// Letters in the common look: a light fill that darkens downwards, a dark
// outline, a soft shadow to the lower right and a bevel lit from the upper
// left. `path` builds the letters' outline path.
struct LabelStyle {
  RGB fill_top = {0.96f, 0.96f, 0.97f};
  RGB fill_bottom = {0.72f, 0.74f, 0.78f};
  RGB outline = {0.06f, 0.07f, 0.10f};
  float outline_width = 3.f;  // pixels
  float bevel = 3.f;          // pixels
  float shadow = 0.6f;        // opacity of the drop shadow
  float shadow_offset = 3.f;
};
void DrawLabel(Image& dst, const PathFn& path, const LabelStyle& style);

// A bevelled steel frame along the outline `outer` with the opening
// `inner` (both built by cairo paths).
void SteelFrame(Image& dst, const PathFn& outer, const PathFn& inner, float bevel, RGB steel, uint32_t seed);

}  // namespace ag

#endif
