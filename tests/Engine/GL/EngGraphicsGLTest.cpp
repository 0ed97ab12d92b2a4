// Textures, quads, triangle lists, image buffers and dimming on a real window
// under X with the engine's OpenGL device, read back from the back buffer
// before the swap. Samples are taken inside regions, away from edges, with a
// tolerance of 2 per channel.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngDim.h"
#include "EngLights.h"
#include "EngMisc.h"
#include "EngTexture.h"
#include "EngTextureGL.h"
#include "EngTga.h"
#include "EngTriangleList.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"

using testsupport::LogHas;

namespace {

// Fixture for the tests below. It owns the textures they create, and on top of the window fixture
// it adds pixel searches and a check of OpenGL's current colour. A test opens a frame with
// StartFrame, draws, samples the back buffer and then calls EndFrame, because the sampled contents
// are not dependable after a swap.
class Graphics : public GLWindowTest {
 protected:
  // The base class goes first. The message counts are then reset, so that what an earlier test
  // logged does not change which messages the next one sees.
  void SetUp() override {
    GLWindowTest::SetUp();
    EngTextureGL_ResetMessageCountsForTests();
  }
  void TearDown() override {
    // The textures are destroyed before the base class tears down, since their OpenGL names can be
    // released only while the context still exists.
    textures.clear();
    GLWindowTest::TearDown();
  }

  // A frame in 2D mode at 640 x 480, cleared to a colour.
  void StartFrame(RGBA clear = kBlack) { GLWindowTest::StartFrame(640, 480, clear); }

  // A texture loaded from a PNG made here.
  EngTexture* Texture(int w, int h, int comp, const imgfix::Pixels& px, char want_alpha = 0, char alpha_type = 2) {
    // The count of textures made so far gives each PNG its own name within a test: t0.png, t1.png
    // and so on.
    std::string file = dir.File("t" + std::to_string(textures.size()) + ".png");
    testsupport::WriteFile(file, imgfix::Png(w, h, comp, px));
    // Holding the textures through unique_ptr keeps the returned pointer valid when the vector
    // grows. Callers must not delete it.
    textures.emplace_back(new EngTexture());
    EngTexture* t = textures.back().get();
    // ASSERT_EQ would not compile here, as it returns without a value. A failed load is therefore
    // recorded and the handle is returned all the same.
    EXPECT_EQ(t->LoadFromFile(file.c_str(), want_alpha, alpha_type), 1) << file;
    return t;
  }
  EngTexture* Solid(RGBA c, int w = 16, int h = 16) {
    // Three channels are written, so the alpha of the colour passed in is dropped.
    return Texture(w, h, 3, imgfix::Solid(w, h, 3, static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                          static_cast<unsigned char>(c.b)));
  }

  // The box of pixels near a colour, top-down and inclusive; x0 > x1 when none.
  using Box = PixelBox;
  static Box Find(RGBA c) {
    // The whole back buffer is read again on every call, so the box covers everything drawn since
    // the last clear, not just the latest quad.
    return BoxOf(Frame(), [c](const unsigned char* p) { return Near(RGBA{p[0], p[1], p[2], p[3]}, c); });
  }
  static void ExpectBox(const Box& b, int x0, int y0, int x1, int y1) {
    EXPECT_EQ(b.x0, x0);
    EXPECT_EQ(b.y0, y0);
    EXPECT_EQ(b.x1, x1);
    EXPECT_EQ(b.y1, y1);
  }
  static bool CurrentColourIsWhite() {
    GLfloat c[4] = {0, 0, 0, 0};
    // This reads OpenGL's own state, not a pixel, so exact comparison with 1.0 is right. A colour
    // left behind by one draw would tint the next.
    glGetFloatv(GL_CURRENT_COLOR, c);
    return c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f && c[3] == 1.0f;
  }

