/*
 * Turns outlines into lit, blended pictures and writes them to disk. A cairo path becomes a
 * coverage mask, the mask's inside distance becomes a height map, and the slopes of that map are
 * shaded and blended into a float image. Images hold colour premultiplied by alpha through all
 * drawing and compositing; ToBytes divides the alpha out again just before a writer runs.
 * Functions that combine masks, or a mask and an image, read them at the same positions, so their
 * sizes have to agree. Noise and dither depend only on position and seed, which makes a picture
 * come out the same on each run.
 */
#include "Raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ag {

// `t` is not clamped, so values outside 0..1 run past the two colours.
RGB Mix(RGB a, RGB b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
RGB Scale(RGB c, float s) { return {c.r * s, c.g * s, c.b * s}; }
// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives 1, 0.502, 0.
RGB Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f};
}

Vec3 Normalize(Vec3 v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector has no direction; it becomes the normal of a flat face looking at the viewer,
  // which avoids a division by zero.
  if (l <= 0) return {0, 0, 1};
  return {v.x / l, v.y / l, v.z / l};
}
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }


static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// `c` is the plain colour; it is multiplied by `a` here to keep the image premultiplied.
void Image::Fill(RGB c, float a) {
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r * a;
    px[i + 1] = c.g * a;
    px[i + 2] = c.b * a;
    px[i + 3] = a;
  }
}

// Positions outside repeat the nearest edge sample, so slopes and interpolation need no border
// tests of their own. The mask must have at least one pixel.
float Mask::Get(int x, int y) const {
  x = std::clamp(x, 0, w - 1);
  y = std::clamp(y, 0, h - 1);
  return v[size_t(y) * w + x];
}

// Whole coordinates hit a sample exactly, with no half-pixel offset. Sample(2.25, 3) takes three
// quarters of column 2 and one quarter of column 3. Floor, not a plain cast, keeps the fractions
// positive left of zero.
float Mask::Sample(float x, float y) const {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  float a = Get(ix, iy) + (Get(ix + 1, iy) - Get(ix, iy)) * tx;
  float b = Get(ix, iy + 1) + (Get(ix + 1, iy + 1) - Get(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// ---- cairo ----

static Image FromSurface(cairo_surface_t* s) {
  // Cairo may still hold back drawing; the pixels may be read only after a flush.
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  Image img(w, h);
  for (int y = 0; y < h; y++) {
    // A row can be longer than w pixels, so rows are found by the stride. Each pixel is one native
    // 32-bit word with alpha on top, and the shifts therefore work in either byte order. Cairo's
    // colours are premultiplied, as ours are.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; x++) {
      uint32_t v = row[x];
      float* p = img.At(x, y);
      p[0] = ((v >> 16) & 255) / 255.f;
      p[1] = ((v >> 8) & 255) / 255.f;
      p[2] = (v & 255) / 255.f;
      p[3] = ((v >> 24) & 255) / 255.f;
    }
  }
  return img;
}

// The caller owns the returned surface and has to destroy it.
static cairo_surface_t* ToSurface(const Image& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < img.h; y++) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < img.w; x++) {
      const float* p = img.At(x, y);
      auto c = [](float f) { return uint32_t(std::lround(Clamp01(f) * 255.f)); };
      uint32_t a = c(p[3]);
      // In cairo's premultiplied format a colour may not exceed its alpha. Float images can break
      // that slightly, so the bytes are capped: alpha 128 with red 130 is stored as 128.
      uint32_t r = std::min(c(p[0]), a), g = std::min(c(p[1]), a), b = std::min(c(p[2]), a);
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  // The pixels were written behind cairo's back; this tells it to drop anything it had cached.
  cairo_surface_mark_dirty(s);
  return s;
}

static void SetupAntialias(cairo_t* cr) { cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD); }

// A new cairo image surface starts out transparent, so whatever `draw` leaves untouched has alpha
// 0.
Image Draw(int w, int h, const PathFn& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  SetupAntialias(cr);
  draw(cr);
  cairo_destroy(cr);
  Image img = FromSurface(s);
  cairo_surface_destroy(s);
  return img;
}

// Each call converts the whole image to a surface and back, so several shapes are cheaper in one
// callback than in several calls.
void DrawOn(Image& img, const PathFn& draw) {
  cairo_surface_t* s = ToSurface(img);
  cairo_t* cr = cairo_create(s);
  SetupAntialias(cr);
  draw(cr);
  cairo_destroy(cr);
  // Only the drawn pixels change: converting back keeps 8-bit steps
  // everywhere, which the writers produce anyway.
  img = FromSurface(s);
  cairo_surface_destroy(s);
}

