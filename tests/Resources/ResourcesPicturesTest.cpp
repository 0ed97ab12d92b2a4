// The pictures of the resources folder as the build made them, decoded
// through the engine's own loaders: sizes and formats, the rectangles the
// toolkit, the frame and the platform icons cut from the atlases, the roll
// sheets' colours and seams, the flag atlases, and the provenance file
// naming every file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Country.h"
#include "EngTexture.h"
#include "EngImageLoader.h"
#include "EngJpeg.h"
#include "EngMisc.h"
#include "TestSupport.h"

namespace {

// Decodes the built pictures and compares their pixels with tables of sizes, rectangles and
// colours. Load turns any of the formats into one RGBA layout that the tests read, while IsKind
// looks at the raw bytes, so a file's format is judged apart from its decoding. The atlas tests
// turn fractions of a picture into pixel positions and check either a middle pixel or a whole
// area. The roll sheet tests share sheets decoded once for their suite. The last test walks the
// folder and looks up each file in the provenance text.
const std::string kDir = QUOBE_RESOURCES;

// ---- Decoding --------------------------------------------------------------------

enum Kind { kJpg, kPng, kTga, kBmp };

// Holds four bytes a pixel whatever the file has, so pixel (2, 1) of a picture 64 wide starts at
// byte (64 + 2) x 4 = 264. At does not check its range, and an empty rgba marks a failed load, so
// a caller has to rule that out before reading pixels.
struct Picture {
  int w = 0, h = 0;
  int channels = 0;  // as the file holds them
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
  int Alpha(int x, int y) const { return At(x, y)[3]; }
};

// Decodes with the engine: its JPEG reader for JPEG content, its image
// loader for everything else.
Picture Load(const std::string& name) {
  Picture p;
  std::string file = kDir + "/" + name;
  if (EngImageLoaderIsJpegFile(file.c_str())) {
    unsigned w = 0, h = 0;
    unsigned char* data = EngJpegReadFileToBuffer(file.c_str(), &w, &h);
    if (!data) return p;
    p.w = int(w);
    p.h = int(h);
    // The reader gives three bytes a pixel and no alpha. The loop spreads them to four and sets
    // alpha to 255, so a JPEG reads as fully opaque through the same accessors.
    p.channels = 3;
    p.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; i++) {
      std::copy(data + i * 3, data + i * 3 + 3, &p.rgba[i * 4]);
      p.rgba[i * 4 + 3] = 255;
    }
    EngFree(data, 0, "test");
    return p;
  }
  int w = 0, h = 0, ch = 0;
  // Decoded twice: this call forces no channel count and serves only to learn how many the file
  // holds, so its pixels are freed at once. The second call forces 4 channels for the rgba layout,
  // and would hide that number.
  unsigned char* own = SOIL_load_OGL_texture_to_memory(file.c_str(), 0, 0, &w, &h, &ch);
  if (!own) return p;
  EngFree(own, 0, "test");
  unsigned char* data = SOIL_load_OGL_texture_to_memory(file.c_str(), 4, 0, &w, &h, nullptr);
  if (!data) return p;
  p.w = w;
  p.h = h;
  p.channels = ch;
  p.rgba.assign(data, data + size_t(w) * h * 4);
  EngFree(data, 0, "test");
  return p;
}

// The kind the file's bytes say it is; for TGA only the uncompressed
// 32-bit kind with 8 alpha bits counts.
bool IsKind(const std::string& name, Kind kind) {
  std::string bytes = testsupport::ReadFile(kDir + "/" + name);
  // A TGA header is 18 bytes long and byte 17 is the highest one read below. A missing or cut-off
  // file also ends here.
  if (bytes.size() < 18) return false;
  // Plain char may be signed, so the bytes are made unsigned before they are compared as numbers.
  auto u = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  switch (kind) {
    case kJpg: return EngImageLoaderIsJpegFile((kDir + "/" + name).c_str()) == 1;
    // The eight signature bytes contain no zero, so comparing with a C string covers them all.
    case kPng: return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    case kBmp: return bytes.compare(0, 2, "BM") == 0;
    // TGA has no signature at its start, so header fields decide: no colour map, type 2
    // (uncompressed true colour), 32 bits a pixel, and the alpha depth in the low four bits of
    // byte 17.
    case kTga: return u(1) == 0 && u(2) == 2 && u(16) == 32 && (u(17) & 15) == 8;
  }
  return false;
}

// ---- The manifest ----------------------------------------------------------------

struct PictureEntry {
  // Relative to kDir. The kind also settles the channel count the test expects: 4 for PNG and TGA,
  // 3 for JPEG and BMP.
  const char* name;
  Kind kind;
  int w, h;
};