  std::vector<std::unique_ptr<EngTexture>> textures;
};

// ---- Ratioed and pure quads ------------------------------------------------------------------

TEST_F(Graphics, RatioedQuadsMapTheVirtualScreenOntoTheViewport) {
  StartFrame(kBlue);
  EngTexture* red = Solid(kRed);
  red->PositionRatioed(0, 0, 640, 480);
  red->Draw();
  // Virtual screen and viewport are both 640 x 480 here, so one unit is one pixel. The box is
  // inclusive and therefore ends at 639 and 479.
  ExpectBox(Find(kRed), 0, 0, 639, 479);
  for (auto p : {std::make_pair(2, 2), std::make_pair(637, 2), std::make_pair(2, 477), std::make_pair(637, 477),
                 std::make_pair(320, 240)})
    EXPECT_TRUE(Near(Pixel(p.first, p.second), kRed)) << p.first << ", " << p.second;

  Clear(kBlue);
  red->PositionRatioedAndDraw(320, 240, 320, 240);
  ExpectBox(Find(kRed), 320, 240, 639, 479);
  // These two points lie just left of the quad and just above it, so a quad that is too large or
  // shifted would cover one of them.
  EXPECT_TRUE(Near(Pixel(318, 478), kBlue));
  EXPECT_TRUE(Near(Pixel(638, 238), kBlue));

  // The virtual screen spans whatever viewport is current.
  Clear(kBlue);
  // The same 640 x 480 units now fall on 320 x 240 pixels, which halves every coordinate. The box
  // found also shows that the viewport origin is the top left of the window.
  eng_main_device->SetViewportToSize(0, 0, 320, 240);
  Dimension all = {0, 0, 640, 480};
  red->PositionRatioedAndDraw(&all);
  ExpectBox(Find(kRed), 0, 0, 319, 239);
  Clear(kBlue);
  // Halved, the left edge 160 becomes 80 and the right edge 160 + 320 = 480 becomes 240, so the
  // last column is 239. Vertically 120 and 360 become 60 and 180.
  red->PositionRatioedAndDraw(160.0f, 120.0f, 320.0f, 240.0f);
  ExpectBox(Find(kRed), 80, 60, 239, 179);
  eng_main_device->SetViewportFullScreen();
  EXPECT_TRUE(CurrentColourIsWhite());
  EndFrame();
}

TEST_F(Graphics, PureQuadsFollowTheCallersMatricesAndTurnWithThem) {
  StartFrame(kBlue);
  EngTexture* red = Solid(kRed);
  // With the matrices of this frame, -1 to 1 spans the window on both axes. A unit is 320 pixels
  // across and 240 down, so -0.5 to 0.5 covers columns 160 to 479 and rows 120 to 359.
  red->PositionPureAndDraw(-0.5f, -0.5f, 1.0f, 1.0f);
  ExpectBox(Find(kRed), 160, 120, 479, 359);
  // 1 x 0.5 units, then the same turned by 90 degrees about its centre.
  Clear(kBlue);
  red->PositionPureAndDraw(-0.5f, -0.25f, 1.0f, 0.5f);
  ExpectBox(Find(kRed), 160, 180, 479, 299);
  Clear(kBlue);
  // The push and pop keep the rotation from leaking into later draws. DrawPure reuses the
  // rectangle set above, and the turn comes from the matrix alone.
  eng_main_device->PushTransformMatrix();
  eng_main_device->SetTransformMatrixPosRotZDeg(0, 0, 0, 90);
  red->DrawPure();
  eng_main_device->PopTransformMatrix();
  // The half extents of 0.5 and 0.25 change places: 0.25 x 320 = 80 pixels either side of column
  // 320, and 0.5 x 240 = 120 either side of row 240.
  ExpectBox(Find(kRed), 240, 120, 399, 359);
  // A pure rectangle without area is refused and the old one kept.
  red->PositionPure(0, 0, 0, 1);
  EXPECT_TRUE(LogHas("Invalid sizes"));
  // The width 1 belongs to the 1 x 0.5 rectangle placed earlier, so the refused call did not
  // overwrite it with 0.
  EXPECT_EQ(red->GetDrawWidth(), 1.0f);
  EndFrame();
}

TEST_F(Graphics, QuadPlacedInThreeDimensionsByTwoCorners) {
  StartFrame(kBlue);
  EngTexture* red = Solid(kRed);
  // The two points are the upper left and lower right corners in the plane z = 0, giving the same
  // square as a pure quad from -0.5 to 0.5.
  Vector3d a = {-0.5f, 0.5f, 0}, b = {0.5f, -0.5f, 0};
  red->Position3dVec3(0, &a, &b);
  red->Draw();
  ExpectBox(Find(kRed), 160, 120, 479, 359);
  Clear(kBlue);
  // An axis without an implementation logs a message, and the following Draw leaves the frame
  // untouched instead of falling back on the placement made for axis 0.
  red->Position3dVec3(1, &a, &b);
  red->Draw();
  EXPECT_TRUE(LogHas("Not implemented yet for axis 1"));
  // A negative right edge means that no red pixel was found.
  EXPECT_LT(Find(kRed).x1, 0);
  // Positioning a rectangle ends the 3D placement.
  red->PositionRatioedAndDraw(0, 0, 320, 240);
  ExpectBox(Find(kRed), 0, 0, 319, 239);
  EndFrame();
}

// ---- Texture coordinates ----------------------------------------------------------------------------

TEST_F(Graphics, FullCoordinatesNeverShowTheOuterTexels) {
  StartFrame();
  // A green picture with a magenta frame one texel wide. Magenta on the screen then means that an
  // outer texel was sampled.
  imgfix::Pixels px = imgfix::Solid(64, 32, 3, 0, 255, 0);
  for (int x = 0; x < 64; x++) {
    imgfix::Put(px, 64, 3, x, 0, {255, 0, 255});
    imgfix::Put(px, 64, 3, x, 31, {255, 0, 255});
  }
  for (int y = 0; y < 32; y++) {
    imgfix::Put(px, 64, 3, 0, y, {255, 0, 255});
    imgfix::Put(px, 64, 3, 63, y, {255, 0, 255});
  }
  EngTexture* t = Texture(64, 32, 3, px);
  ASSERT_EQ(t->AreFullTexCoordinatesSet(), 1);
  TexCoords* tc = t->GetTCs();
  // The default coordinates are inset by one texel on each side: 1/64 to 63/64 across and 1/32 to
  // 31/32 down.
  EXPECT_FLOAT_EQ(tc->left, 1.0f / 64);
  EXPECT_FLOAT_EQ(tc->top, 1.0f / 32);
  EXPECT_FLOAT_EQ(tc->right, 63.0f / 64);
  EXPECT_FLOAT_EQ(tc->bottom, 31.0f / 32);
  t->PositionRatioedAndDraw(0, 0, 640, 480);
  // Inside the few pixels where linear filtering reaches the edge texels, no
  // magenta at all.
  std::vector<unsigned char> f = Frame();
  int magenta = 0;
  // The 62 x 30 visible texels are stretched over 640 x 480, about 10.3 x 16 pixels each. Linear
  // filtering blends in the hidden neighbour for half a texel, about 5.2 and 8 pixels, hence the
  // margins of 6 and 8.
  for (int y = 8; y < 472; y++)
    for (int x = 6; x < 634; x++) {
      RGBA c = At(f, x, y);
      if (c.r > 2 || c.b > 2) magenta++;
    }
  EXPECT_EQ(magenta, 0);
  EXPECT_TRUE(Near(At(f, 6, 8), kGreen));
  // The border is there: drawn with the coordinates of the whole texture it
  // shows.
  Clear(kBlack);
  t->DrawPart(0, 0, 1, 1);
  EXPECT_EQ(t->AreFullTexCoordinatesSet(), 0);
  // With the whole texture shown, a texel is 10 pixels wide and column 5 lies near the middle of
  // the first one. The limit of 200 leaves room for a little green blended in from the next texel.
  EXPECT_GT(Pixel(5, 240).r, 200);
  // DrawPart leaves its coordinates set on the texture, so the inset ones have to be restored
  // explicitly.
  t->RestoreTexCoordinates();
  EXPECT_EQ(t->AreFullTexCoordinatesSet(), 1);
  EndFrame();
}

TEST_F(Graphics, PaddedImageDrawnWithItsOutRectangleShowsNoPadding) {
  StartFrame(kBlack);
  // This flag makes the load pad the image to powers of two, 100 x 50 to 128 x 64. It is device
  // state shared by later loads, so it is set back to 0 once the upload is done.
  eng_main_device_gl->power_of_two_textures = 1;
  std::string file = dir.File("padded.png");
  testsupport::WriteFile(file, imgfix::Png(100, 50, 3, imgfix::Solid(100, 50, 3, 0, 0, 255)));
  EngTexture t;
  ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, 0, nullptr), 1);
  // A padded image cannot be uploaded without somewhere to return the used rectangle. The refusal
  // keeps the image in memory, which is why the second call can succeed without loading the file
  // again.
  EXPECT_EQ(t.LoadFromTextureInMemory(nullptr), 0);
  EXPECT_TRUE(LogHas("Image was not converted to power of two"));
  TexCoords out = {};
  ASSERT_EQ(t.LoadFromTextureInMemory(&out), 1);
  eng_main_device_gl->power_of_two_textures = 0;
  EXPECT_EQ(t.GetWidth(), 128);
  EXPECT_EQ(t.GetHeight(), 64);
  EXPECT_EQ(t.GetOrigWidth(), 100);
  EXPECT_FLOAT_EQ(out.left, 0.0f);
  // The used part is 100 of 128 columns and 50 of 64 rows, which is 0.78125 both ways.
  EXPECT_FLOAT_EQ(out.right, 100.0f / 128);
  EXPECT_FLOAT_EQ(out.bottom, 50.0f / 64);
  // The texture is white outside the image.
  unsigned char* texels = t.AllocAndGetTextureImageData();
  ASSERT_NE(texels, nullptr);
  // Texels are packed three bytes each in rows of 128. Column 110 and row 60 lie in the padding,
  // where red and green are 255, while the blue image has 0 there.
  EXPECT_EQ(texels[(10 * 128 + 110) * 3], 255);
  EXPECT_EQ(texels[(60 * 128 + 10) * 3 + 1], 255);
  EXPECT_EQ(texels[(25 * 128 + 50) * 3 + 2], 255);
  EXPECT_EQ(texels[(25 * 128 + 50) * 3], 0);
  t.FreeAllocatedTextureImageData();

  t.SetTextureCoordinates(&out);
  t.PositionRatioedAndDraw(0, 0, 640, 480);
  std::vector<unsigned char> f = Frame();
  int not_blue = 0;
  // A texel covers 6.4 x 9.6 pixels here, and filtering can mix in white for half of that at the
  // borders, 3.2 and 4.8 pixels. The margins of 4 and 6 stay clear of it.
  for (int y = 6; y < 474; y++)
    for (int x = 4; x < 636; x++)
      if (!Near(At(f, x, y), kBlue)) not_blue++;
  EXPECT_EQ(not_blue, 0);
  EndFrame();
}

