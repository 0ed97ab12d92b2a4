// The asset generator's drawing kit: float images and coverage masks, cairo
// for shapes and gradients, a distance-field emboss that lights every bevel
// from the same upper-left light, blurs, noise, glyph outlines from a
// FreeType face, and the writers of the file kinds the game reads.
//
// Everything here is deterministic: no clock, no global random source, no
// threads; the same calls give the same bytes.
#ifndef ASSETGEN_RASTER_H
#define ASSETGEN_RASTER_H

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

struct RGB {
  float r, g, b;
};

RGB Mix(RGB a, RGB b, float t);
RGB Scale(RGB c, float s);
RGB Hex(uint32_t rgb);

struct Vec3 {
  float x, y, z;
};
Vec3 Normalize(Vec3 v);
float Dot(Vec3 a, Vec3 b);

// The one light of every picture: from the upper left, a little towards the
// viewer (x right, y down, z out of the picture); unit length.
constexpr Vec3 kLight = {-0.51925f, -0.61910f, 0.58915f};

// Premultiplied RGBA in floats, row 0 at the top.
struct Image {
  int w = 0, h = 0;
  std::vector<float> px;
  Image() = default;
  Image(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0.f) {}
  float* At(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
  const float* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
  // Fills with an opaque colour.
  void Fill(RGB c, float a = 1.f);
};

// One float per pixel (coverage, height, alpha ...), row 0 at the top.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  Mask() = default;
  Mask(int width, int height, float fill = 0.f) : w(width), h(height), v(size_t(width) * height, fill) {}
  float& At(int x, int y) { return v[size_t(y) * w + x]; }
  float At(int x, int y) const { return v[size_t(y) * w + x]; }
  // Clamped to the edges.
  float Get(int x, int y) const;
  // Bilinear, clamped.
  float Sample(float x, float y) const;
};

using PathFn = std::function<void(cairo_t*)>;

// ---- cairo ----
// Draws with cairo onto a transparent w x h picture.
Image Draw(int w, int h, const PathFn& draw);
// Draws with cairo on top of an existing picture.
void DrawOn(Image& img, const PathFn& draw);
// The coverage of the path that `path` builds (filled with the winding rule
// unless even_odd).
Mask PathMask(int w, int h, const PathFn& path, bool even_odd = false);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void RoundedRectXY(cairo_t* cr, double x, double y, double w, double h, double rx, double ry);
// A closed polygon round (cx, cy): corner i at the angle turn - pi / 2 +
// i x 2 pi / corners (clockwise from straight up) and radius(i) away.
void Polygon(cairo_t* cr, double cx, double cy, int corners, double turn, const std::function<double(int)>& radius);
void Star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn);
// The hexagons of a honeycomb covering w x h (cells `cell` apart from the
// centre to a corner, each drawn with corner radius r), as closed paths.
void Honeycomb(cairo_t* cr, double w, double h, double cell, double r);

// ---- Masks ----
Mask Blur(const Mask& m, float radius);
Image Blur(const Image& img, float radius);
// Distance in pixels from each inside pixel (coverage above 0.5) to the
// outside, smoothed by the coverage at the edge; 0 outside.
Mask InsideDistance(const Mask& m);
Mask Multiply(const Mask& a, const Mask& b);
Mask Subtract(const Mask& a, const Mask& b);
Mask Max(const Mask& a, const Mask& b);
Mask Shift(const Mask& m, int dx, int dy);

// ---- Emboss: heights, normals and light ----
enum class Profile { Round, Linear, Cove, Ridge };
// A bevel height (0 at the edge, 1 from `width` pixels inside) in the shape
// of `profile`, times the coverage.
Mask BevelHeight(const Mask& shape, float width, Profile profile);
// The surface normal of a height field, heights in pixels times `depth`.
Vec3 NormalAt(const Mask& height, int x, int y, float depth);

struct Material {
  RGB colour;          // the lit colour of a flat face
  float ambient = 0.45f;
  float specular = 0.5f;
  float shininess = 24.f;
  RGB spec_colour = {1, 1, 1};
};
// The colour of a surface with normal n under the light.
RGB Shade(const Material& m, Vec3 n);
// Paints `shape` (coverage as alpha) with `mat`, lit through the heights
// `height` scaled by `depth`; an optional per-pixel tint multiplies the
// colour first (texture, gradient). Drawn over `dst`.
void PaintLit(Image& dst, const Mask& shape, const Mask& height, float depth, const Material& mat,
              const std::function<RGB(int, int)>& tint = nullptr, float opacity = 1.f);