const PictureEntry kPictures[] = {
    {"Splash1.jpg", kJpg, 256, 256},       {"Splash2.jpg", kJpg, 256, 256},
    {"Splash3.jpg", kJpg, 256, 256},       {"Splash4.jpg", kJpg, 256, 256},
    {"NormalEffect.png", kPng, 64, 64},    {"WinCorner.tga", kTga, 16, 16},
    {"Bottom.jpg", kJpg, 512, 128},        {"CpBottom.bmp", kBmp, 512, 128},
    {"TextBack.bmp", kBmp, 64, 32},        {"BoxBg.png", kPng, 256, 64},
    {"Turret.png", kPng, 64, 160},         {"TurretEnd.tga", kTga, 64, 48},
    {"00.jpg", kJpg, 512, 512},            {"01.jpg", kJpg, 512, 512},
    {"02.jpg", kJpg, 512, 512},            {"03.jpg", kJpg, 512, 512},
    {"04.jpg", kJpg, 512, 512},            {"05.jpg", kJpg, 512, 512},
    {"RollAlpha64.tga", kTga, 64, 64},     {"RollAlpha.tga", kTga, 128, 128},
    {"1.tga", kTga, 128, 128},             {"2.tga", kTga, 128, 128},
    {"3.tga", kTga, 128, 128},             {"MenuBg.jpg", kJpg, 1024, 768},
    {"BkLogo.png", kPng, 256, 64},         {"QuobeDaroText.png", kPng, 512, 128},
    {"Platform.png", kPng, 256, 256},      {"Borders.tga", kTga, 1024, 1024},
    {"QuobeButtons.tga", kTga, 1024, 1024}, {"CountryFlags512.png", kPng, 512, 512},
    {"CountryFlags1024.png", kPng, 1024, 1024},
    {"GameAd20a.jpg", kJpg, 256, 256},     {"GameAd20b.jpg", kJpg, 256, 256},
    {"GameAd21a.png", kPng, 512, 384},     {"GameAd22a.png", kPng, 256, 256},
    {"GameAd22b.png", kPng, 256, 256},     {"GameAd23a.jpg", kJpg, 512, 384},
    {"GameAd24a.jpg", kJpg, 256, 256},     {"GameAd24b.jpg", kJpg, 256, 256},
    {"GameAd25a.png", kPng, 512, 384},     {"GameAd26a.png", kPng, 256, 256},
    {"GameAd26b.png", kPng, 256, 256},     {"GameAd27a.jpg", kJpg, 512, 384},
    {"GameAd28a.jpg", kJpg, 256, 256},     {"GameAd28b.jpg", kJpg, 256, 256},
    {"GameAd29a.png", kPng, 512, 384},
};

TEST(ResourcesPictures, EveryPictureDecodesWithItsSizeAndFormat) {
  for (const PictureEntry& e : kPictures) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(IsKind(e.name, e.kind));
    Picture p = Load(e.name);
    // Fatal, because the pixel loops below need a decoded picture; the rows after a failing one
    // are then not tested.
    ASSERT_FALSE(p.rgba.empty()) << SOIL_last_result();
    EXPECT_EQ(e.w, p.w);
    EXPECT_EQ(e.h, p.h);
    bool alpha_kind = e.kind == kPng || e.kind == kTga;
    EXPECT_EQ(alpha_kind ? 4 : 3, p.channels);
    if (!alpha_kind) continue;
    // Transparency lies in the file's own alpha: the pictures with alpha
    // use it (the atlases leave parts clear, sprites their surround).
    int clear = 0, solid = 0;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) {
        // Each comparison adds 0 or 1, and a half-transparent pixel counts in both. A fully opaque
        // picture leaves clear at 0 and a fully transparent one leaves solid at 0, so either
        // mistake fails.
        clear += p.Alpha(x, y) < 255;
        solid += p.Alpha(x, y) > 0;
      }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, 0);
  }
}

TEST(ResourcesPictures, MasksAndSpritesAreRoundAndCentred) {
  for (const char* name : {"RollAlpha64.tga", "RollAlpha.tga", "NormalEffect.png", "1.tga", "2.tga", "3.tga"}) {
    SCOPED_TRACE(name);
    Picture p = Load(name);
    ASSERT_FALSE(p.rgba.empty());
    // The widths here are even, so columns 0 to c - 1 and c to w - 1 are equal halves: 0 to 31 and
    // 32 to 63 in a picture 64 wide. The pictures are square, so c splits the rows as well.
    int c = p.w / 2;
    EXPECT_GT(p.Alpha(c, c), 200);
    for (auto corner : {std::pair<int, int>{0, 0}, {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}})
      EXPECT_EQ(0, p.Alpha(corner.first, corner.second));
    // Round: as much alpha on the left as on the right, above as below.
    double left = 0, right = 0, top = 0, bottom = 0;
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) {
        (x < c ? left : right) += p.Alpha(x, y);
        (y < c ? top : bottom) += p.Alpha(x, y);
      }
    // The sums weigh soft edge pixels by their alpha. Halves of 99 and 100 pass at 0.99, while 97
    // and 100 fail.
    EXPECT_NEAR(left / right, 1.0, 0.02);
    EXPECT_NEAR(top / bottom, 1.0, 0.02);
  }
  // The mask of the roll frames is fully opaque across its middle.
  Picture mask = Load("RollAlpha64.tga");
  // Runs from column 2 to 61, which leaves the two outermost columns on either side free to be
  // soft.
  for (int x = 2; x < 62; x++) EXPECT_EQ(255, mask.Alpha(x, 32)) << x;
}

