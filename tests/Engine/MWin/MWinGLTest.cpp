// The toolkit drawing on a real window under X with the engine's OpenGL
// device, read back from the back buffer before the swap: texture buttons
// from a generated atlas of flat colours (states with their multipliers, a
// 9-slice button), the crop at a window's edge, the darkening behind a
// popup and the popup over everything, the pillar of a 16:9 window, the same
// picture after the device was made again, text in a font made from a file,
// and the length of a fade.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinFonts.h"
#include "MWinScreens.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

namespace {

#define VERA_BOLD "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf"

const RGBA kYellow = {255, 255, 0, 255};
const RGBA kMagenta = {255, 0, 255, 255};
const RGBA kCyan = {0, 255, 255, 255};
const RGBA kOrange = {255, 128, 0, 255};
const RGBA kNavy = {0, 0, 128, 255};

// The atlas: 256 x 256 in cells of 64 (a quarter in texture coordinates).
// Row 0: red, green, blue, yellow (the four looks of "Push"); row 1: the
// 9-slice cell (a magenta border of 16 around cyan), white, orange, navy.
std::string MakeAtlas(const std::string& file) {
  const int size = 256, cell = 64;
  imgfix::Pixels px(size * size * 4, 0);
  const RGBA cells[2][4] = {{kRed, kGreen, kBlue, kYellow}, {kMagenta, kWhite, kOrange, kNavy}};
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      int cx = x / cell, cy = y / cell;
      RGBA c = cy < 2 ? cells[cy][cx] : kBlack;
      if (cy == 1 && cx == 0) {
        int ix = x % cell, iy = y % cell;
        if (ix >= 16 && ix < 48 && iy >= 16 && iy < 48) c = kCyan;
      }
      imgfix::Put(px, size, 4, x, y, {c.r, c.g, c.b, 255});
    }
  }
  testsupport::WriteFile(file, imgfix::Tga(size, size, 4, px));
  return file;
}

class MWinGL : public GLWindowTest {
 protected:
  void TearDown() override {
    delete screens;
    screens = nullptr;
    if (mw) mw->Destroy();
    delete mw;
    mw = nullptr;
    GLWindowTest::TearDown();
  }

  // The window, the toolkit on with the atlas, and the texture buttons.
  void StartToolkit(int width, int height) {
    Start(width, height);
    mw = new MWin(nullptr);
    MWinTextures* t = mw->GetTextures();
    ASSERT_EQ(t->AddTexture("Atlas", MakeAtlas(dir.File("atlas.tga")).c_str(), 1, 2), 1);
    const float q = 0.25f;
    ASSERT_NE(t->AddTextureButton("Push", "Atlas", 0, 0, q, q, "Atlas", q, 0, 2 * q, q, "Atlas", 2 * q, 0, 3 * q, q,
                                  "Atlas", 3 * q, 0, 4 * q, q),
              nullptr);
    ASSERT_NE(t->AddTextureButton("Slice", "Atlas", 0, q, q, 2 * q), nullptr);
    ASSERT_EQ(t->SetTexButDrawStyle("Slice", 2, 0.25f, 16, 2, 0.25f, 12), 1);
    ASSERT_NE(t->AddTextureButton("White", "Atlas", q, q, 2 * q, 2 * q), nullptr);
    ASSERT_NE(t->AddTextureButton("Orange", "Atlas", 2 * q, q, 3 * q, 2 * q), nullptr);
    ASSERT_NE(t->AddTextureButton("Navy", "Atlas", 3 * q, q, 4 * q, 2 * q), nullptr);
    ASSERT_EQ(t->SetStandardTextureToTexBut(MWIN_STD_TEX_PUSH_BUTTON, "Push"), 1);
    MWinFontParams params = {};
    params.point_size = 24;
    params.min_char = 32;
    params.max_char = 126;
    params.x_scale = params.y_scale = 1;
    ASSERT_EQ(mw->GetFonts()->AddUserFont("Main", VERA_BOLD, &params), 0);
    ASSERT_EQ(mw->Startup(), 1);
    ASSERT_EQ(t->AreTexturesLoaded(), 1);
    ASSERT_EQ(mw->GetFonts()->AreFontsLoaded(), 1);
  }