// `path` should only build the outline; the fill happens here, and just its coverage counts
// because the surface stores alpha alone. With `even_odd`, an outline inside another cuts a hole
// whatever its direction; otherwise the direction decides.
Mask PathMask(int w, int h, const PathFn& path, bool even_odd) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(s);
  SetupAntialias(cr);
  cairo_set_fill_rule(cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo_new_path(cr);
  path(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  Mask m(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) m.At(x, y) = data[size_t(y) * stride + x] / 255.f;
  cairo_surface_destroy(s);
  return m;
}

// Radii are limited to half the sides, where the straight part vanishes: a width of 10 turns rx =
// 17 into 5. A radius of zero or less gives a plain rectangle, which also keeps a zero scale away
// from cairo.
void RoundedRectXY(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Without a new sub-path, cairo would draw a line from the previous point to the first arc.
  cairo_new_sub_path(cr);
  // A quarter of the unit circle, stretched to rx by ry. Points are transformed as they are added,
  // so restoring the matrix leaves the curve as it is.
  auto corner = [&](double cx, double cy, double a0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
    cairo_restore(cr);
  };
  // Clockwise from the upper right, since y points down. Cairo joins each arc to the last with a
  // straight line, which forms the sides, so the order of the corners matters.
  corner(x + w - rx, y + ry, -M_PI / 2);
  corner(x + w - rx, y + h - ry, 0);
  corner(x + rx, y + h - ry, M_PI / 2);
  corner(x + rx, y + ry, M_PI);
  cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) { RoundedRectXY(cr, x, y, w, h, r, r); }

// With `turn` 0 the first corner is straight up and the others follow clockwise. `radius` is
// called twice per corner and must give the same answer both times.
void Polygon(cairo_t* cr, double cx, double cy, int corners, double turn, const std::function<double(int)>& radius) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < corners; i++) {
    double a = turn - M_PI / 2 + i * 2 * M_PI / corners;
    cairo_line_to(cr, cx + radius(i) * std::cos(a), cy + radius(i) * std::sin(a));
  }
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn) {
  // Corners alternate between the two radii, starting with an outer tip: five points make ten
  // corners, 36 degrees apart.
  Polygon(cr, cx, cy, points * 2, turn, [&](int i) { return (i % 2) ? r_in : r_out; });
}

void Honeycomb(cairo_t* cr, double w, double h, double cell, double r) {
  // Centre spacing of hexagons that stand on a tip: cell 10 gives 17.32 across and 15 down, with
  // odd rows moved by half a step. An `r` below `cell` leaves a gap of (cell - r) * sqrt(3)
  // between neighbours. `cell` must be positive, or the loops don't end.
  double dx = cell * std::sqrt(3.0), dy = cell * 1.5;
  for (int row = -1; row * dy < h + cell; row++)
    for (int col = -1; col * dx < w + cell; col++)
      Polygon(cr, col * dx + (row % 2 ? dx / 2 : 0), row * dy, 6, 2 * M_PI / 3, [&](int) { return r; });
}

// ---- Blurs ----

// One box pass along rows or columns of `n` lines of `len` samples with
// `stride` between samples and `step` between lines; edges clamp.
static void BoxPass(float* data, int len, int n, size_t stride, size_t step, int r, int channels) {
  if (r <= 0) return;
  // The line is copied first because the result goes back into the same memory while the window
  // still needs old samples.
  std::vector<float> line(size_t(len) * channels), out(size_t(len) * channels);
  float inv = 1.f / float(2 * r + 1);
  for (int l = 0; l < n; l++) {
    float* base = data + size_t(l) * step;
    for (int i = 0; i < len; i++)
      for (int c = 0; c < channels; c++) line[size_t(i) * channels + c] = base[size_t(i) * stride + c];
    for (int c = 0; c < channels; c++) {
      // A double keeps rounding errors small while samples are added and removed along the line.
      double sum = 0;
      // The window around sample 0; positions before the start count as the first sample.
      for (int k = -r; k <= r; k++) sum += line[size_t(std::clamp(k, 0, len - 1)) * channels + c];
      for (int i = 0; i < len; i++) {
        out[size_t(i) * channels + c] = float(sum * inv);
        // Slides the window by one. With r = 1 the sum at i = 0 is s0 + s0 + s1; adding s2 and
        // dropping s0 leaves s0 + s1 + s2 for i = 1. The cost does not grow with r.
        int add = std::min(i + r + 1, len - 1), sub = std::max(i - r, 0);
        sum += line[size_t(add) * channels + c] - line[size_t(sub) * channels + c];
      }
    }
    for (int i = 0; i < len; i++)
      for (int c = 0; c < channels; c++) base[size_t(i) * stride + c] = out[size_t(i) * channels + c];
  }
}