TEST(ResourcesPictures, TitlePictureIsLightLettersOutlinedDarkOnTransparency) {
  Picture p = Load("QuobeDaroText.png");
  ASSERT_FALSE(p.rgba.empty());
  int light = 0, dark = 0;
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const uint8_t* px = p.At(x, y);
      // Only nearly opaque pixels are counted, so the soft rim of the outline does not enter
      // either number.
      if (px[3] < 250) continue;
      // A plain mean of the channels; greys from 50 to 190 count as neither light nor dark.
      int grey = (px[0] + px[1] + px[2]) / 3;
      light += grey > 190;
      dark += grey < 50;
    }
  EXPECT_GT(light, 2000);
  EXPECT_GT(dark, 2000);
  // The whole top row has to be clear, so the lettering may not touch the upper edge.
  for (int x = 0; x < p.w; x++) EXPECT_EQ(0, p.Alpha(x, 0)) << x;
}

// ---- The menus' atlas ------------------------------------------------------------

struct Rect {
  // The key the button state test looks up: the bare name is the normal state, and " 1", " 2" and
  // " 3" are highlighted, pressed and disabled. The edges are fractions of the picture's width and
  // height, measured from its left and top.
  const char* id;
  float l, t, r, b;
};

// Every state rectangle of the look's 42 texture buttons.
const Rect kButtonRects[] = {
    {"ArrowL", 0.003f, 0.255f, 0.12f, 0.37f},
    {"ArrowR", 0.131f, 0.255f, 0.246f, 0.37f},
    {"Back1", 0.002f, 0.001f, 0.248f, 0.249f},
    {"Back2", 0, 0.511f, 0.248f, 0.749f},
    {"Black", 0.001f, 0.375f, 0.251f, 0.437f},
    {"Box", 0.001f, 0.378f, 0.249f, 0.435f},
    {"Box 3", 0.003f, 0.379f, 0.245f, 0.434f},
    {"Main", 0, 0.502f, 0.249f, 0.748f},
    {"Main 1", 0.251f, 0.502f, 0.499f, 0.748f},
    {"Main 2", 0.501f, 0.502f, 0.749f, 0.748f},
    {"Main 3", 0.751f, 0.502f, 0.999f, 0.748f},
    {"Panel", 0.005f, 0.505f, 0.245f, 0.745f},
    {"Panel 1", 0.255f, 0.505f, 0.495f, 0.745f},
    {"Panel 2", 0.505f, 0.505f, 0.745f, 0.745f},
    {"Panel 3", 0.755f, 0.505f, 0.995f, 0.745f},
    {"Start", 0, 0.75f, 0.25f, 1},
    {"Start 1", 0.251f, 0.75f, 0.499f, 1},
    {"Start 2", 0.501f, 0.75f, 0.749f, 1},
    {"Start 3", 0.751f, 0.75f, 0.999f, 1},
    {"TitleBack", 0.002f, 0.001f, 0.248f, 0.249f},
    {"StdWinBack", 0.001f, 0.001f, 0.257f, 0.249f},
    {"StdWinTitle", 0.001f, 0.377f, 0.25f, 0.437f},
    {"StdButtonHide", 0, 0.502f, 0.249f, 0.748f},
    {"StdButtonHide 1", 0.251f, 0.502f, 0.499f, 0.748f},
    {"StdButtonHide 2", 0.501f, 0.502f, 0.749f, 0.748f},
    {"StdButtonHide 3", 0.751f, 0.502f, 0.999f, 0.748f},
    {"StdButtonBack", 0.001f, 0.001f, 0.257f, 0.249f},
    {"StdLeftArrow", 0.003f, 0.255f, 0.12f, 0.37f},
    {"StdRightArrow", 0.131f, 0.255f, 0.246f, 0.37f},
    {"StdUpArrow", 0.253f, 0.251f, 0.371f, 0.373f},
    {"StdDownArrow", 0.254f, 0.377f, 0.371f, 0.496f},
    {"StdScrollButton", 0.063f, 0.438f, 0.124f, 0.5f},
    {"StdScrollBack", 0.005f, 0.505f, 0.245f, 0.745f},
    {"StdScrollBack 3", 0.755f, 0.505f, 0.995f, 0.745f},
    {"StdVScrollButton", 0.063f, 0.438f, 0.124f, 0.5f},
    {"StdVScrollBack", 0.005f, 0.505f, 0.245f, 0.745f},
    {"StdVScrollBack 3", 0.755f, 0.505f, 0.995f, 0.745f},
    {"StdListOpenMain", 0.001f, 0.025f, 0.249f, 0.226f},
    {"StdListOpenTop", 0.001f, 0.001f, 0.249f, 0.024f},
    {"StdListOpenBot", 0.001f, 0.22f, 0.249f, 0.248f},
    {"StdListOpenSel", 0.501f, 0.445f, 0.749f, 0.494f},
    {"StdCheckButton", 0.001f, 0.439f, 0.062f, 0.499f},
    {"StdUnCheckButton", 0.064f, 0.439f, 0.124f, 0.499f},
    {"StdTabPanelHeading", 0.5f, 0.002f, 0.999f, 0.186f},
    {"StdTabPanelVertDiv", 0.079f, 0.075f, 0.08f, 0.215f},
    {"StdTabPanelRowBack1", 0.005f, 0.508f, 0.245f, 0.746f},
    {"StdTabPanelRowBack2", 0.005f, 0.508f, 0.245f, 0.746f},
    {"StdTabPanelRowSel", 0.5f, 0.002f, 0.999f, 0.186f},
    {"StdTabPanelRowEmpty", 0.02f, 0.027f, 0.212f, 0.089f},
    {"StdBackHeading", 0.001f, 0.001f, 0.257f, 0.249f},
    {"StdBackMain", 0, 0.003f, 0.261f, 0.246f},
    {"StdPushButton", 0.001f, 0.502f, 0.249f, 0.748f},
    {"StdPushButton 1", 0.251f, 0.502f, 0.499f, 0.748f},
    {"StdPushButton 2", 0.501f, 0.502f, 0.749f, 0.748f},
    {"StdPushButton 3", 0.751f, 0.502f, 0.999f, 0.748f},
    {"StdTextEdit", 0.503f, 0.25f, 0.746f, 0.311f},
    {"StdTextEdit 2", 0.503f, 0.312f, 0.746f, 0.374f},
    {"StdChoice", 0.496f, 0, 1, 0.19f},
    {"StdPanel", 0.005f, 0.508f, 0.245f, 0.746f},
    {"StdPanel 1", 0.001f, 0.001f, 0.25f, 0.251f},
    {"StdPanel 3", 0.755f, 0.505f, 0.995f, 0.745f},
    {"StdBlack", 0.002f, 0.375f, 0.253f, 0.439f},
    {"StdWhite", 0.774f, 0.774f, 0.851f, 0.851f},
};