// ---- Colours ----------------------------------------------------------------------------------------------

TEST_F(Graphics, ColourMultiplierStaysUntilRestored) {
  StartFrame();
  EngTexture* white = Solid(kWhite);
  white->PositionRatioed(0, 0, 640, 480);
  white->DrawWithColour(1, 0, 0, 1);
  EXPECT_TRUE(Near(Pixel(320, 240), kRed));
  // The multiplier is kept by the texture object, while OpenGL's current colour is put back to
  // white after the draw. That is why the plain Draw below is still red but other textures are not
  // tinted.
  EXPECT_TRUE(CurrentColourIsWhite());
  Clear(kBlack);
  white->Draw();
  EXPECT_TRUE(Near(Pixel(320, 240), kRed));
  white->RestoreColour();
  white->Draw();
  EXPECT_TRUE(Near(Pixel(320, 240), kWhite));
  // Half alpha over black with the usual blending.
  Clear(kBlack);
  eng_main_device->EnableBlendingType(0);
  // The texture has no alpha channel of its own, so the blend factor comes from this level: 255 x
  // 0.5 over black gives about 127.
  white->SetAlphaLevel(0.5f);
  white->Draw();
  EXPECT_TRUE(Near(Pixel(320, 240), RGBA{127, 127, 127, 255}));
  eng_main_device->DisableBlending();
  white->RestoreColourAndAlpha();
  EndFrame();
}