  MWinWindow* Window(const char* collection, const char* id, float x, float y, float w, float h, const char* back) {
    MWinCollection* c = mw->GetCollectionFromID(collection, 0);
    if (!c) c = mw->GetDesktop()->AddCollection(collection);
    MWinWindowCreateInfo info;
    MWinWindowCreateInfoSetDefaults(&info);
    info.x = x;
    info.y = y;
    info.width = w;
    info.height = h;
    MWinCopyID(info.back_texbut, back);
    return c->AddWindow(id, &info);
  }

  // One frame as the program draws the toolkit: both passes.
  void DrawFrame(RGBA clear = kBlack) {
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    Clear(clear);
    mw->RenderMain();
    mw->RenderPopups();
  }

  // A pixel by virtual-screen position (the window is 640 x 480 unless
  // said otherwise).
  static RGBA At(float vx, float vy) {
    return Pixel(static_cast<int>(vx * eng_main_window_width / 640.0f),
                 static_cast<int>(vy * eng_main_window_height / 480.0f));
  }

  MWin* mw = nullptr;
  MWinScreens* screens = nullptr;
};

#define EXPECT_NEAR_RGB(actual, expected) EXPECT_TRUE(Near(actual, expected)) << (actual) << " wanted " << (expected)

TEST_F(MWinGL, PushButtonLooksWithMultipliers) {
  StartToolkit(640, 480);
  ASSERT_EQ(mw->GetTextures()->SetTextureButtonStateColourMultiplier("Push", MWIN_TEX_STATE_HIGHLIGHTED, 0.5f), 1);
  ASSERT_EQ(mw->GetTextures()->SetTextureButtonStateColourMultiplier("Push", MWIN_TEX_STATE_DISABLED, 1, 0, 1, 1), 1);
  MWinWindow* w = Window("C", "W", 0, 0, 640, 480, MWIN_TEXBUT_NONE);
  const RGBA expected[4] = {kRed, {0, 128, 0, 255}, kBlue, {255, 0, 0, 255}};
  for (int s = 0; s < 4; s++) {
    MWinButton* b =
        w->AddButton(("B" + std::to_string(s)).c_str(), MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "", 40 + 140 * s, 200,
                     100, 60);
    b->SetOverrideRenderState(s);
  }
  // A button colour multiplies the look's colour.
  MWinButton* tinted = w->AddButton("T", MWIN_BUTTON_PUSH, "Push", "", 40, 320, 100, 60);
  tinted->SetColour(1, 0.5f, 1, 1);
  tinted->SetOverrideRenderState(MWIN_TEX_STATE_HIGHLIGHTED);
  DrawFrame();
  for (int s = 0; s < 4; s++) EXPECT_NEAR_RGB(At(90 + 140 * s, 230), expected[s]);
  EXPECT_NEAR_RGB(At(90, 350), (RGBA{0, 64, 0, 255}));
  EXPECT_NEAR_RGB(At(20, 20), kBlack);
  EndFrame();
}

TEST_F(MWinGL, NineSliceKeepsItsCaps) {
  StartToolkit(640, 480);
  MWinWindow* w = Window("C", "W", 0, 0, 640, 480, MWIN_TEXBUT_NONE);
  w->AddButton("S", MWIN_BUTTON_PUSH, "Slice", "", 100, 100, 200, 100);
  DrawFrame();
  // Caps 16 wide and 16 tall (12 x 4/3) hold the border; the middle the
  // centre. Stretched, the border would be 50 wide and 25 tall.
  EXPECT_NEAR_RGB(At(108, 150), kMagenta);
  EXPECT_NEAR_RGB(At(130, 150), kCyan);
  EXPECT_NEAR_RGB(At(200, 108), kMagenta);
  EXPECT_NEAR_RGB(At(200, 122), kCyan);
  EXPECT_NEAR_RGB(At(292, 192), kMagenta);
  EXPECT_NEAR_RGB(At(200, 150), kCyan);
  EndFrame();
}