// The middle pixel of a rectangle given in fractions of the picture.
std::pair<int, int> Middle(const Picture& p, const Rect& r) {
  // For "Start" this gives 0.125 x 1024 = 128 across and 0.875 x 1024 = 896 down. The limit keeps
  // a middle that falls on 1.0 within the last column or row.
  return {std::min(p.w - 1, int((r.l + r.r) / 2 * p.w)), std::min(p.h - 1, int((r.t + r.b) / 2 * p.h))};
}

TEST(ButtonAtlas, EveryRectangleOfTheLookIsDrawn) {
  Picture p = Load("QuobeButtons.tga");
  ASSERT_EQ(1024, p.w);
  // One pixel stands for each rectangle and any alpha above 0 is enough; how the states look is
  // left to the next test.
  for (const Rect& r : kButtonRects) {
    auto m = Middle(p, r);
    EXPECT_GT(p.Alpha(m.first, m.second), 0) << r.id;
  }
  // The table's whole-atlas states of the scroll thumb only need something
  // drawn; that is every rectangle above.
}

// The mean difference of two equal-sized rectangles, in 8-bit steps per
// channel, over the pixels drawn in both.
double MeanDifference(const Picture& p, const Rect& a, const Rect& b) {
  int ax = int(a.l * p.w), ay = int(a.t * p.h), bx = int(b.l * p.w), by = int(b.t * p.h);
  // The size comes from a alone, so b has to have room for it. "Main" against "Main 1" compares
  // 254 x 251 pixels, starting at column 0 and column 257, both in row 514.
  int w = int((a.r - a.l) * p.w), h = int((a.b - a.t) * p.h);
  double sum = 0;
  long n = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t* pa = p.At(ax + x, ay + y);
      const uint8_t* pb = p.At(bx + x, by + y);
      // Pixels mostly transparent in either rectangle are left out, since the colour stored under
      // them is hardly seen.
      if (pa[3] < 128 || pb[3] < 128) continue;
      for (int c = 0; c < 3; c++) sum += std::abs(int(pa[c]) - int(pb[c]));
      n += 3;
    }
  // n counts channel values, three a pixel. Without a shared drawn pixel the result is 0, which
  // fails the caller's minimum instead of dividing by zero.
  return n ? sum / n : 0;
}

