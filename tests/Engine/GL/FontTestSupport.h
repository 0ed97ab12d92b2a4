// What the font tests share: the installed Bitstream Vera Bold, the game's
// font parameters, a cell read back from a letter record, and a fixture
// without a display (the graphics tests' one with an OpenGL device object
// with no context, so that the sheets are built and the pen moves, but
// nothing reaches OpenGL).
#ifndef FONT_TEST_SUPPORT_H
#define FONT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngFont.h"
#include "EngFontCreateFreeType.h"
#include "GraphicsTestSupport.h"

#define VERA_BOLD "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf"

namespace fonttest {

// The game's font: two channels, size 32, codes 32..254, border 2, shadow
// (7, 6) at levels 0 and 0.766549, blur 3 and 2.
inline _EngFontCreationEffects GameEffects() {
  _EngFontCreationEffects e{};
  e.border = 2;
  e.shadow_dx = 7;
  e.shadow_dy = 6;
  e.shadow_level_0 = 0.0f;
  e.shadow_level_1 = 0.766549f;
  e.blur_passes_0 = 3;
  e.blur_passes_1 = 2;
  return e;
}
constexpr float kGameXScale = 0.160404f, kGameYScale = 0.204889f, kGameYOffset = 1.000135f, kGameHeightAdd = 6.747f;

inline char CreateGameFont(EngFont& f, const char* file = VERA_BOLD) {
  _EngFontCreationEffects e = GameEffects();
  f.SetCreationEffects(&e);
  return f.CreateFromFontFile(file, 1, 144, 32, 32, 254, nullptr, 0, kGameXScale, kGameYScale, kGameYOffset,
                              kGameHeightAdd, 0, 0, 0, 0, 1);
}

// A plain one-channel font at scale 1: cells map one texel to one pixel.
inline char CreatePlainFont(EngFont& f, int size = 24, char two_channels = 0) {
  return f.CreateFromFontFile(VERA_BOLD, two_channels, 144, size, 32, 255, nullptr, 0, 1.0f, 1.0f, 0.0f, 0.0f);
}

// A letter's cell on its sheet, in sheet pixels.
struct Cell {
  int sheet, x, y, w, h;
};
inline Cell CellOf(const EngFont& f, int c) {
  const EngFontLetterInfo& l = f.letters[c];
  const float s = static_cast<float>(f.sheet_size), half = f.effects.border * 0.5f;
  int x = static_cast<int>(std::lround(l.tex_left * s + half));
  int y = static_cast<int>(std::lround(l.tex_top * s + half));
  int r = static_cast<int>(std::lround(l.tex_right * s - half));
  int b = static_cast<int>(std::lround(l.tex_bottom * s - half));
  return Cell{l.sheet, x, y, r - x, b - y};
}

// Every sheet handed to the upload, as the observer saw it.
struct SeenSheet {
  int sheet;
  int channels;
  std::vector<unsigned char> data;
};
inline std::vector<SeenSheet>& Seen() {
  static std::vector<SeenSheet> seen;
  return seen;
}
inline void Observe(const EngFont*, int sheet, const unsigned char* data, int size, int channels) {
  Seen().push_back(SeenSheet{sheet, channels, std::vector<unsigned char>(data, data + size)});
}

}  // namespace fonttest

class FontUnitTest : public GraphicsUnitTest {
 protected:
  void SetUp() override {
    GraphicsUnitTest::SetUp();
    gl = new EngDeviceGL(&device);
    eng_main_device_gl = gl;
    eng_main_device = &device;
    EngFontShowCharWarnings(1);
    EngFontSetSheetObserver(nullptr);
    EngFontSetGlyphToBitmapFunc(nullptr);
    fonttest::Seen().clear();
  }
  void TearDown() override {
    EngFontRestoreAfterDrawingIfNeeded();
    EngFontSetSheetObserver(nullptr);
    EngFontSetGlyphToBitmapFunc(nullptr);
    EngFontShowCharWarnings(1);
    fonttest::Seen().clear();
    eng_main_device = nullptr;
    eng_main_device_gl = nullptr;
    delete gl;
    GraphicsUnitTest::TearDown();
  }

  EngDevice device{nullptr};
  EngDeviceGL* gl = nullptr;
};

#endif