// Three box passes approximate a gaussian of the given radius (sigma ~ r/2).
static void BlurData(float* data, int w, int h, int channels, float radius) {
  if (radius <= 0.f) return;
  // Radius 4 gives r = 2, a box of five samples. A tiny positive radius is raised to r = 1 and
  // still blurs; only zero or less leaves the data alone.
  int r = std::max(1, int(std::lround(radius / 1.7f)));
  for (int pass = 0; pass < 3; pass++) {
    // Rows first, then columns: the second call swaps length with count and stride with step.
    BoxPass(data, w, h, channels, size_t(w) * channels, r, channels);
    BoxPass(data, h, w, size_t(w) * channels, channels, r, channels);
  }
}

Mask Blur(const Mask& m, float radius) {
  Mask out = m;
  BlurData(out.v.data(), m.w, m.h, 1, radius);
  return out;
}

// Blurring premultiplied colour weights each pixel by its alpha, so clear pixels don't tint their
// neighbours.
Image Blur(const Image& img, float radius) {
  Image out = img;
  BlurData(out.px.data(), img.w, img.h, 4, radius);
  return out;
}

// ---- Distance ----

// Felzenszwalb's 1-D squared distance transform.
static void Edt1d(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  // Each sample p stands for a parabola (q - p)^2 + f[p], and d[q] is the lowest of them at q. `v`
  // lists the parabolas on the lower envelope from left to right; number k is the lowest between
  // z[k] and z[k + 1].
  int k = 0;
  v[0] = 0;
  z[0] = -1e20f;
  z[1] = 1e20f;
  for (int q = 1; q < n; q++) {
    float s;
    while (true) {
      // Where the parabola of q crosses the last one kept. If that is not right of where the last
      // one begins, the last one is hidden and is dropped.
      s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.f * q - 2.f * v[k]);
      if (s <= z[k] && k > 0)
        k--;
      else
        break;
    }
    if (s <= z[k]) {
      v[0] = q;
      z[0] = -1e20f;
      z[1] = 1e20f;
      k = 0;
      continue;
    }
    k++;
    v[k] = q;
    z[k] = s;
    z[k + 1] = 1e20f;
  }
  // The second sweep reads the envelope. Since q only grows, k only moves forward, and the whole
  // transform stays linear in n.
  k = 0;
  for (int q = 0; q < n; q++) {
    while (z[k + 1] < q) k++;
    float dq = float(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

Mask InsideDistance(const Mask& m) {
  int w = m.w, h = m.h;
  // Large but finite: a true infinity would give infinity minus infinity in Edt1d. A mask with no
  // outside pixel keeps this value and ends at a distance of about a million, as the picture's
  // border does not count as an edge.
  const float inf = 1e12f;
  std::vector<float> grid(size_t(w) * h);
  for (size_t i = 0; i < grid.size(); i++) grid[i] = m.v[i] > 0.5f ? inf : 0.f;
  int n = std::max(w, h);
  // Scratch space shared by columns and rows, hence the longer side. `z` needs one more entry
  // because Edt1d closes the last interval at z[k + 1].
  std::vector<float> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  // Columns first, then rows over their results: squared distances add up, so two 1-D passes give
  // the exact 2-D one. The root must wait until both are done.
  for (int x = 0; x < w; x++) {
    for (int y = 0; y < h; y++) f[y] = grid[size_t(y) * w + x];
    Edt1d(f.data(), d.data(), h, v, z);
    for (int y = 0; y < h; y++) grid[size_t(y) * w + x] = d[y];
  }
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) f[x] = grid[size_t(y) * w + x];
    Edt1d(f.data(), d.data(), w, v, z);
    for (int x = 0; x < w; x++) grid[size_t(y) * w + x] = d[x];
  }
  Mask out(w, h);
  for (size_t i = 0; i < grid.size(); i++) {
    float c = m.v[i];
    if (c <= 0.f) continue;
    // Partial coverage places the edge inside a pixel. Beside an outside pixel, coverage 1 gives 1
    // - 0.5 + 0.5 = 1 and coverage 0.6 gives 0.6; at half or less the coverage itself is the
    // distance, so there is no jump at 0.5.
    float dist = c > 0.5f ? std::sqrt(grid[i]) - 0.5f + (c - 0.5f) : c;
    out.v[i] = std::max(0.f, dist);
  }
  return out;
}

