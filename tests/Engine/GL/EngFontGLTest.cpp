// Text on a real window under X, read back from the back buffer before the
// swap. A one-channel font at scale 1 maps one texel to one pixel when the pen
// stands on whole pixels, so the lit pixels of a drawing can be compared
// exactly with the letter records and with other drawings.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngFont.h"
#include "FontTestSupport.h"
#include "GLTestFixture.h"

namespace {

using Box = PixelBox;

class FontGL : public GLWindowTest {
 protected:
  void TearDown() override {
    EngFontRestoreAfterDrawingIfNeeded();
    font.reset();
    GLWindowTest::TearDown();
  }

  // The window, the device, a frame begun, and the plain test font.
  void StartWithFont(int w = 640, int h = 480) {
    Start(w, h);
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    font.reset(new EngFont());
    ASSERT_EQ(fonttest::CreatePlainFont(*font), 1);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  static void Clear(float r = 0, float g = 0, float b = 0) {
    eng_main_device->SetClearColour(r, g, b);
    eng_main_device->ClearScreenBuffer();
  }

  static Box Lit(const std::vector<unsigned char>& f) {
    return BoxOf(f, [](const unsigned char* p) { return p[0] > 0 || p[1] > 0 || p[2] > 0; });
  }
  // Draws into a cleared frame and returns it.
  template <typename F>
  static std::vector<unsigned char> Drawn(F draw) {
    Clear();
    draw();
    return Frame();
  }

  float Adv(const char* text) const {
    float w = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) w += font->letters[*p].advance;
    return w;
  }
  // The box the cells of `text` cover with the pen at (x, baseline), in
  // window pixels of the 640 x 480 ratioed mode at 640 x 480.
  Box CellsBox(float x, float baseline, const char* text) const {
    Box b = {1 << 20, 1 << 20, -1, -1};
    float pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
      const EngFontLetterInfo& l = font->letters[*p];
      if (l.valid && l.quad_width > 2) {
        int left = static_cast<int>(std::lround(pen + l.left));
        int top = static_cast<int>(std::lround(baseline - l.bottom - l.quad_height));
        b.x0 = std::min(b.x0, left);
        b.y0 = std::min(b.y0, top);
        b.x1 = std::max(b.x1, left + static_cast<int>(l.quad_width) - 1);
        b.y1 = std::max(b.y1, top + static_cast<int>(l.quad_height) - 1);
      }
      pen += l.advance;
    }
    return b;
  }
  static void ExpectNear(const Box& got, const Box& want, int tolerance) {
    EXPECT_NEAR(got.x0, want.x0, tolerance) << got << " vs " << want;
    EXPECT_NEAR(got.y0, want.y0, tolerance) << got << " vs " << want;
    EXPECT_NEAR(got.x1, want.x1, tolerance) << got << " vs " << want;
    EXPECT_NEAR(got.y1, want.y1, tolerance) << got << " vs " << want;
  }
  // An error from the text code or an OpenGL error check.
  static bool TextErrorsLogged() {
    for (int i = 0; i < DebugGetNumMessages(); i++) {
      std::string m = DebugGetMessage(i) ? DebugGetMessage(i) : "";
      if (testsupport::Has(m, "<ERROR>") && (testsupport::Has(m, "EngFont") || testsupport::Has(m, "OpenGL error")))
        return true;
    }
    return false;
  }
  static Box Shifted(const Box& b, int dx, int dy) { return Box{b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }

  std::unique_ptr<EngFont> font;
};

// A centre that puts the left end of `width` on a whole pixel.
float WholeCentre(float centre, float width) { return centre + (static_cast<int>(width) % 2 ? 0.5f : 0.0f); }

TEST_F(FontGL, HorizontalAlignmentPlacesTheLitBoxWhereTheMeasurementSays) {
  StartWithFont();
  EngFontPrepareForDrawing(1);
  const char* text = "HUH";
  const float w = font->GetStringWidth(text);
  ASSERT_FLOAT_EQ(w, Adv(text));
  const float xs[3] = {100.0f, WholeCentre(320.0f, w), 600.0f};
  const float starts[3] = {100.0f, xs[1] - 0.5f * w, 600.0f - w};
  Box boxes[3];
  for (int align = 0; align < 3; align++) {
    SCOPED_TRACE(align);
    boxes[align] = Lit(Drawn([&] { font->DrawStringAlign(xs[align], 240, static_cast<char>(align), 2, text, 0); }));
    ASSERT_FALSE(boxes[align].Empty());
    // Inside the measured span, on the cells of the letter records.
    EXPECT_GE(boxes[align].x0, static_cast<int>(starts[align]));
    EXPECT_LT(boxes[align].x1, static_cast<int>(starts[align] + w));
    ExpectNear(boxes[align], CellsBox(starts[align], 240, text), 1);
  }
  // The same pixels, moved by exactly the measured amounts.
  EXPECT_EQ(boxes[1].x0 - boxes[0].x0, static_cast<int>(starts[1] - starts[0]));
  EXPECT_EQ(boxes[1].x1 - boxes[0].x1, static_cast<int>(starts[1] - starts[0]));
  EXPECT_EQ(boxes[2].x0 - boxes[0].x0, static_cast<int>(starts[2] - starts[0]));
  EXPECT_EQ(boxes[2].y0, boxes[0].y0);
  EXPECT_EQ(boxes[2].y1, boxes[0].y1);
  // The centred box is centred on x (up to the letters' side bearings).
  EXPECT_NEAR((boxes[1].x0 + boxes[1].x1 + 1) / 2.0, xs[1], 2.0);
  EngFontRestoreAfterDrawing();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontGL, VerticalAlignmentMovesTheBaseline) {
  StartWithFont();
  EngFontPrepareForDrawing(1);
  Box base = Lit(Drawn([&] { font->DrawStringAlign(100, 200, 0, 2, "H", 0); }));
  Box top = Lit(Drawn([&] { font->DrawStringAlign(100, 200, 0, 0, "H", 0); }));
  Box middle = Lit(Drawn([&] { font->DrawStringAlign(100, 200, 0, 1, "H", 0); }));
  EXPECT_EQ(top.y1, base.y1 + 24);  // height 24: the baseline a line below y
  EXPECT_EQ(middle.y1, base.y1 + 12);
  EXPECT_EQ(top.x0, base.x0);
  // 'H' stands on the baseline: its last row is the one above it.
  EXPECT_EQ(base.y1, 199 - static_cast<int>(font->letters['H'].bottom));
}

TEST_F(FontGL, CentredPartKeepsItsPlaceInTheWholeWordAndCountsDrawEverything) {
  StartWithFont();
  EngFontPrepareForDrawing(1);
  const float w = font->GetStringWidth("HELLO");
  const float x = WholeCentre(320.0f, w);
  auto part = Drawn([&] { font->DrawStringPartAlign(x, 240, 1, 2, "HELLO", 3, 0, 0); });
  auto left = Drawn([&] { font->DrawStringAlign(x - 0.5f * w, 240, 0, 2, "HEL", 0); });
  EXPECT_TRUE(part == left);
  EXPECT_FALSE(Lit(part).Empty());
  auto whole = Drawn([&] { font->DrawString(100, 240, "HELLO"); });
  for (int count : {0, -1, 5, 99}) {
    SCOPED_TRACE(count);
    float end = 0;
    auto f = Drawn([&] { end = font->DrawStringPart(100, 240, "HELLO", count, 0); });
    EXPECT_TRUE(f == whole);
    EXPECT_FLOAT_EQ(end, 100 + Adv("HELLO"));
  }
}

TEST_F(FontGL, XLimitAndXStartClip) {
  StartWithFont();
  EngFontPrepareForDrawing(1);
  const float a = font->letters['A'].advance, w = font->letters['W'].advance;
  const float limit = 100 + a + w - 0.5f;
  // Right: 'W' would reach the limit and is left out; 'i' follows 'A'.
  auto clipped = Drawn([&] { font->DrawStringPart(100, 240, "AWi", 0, limit); });
  auto ai = Drawn([&] { font->DrawStringPart(100, 240, "Ai", 0, 0); });
  EXPECT_TRUE(clipped == ai);
  EXPECT_LT(Lit(clipped).x1, static_cast<int>(limit));
  auto unclipped = Drawn([&] { font->DrawStringPart(100, 240, "AWi", 0, 0); });
  EXPECT_GT(Lit(unclipped).x1, Lit(clipped).x1 + 5);
  // Left: characters starting before x_start take their room unseen.
  font->DrawStringPartSetXStartPos(1, 100 + a);
  auto started = Drawn([&] { font->DrawStringPart(100, 240, "ABC", 0, 0); });
  font->DrawStringPartSetXStartPos(0, 0);
  auto bc = Drawn([&] { font->DrawStringPart(100 + a, 240, "BC", 0, 0); });
  EXPECT_TRUE(started == bc);
  EXPECT_FALSE(Lit(started).Empty());
}

TEST_F(FontGL, AccentedLetterDraws) {
  StartWithFont();
  EngFontPrepareForDrawing(1);
  Box e = Lit(Drawn([&] { font->DrawString(100, 240, "e"); }));
  Box e_acute = Lit(Drawn([&] { font->DrawString(100, 240, "\xE9"); }));
  ASSERT_FALSE(e_acute.Empty());
  ExpectNear(e_acute, CellsBox(100, 240, "\xE9"), 1);
  // The same letter with its accent above it.
  EXPECT_EQ(e_acute.y1, e.y1);
  EXPECT_LT(e_acute.y0, e.y0 - 3);
  EXPECT_NEAR(e_acute.x0, e.x0, 1);
  // The pen moves by its width in a string.
  Box after = Lit(Drawn([&] { font->DrawString(100, 240, "\xE9H"); }));
  Box h_alone = Lit(Drawn([&] { font->DrawString(100 + font->GetCharWidth('\xE9'), 240, "H"); }));
  EXPECT_EQ(after.x1, h_alone.x1);
}

TEST_F(FontGL, ColourAndStateAfterDrawingAndRestoring) {
  StartWithFont();
  GLfloat projection_before[16], modelview_before[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection_before);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_before);
  eng_main_device->DisableBlending();
  ASSERT_EQ(eng_main_device->Is2dPrepared(), 0);
  EngFontPrepareForDrawing(1);
  EXPECT_EQ(eng_main_device->Is2dPrepared(), 1);
  EXPECT_EQ(eng_main_device->IsBlendingEnabled(), 1);
  font->SetColour(1.0f, 0.0f, 0.0f, 1.0f);
  auto f = Drawn([&] { font->DrawStringAlign(100, 240, 0, 2, "I", 0); });
  Box red = BoxOf(f, [](const unsigned char* p) { return p[0] > 200 && p[1] == 0 && p[2] == 0; });
  EXPECT_FALSE(red.Empty());
  EXPECT_TRUE(BoxOf(f, [](const unsigned char* p) { return p[1] > 0 || p[2] > 0; }).Empty());
  // After a drawing: no texture bound, no client arrays, white.
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 4.0f);
  EngFontRestoreAfterDrawing();
  // After the restore: the projection and model-view, blending and 2D mode
  // as before.
  GLfloat projection_after[16], modelview_after[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection_after);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview_after);
  for (int i = 0; i < 16; i++) {
    EXPECT_FLOAT_EQ(projection_after[i], projection_before[i]) << i;
    EXPECT_FLOAT_EQ(modelview_after[i], modelview_before[i]) << i;
  }
  EXPECT_EQ(eng_main_device->IsBlendingEnabled(), 0);
  EXPECT_EQ(eng_main_device->Is2dPrepared(), 0);
  EXPECT_EQ(eng_font_ready_for_drawing, 0);
  // Prepared inside the caller's 2D mode, the restore leaves it on.
  eng_main_device->PrepareFor2D(1);
  EngFontPrepareForDrawing(1);
  EngFontRestoreAfterDrawing();
  EXPECT_EQ(eng_main_device->Is2dPrepared(), 1);
  eng_main_device->RestoreAfter2D();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(TextErrorsLogged());
}