TEST_F(Graphics, CornerColoursAtTheFourCorners) {
  StartFrame();
  EngTexture* white = Solid(kWhite);
  white->SetColour(0, 1, 0, 1);  // not applied with corner colours
  white->SetCornerColour(0, 1, 0, 0, 1);  // top left
  white->SetCornerColour(1, 0, 1, 0, 1);  // top right
  ColourRGBA blue = {0, 0, 1, 1};
  white->SetCornerColour(2, &blue);       // bottom right
  white->SetCornerColour(3, 1, 1, 0, 1);  // bottom left
  white->PositionRatioedAndDraw(0, 0, 640, 480);
  EXPECT_TRUE(Near(Pixel(1, 1), kRed)) << Pixel(1, 1);
  EXPECT_TRUE(Near(Pixel(638, 1), kGreen)) << Pixel(638, 1);
  EXPECT_TRUE(Near(Pixel(638, 478), kBlue)) << Pixel(638, 478);
  EXPECT_TRUE(Near(Pixel(1, 478), RGBA{255, 255, 0, 255})) << Pixel(1, 478);
  // The two triangles meet on the diagonal from top left to bottom right.
  EXPECT_TRUE(Near(Pixel(320, 240), RGBA{127, 0, 127, 255}, 3)) << Pixel(320, 240);
  EXPECT_TRUE(CurrentColourIsWhite());
  // Pure quads have no corner-colour form: the colour multiplier applies.
  Clear(kBlack);
  // The green set at the start was hidden by the corner colours but is still stored, and it shows
  // up here.
  white->PositionPureAndDraw(-1, -1, 2, 2);
  EXPECT_TRUE(Near(Pixel(1, 1), kGreen));
  EXPECT_TRUE(Near(Pixel(638, 478), kGreen));
  EndFrame();
}

// ---- Slices ------------------------------------------------------------------------------------------------

TEST_F(Graphics, ThreeSliceCapsKeepTheirWidth) {
  StartFrame();
  // Red left end, green middle, blue right end.
  imgfix::Pixels px = imgfix::Solid(64, 4, 3, 0, 255, 0);
  // Each end is 8 texels wide. The caps below take a tenth of the width, 6.4 texels, so they stay
  // within the red and blue ends.
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) {
      imgfix::Put(px, 64, 3, x, y, {255, 0, 0});
      imgfix::Put(px, 64, 3, 63 - x, y, {0, 0, 255});
    }
  EngTexture* t = Texture(64, 4, 3, px);
  // The same strip drawn 200 and 400 wide: the 32-wide caps look the same.
  std::vector<unsigned char> frames[2];
  const float widths[2] = {200, 400};
  for (int i = 0; i < 2; i++) {
    Clear(kBlack);
    t->PositionRatioed(100.0f, 200.0f, widths[i], 40.0f);
    t->DrawInPartsHorz(32, 0.1f, 1);
    frames[i] = Frame();
    // Drawing in parts moves the quad and its texture coordinates for each slice. Width,
    // coordinates and the full-coordinates flag must all be back afterwards, or the next plain
    // draw would show a single slice.
    EXPECT_EQ(t->AreFullTexCoordinatesSet(), 1);
    EXPECT_EQ(t->GetDrawWidth(), widths[i]);
    EXPECT_FLOAT_EQ(t->GetTCs()->left, 1.0f / 64);
  }
  for (int x = 100; x < 132; x++) {
    EXPECT_TRUE(Near(At(frames[0], x, 220), At(frames[1], x, 220))) << "left cap at " << x;
    // The right caps are compared from their own ends. The strips end at columns 300 and 500, so
    // for x = 100 the columns are 268 and 468, the first of each 32-wide cap.
    EXPECT_TRUE(Near(At(frames[0], 300 - 132 + x, 220), At(frames[1], 500 - 132 + x, 220))) << "right cap at " << x;
  }
  EXPECT_TRUE(Near(At(frames[0], 116, 220), kRed));
  EXPECT_TRUE(Near(At(frames[1], 484, 220), kBlue));
  EXPECT_TRUE(Near(At(frames[1], 300, 220), kGreen));
  EXPECT_TRUE(Near(At(frames[1], 300, 190), kBlack));  // y and height unchanged
  EXPECT_TRUE(Near(At(frames[1], 300, 245), kBlack));
  // Without the middle only the caps are drawn.
  Clear(kBlack);
  // The strip is still placed from column 100 with the width 400 of the last loop pass, so column
  // 300 falls in the gap between the caps.
  t->DrawInPartsHorz(32, 0.1f, 0);
  EXPECT_TRUE(Near(Pixel(300, 220), kBlack));
  EXPECT_TRUE(Near(Pixel(116, 220), kRed));
  // Part coordinates are put back as they were.
  t->SetTextureCoordinates(0.25f, 0, 0.75f, 1);
  t->DrawInPartsHorz(32, 0.1f, 1);
  EXPECT_EQ(t->AreFullTexCoordinatesSet(), 0);
  EXPECT_FLOAT_EQ(t->GetTCs()->left, 0.25f);
  EXPECT_FLOAT_EQ(t->GetTCs()->right, 0.75f);
  EndFrame();
}

// ---- Triangle lists -------------------------------------------------------------------------------------------