// The overlap of two shapes, with soft edges kept.
Mask Multiply(const Mask& a, const Mask& b) {
  Mask o = a;
  for (size_t i = 0; i < o.v.size(); i++) o.v[i] *= b.v[i];
  return o;
}
// Floored at zero, since negative coverage would spoil later products and blurs.
Mask Subtract(const Mask& a, const Mask& b) {
  Mask o = a;
  for (size_t i = 0; i < o.v.size(); i++) o.v[i] = std::max(0.f, o.v[i] - b.v[i]);
  return o;
}
// Joins two shapes; where they overlap, coverage does not add up beyond the larger one.
Mask Max(const Mask& a, const Mask& b) {
  Mask o = a;
  for (size_t i = 0; i < o.v.size(); i++) o.v[i] = std::max(o.v[i], b.v[i]);
  return o;
}
Mask Shift(const Mask& m, int dx, int dy) {
  Mask o(m.w, m.h);
  for (int y = 0; y < m.h; y++)
    for (int x = 0; x < m.w; x++) {
      int sx = x - dx, sy = y - dy;
      // Sources outside the mask are skipped, unlike in Get, so a shape that touches the border
      // isn't smeared into the uncovered strip.
      if (sx >= 0 && sy >= 0 && sx < m.w && sy < m.h) o.At(x, y) = m.At(sx, sy);
    }
  return o;
}

// ---- Emboss ----

Mask BevelHeight(const Mask& shape, float width, Profile profile) {
  Mask d = InsideDistance(shape);
  Mask hgt(shape.w, shape.h);
  for (size_t i = 0; i < d.v.size(); i++) {
    // `t` runs from 0 at the edge to 1 at `width` pixels inside and stays there, which makes the
    // plateau. The lower limit on `width` prevents a division by zero.
    float t = std::min(1.f, d.v[i] / std::max(width, 0.001f));
    float v;
    switch (profile) {
      // A quarter circle, steep at the edge and level at the top: t = 0.5 gives 0.87. Cove is its
      // counterpart, level at the edge, with 0.13 there. Ridge falls back to 0 at t = 1, so only
      // the rim stands up.
      case Profile::Round: v = std::sqrt(std::max(0.f, 1.f - (1.f - t) * (1.f - t))); break;
      case Profile::Linear: v = t; break;
      case Profile::Cove: v = 1.f - std::sqrt(std::max(0.f, 1.f - t * t)); break;
      case Profile::Ridge: v = std::sin(t * float(M_PI)); break;
      default: v = t;
    }
    // Pixels less than half covered are lowered too: coverage 0.3 keeps 0.6 of the height.
    hgt.v[i] = v * std::min(1.f, shape.v[i] * 2.f);
  }
  // A light blur removes the creases of the distance field's middle lines.
  return Blur(hgt, 1.2f);
}

Vec3 NormalAt(const Mask& height, int x, int y, float depth) {
  // Half the difference of the two neighbours is the slope, and `depth` exaggerates it. A rise of
  // 0.2 to the right at depth 2.5 gives dx = 0.25, so the normal leans left, away from the rise.
  float dx = (height.Get(x + 1, y) - height.Get(x - 1, y)) * 0.5f * depth;
  float dy = (height.Get(x, y + 1) - height.Get(x, y - 1)) * 0.5f * depth;
  return Normalize({-dx, -dy, 1.f});
}

RGB Shade(const Material& m, Vec3 n) {
  float flat = kLight.z;
  // Divided by what a flat face receives, so a flat face has k = 1 and keeps the material's
  // colour. Faces turned to the light go above 1; the result isn't clamped here, PaintLit does
  // that.
  float diff = std::max(0.f, Dot(n, kLight)) / flat;
  float k = m.ambient + (1.f - m.ambient) * diff;
  // Halfway between the light and a viewer looking straight down; a face with this normal gets the
  // full highlight.
  Vec3 half = Normalize({kLight.x, kLight.y, kLight.z + 1.f});
  float s = std::pow(std::max(0.f, Dot(n, half)), m.shininess);
  // Specular is measured against what a flat face gets, so that flat faces
  // keep their colour and only turned faces shine.
  float s_flat = std::pow(std::max(0.f, half.z), m.shininess);
  // Subtracting 0.85 of the flat value, not all of it, lets the highlight fade in around level
  // faces: they keep 0.15 * s_flat, and faces turned further off drop to none.
  float sp = m.specular * std::max(0.f, s - s_flat * 0.85f);
  return {m.colour.r * k + m.spec_colour.r * sp, m.colour.g * k + m.spec_colour.g * sp,
          m.colour.b * k + m.spec_colour.b * sp};
}