// A soft shadow of `shape` moved (dx, dy) and blurred, drawn over `dst`.
void DropShadow(Image& dst, const Mask& shape, float dx, float dy, float blur, float opacity, RGB colour = {0, 0, 0});
// Paints `shape` in one colour over `dst`.
void PaintFlat(Image& dst, const Mask& shape, RGB colour, float opacity = 1.f);
// Paints `shape` with a per-pixel colour over `dst`.
void PaintFn(Image& dst, const Mask& shape, const std::function<RGB(int, int)>& colour, float opacity = 1.f);
// Adds light (screen-like, premultiplied add clamped) where `shape` covers.
void AddGlow(Image& dst, const Mask& shape, RGB colour, float strength);

// ---- Compositing ----
void Over(Image& dst, const Image& src, int x = 0, int y = 0);
// Resamples (box filter when shrinking, bilinear when enlarging).
Image Resize(const Image& src, int w, int h);
Image Crop(const Image& src, int x, int y, int w, int h);
// Sets every pixel's alpha to the mask's value, keeping straight colour.
void SetAlpha(Image& img, const Mask& alpha);
// Composites over an opaque colour.
void Flatten(Image& img, RGB background);

// Runs `draw` on a transparent picture that covers the rectangle (x0, y0)
// to (x1, y1) of `img` with `margin` pixels round it, then lays it over
// `img`. `draw` receives the picture and the rectangle in its own
// coordinates. Drawing one piece of a large picture this way keeps the
// masks, distances and blurs to the size of the piece.
template <typename F>
void Local(Image& img, float x0, float y0, float x1, float y1, float margin, F draw) {
  int ox = int(x0 - margin), oy = int(y0 - margin);
  int w = int(x1 + margin) + 1 - ox, h = int(y1 + margin) + 1 - oy;
  Image local(w, h);
  draw(local, x0 - ox, y0 - oy, x1 - ox, y1 - oy);
  Over(img, local, ox, oy);
}

// ---- Noise ----
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c);
// Value noise in 0..1, smooth; with period > 0 it repeats every `period`
// units in both directions.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
float Fbm(float x, float y, int octaves, uint32_t seed, int period = 0);

// A small deterministic random source.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  uint64_t Next();
  // 0 <= u < 1
  double Uniform();
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int n) { return int(Next() % uint64_t(n)); }
};

// ---- Glyph outlines ----
class Font {
 public:
  // Loads the font file; Ok() tells whether it worked.
  explicit Font(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  bool Ok() const { return face_ != nullptr; }
  // Adds the outlines of `text` to the current path: left end of the
  // baseline at (x, y), em size `size`, widths times `sx`, `tracking` em
  // added between letters. Returns the advance width.
  double Path(cairo_t* cr, const std::string& text, double x, double y, double size, double sx = 1,
              double tracking = 0) const;
  double Advance(const std::string& text, double size, double sx = 1, double tracking = 0) const;
  // Ink extents of the text at size 1 (baseline y 0, y downwards).
  void InkBox(const std::string& text, double* x0, double* y0, double* x1, double* y1) const;
  // Adds `text` centred on (cx, cy) by its ink box, sized so that its ink
  // height is `height` (widths times sx), or smaller when its ink would be
  // wider than `max_width` (0: no limit).
  void PathCentred(cairo_t* cr, const std::string& text, double cx, double cy, double height, double sx = 1,
                   double tracking = 0, double max_width = 0) const;

 private:
  void* library_ = nullptr;
  void* face_ = nullptr;
};

// ---- Writers (8 bits per channel) ----
// `dither` adds a fixed, position-derived sub-step noise that hides banding.
bool WritePng(const std::string& path, const Image& img, bool alpha, bool dither = false);
bool WriteJpg(const std::string& path, const Image& img, int quality, bool dither = true);
// Uncompressed 32-bit true-colour TGA with 8 alpha bits, rows bottom first.
bool WriteTga(const std::string& path, const Image& img);
// 24-bit uncompressed BMP.
bool WriteBmp(const std::string& path, const Image& img);
// The straight 8-bit RGBA bytes (row 0 first).
std::vector<uint8_t> ToBytes(const Image& img, bool dither);

}  // namespace ag

#endif