TEST(ButtonAtlas, ButtonStatesDifferAtAGlance) {
  Picture p = Load("QuobeButtons.tga");
  std::map<std::string, Rect> rects;
  // The lookups below use operator[], which makes an all-zero rectangle for an unknown id. A
  // misspelt name then compares no pixels and fails on a difference of 0.
  for (const Rect& r : kButtonRects) rects[r.id] = r;
  for (std::string id : {"Main", "Panel", "Start"}) {
    // Normal, highlighted, pressed and disabled, in that order. Starting b at a + 1 compares each
    // of the six pairs once.
    std::vector<Rect> states = {rects[id], rects[id + " 1"], rects[id + " 2"], rects[id + " 3"]};
    for (int a = 0; a < 4; a++)
      for (int b = a + 1; b < 4; b++)
        EXPECT_GT(MeanDifference(p, states[a], states[b]), 12.0) << id << " states " << a << " and " << b;
  }
  // Highlighted is brighter than normal, pressed darker, disabled grey.
  auto mean = [&](const Rect& r, int channel) {
    // Averages one channel over the nearly opaque pixels, so the transparent surround and soft
    // edges do not pull the value. With no such pixel the result is 0.
    double s = 0;
    long n = 0;
    for (int y = int(r.t * p.h); y < int(r.b * p.h); y++)
      for (int x = int(r.l * p.w); x < int(r.r * p.w); x++)
        if (p.Alpha(x, y) > 250) {
          s += p.At(x, y)[channel];
          n++;
        }
    return s / std::max(1l, n);
  };
  // Unweighted, so it is only good for comparing states of one button with each other.
  auto luma = [&](const Rect& r) { return (mean(r, 0) + mean(r, 1) + mean(r, 2)) / 3; };
  // The gap between the strongest and the weakest channel mean. Pure grey gives 0, and means of
  // 200, 150 and 100 give 100.
  auto chroma = [&](const Rect& r) {
    double m[3] = {mean(r, 0), mean(r, 1), mean(r, 2)};
    return *std::max_element(m, m + 3) - *std::min_element(m, m + 3);
  };
  // "Panel" is not held to these rules; for it only the differences between its states are
  // checked.
  for (std::string id : {"Main", "Start"}) {
    SCOPED_TRACE(id);
    EXPECT_GT(luma(rects[id + " 1"]), luma(rects[id]) + 10);
    EXPECT_LT(luma(rects[id + " 2"]), luma(rects[id]) - 10);
    EXPECT_LT(chroma(rects[id + " 3"]), 12);
    EXPECT_GT(chroma(rects[id]), 40);
  }
}

TEST(ButtonAtlas, PlainWhiteInsideTheDisabledStart) {
  Picture p = Load("QuobeButtons.tga");
  // The same fractions as the "StdWhite" row of kButtonRects, so a change to one has to be made in
  // the other.
  const Rect white = {"StdWhite", 0.774f, 0.774f, 0.851f, 0.851f};
  // Rounding the start up and the end down keeps only pixels wholly inside: 792.6 to 871.4 becomes
  // 793 to 870. A pixel cut by the edge may be of another colour.
  for (int y = int(std::ceil(white.t * p.h)); y < int(white.b * p.h); y++)
    for (int x = int(std::ceil(white.l * p.w)); x < int(white.r * p.w); x++) {
      const uint8_t* px = p.At(x, y);
      // Fatal, so a wrong area reports its first pixel and not thousands of them.
      ASSERT_TRUE(px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 255) << x << "," << y;
    }
}

// ---- The play field's frame ------------------------------------------------------

TEST(BorderAtlas, RegionsAreDrawnAndTheFillsOpaqueToTheBars) {
  Picture p = Load("Borders.tga");
  ASSERT_EQ(1024, p.w);
  // The order matters: the loop further down takes the first five entries as the fills. The three
  // bars after them are tested at their middle only.
  const Rect regions[] = {
      {"top fill", 0.1674479f, 0, 0.8325521f, 0.2f},      {"top-left fill", 0, 0, 0.1666667f, 0.2f},
      {"top-right fill", 0.8333333f, 0, 1, 0.2f},        {"left fill", 0, 0.2f, 0.1666667f, 1},
      {"right fill", 0.8333333f, 0.2f, 1, 1},            {"top bar", 0.1674479f, 0.2f, 0.8325521f, 0.3f},
      {"left bar", 0.1666667f, 0.3f, 0.2083333f, 1},     {"right bar", 0.7916667f, 0.3f, 0.8333333f, 1},
  };
  for (const Rect& r : regions) {
    auto m = Middle(p, r);
    EXPECT_EQ(255, p.Alpha(m.first, m.second)) << r.id;
  }
  // The fills are shown cut to any width or height next to the bars, so
  // every pixel of them is opaque.
  for (int i = 0; i < 5; i++) {
    const Rect& r = regions[i];
    int opaque = 0, all = 0;
    // all goes up with every x, so it counts the pixels visited. Rounding inwards leaves out those
    // on a border: the top-left fill covers columns 0 to 169 and the top fill starts at 172.
    for (int y = int(std::ceil(r.t * p.h)); y < int(r.b * p.h); y++)
      for (int x = int(std::ceil(r.l * p.w)); x < int(r.r * p.w); x++, all++) opaque += p.Alpha(x, y) == 255;
    EXPECT_EQ(all, opaque) << r.id;
  }
  // The field inside the frame is left clear.
  EXPECT_EQ(0, p.Alpha(512, 700));
}

// ---- Platform letters ------------------------------------------------------------