// `c` is plain colour, `p` is premultiplied. White at a = 0.5 over a clear pixel leaves 0.5 in all
// four channels.
static void Blend(float* p, RGB c, float a) {
  if (a <= 0) return;
  a = std::min(a, 1.f);
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

void PaintLit(Image& dst, const Mask& shape, const Mask& height, float depth, const Material& mat,
              const std::function<RGB(int, int)>& tint, float opacity) {
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) {
      float a = shape.At(x, y) * opacity;
      if (a <= 0) continue;
      Material m = mat;
      if (tint) {
        RGB t = tint(x, y);
        // The tint multiplies the material's own colour only; highlights keep theirs.
        m.colour = {m.colour.r * t.r, m.colour.g * t.g, m.colour.b * t.b};
      }
      // The height comes from its own mask, so part of a shape can be lit as the whole: the ring
      // on the turret's dome uses the dome's height.
      RGB c = Shade(m, NormalAt(height, x, y, depth));
      Blend(dst.At(x, y), {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)}, a);
    }
}

void DropShadow(Image& dst, const Mask& shape, float dx, float dy, float blur, float opacity, RGB colour) {
  // The offset is rounded to whole pixels. The shadow also falls inside the shape's own area, so
  // it has to be painted before the shape.
  Mask s = Blur(Shift(shape, int(std::lround(dx)), int(std::lround(dy))), blur);
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) Blend(dst.At(x, y), colour, s.At(x, y) * opacity);
}

void PaintFlat(Image& dst, const Mask& shape, RGB colour, float opacity) {
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) Blend(dst.At(x, y), colour, shape.At(x, y) * opacity);
}

void PaintFn(Image& dst, const Mask& shape, const std::function<RGB(int, int)>& colour, float opacity) {
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) {
      float a = shape.At(x, y) * opacity;
      // `colour` runs only where there is coverage. Its result isn't clamped, so it should stay
      // within 0..1.
      if (a > 0) Blend(dst.At(x, y), colour(x, y), a);
    }
}

void AddGlow(Image& dst, const Mask& shape, RGB colour, float strength) {
  for (int y = 0; y < dst.h; y++)
    for (int x = 0; x < dst.w; x++) {
      float k = shape.At(x, y) * strength;
      if (k <= 0) continue;
      float* p = dst.At(x, y);
      float a = p[3];
      // Light is scaled by the pixel's alpha and capped by it, which leaves clear pixels clear. At
      // alpha 0.5, adding 0.3 of white to 0.4 would give 0.55 and stops at 0.5.
      p[0] = std::min(a, p[0] + colour.r * k * a);
      p[1] = std::min(a, p[1] + colour.g * k * a);
      p[2] = std::min(a, p[2] + colour.b * k * a);
    }
}

// ---- Compositing ----

void Over(Image& dst, const Image& src, int ox, int oy) {
  for (int y = 0; y < src.h; y++) {
    int dy = y + oy;
    // Parts of `src` beyond `dst` are cut off, so offsets may be negative.
    if (dy < 0 || dy >= dst.h) continue;
    for (int x = 0; x < src.w; x++) {
      int dx = x + ox;
      if (dx < 0 || dx >= dst.w) continue;
      const float* s = src.At(x, y);
      float* d = dst.At(dx, dy);
      // Premultiplied source-over: one formula serves colour and alpha alike.
      float k = 1.f - s[3];
      for (int c = 0; c < 4; c++) d[c] = s[c] + d[c] * k;
    }
  }
}

Image Resize(const Image& src, int w, int h) {
  Image out(w, h);
  float sx = float(src.w) / w, sy = float(src.h) / h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float* o = out.At(x, y);
      // Enlarging interpolates between four pixels. If either side shrinks, both go through the
      // area average below, which skips no source pixel.
      if (sx <= 1.f && sy <= 1.f) {
        // Maps pixel centres, not corners. From 2 to 4 pixels, x = 0 lands at -0.25, and the clamp
        // in `g` turns that into the edge pixel.
        float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
        int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        float tx = fx - ix, ty = fy - iy;
        for (int c = 0; c < 4; c++) {
          auto g = [&](int xx, int yy) {
            return src.At(std::clamp(xx, 0, src.w - 1), std::clamp(yy, 0, src.h - 1))[c];
          };
          float a = g(ix, iy) + (g(ix + 1, iy) - g(ix, iy)) * tx;
          float b = g(ix, iy + 1) + (g(ix + 1, iy + 1) - g(ix, iy + 1)) * tx;
          o[c] = a + (b - a) * ty;
        }
      } else {
        // The source area under this pixel. From 100 to 40 pixels, x = 1 covers 2.5 to 5: half of
        // column 2 and all of columns 3 and 4.
        float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
        double acc[4] = {0, 0, 0, 0}, wsum = 0;
        for (int yy = int(y0); yy < int(std::ceil(y1)) && yy < src.h; yy++) {
          float wy = std::min(y1, float(yy + 1)) - std::max(y0, float(yy));
          for (int xx = int(x0); xx < int(std::ceil(x1)) && xx < src.w; xx++) {
            float wx = std::min(x1, float(xx + 1)) - std::max(x0, float(xx));
            float wgt = wx * wy;
            const float* s = src.At(xx, yy);
            for (int c = 0; c < 4; c++) acc[c] += s[c] * wgt;
            wsum += wgt;
          }
        }
        // Dividing by the weight actually gathered keeps the brightness right where rounding cuts
        // the area at the border.
        for (int c = 0; c < 4; c++) o[c] = float(acc[c] / std::max(wsum, 1e-9));
      }
    }
  return out;
}