// A triangle over a 100 x 100 cell of the virtual screen whose column and
// row are given; front-facing as stored.
void Cell(EngTriangleList& list, unsigned i, int col, int row) {
  // Cells are 120 units apart, leaving gaps of 20. Column 1, row 0 starts at (140, 20). The right
  // angle is at the top left, so a sample 25 units in both ways is inside: 25 + 25 is less than
  // 100.
  float x = 20.0f + col * 120.0f, y = 20.0f + row * 120.0f;
  list.SetPositionsRatioed(i, x, y, 0, x + 100, y, 0, x, y + 100, 0);
}
TEST_F(Graphics, TriangleListTypesThatDrawAndThoseThatDoNot) {
  StartFrame(kBlack);
  EngTexture* blue = Solid(kBlue);
  EngTexture* white = Solid(kWhite);
  // A pixel well inside the triangle of a cell.
  auto CellPixel = [](int col, int row) { return Pixel(20 + col * 120 + 25, 20 + row * 120 + 25); };

  EngTriangleList plain, lit, tinted, coloured;
  ASSERT_EQ(plain.Create(ENG_TRIANGLE_LIST_POS, nullptr, 1), 1);
  Cell(plain, 0, 0, 0);
  // A list of bare positions brings neither texture nor colour, so the caller's OpenGL state
  // decides: texturing off and red. The draw afterwards leaves texturing on and the colour white.
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 0, 0, 1);
  plain.SetupAndDraw();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(CurrentColourIsWhite());
  EXPECT_TRUE(Near(CellPixel(0, 0), kRed)) << CellPixel(0, 0);

  ASSERT_EQ(lit.Create(ENG_TRIANGLE_LIST_POS_NORM_TEX, blue, 1), 1);
  Cell(lit, 0, 1, 0);
  // All three corners use the middle of the texture, so the triangle has one flat colour and
  // filtering plays no part.
  lit.SetTextureCoordinates(0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
  lit.SetupAndDraw();
  EXPECT_TRUE(Near(CellPixel(1, 0), kBlue)) << CellPixel(1, 0);

  ASSERT_EQ(tinted.Create(ENG_TRIANGLE_LIST_POS_TEX_COL, white, 1), 1);
  Cell(tinted, 0, 2, 0);
  tinted.SetTextureCoordinates(0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
  // The triangle colour multiplies the texture, and white times (1, 0, 1) gives magenta.
  tinted.SetColour(0, 1, 0, 1, 1);
  tinted.SetupAndDraw();
  EXPECT_TRUE(Near(CellPixel(2, 0), RGBA{255, 0, 255, 255})) << CellPixel(2, 0);

  ASSERT_EQ(coloured.Create(ENG_TRIANGLE_LIST_POS_COL, nullptr, 4), 1);
  for (unsigned i = 0; i < 4; i++) {
    Cell(coloured, i, static_cast<int>(i), 1);
    coloured.SetColour(i, 0, 1, 0, 1);
  }
  // The arguments are a first triangle and a count: triangles 2 and 3 are drawn, while 0 and 1
  // stay black.
  coloured.SetupAndDrawPart(2, 2);
  EXPECT_TRUE(Near(CellPixel(0, 1), kBlack));
  EXPECT_TRUE(Near(CellPixel(1, 1), kBlack));
  EXPECT_TRUE(Near(CellPixel(2, 1), kGreen));
  EXPECT_TRUE(Near(CellPixel(3, 1), kGreen));
  // A run beyond the end stops at the last triangle.
  coloured.SetupForDrawing();
  // The split form needs the setup before it and the cleanup after it. Triangle 0 was skipped
  // above, so its turning green shows that the oversized run was shortened and not refused.
  coloured.DrawTrianglesSet(0, 99);
  coloured.CleanupAfterDrawing();
  EXPECT_TRUE(Near(CellPixel(0, 1), kGreen));

  for (EngTriangleListType type :
       {ENG_TRIANGLE_LIST_POS_TEX, ENG_TRIANGLE_LIST_POS_NORM_COL, ENG_TRIANGLE_LIST_POS_NORM_TEX_COL}) {
    EngTriangleList list;
    // Creating these types succeeds. They are turned down only when drawn, with a message and no
    // pixels, in a row of cells that nothing else uses.
    ASSERT_EQ(list.Create(type, white, 1), 1);
    Cell(list, 0, 0, 2);
    list.SetupAndDraw();
    EXPECT_TRUE(LogHas("Type " + std::to_string(static_cast<int>(type)) + " not implemented yet"));
    EXPECT_TRUE(Near(CellPixel(0, 2), kBlack));
  }
  EndFrame();
}

// ---- Dimming ----------------------------------------------------------------------------------------------------

TEST_F(Graphics, DimmingDarkensTheViewportAndPutsTheStateBack) {
  // Start is used in place of StartFrame so that 2D mode is not entered, and the first half can
  // check that dimming enters and leaves it by itself.
  Start(640, 480);
  EngDevice* d = eng_main_device;
  ASSERT_EQ(d->BeginRendering(), 1);
  struct Case {
    float darkness;
    int value;
  } cases[] = {{0.0f, 255}, {0.5f, 127}, {1.0f, 0}, {0.75f, 64}};
  // A white screen should end at 255 x (1 - darkness). For 0.75 that is 63.75, listed as 64, and
  // for 0.5 it is 127.5, listed as 127.
  for (const Case& c : cases) {
    Clear(kWhite);
    EngDimDarkenScreen(c.darkness);
    RGBA expect = {c.value, c.value, c.value, 255};
    EXPECT_TRUE(Near(Pixel(320, 240), expect)) << c.darkness << ": " << Pixel(320, 240);
    EXPECT_TRUE(Near(Pixel(3, 3), expect));
  }
  // Outside 2D mode it leaves 2D mode, lighting, depth and blending as they were.
  EXPECT_EQ(d->Is2dPrepared(), 0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(CurrentColourIsWhite());
  // Inside 2D mode it stays there; blending with its own factors is put back.
  d->PrepareFor2D(1);
  // Adding factors are a telling choice: black added to white stays white, so the black result
  // below proves that dimming used its own factors before putting these back.
  d->EnableSpecificBlending(GL_ONE, GL_ONE);
  Clear(kWhite);
  EngDimDarkenScreen(1.0f);
  EXPECT_TRUE(Near(Pixel(320, 240), kBlack));
  EXPECT_EQ(d->Is2dPrepared(), 1);
  char on = 0;
  int src = 0, dest = 0;
  // The state is checked twice, in the device's record and then in OpenGL itself, because the two
  // could drift apart if one were restored without the other.
  d->GetBlendingState(&on, &src, &dest);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dest, GL_ONE);
  GLint v = 0;
  glGetIntegerv(GL_BLEND_SRC, &v);
  EXPECT_EQ(v, GL_ONE);
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ONE);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  d->DisableBlending();
  // Only the current viewport darkens.
  Clear(kWhite);
  d->SetViewportToSize(0, 0, 320, 240);
  EngDimDarkenScreen(1.0f);
  // The full viewport is restored before the search, and the black box found must match the small
  // viewport exactly.
  d->SetViewportFullScreen();
  Box b = Find(kBlack);
  ExpectBox(b, 0, 0, 319, 239);
  // The level overlay.
  Clear(kWhite);
  // Setting the level draws nothing by itself as far as the caller need care: EngDimDo applies it,
  // and after EngDimTurnOff the same call leaves white as it is.
  EngDimSetLevel(0.5f);
  EngDimDo();
  EXPECT_TRUE(Near(Pixel(320, 240), RGBA{127, 127, 127, 255}));
  EngDimTurnOff();
  Clear(kWhite);
  EngDimDo();
  EXPECT_TRUE(Near(Pixel(320, 240), kWhite));
  EndFrame();
}