TEST_F(MWinGL, ButtonsAreCroppedToTheirWindow) {
  StartToolkit(640, 480);
  MWinWindow* w = Window("C", "W", 100, 100, 200, 100, "Navy");
  w->AddButton("Over", MWIN_BUTTON_PUSH, "Push", "", 150, 20, 100, 30);
  DrawFrame();
  EXPECT_NEAR_RGB(At(270, 135), kRed);
  EXPECT_NEAR_RGB(At(150, 180), kNavy);
  EXPECT_NEAR_RGB(At(320, 135), kBlack) << "beyond the window's edge";
  EndFrame();
}

TEST_F(MWinGL, PopupOverADarkenedScreen) {
  StartToolkit(640, 480);
  mw->PopupSetupTexturesAndFonts("Orange", "Orange", "Main", "Push", "Main", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                 -1, static_cast<MWinTextAlign>(-1));
  MWinWindow* w = Window("SCREEN", "W", 0, 0, 640, 480, "White");
  w->AddButton("Middle", MWIN_BUTTON_PUSH, "Navy", "", 300, 230, 40, 20);
  DrawFrame();
  EXPECT_NEAR_RGB(At(20, 20), kWhite);
  EXPECT_NEAR_RGB(At(320, 240), kNavy);
  EndFrame();
  ASSERT_EQ(mw->PopupMessage(nullptr, "  "), 1);
  const MWinArea* box = mw->GetPopupWindow()->GetActualArea();
  DrawFrame();
  EXPECT_NEAR_RGB(At(20, 20), (RGBA{128, 128, 128, 255}));
  // The popup's window lies over the screen's button, undimmed.
  EXPECT_NEAR_RGB(At(box->x + 4, box->y + box->height * 0.5f), kOrange);
  // Its button is drawn on it, normal or (under the pointer) highlighted.
  const MWinArea* ok = mw->GetPopupState()->ok_button->GetActualArea();
  RGBA on_ok = At(ok->x + 4, ok->y + ok->height * 0.5f);
  EXPECT_TRUE(Near(on_ok, kRed) || Near(on_ok, kGreen)) << on_ok;
  EndFrame();
  mw->PopupTurnOff();
  DrawFrame();
  EXPECT_NEAR_RGB(At(20, 20), kWhite);
  EndFrame();
}

TEST_F(MWinGL, WidescreenPillar) {
  // 16:9: the 4:3 screen of the toolkit is x 80..560 of the 640 units.
  StartToolkit(960, 540);
  ASSERT_FLOAT_EQ(eng_main_window_x_widescreen_ratio, 0.75f);
  Window("C", "W", 0, 0, 640, 480, "White");
  DrawFrame();
  EXPECT_NEAR_RGB(Pixel(110, 270), kBlack);
  EXPECT_NEAR_RGB(Pixel(130, 270), kWhite);
  EXPECT_NEAR_RGB(Pixel(830, 270), kWhite);
  EXPECT_NEAR_RGB(Pixel(850, 270), kBlack);
  EndFrame();
}

TEST_F(MWinGL, SamePictureAfterTheDeviceWasMadeAgain) {
  StartToolkit(640, 480);
  MWinWindow* w = Window("C", "W", 0, 0, 640, 480, "Navy");
  w->AddButton("S", MWIN_BUTTON_PUSH, "Slice", "Text", 100, 100, 200, 100);
  MWinButton* custom = w->AddButton("Custom", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "", 400, 100, 100, 100);
  ASSERT_EQ(custom->SetBackTexButToCustom(MWIN_TEX_STATE_NORMAL, dir.File("atlas.tga").c_str(), 1, 2, 0, 0.5f, 0,
                                          0.75f, 0.25f, 1, 1, 1, 1),
            1);
  const float probes[][2] = {{108, 150}, {200, 150}, {20, 20}, {450, 150}};
  auto sample = [&] {
    std::vector<RGBA> out;
    DrawFrame();
    for (const auto& p : probes) out.push_back(At(p[0], p[1]));
    EndFrame();
    return out;
  };
  std::vector<RGBA> before = sample();
  EXPECT_NEAR_RGB(before[3], kBlue);
  mw->DestroyGraphicsObjects();
  ASSERT_EQ(eng_main_window->RecreateDevice(), 1);
  ASSERT_EQ(mw->CreateGraphicsObjects(), 1);
  std::vector<RGBA> after = sample();
  for (size_t i = 0; i < before.size(); i++) EXPECT_NEAR_RGB(after[i], before[i]);
}