Image Crop(const Image& src, int x0, int y0, int w, int h) {
  Image out(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // A window that reaches past the source repeats its border pixels.
      const float* s = src.At(std::clamp(x + x0, 0, src.w - 1), std::clamp(y + y0, 0, src.h - 1));
      std::copy(s, s + 4, out.At(x, y));
    }
  return out;
}

void SetAlpha(Image& img, const Mask& alpha) {
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      float* p = img.At(x, y);
      float a = p[3];
      float na = Clamp01(alpha.At(x, y));
      // Takes the old alpha out of the colour and puts the new one in: 0.4 at alpha 0.5 becomes
      // 0.2 at alpha 0.25. A clear pixel has no colour to recover and turns black even if its new
      // alpha is high.
      for (int c = 0; c < 3; c++) p[c] = a > 0 ? p[c] / a * na : 0.f;
      p[3] = na;
    }
}

void Flatten(Image& img, RGB bg) {
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      float* p = img.At(x, y);
      // The part the pixel doesn't cover is filled with `bg`; what is there is already weighted by
      // its alpha.
      float k = 1.f - p[3];
      p[0] += bg.r * k;
      p[1] += bg.g * k;
      p[2] += bg.b * k;
      p[3] = 1.f;
    }
}

// ---- Noise ----

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  // Unsigned arithmetic wraps by definition, so the result is the same on each platform. A change
  // to any constant alters the noise and the dither.
  uint32_t h = a * 0x27d4eb2du ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
  h ^= c * 0x165667b1u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

float ValueNoise(float x, float y, uint32_t seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  // This curve has zero slope and curvature at 0 and 1, so the grid of the noise doesn't show as
  // creases.
  tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  auto v = [&](int i, int j) {
    if (period > 0) {
      // C++'s remainder can be negative; adding the period brings it back: -1 with period 4
      // becomes 3.
      i = ((i % period) + period) % period;
      j = ((j % period) + period) % period;
    }
    return (Hash(uint32_t(i), uint32_t(j), seed) & 0xffffff) / float(0xffffff);
  };
  float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed, int period) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; o++) {
    // Each octave has its own seed, or the same pattern would repeat at half the size.
    sum += ValueNoise(x, y, seed + uint32_t(o) * 101u, period) * amp;
    norm += amp;
    x *= 2;
    y *= 2;
    // The coordinates have doubled, so the period must double too, or the sum would no longer
    // tile.
    if (period > 0) period *= 2;
    amp *= 0.5f;
  }
  // Brings the sum back to 0..1; three octaves weigh 0.875 together. At least one octave is
  // needed, as none would divide zero by zero.
  return sum / norm;
}