// ---- Upload, read-back and copies ------------------------------------------------------------------------------

TEST_F(Graphics, AnUploadOpenGLRefusesLeavesNoTexture) {
  StartFrame();
  EngTexture t;
  // The test relies on a driver whose texture size limit is below the widths used here, 32768 and
  // then 20000.
  EXPECT_EQ(t.CreateEmptyTexture(32768, 1, 0), 0);
  EXPECT_TRUE(LogHas("glTexImage2D() error"));
  EXPECT_EQ(t.IsOk(), 0);
  // The OpenGL record survives the failure, but with no name and not marked as created, so nothing
  // is left for a later delete or draw to pick up.
  ASSERT_NE(t.gl, nullptr);
  EXPECT_EQ(t.gl->gl_created, 0);
  EXPECT_EQ(t.gl->gl_name, 0u);
  // The upload error has already been fetched by the engine. Left pending, it would be reported by
  // the next, unrelated check.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The whole load frees the image too and the handle can load again.
  EngTga wide;
  ASSERT_EQ(wide.CreateWithColour(20000, 1, 32, 1, 0, 0, 1), 1);
  EngTexture u;
  EXPECT_EQ(u.LoadFromTgaData(&wide, 1, 2), 0);
  EXPECT_EQ(u.IsOk(), 0);
  EXPECT_EQ(u.IsTextureLoadedToMemory(), 0);
  EngTga small;
  ASSERT_EQ(small.CreateWithColour(8, 8, 32, 1, 0, 0, 1), 1);
  // The same handle is used again on purpose: after a failure it accepts a new image, whereas
  // after a success a second load is refused.
  EXPECT_EQ(u.LoadFromTgaData(&small, 1, 2), 1);
  EXPECT_EQ(u.IsOk(), 1);
  EXPECT_EQ(u.LoadFromTgaData(&small, 1, 2), 0);
  EXPECT_TRUE(LogHas("Texture already created"));
  EndFrame();
}