TEST_F(MWinGL, TextInAFontMadeFromItsFile) {
  StartToolkit(640, 480);
  // Not cropped, so that a line that did not fit would show.
  mw->SetCropButtons(0);
  MWinWindow* w = Window("C", "W", 0, 0, 640, 480, MWIN_TEXBUT_NONE);
  MWinButton* label = w->AddButton("L", MWIN_BUTTON_PUSH, "Navy", "HELLO", 100, 100, 200, 40);
  label->SetFont("Main");
  label->SetTextColour(1, 1, 1, 1);
  label->SetTextScale(0.5f, 0.5f);
  MWinButton* squeezed = w->AddButton("Q", MWIN_BUTTON_PUSH, "Navy", std::string(30, 'W').c_str(), 100, 200, 120, 40);
  squeezed->SetFont("Main");
  squeezed->SetTextColour(1, 1, 1, 1);
  squeezed->SetTextScale(0.5f, 0.5f);
  auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  squeezed->Hide();
  DrawFrame();
  PixelBox hello = BoxOf(Frame(), white);
  EndFrame();
  ASSERT_FALSE(hello.Empty()) << "text was drawn";
  EXPECT_GE(hello.x0, 100);
  EXPECT_LE(hello.x1, 300);
  EXPECT_GE(hello.y0, 100);
  EXPECT_LE(hello.y1, 140);
  EXPECT_NEAR(hello.CentreX(), 200, 6) << "centred";
  label->Hide();
  MWinShowButton(squeezed, 1);
  DrawFrame();
  PixelBox line = BoxOf(Frame(), white);
  EndFrame();
  ASSERT_FALSE(line.Empty());
  EXPECT_GE(line.x0, 100) << "squeezed into its button";
  EXPECT_LE(line.x1, 220);
  EXPECT_GT(line.x1 - line.x0, 60) << "yet still a long line";
}

// A display that shows frames at its refresh of 60 a second: the swap
// returns at the next refresh. The clock is the test's, so that the time a
// frame takes is the refresh's alone, whatever the machine does meanwhile.
void (*real_swap)(EngDevice*) = nullptr;
double refresh_start = 0;
void SwapAtTheRefresh(EngDevice* device) {
  real_swap(device);
  double now = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  double ticks = std::floor((now - refresh_start) * 60.0 + 1e-9) + 1;
  EngMainSleep(refresh_start + ticks / 60.0 - now);
}

TEST_F(MWinGL, AFadeTakesAboutNineFramesAtSixtyAFrame) {
  StartToolkit(640, 480);
  screens = new MWinScreens(mw, 1);
  int frames = 0;
  test_game.on_render = [&] { frames++; };
  real_swap = eng_device_hooks.swap_buffers;
  eng_device_hooks.swap_buffers = SwapAtTheRefresh;
  eng_main_frame_rate = 60;
  TestClockInstall();
  int counts[2] = {0, 0};
  for (int direction = -1, i = 0; direction <= 1; direction += 2, i++) {
    frames = 0;
    refresh_start = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
    screens->Fade(static_cast<char>(direction));
    counts[i] = frames;
  }
  frames = 0;
  eng_main_frame_rate = 1;
  screens->Fade(-1);
  eng_device_hooks.swap_buffers = real_swap;
  test_game.on_render = nullptr;
  // One timed frame, then 0.15 s worth.
  for (int count : counts) {
    EXPECT_GE(count, 9) << counts[0] << " " << counts[1];
    EXPECT_LE(count, 11);
  }
  EXPECT_EQ(frames, 0) << "no fade at a frame rate of 1";
}

}  // namespace