TEST_F(FontGL, DrawingWithItsOwnPrepareLeavesNothingPrepared) {
  StartWithFont();
  Box b = Lit(Drawn([&] { font->DrawStringAlign(100, 240, 0, 2, "H", 1); }));
  EXPECT_FALSE(b.Empty());
  EXPECT_EQ(eng_font_ready_for_drawing, 0);
  EXPECT_EQ(eng_main_device->Is2dPrepared(), 0);
  EXPECT_FALSE(TextErrorsLogged());
}

TEST_F(FontGL, WindowPixelModeAndRatioedModeAtAnotherWindowSize) {
  StartWithFont(800, 600);
  EngFontPrepareForDrawing(0);
  Box px = Lit(Drawn([&] { font->DrawString(100, 100, "H"); }));
  EngFontRestoreAfterDrawing();
  const EngFontLetterInfo& h = font->letters['H'];
  EXPECT_NEAR(px.x0, 100 + h.left, 1);
  EXPECT_EQ(px.y1, 99 - static_cast<int>(h.bottom));
  EXPECT_NEAR(px.x1 - px.x0 + 1, h.quad_width, 1);
  // Ratioed: the virtual screen stretched over 800 x 600.
  EngFontPrepareForDrawing(1);
  Box r = Lit(Drawn([&] { font->DrawString(100, 100, "H"); }));
  EngFontRestoreAfterDrawing();
  EXPECT_NEAR(r.x0, 1.25 * (100 + h.left), 2);
  EXPECT_NEAR(r.y1, 1.25 * 100 - 1, 2);
  EXPECT_NEAR(r.x1 - r.x0 + 1, 1.25 * h.quad_width, 2);
}