TEST_F(Graphics, ReadBackWriteBackAndAlphaCopy) {
  StartFrame();
  imgfix::Pixels px = imgfix::Solid(4, 4, 4, 255, 0, 0, 255);
  imgfix::Put(px, 4, 4, 1, 0, {255, 255, 255, 128});
  EngTexture* a = Texture(4, 4, 4, px, 1, 2);
  unsigned char* data = a->AllocAndGetTextureImageData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(a->IsTextureImageDataAllocated(), 1);
  EXPECT_EQ(a->GetAllocatedTextureImageDataSize(), 64);
  // The second texel went in as white with alpha 128 and comes back as 128 in all four bytes, so
  // this kind of load multiplies colour by alpha: 255 x 128 / 255 = 128.
  EXPECT_EQ(std::vector<unsigned char>(data, data + 8), (std::vector<unsigned char>{255, 0, 0, 255, 128, 128, 128, 128}));
  data[0] = 7;
  ASSERT_EQ(a->UpdateTextureFromAllocatedImageData(), 1);
  // Freeing the copy before reading again makes sure that the 7 comes from the texture and not
  // from the edited buffer.
  a->FreeAllocatedTextureImageData();
  EXPECT_EQ(a->IsTextureImageDataAllocated(), 0);
  data = a->AllocAndGetTextureImageData();
  EXPECT_EQ(data[0], 7);
  a->FreeAllocatedTextureImageData();

  // Alpha of a 2 x 2 pattern onto an 8 x 8 texture of alpha 0, whole onto
  // whole: each source texel covers 4 x 4 target texels; larger alphas stay.
  imgfix::Pixels pattern = imgfix::Solid(2, 2, 4, 0, 0, 0, 0);
  imgfix::Put(pattern, 2, 4, 0, 0, {0, 0, 0, 200});
  imgfix::Put(pattern, 2, 4, 1, 1, {0, 0, 0, 100});
  EngTexture* from = Texture(2, 2, 4, pattern, 1, 2);
  imgfix::Pixels target = imgfix::Solid(8, 8, 4, 0, 0, 0, 0);
  imgfix::Put(target, 8, 4, 7, 7, {0, 0, 0, 255});
  EngTexture* to = Texture(8, 8, 4, target, 1, 2);
  // A width and height of -1 stand for the whole texture, on the source side and on the target
  // side.
  ASSERT_EQ(to->CopyAlphaChannelFromAnotherTexture(from, 0, 0, -1, -1, 0, 0, -1, -1), 1);
  data = to->AllocAndGetTextureImageData();
  // The lambda holds data by reference, so it follows the pointer when it is reassigned for to2.
  // It assumes rows of 8 texels with four bytes each, and must not be called after the buffer is
  // freed.
  auto alpha = [&](int x, int y) { return static_cast<int>(data[(y * 8 + x) * 4 + 3]); };
  EXPECT_EQ(alpha(0, 0), 200);
  EXPECT_EQ(alpha(3, 3), 200);
  EXPECT_EQ(alpha(4, 3), 0);
  EXPECT_EQ(alpha(4, 4), 100);
  // The source offers 100 here, less than the 255 already stored, so the larger value stays.
  EXPECT_EQ(alpha(7, 7), 255);
  to->FreeAllocatedTextureImageData();
  // y counts from the bottom of the picture: the rectangle (0, 0, 4, 4) is
  // the bottom-left quarter, stored rows 4 to 7.
  EngTexture* to2 = Texture(8, 8, 4, imgfix::Solid(8, 8, 4, 0, 0, 0, 0), 1, 2);
  ASSERT_EQ(to2->CopyAlphaChannelFromAnotherTexture(from, 0, 0, 2, 2, 0, 0, 4, 4), 1);
  data = to2->AllocAndGetTextureImageData();
  // Two source texels over four target texels make blocks of 2 x 2. The 200 lands in the upper
  // left of the quarter and the 100 in its lower right, so the pattern is not turned over.
  EXPECT_EQ(alpha(0, 4), 200);
  EXPECT_EQ(alpha(3, 7), 100);
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(5, 5), 0);
  to2->FreeAllocatedTextureImageData();

  EngTexture* rgb = Solid(kRed, 4, 4);
  EXPECT_EQ(to->CopyAlphaChannelFromAnotherTexture(rgb, 0, 0, -1, -1, 0, 0, -1, -1), 0);
  EXPECT_TRUE(LogHas("3 channels (from) not supported"));
  // Offset 1 plus width 2 is 3, past the source width of 2. The target case below fails likewise,
  // as 5 + 4 = 9 is more than 8.
  EXPECT_EQ(to->CopyAlphaChannelFromAnotherTexture(from, 1, 0, 2, 2, 0, 0, -1, -1), 0);
  EXPECT_TRUE(LogHas("Invalid from sizes"));
  EXPECT_EQ(to->CopyAlphaChannelFromAnotherTexture(from, 0, 0, -1, -1, 5, 0, 4, 4), 0);
  EXPECT_TRUE(LogHas("Invalid to sizes"));
  EXPECT_EQ(to->CopyAlphaChannelFromAnotherTexture(nullptr, 0, 0, -1, -1, 0, 0, -1, -1), 0);
  EXPECT_TRUE(LogHas("From texture not ok"));
  // The refused copies must not leave the target's read-back buffer allocated.
  EXPECT_EQ(to->IsTextureImageDataAllocated(), 0);
  EndFrame();
}

TEST_F(Graphics, ScreenCaptureIsStoredUpright) {
  StartFrame(kBlack);
  EngTexture* red = Solid(kRed);
  EngTexture* blue = Solid(kBlue);
  red->PositionRatioedAndDraw(0, 0, 640, 240);
  blue->PositionRatioedAndDraw(0, 240, 640, 240);
  EngTexture capture;
  TexCoords out = {};
  ASSERT_EQ(capture.CreateFromScreen(&out), 1);
  // The 640 x 480 screen is stored in the next powers of two, 1024 x 512, and the out rectangle
  // marks the used part: 0.625 across and 0.9375 down.
  EXPECT_EQ(capture.GetWidth(), 1024);
  EXPECT_EQ(capture.GetHeight(), 512);
  EXPECT_FLOAT_EQ(out.left, 0.0f);
  EXPECT_FLOAT_EQ(out.top, 0.0f);
  EXPECT_FLOAT_EQ(out.right, 640.0f / 1024);
  EXPECT_FLOAT_EQ(out.bottom, 480.0f / 512);
  Clear(kBlack);
  // The out rectangle is not applied here, yet the capture fills the screen up to the far corner.
  // The texture therefore already carries coordinates for the used part.
  capture.PositionRatioedAndDraw(0, 0, 640, 480);
  EXPECT_TRUE(Near(Pixel(320, 100), kRed)) << Pixel(320, 100);
  EXPECT_TRUE(Near(Pixel(320, 380), kBlue)) << Pixel(320, 380);
  EXPECT_TRUE(Near(Pixel(5, 5), kRed));
  EXPECT_TRUE(Near(Pixel(634, 474), kBlue));
  EndFrame();
}

