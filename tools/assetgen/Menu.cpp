// The menus' pictures and the splash: the background, the title picture
// "Quobe!", the makers' logo and the four splash tiles.
#include <algorithm>
#include <cmath>

#include "AssetGen.h"
#include "Balls.h"
#include "Palette.h"

namespace ag {

namespace {

// A soft round light of `colour` at (x, y), added over the picture.
void Bokeh(Image& img, float x, float y, float r, RGB colour, float strength) {
  int x0 = std::max(0, int(x - r - 2)), x1 = std::min(img.w - 1, int(x + r + 2));
  int y0 = std::max(0, int(y - r - 2)), y1 = std::min(img.h - 1, int(y + r + 2));
  for (int py = y0; py <= y1; py++)
    for (int px = x0; px <= x1; px++) {
      float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / r;
      if (d >= 1.f) continue;
      // A disc with a slightly brighter rim, as out-of-focus lights are.
      float k = (0.75f + 0.25f * d * d) * std::clamp((1.f - d) * r / 2.5f, 0.f, 1.f) * strength;
      float* p = img.At(px, py);
      p[0] = std::min(1.f, p[0] + colour.r * k);
      p[1] = std::min(1.f, p[1] + colour.g * k);
      p[2] = std::min(1.f, p[2] + colour.b * k);
    }
}

// The deep blue backdrop shared by the menu background and the splash:
// lighter towards the upper left, a faint beam of light from there, and a
// darker rim.
void Backdrop(Image& img, uint32_t seed) {
  int w = img.w, h = img.h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float u = float(x) / w, v = float(y) / h;
      float toward_light = std::clamp(1.f - std::sqrt(u * u * 0.8f + v * v * 1.1f) * 0.75f, 0.f, 1.f);
      RGB c = Mix(kNavyDeep, Scale(kNavy, 1.25f), toward_light);
      // A beam along the diagonal from the upper left.
      float along = (u + v) * 0.7071f, across = (u - v) * 0.7071f;
      float beam = std::exp(-across * across / 0.02f) * std::clamp(1.f - along * 0.9f, 0.f, 1.f);
      c = Mix(c, Scale(kBlue, 0.6f), beam * 0.22f);
      // Cloudy light.
      float cloud = Fbm(u * 5.f, v * 5.f * h / w, 5, seed);
      c = Scale(c, 0.85f + 0.3f * cloud);
      // Vignette.
      float du = u - 0.5f, dv = v - 0.5f;
      float vig = 1.f - 0.55f * std::pow(std::min(1.f, (du * du + dv * dv) * 2.2f), 1.5f);
      c = Scale(c, vig);
      float* p = img.At(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 1.f;
    }
}

// Faint hexagon outlines, like the grid the balls hang in.
void HexLines(Image& img, float cell, float strength, const std::function<float(float, float)>& fade) {
  Image lines = Draw(img.w, img.h, [&](cairo_t* cr) {
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgba(cr, 0.55, 0.75, 1.0, 1.0);
    Honeycomb(cr, img.w, img.h, cell, cell);
    cairo_stroke(cr);
  });
  for (int y = 0; y < img.h; y++)
    for (int x = 0; x < img.w; x++) {
      float k = lines.At(x, y)[3] * strength * fade(float(x) / img.w, float(y) / img.h);
      float* p = img.At(x, y);
      const float* l = lines.At(x, y);
      for (int c = 0; c < 3; c++) p[c] = std::min(1.f, p[c] + l[c] * k);
    }
}

Image MenuBg() {
  const int w = 1024, h = 768;
  Image img(w, h);
  Backdrop(img, 701u);
  // Quiet under the title (60, 7, 520 x 80) and the logo (240, 435,
  // 160 x 40) of the 640 x 480 screen; livelier in between.
  auto busy = [](float u, float v) {
    float title = std::clamp((v - 0.22f) / 0.12f, 0.f, 1.f);
    float du = (u - 0.5f) / 0.22f, dv = (v - 0.946f) / 0.09f;
    float logo = std::clamp(std::sqrt(du * du + dv * dv) - 0.6f, 0.f, 1.f);
    return title * logo;
  };
  HexLines(img, 46.f, 0.05f, busy);
  Rng rng(702);
  for (int i = 0; i < 70; i++) {
    float x = float(rng.Range(0, w)), y = float(rng.Range(0, h));
    float r = float(rng.Range(14, 60));
    RGB c = kBallColours[rng.Int(10)];
    Bokeh(img, x, y, r, c, 0.10f * busy(x / w, y / h) * float(rng.Range(0.4, 1.0)));
  }
  return img;
}

// "Quobe!" in the common letter look, laid out for a 520 x 80 place: drawn
// at that shape (twice the size), then squeezed into `w` x `h`.
Image TitleText(const Font& font, int w, int h) {
  const int dw = 1040, dh = 160;
  Image big(dw, dh);
  LabelStyle style;
  style.fill_top = {0.98f, 0.98f, 0.99f};
  style.fill_bottom = {0.70f, 0.72f, 0.76f};
  style.outline_width = 7.f;
  style.bevel = 6.f;
  style.shadow = 0.55f;
  style.shadow_offset = 5.f;
  DrawLabel(big, [&](cairo_t* cr) { font.PathCentred(cr, "Quobe!", dw / 2.0, dh / 2.0 + 2, 112, 1.0, 0.04); }, style);
  return Resize(big, w, h);
}

Image BkLogo(const Font& font) {
  // The makers' logo: three small balls in a triangle beside the name.
  const int w = 256, h = 64, k = 2;
  Image big(w * k, h * k);
  float bx = 32 * k, by = 32 * k, r = 10.5f * k;
  RGB cols[3] = {kBallColours[7], kBallColours[3], kBallColours[4]};
  float pos[3][2] = {{bx, by - r * 0.95f}, {bx - r * 1.05f, by + r * 0.85f}, {bx + r * 1.05f, by + r * 0.85f}};
  for (int i = 0; i < 3; i++) {
    Image ball = StillBall(int(2 * r), cols[i], 0.3 + i, false);
    Over(big, ball, int(pos[i][0] - r), int(pos[i][1] - r));
  }
  LabelStyle style;
  style.outline_width = 2.5f * k;
  style.bevel = 2.f * k;
  style.shadow = 0.5f;
  style.shadow_offset = 2.f * k;
  DrawLabel(big, [&](cairo_t* cr) { font.PathCentred(cr, "BrenkGames", 158 * k, 33 * k, 24 * k, 1.0, 0.02, 180 * k); },
            style);
  return Resize(big, w, h);
}

// The splash picture: balls hanging in their hexagonal grid from a steel
// bar, one on its way up with a trail, and the game's name.
Image SplashPicture(const Font& font) {
  const int s = 512;
  Image img(s, s);
  Backdrop(img, 801u);
  HexLines(img, 30.f, 0.05f, [](float, float v) { return std::clamp(1.2f - v * 1.3f, 0.f, 1.f); });
  // The bar.
  Mask bar = PathMask(s, s, [&](cairo_t* cr) { cairo_rectangle(cr, -20, -20, s + 40, 20 + 30); });
  DropShadow(img, bar, 0, 6, 8, 0.7f);
  PaintLit(img, bar, BevelHeight(bar, 9, Profile::Round), 2.5f, SteelMaterial(kSteelMid), Brushed(802u, 0.2f));
  // Rows of balls.
  const float r = 27.f;
  const int rows[4] = {9, 8, 7, 4};
  Rng rng(803);
  for (int row = 0; row < 4; row++) {
    int n = rows[row];
    float y = 30 + r + row * r * 1.74f;
    float x0 = s / 2.f - (n - 1) * r;
    for (int i = 0; i < n; i++) {
      if (row == 3 && (i == 0 || i == 3)) continue;
      float x = x0 + i * 2 * r + (row == 3 ? r * 0.0f : 0);
      int c = int(Hash(uint32_t(row), uint32_t(i), 804u) % 7u);
      const int pick[7] = {3, 4, 5, 6, 7, 0, 1};
      Image ball = StillBall(int(2 * r + 1), kBallColours[pick[c]], rng.Range(0, 3));
      Image shadow(s, s);
      Mask disc = PathMask(s, s, [&](cairo_t* cr) { cairo_arc(cr, x, y, r, 0, 2 * M_PI); });
      DropShadow(img, disc, 5, 7, 6, 0.35f);
      Over(img, ball, int(x - r), int(y - r));
    }
  }
  // A ball on its way up, with a soft trail.
  float fx = s * 0.62f, fy = s * 0.62f;
  for (int i = 12; i >= 1; i--) Bokeh(img, fx + i * 5.f, fy + i * 11.f, r * (1.f - i * 0.05f), kCyan, 0.035f);
  Image flying = StillBall(int(2 * r + 1), kBallColours[7], 1.2);
  Over(img, flying, int(fx - r), int(fy - r));
  // The name.
  Image title(s, s);
  LabelStyle style;
  style.outline_width = 5.f;
  style.bevel = 4.5f;
  style.shadow_offset = 4.f;
  DrawLabel(title, [&](cairo_t* cr) { font.PathCentred(cr, "Quobe!", s / 2.0, s * 0.83, 92, 1.0, 0.04); }, style);
  Over(img, title);
  return img;
}

}  // namespace

void MakeMenuPictures(Context& ctx) {
  Font font(ctx.font_file);
  if (ctx.Wanted("MenuBg.jpg"))
    SaveJpg(ctx, "MenuBg.jpg", MenuBg(),
            "menu background: deep blue backdrop, faint hexagons and soft lights (own shading, cairo)", 92);
  if (ctx.Wanted("QuobeDaroText.png"))
    SavePng(ctx, "QuobeDaroText.png", TitleText(font, 512, 128), true,
            "title picture \"Quobe!\": VeraBd outlines (FreeType) embossed, laid out for 520 x 80");
  if (ctx.Wanted("BkLogo.png"))
    SavePng(ctx, "BkLogo.png", BkLogo(font), true,
            "makers' logo: three balls and the name in VeraBd outlines (FreeType), embossed");
  bool tiles = false;
  for (int i = 1; i <= 4; i++) tiles = tiles || ctx.Wanted("Splash" + std::to_string(i) + ".jpg");
  if (tiles) {
    Image splash = SplashPicture(font);
    for (int i = 0; i < 4; i++) {
      std::string name = "Splash" + std::to_string(i + 1) + ".jpg";
      SaveJpg(ctx, name, Crop(splash, (i % 2) * 256, (i / 2) * 256, 256, 256),
              "quarter of the splash picture (hanging balls, the name in VeraBd outlines); own shading, cairo", 92);
    }
  }
}

}  // namespace ag