TEST(PlatformAtlas, EveryLetterCellIsDrawnInsideItsMargins) {
  Picture p = Load("Platform.png");
  ASSERT_EQ(256, p.w);
  // Cells (column, row) of M/m, W, I, P, A, L, R, S, F, r, B, b.
  const int cells[12][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}};
  for (const auto& c : cells) {
    SCOPED_TRACE(std::to_string(c[0]) + "," + std::to_string(c[1]));
    // A cell is a quarter of the picture, 64 pixels, and its drawn part starts 0.01 in and is 0.23
    // wide. Floor and ceil round outwards, so a pixel partly covered may be drawn. For column 0
    // that is 2.56 to 61.44, hence pixels 2 to 61, with 0, 1, 62 and 63 left as margin.
    float u0 = 0.01f + 0.25f * c[0], v0 = 0.01f + 0.25f * c[1];
    int x0 = int(std::floor(u0 * 256)), y0 = int(std::floor(v0 * 256)), x1 = int(std::ceil((u0 + 0.23f) * 256));
    int y1 = int(std::ceil((v0 + 0.23f) * 256));
    EXPECT_EQ(255, p.Alpha((x0 + x1) / 2, (y0 + y1) / 2));
    // Nothing in the margin round the drawn part of the cell.
    for (int y = c[1] * 64; y < c[1] * 64 + 64; y++)
      for (int x = c[0] * 64; x < c[0] * 64 + 64; x++)
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
          ASSERT_EQ(0, p.Alpha(x, y)) << x << "," << y;
        }
  }
  // A letter on a badge: the middle column has light and dark pixels.
  int light = 0, dark = 0;
  // Column 32 is the middle of the first cell, and rows 8 to 55 stay clear of its upper and lower
  // edges.
  for (int y = 8; y < 56; y++) {
    const uint8_t* px = p.At(32, y);
    // Light needs every channel above 200, while dark needs the three together below 200, so mid
    // tones count as neither.
    light += px[0] > 200 && px[1] > 200 && px[2] > 200;
    dark += px[0] + px[1] + px[2] < 200;
  }
  EXPECT_GT(light, 5);
  EXPECT_GT(dark, 5);
}

// ---- Roll sheets -----------------------------------------------------------------

const float kBallColours[10][3] = {
    {1.0f, 0.6957f, 0.5957f}, {0.8618f, 0.5551f, 1.0f}, {0.8863f, 0.9294f, 1.0f}, {1.0f, 0.24f, 0.0f},
    {0.2788f, 1.0f, 0.15f},   {0.45f, 0.55f, 1.0f},     {1.0f, 1.0f, 0.11f},      {0.1569f, 0.8078f, 1.0f},
    {0.83f, 0.66f, 1.0f},     {0.9f, 1.0f, 0.81f},
};

// The sheets and the mask are static so that one decoding serves all tests of the suite. The tests
// only read them, so their order does not matter.
class RollSheets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int s = 0; s < 6; s++) {
      char name[16];
      snprintf(name, sizeof(name), "%02d.jpg", s);
      // Added even when a load fails, so that the index stays the sheet's number, which Frame
      // relies on.
      sheets_.push_back(Load(name));
    }
    mask_ = Load("RollAlpha64.tga");
  }
  // Frame f of colour c (cell 35c + f, 64 a sheet, row by row), 64 x 64
  // RGB bytes; `flip` reverses the rows as the game does for frames 35..69.
  static std::vector<uint8_t> Frame(int c, int f, bool flip) {
    // Colour 3, frame 10 is cell 115: sheet 1, cell 51 there, column 3 and row 6, so its corner is
    // at (192, 384). A colour may run over two sheets: colour 1 leaves sheet 0 after frame 28,
    // which is cell 63.
    int k = 35 * c + f;
    const Picture& sheet = sheets_[size_t(k / 64)];
    int cx = (k % 64 % 8) * 64, cy = (k % 64 / 8) * 64;
    std::vector<uint8_t> out(64 * 64 * 3);
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) {
        // Flipping turns the picture upside down within its own cell; the columns stay as they
        // are.
        const uint8_t* px = sheet.At(cx + x, cy + (flip ? 63 - y : y));
        std::copy(px, px + 3, &out[size_t(y * 64 + x) * 3]);
      }
    return out;
  }
  // JPEG sheets carry no alpha, so this separate mask decides which pixels of a cell belong to the
  // ball.
  static bool InMask(int x, int y) { return mask_.Alpha(x, y) > 128; }
  // The mean difference of two frames inside the mask.
  static double Step(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double s = 0;
    long n = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++)
        if (InMask(x, y)) {
          // n grows once a channel, so the result is in 8-bit steps per channel.
          for (int ch = 0; ch < 3; ch++, n++)
            s += std::abs(int(a[size_t(y * 64 + x) * 3 + ch]) - int(b[size_t(y * 64 + x) * 3 + ch]));
        }
    return s / n;
  }
  static std::vector<Picture> sheets_;
  static Picture mask_;
};
std::vector<Picture> RollSheets::sheets_;
Picture RollSheets::mask_;