TEST_F(FontGL, MultilineTextDrawsItsLinesWhereSingleLinesWouldBe) {
  StartWithFont();
  EngFontPrepareForDrawing(1);
  const float w = font->GetStringWidth("AB CD") - 1;  // breaks at the space
  int lines = 0;
  char fit = 0;
  auto multi = Drawn([&] {
    font->DrawMultilineText(100, 100, w, 300, 0, 0, "AB CD", 1, 0, nullptr, nullptr, &lines, &fit);
  });
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(fit, 1);
  auto single = Drawn([&] {
    font->DrawStringAlign(100, 100, 0, 0, "AB", 0);
    font->DrawStringAlign(100, 124, 0, 0, "CD", 0);
  });
  EXPECT_TRUE(multi == single);
  // Skipping the first line draws the second at the top.
  auto skipped = Drawn([&] {
    font->DrawMultilineText(100, 100, w, 300, 0, 0, "AB CD", 1, 1, nullptr, nullptr, &lines, &fit);
  });
  auto second = Drawn([&] { font->DrawStringAlign(100, 100, 0, 0, "CD", 0); });
  EXPECT_TRUE(skipped == second);
  EXPECT_EQ(lines, 1);
}

TEST_F(FontGL, GameFontDrawsWhiteLettersOverADarkShadow) {
  Start(640, 480);
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  font.reset(new EngFont());
  EngFontShowCharWarnings(0);
  ASSERT_EQ(fonttest::CreateGameFont(*font), 1);
  EXPECT_EQ(font->sheet_count, 4);
  for (int s = 0; s < font->sheet_count; s++) EXPECT_TRUE(glIsTexture(font->sheet_textures[s])) << s;
  EngFontPrepareForDrawing(1);
  font->SetScale(2.0f, 2.0f);
  const float w = font->GetStringWidth("GAME");
  // On white, only the shadow shows: dark pixels around the text's place.
  Clear(1, 1, 1);
  font->DrawStringAlign(200, 240, 0, 2, "GAME", 0);
  auto on_white = Frame();
  Box dark = BoxOf(on_white, [](const unsigned char* p) { return p[0] < 100; });
  ASSERT_FALSE(dark.Empty());
  EXPECT_GE(dark.x0, 195);
  EXPECT_LE(dark.x1, static_cast<int>(200 + w + 10));
  EXPECT_LE(dark.y1, 250);
  EXPECT_GE(dark.y0, static_cast<int>(240 - font->GetFontHeight(1) - 10));
  // On black, the letters themselves are white.
  Clear();
  font->DrawStringAlign(200, 240, 0, 2, "GAME", 0);
  Box white = BoxOf(Frame(), [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; });
  ASSERT_FALSE(white.Empty());
  // The shadow lies to the right of and below the letters.
  EXPECT_GT(dark.x1, white.x1);
  EXPECT_GT(dark.y1, white.y1);
  EngFontRestoreAfterDrawing();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(TextErrorsLogged());
}

}  // namespace