uint64_t Rng::Next() {
  // SplitMix64: the state only steps by a constant and the mixing is done on a copy, so a seed of
  // 0 works as well as others.
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits over 2^53, all that a double holds exactly: 0 is possible, 1 is not.
double Rng::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

// ---- Glyph outlines ----

namespace {
// Travels through FreeType's callbacks as `user`. x and y are the glyph's origin on the baseline
// in cairo's units; `sx` stretches the width only.
struct OutlineCtx {
  cairo_t* cr;
  double x, y, scale, sx;
  double lx, ly;  // last point in font units
};
double Px(const OutlineCtx* c, double fx) { return c->x + fx * c->scale * c->sx; }
// Fonts count y upwards and cairo downwards, hence the minus.
double Py(const OutlineCtx* c, double fy) { return c->y - fy * c->scale; }
int MoveTo(const FT_Vector* to, void* user) {
  auto* c = static_cast<OutlineCtx*>(user);
  // FreeType doesn't report the end of a contour, so the start of the next one closes it. Path
  // closes the last.
  cairo_close_path(c->cr);
  cairo_move_to(c->cr, Px(c, to->x), Py(c, to->y));
  c->lx = to->x;
  c->ly = to->y;
  // A value other than 0 would make FreeType stop the outline.
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* c = static_cast<OutlineCtx*>(user);
  cairo_line_to(c->cr, Px(c, to->x), Py(c, to->y));
  c->lx = to->x;
  c->ly = to->y;
  return 0;
}
int ConicTo(const FT_Vector* ctl, const FT_Vector* to, void* user) {
  auto* c = static_cast<OutlineCtx*>(user);
  // Cairo has only cubic curves; a quadratic one is matched exactly by control points two thirds
  // of the way to its own. From 0 over 3 to 6 they are 2 and 4. That is why the last point is
  // remembered.
  double x1 = c->lx + 2.0 / 3.0 * (ctl->x - c->lx), y1 = c->ly + 2.0 / 3.0 * (ctl->y - c->ly);
  double x2 = to->x + 2.0 / 3.0 * (ctl->x - to->x), y2 = to->y + 2.0 / 3.0 * (ctl->y - to->y);
  cairo_curve_to(c->cr, Px(c, x1), Py(c, y1), Px(c, x2), Py(c, y2), Px(c, to->x), Py(c, to->y));
  c->lx = to->x;
  c->ly = to->y;
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* c = static_cast<OutlineCtx*>(user);
  cairo_curve_to(c->cr, Px(c, c1->x), Py(c, c1->y), Px(c, c2->x), Py(c, c2->y), Px(c, to->x), Py(c, to->y));
  c->lx = to->x;
  c->ly = to->y;
  return 0;
}
}  // namespace

Font::Font(const std::string& file) {
  FT_Library lib;
  // On failure the members are left unset, and Path then returns 0 and draws nothing.
  if (FT_Init_FreeType(&lib)) return;
  FT_Face face;
  if (FT_New_Face(lib, file.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return;
  }
  library_ = lib;
  face_ = face;
}

Font::~Font() {
  // The face goes first: closing the library frees its faces as well.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

double Font::Path(cairo_t* cr, const std::string& text, double x, double y, double size, double sx,
                  double tracking) const {
  FT_Face face = static_cast<FT_Face>(face_);
  if (!face) return 0;
  // Font units to pixels; `size` is the height of the em, not of the letters. `pen` stays in font
  // units until the end.
  double scale = size / face->units_per_EM;
  double pen = 0;
  FT_UInt prev = 0;
  FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  // Each byte is taken as one character code, so multi-byte UTF-8 letters are not put together.
  for (unsigned char ch : text) {
    FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (prev && glyph && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (!FT_Get_Kerning(face, prev, glyph, FT_KERNING_UNSCALED, &k)) pen += k.x;
    }
    // Unscaled outlines keep the shapes free of hinting and match the units of `pen`. A glyph that
    // fails to load takes no room.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) continue;
    if (cr) {
      OutlineCtx ctx{cr, x + pen * scale * sx, y, scale, sx, 0, 0};
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &ctx);
      cairo_close_path(cr);
    }
    // `tracking` is a fraction of the em and is added after the last letter too, so the returned
    // width includes it.
    pen += face->glyph->metrics.horiAdvance + tracking * face->units_per_EM;
    prev = glyph;
  }
  return pen * scale * sx;
}

double Font::Advance(const std::string& text, double size, double sx, double tracking) const {
  // Without a cairo context, Path only adds up the widths.
  return Path(nullptr, text, 0, 0, size, sx, tracking);
}

void Font::InkBox(const std::string& text, double* x0, double* y0, double* x1, double* y1) const {
  // The extents of a path don't depend on the surface, so one pixel is enough. Measuring at size
  // 1000 makes cairo's curve tolerance negligible; the division gives values per unit of size,
  // with y negative above the baseline.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  Path(cr, text, 0, 0, 1000, 1, 0);
  cairo_path_extents(cr, x0, y0, x1, y1);
  *x0 /= 1000;
  *y0 /= 1000;
  *x1 /= 1000;
  *y1 /= 1000;
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

void Font::PathCentred(cairo_t* cr, const std::string& text, double cx, double cy, double height, double sx,
                       double tracking, double max_width) const {
  double x0, y0, x1, y1;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* probe = cairo_create(s);
  Path(probe, text, 0, 0, 1000, sx, tracking);
  cairo_path_extents(probe, &x0, &y0, &x1, &y1);
  cairo_destroy(probe);
  cairo_surface_destroy(s);
  // `height` is that of the ink, not of the em: ink 700 high at size 1000 and height 35 give size
  // 50. If it is 2000 wide and max_width is 80, size drops to 40. The small lower limits cover
  // text without ink.
  double size = 1000 * height / std::max(1e-6, y1 - y0);
  if (max_width > 0) size = std::min(size, 1000 * max_width / std::max(1e-6, x1 - x0));
  double k = size / 1000;
  // Moves the origin so that the middle of the ink, not of the advance width, lands on cx, cy.
  Path(cr, text, cx - (x0 + x1) / 2 * k, cy - (y0 + y1) / 2 * k, size, sx, tracking);
}

// ---- Writers ----

std::vector<uint8_t> ToBytes(const Image& img, bool dither) {
  std::vector<uint8_t> out(size_t(img.w) * img.h * 4);
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      const float* p = img.At(x, y);
      float a = Clamp01(p[3]);
      // At most 0.45 of a step either way, so a value that is already a whole byte stays
      // unchanged. The three colours share the offset, which keeps greys grey.
      float d = dither ? ((Hash(uint32_t(x), uint32_t(y), 77u) & 1023) / 1023.f - 0.5f) * 0.9f : 0.f;
      uint8_t* o = &out[(size_t(y) * img.w + x) * 4];
      for (int c = 0; c < 3; c++) {
        // Files store plain colour, so the alpha is divided out; clear pixels become black.
        float v = a > 0 ? p[c] / a : 0.f;
        o[c] = uint8_t(std::clamp(std::lround(Clamp01(v) * 255.f + d), 0l, 255l));
      }
      o[3] = uint8_t(std::lround(a * 255.f));
    }
  return out;
}

static void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  // The writer may deliver its output in several pieces, so they are appended.
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

static bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes the last buffered bytes and can fail too, so its result counts. It comes first
  // in the test, so the file is closed even after a short write.
  return fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, const Image& img, bool alpha, bool dither) {
  std::vector<uint8_t> rgba = ToBytes(img, dither), data;
  int comp = 4;
  if (!alpha) {
    comp = 3;
    std::vector<uint8_t> rgb(size_t(img.w) * img.h * 3);
    // Drops the alpha without blending, and the colours are already divided by it, so half-clear
    // pixels come out in full colour. Flatten the image first if a background should show.
    // WriteJpg and WriteBmp do the same.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::copy(&rgba[i], &rgba[i] + 3, &rgb[j]);
    rgba.swap(rgb);
  }
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png_to_func(AppendBytes, &data, img.w, img.h, comp, rgba.data(), img.w * comp)) return false;
  return Save(path, data);
}