TEST_F(RollSheets, EachCellHasTheColourOfItsBall) {
  ASSERT_EQ(6u, sheets_.size());
  for (int c = 0; c < 10; c++)
    for (int f = 0; f < 35; f++) {
      std::vector<uint8_t> frame = Frame(c, f, false);
      double med[3];
      for (int ch = 0; ch < 3; ch++) {
        std::vector<int> v;
        for (int y = 0; y < 64; y++)
          for (int x = 0; x < 64; x++)
            if (InMask(x, y)) v.push_back(frame[size_t(y * 64 + x) * 3 + ch]);
        // The median of each channel, not the mean, so highlights or markings on less than half of
        // the ball do not shift it. nth_element puts just that one value in place, which is all
        // that is read.
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        med[ch] = v[v.size() / 2];
      }
      double top = std::max({med[0], med[1], med[2]});
      // Guards the division below against a black frame.
      ASSERT_GT(top, 0);
      int nearest = -1;
      double best = 1e9;
      for (int k = 0; k < 10; k++) {
        double d = 0;
        for (int ch = 0; ch < 3; ch++) d += std::pow(med[ch] / top - kBallColours[k][ch], 2);
        // Dividing by the strongest channel removes the shading: medians of 200, 100 and 50 become
        // 1, 0.5 and 0.25. The reference colours also have 1 as their largest part, so only hue
        // and saturation are compared. On a tie the lower colour number stays.
        if (d < best) {
          best = d;
          nearest = k;
        }
      }
      EXPECT_EQ(c, nearest) << "colour " << c << " frame " << f;
    }
}

TEST_F(RollSheets, TheFlippedHalfContinuesTheRoll) {
  for (int c = 0; c < 10; c++) {
    std::vector<double> steps;
    // 35 frames have 34 steps between neighbours; these show how much this colour normally changes
    // from one frame to the next.
    for (int f = 0; f < 34; f++) steps.push_back(Step(Frame(c, f, false), Frame(c, f + 1, false)));
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    // With 34 values this is the upper of the two middle ones. A median keeps a single large jump
    // from loosening the limit used below.
    double median = sorted[sorted.size() / 2];
    // Frames that hardly change would make the comparison at the joins meaningless, so some
    // movement is required first.
    EXPECT_GT(median, 0.5) << "colour " << c << ": the frames do not change";
    // 34 to 35 (frame 34 flipped) and 69 (frame 0 flipped) to 0.
    EXPECT_LE(Step(Frame(c, 34, false), Frame(c, 34, true)), 2 * median) << "colour " << c;
    // The limit follows the colour's own pace: with a median step of 4, a join may differ by up to
    // 8.
    EXPECT_LE(Step(Frame(c, 0, true), Frame(c, 0, false)), 2 * median) << "colour " << c;
  }
}

// ---- Flags -----------------------------------------------------------------------

TEST(FlagAtlases, UsedCellsAreDrawnAndTheOthersEmpty) {
  for (auto atlas : {std::pair<const char*, int>{"CountryFlags512.png", 32}, {"CountryFlags1024.png", 64}}) {
    SCOPED_TRACE(atlas.first);
    Picture p = Load(atlas.first);
    // Both atlases are 16 x 16 cells and differ only in cell size, so one numbering fits both.
    int cell = atlas.second;
    ASSERT_EQ(cell * 16, p.w);
    for (int n = 0; n < 256; n++) {
      // Cells 0 to 221 without 142, and 223. Cell 223 lies in column 15, row 13, which is (480,
      // 416) in the smaller atlas.
      bool used = (n < 222 && n != 142) || n == 223;
      int x0 = (n % 16) * cell, y0 = (n / 16) * cell;
      long drawn = 0;
      for (int y = y0; y < y0 + cell; y++)
        for (int x = x0; x < x0 + cell; x++) drawn += p.Alpha(x, y) > 0;
      // A flag need not fill its cell, so a used one is tested at its middle, whereas an unused
      // one may not hold a single drawn pixel.
      if (used)
        EXPECT_EQ(255, p.Alpha(x0 + cell / 2, y0 + cell / 2)) << "cell " << n;
      else
        EXPECT_EQ(0, drawn) << "cell " << n;
    }
  }
}