TEST_F(Graphics, ImageBufferFromATextureAndBack) {
  StartFrame();
  imgfix::Pixels px = imgfix::Solid(4, 2, 4, 0, 0, 0, 255);
  for (int x = 0; x < 4; x++) {
    // Red differs in every texel, 0 to 30 in the first row and 40 to 43 in the second, so a single
    // red byte tells which texel was copied.
    imgfix::Put(px, 4, 4, x, 0, {10 * x, 20, 30, 255});
    imgfix::Put(px, 4, 4, x, 1, {40 + x, 50, 60, 255});
  }
  EngTexture* t = Texture(4, 2, 4, px, 1, 2);
  EngTga tga;
  ASSERT_EQ(tga.CreateWithColour(8, 4, 32, 0, 0, 0, 1), 1);
  ASSERT_EQ(tga.FillFromTexture(0, 0, -1, -1, t, 0, 0, -1, -1, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 1);
  const unsigned char* b = tga.GetData();
  // Each texel twice in both directions, bytes blue, green, red, alpha.
  EXPECT_EQ(std::vector<unsigned char>(b, b + 8), (std::vector<unsigned char>{30, 20, 0, 255, 30, 20, 0, 255}));
  // Column 2 of the 8-wide buffer comes from texel 1, whose red is 10. Row 3, column 7 comes from
  // the last texel of the second row, 43. Red is at offset 2 because blue is stored first.
  EXPECT_EQ(b[(0 * 8 + 2) * 4 + 2], 10);
  EXPECT_EQ(b[(3 * 8 + 7) * 4 + 2], 43);
  EXPECT_EQ(b[(2 * 8 + 0) * 4 + 0], 60);
  // Flipped: the texture's last row comes first.
  ASSERT_EQ(tga.FillFromTexture(0, 0, -1, -1, t, 0, 0, -1, -1, 0, 1, ENG_TGA_ALPHA_COPY, 1.0f), 1);
  EXPECT_EQ(tga.GetData()[2], 40);

  // The buffer into a texture of its size, and a texture saved as a file.
  EngTexture* target = Texture(8, 4, 4, imgfix::Solid(8, 4, 4, 0, 0, 0, 255), 1, 2);
  ASSERT_EQ(tga.FillTexture_GL(target), 1);
  unsigned char* texels = target->AllocAndGetTextureImageData();
  // The buffer still holds the flipped picture, so its first texel is the one with red 40. Reading
  // it back in red, green, blue order shows that the upload swapped the bytes.
  EXPECT_EQ(std::vector<unsigned char>(texels, texels + 4), (std::vector<unsigned char>{40, 50, 60, 255}));
  target->FreeAllocatedTextureImageData();
  EXPECT_EQ(tga.FillTexture_GL(t), 0);
  EXPECT_TRUE(LogHas("Incompatible texure and data [8x4x32 != 4x2x32]"));

  EngTga empty;
  std::string file = dir.File("texture.tga");
  // Saving from a texture needs an image object that holds nothing yet. The filled one is refused
  // further down.
  ASSERT_EQ(empty.SaveToFileFromTexture(file.c_str(), t), 1);
  std::string bytes = testsupport::ReadFile(file);
  // An 18-byte TGA header is followed by 4 x 2 pixels of four bytes. Bytes 12 and 14 are the low
  // bytes of width and height.
  ASSERT_EQ(bytes.size(), 18u + 32u);
  EXPECT_EQ(bytes[12], 4);
  EXPECT_EQ(bytes[14], 2);
  // Bottom row first: (40, 50, 60) as 60, 50, 40, 255.
  EXPECT_EQ(bytes.substr(18, 4), std::string("\x3c\x32\x28\xff", 4));
  // One row takes 16 bytes, so this is the first pixel of the top row: (0, 20, 30) stored as 30,
  // 20, 0, 255.
  EXPECT_EQ(bytes.substr(18 + 16, 4), std::string("\x1e\x14\x00\xff", 4));
  EXPECT_EQ(tga.SaveToFileFromTexture(file.c_str(), t), 0);
  EXPECT_TRUE(LogHas("Invalid parameters"));
  EngTga copy;
  ASSERT_EQ(copy.CreateFromTexture(t), 1);
  EXPECT_EQ(copy.GetWidth(), 4);
  EXPECT_EQ(copy.GetData()[(1 * 4 + 3) * 4 + 2], 43);
  EndFrame();
}

// ---- Lights ---------------------------------------------------------------------------------------------------

TEST_F(Graphics, TheResetPutsTheLightRecordsAndTheViewerModel) {
  // Both globals are changed before Start, so the values seen afterwards show what the device's
  // reset does with them.
  elgl_point_lights[1].pos[0] = 99;
  elgl_use_local_specular_view_model = 0;
  Start(640, 480);
  EXPECT_EQ(elgl_point_lights[1].pos[0], -10.0f);
  // Starting from -1 makes a query that writes nothing fail the check.
  GLint v = -1;
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &v);
  EXPECT_EQ(v, 0);
  EngLightsSetSpecularColourLocalViewpoint(1);
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &v);
  EXPECT_EQ(v, 1);
  // The reset applies the chosen viewer model again and does not fall back to 0, so a choice made
  // at run time outlives it.
  eng_main_device->MiscResetVariables();
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &v);
  EXPECT_EQ(v, 1);
  EngLightsSetSpecularColourLocalViewpoint(0);
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