bool WriteJpg(const std::string& path, const Image& img, int quality, bool dither) {
  std::vector<uint8_t> rgba = ToBytes(img, dither), rgb(size_t(img.w) * img.h * 3), data;
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::copy(&rgba[i], &rgba[i] + 3, &rgb[j]);
  if (!stbi_write_jpg_to_func(AppendBytes, &data, img.w, img.h, 3, rgb.data(), quality)) return false;
  return Save(path, data);
}

bool WriteTga(const std::string& path, const Image& img) {
  std::vector<uint8_t> rgba = ToBytes(img, false);
  // An 18-byte header, zero where nothing is set below. Width and height are 16 bits each, low
  // byte first.
  std::vector<uint8_t> out(18 + rgba.size());
  out[2] = 2;  // uncompressed true colour
  out[12] = uint8_t(img.w & 255);
  out[13] = uint8_t(img.w >> 8);
  out[14] = uint8_t(img.h & 255);
  out[15] = uint8_t(img.h >> 8);
  out[16] = 32;
  out[17] = 8;  // 8 alpha bits, rows from the bottom
  size_t o = 18;
  // The last image row goes first, to agree with the descriptor byte, and the colours are stored
  // as blue, green, red.
  for (int y = img.h - 1; y >= 0; y--)
    for (int x = 0; x < img.w; x++) {
      const uint8_t* p = &rgba[(size_t(y) * img.w + x) * 4];
      out[o++] = p[2];
      out[o++] = p[1];
      out[o++] = p[0];
      out[o++] = p[3];
    }
  return Save(path, out);
}

bool WriteBmp(const std::string& path, const Image& img) {
  std::vector<uint8_t> rgba = ToBytes(img, false), rgb(size_t(img.w) * img.h * 3), data;
  for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::copy(&rgba[i], &rgba[i] + 3, &rgb[j]);
  if (!stbi_write_bmp_to_func(AppendBytes, &data, img.w, img.h, 3, rgb.data())) return false;
  return Save(path, data);
}

}  // namespace ag