TEST(FlagAtlases, FranceEnglandAndTheUnion) {
  for (auto atlas : {std::pair<const char*, int>{"CountryFlags512.png", 32}, {"CountryFlags1024.png", 64}}) {
    SCOPED_TRACE(atlas.first);
    Picture p = Load(atlas.first);
    int cell = atlas.second;
    // u and v are fractions of the cell and must stay below 1, or the pixel belongs to a
    // neighbour. Cell 67 is column 3, row 4, so (0.17, 0.5) with 32-pixel cells is pixel (101,
    // 144).
    auto at = [&](int n, float u, float v) { return p.At((n % 16) * cell + int(u * cell), (n / 16) * cell + int(v * cell)); };
    // France (row 67): blue, white, red from the left.
    const uint8_t* blue = at(67, 0.17f, 0.5f);
    const uint8_t* white = at(67, 0.5f, 0.5f);
    const uint8_t* red = at(67, 0.83f, 0.5f);
    EXPECT_TRUE(blue[2] > 100 && blue[0] < 80 && blue[1] < 100);
    EXPECT_TRUE(white[0] > 200 && white[1] > 200 && white[2] > 200);
    EXPECT_TRUE(red[0] > 180 && red[1] < 80 && red[2] < 90);
    // England (row 60, "GB"): a red cross on white.
    const uint8_t* centre = at(60, 0.5f, 0.5f);
    // High on the upright of the cross, while the corner point lies between the arms, so a plain
    // red or plain white cell fails.
    const uint8_t* arm = at(60, 0.5f, 0.1f);
    const uint8_t* corner = at(60, 0.2f, 0.2f);
    EXPECT_TRUE(centre[0] > 160 && centre[1] < 60 && centre[2] < 80);
    EXPECT_TRUE(arm[0] > 160 && arm[1] < 60);
    EXPECT_TRUE(corner[0] > 200 && corner[1] > 200 && corner[2] > 200);
    // The "UK" cell (223) holds the Union flag, not England's.
    double diff = 0;
    for (int y = 0; y < cell; y++)
      for (int x = 0; x < cell; x++) {
        // The cell size is a power of two, so dividing x by it and multiplying again gives back
        // exactly x, and each pixel is compared once.
        const uint8_t* a = at(60, float(x) / cell, float(y) / cell);
        const uint8_t* b = at(223, float(x) / cell, float(y) / cell);
        for (int ch = 0; ch < 3; ch++) diff += std::abs(int(a[ch]) - int(b[ch]));
      }
    EXPECT_GT(diff / (cell * cell * 3), 40);
    // New Caledonia's row (142) draws France's cell; its own stays empty.
    EXPECT_EQ(0, at(142, 0.5f, 0.5f)[3]);
  }
}

TEST(FlagAtlases, TheCountryTableFindsItsFlags) {
  // Every country's flag rectangle, as the countries module gives it, lies
  // on a drawn flag of the atlas; France and England where the table says.
  Picture p = Load("CountryFlags512.png");
  ASSERT_EQ(512, p.w);
  // Returns a pointer into p's pixels, not a copy. The last check compares two such pointers, so
  // it asks for the very same place in the atlas and not merely for equal colours.
  auto centre = [&](int cnum) {
    TexCoords tc;
    EXPECT_EQ(1, CountryGetFlagTextureCoordinates(cnum, &tc)) << cnum;
    return p.At(int((tc.left + tc.right) / 2 * p.w), int((tc.top + tc.bottom) / 2 * p.h));
  };
  for (int n = 0; n < COUNTRY_NUM_COUNTRIES; n++) EXPECT_EQ(255, centre(n)[3]) << country_infos[n].name;
  EXPECT_EQ(255, centre(223)[3]);
  const uint8_t* france = centre(CountryGetCountryNumFromCode("FR", 0));
  EXPECT_TRUE(france[0] > 200 && france[1] > 200 && france[2] > 200);  // the white middle
  const uint8_t* england = centre(CountryGetCountryNumFromCode("GB", 0));
  EXPECT_TRUE(england[0] > 160 && england[1] < 60 && england[2] < 80);  // the red cross
  // New Caledonia shows the flag of France.
  EXPECT_EQ(centre(CountryGetCountryNumFromCode("FR", 0)), centre(CountryGetCountryNumFromCode("NC", 0)));
}

// ---- Provenance ------------------------------------------------------------------

void ListFiles(const std::string& dir, const std::string& prefix, std::vector<std::string>* out) {
  // Names are collected relative to the first folder, with subfolders as "sub/name", in whatever
  // order readdir gives. A folder that cannot be opened adds nothing.
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // Following "." or ".." would make the recursion visit the same folders again and again.
    if (name == "." || name == "..") continue;
    struct stat st;
    std::string path = dir + "/" + name;
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      ListFiles(path, prefix + name + "/", out);
    else
      out->push_back(prefix + name);
  }
  // Closed only after the subfolders are done, so one handle is open for each level of depth.
  closedir(d);
}

TEST(Provenance, NamesTheMakingOfEveryFile) {
  std::string provenance = testsupport::ReadFile(kDir + "/PROVENANCE.txt");
  ASSERT_FALSE(provenance.empty());
  std::vector<std::string> files;
  ListFiles(kDir, "", &files);
  // An unreadable folder gives an empty list, and the loop below would then pass without checking
  // a file.
  EXPECT_GT(files.size(), 80u);
  for (const std::string& f : files) {
    if (f == "PROVENANCE.txt") continue;
    // The dash and the colon are part of the search, so "1.tga" is not found inside a longer name
    // such as "x1.tga".
    EXPECT_TRUE(testsupport::Has(provenance, "- " + f + ":")) << f << " is not named in PROVENANCE.txt";
  }
}

}  // namespace
