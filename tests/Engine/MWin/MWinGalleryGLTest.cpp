// A gallery of every control kind the game uses, drawn on a real window
// under X with the engine's OpenGL device: a push button, a static text,
// check boxes, choices in both modes, a text field being edited, a panel
// with its sidebar, and a tab panel with its title row, its rows and its own
// scrollbar. Every standard slot draws its own flat colour from a generated
// atlas, so a pixel read back from the back buffer tells which look drew
// there. The frame is kept as a picture (MWIN_ARTEFACT_DIR/mwin_gallery.png)
// for people to look at.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinFonts.h"
#include "MWinTabPanel.h"
#include "MWinTextures.h"
#include "MWinVertScrollbar.h"
#include "MWinWindow.h"

namespace {

#define VERA_BOLD "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf"

// The atlas: 256 x 256 in cells of 32, cell n (row-major) a flat colour
// for standard slot n.
RGBA SlotColour(int slot) {
  return RGBA{(slot * 53) % 200 + 40, (slot * 97) % 200 + 40, (slot * 151) % 200 + 40, 255};
}

std::string MakeGalleryAtlas(const std::string& file) {
  const int size = 256, cell = 32;
  imgfix::Pixels px(size * size * 4, 0);
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      RGBA c = SlotColour((y / cell) * 8 + x / cell);
      imgfix::Put(px, size, 4, x, y, {c.r, c.g, c.b, 255});
    }
  }
  testsupport::WriteFile(file, imgfix::Tga(size, size, 4, px));
  return file;
}

const char* kItems[] = {"Arcade", "Strategic", "Puzzle", "Mine", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth",
                        "Tenth",  "Eleventh",  "Twelfth", "13th", "14th", "15th", "16th", "17th", "18th", "19th",
                        "20th"};

const char* Cell(int row, int col, MWinTabPanel*) {
  static char texts[64][32];
  static int next = 0;
  char* t = texts[next++ % 64];
  static const char* heads[] = {"NAME", "LEVELS", "SCORE"};
  if (row < 0) return heads[col];
  snprintf(t, 32, col == 0 ? "Player %d" : (col == 1 ? "%02d-12" : "%d0"), row + 1);
  return t;
}

class Gallery : public GLWindowTest {
 protected:
  void TearDown() override {
    if (mw) mw->Destroy();
    delete mw;
    mw = nullptr;
    GLWindowTest::TearDown();
  }
  void StartGallery() {
    Start(640, 480);
    mw = new MWin(nullptr);
    MWinTextures* t = mw->GetTextures();
    ASSERT_EQ(t->AddTexture("Atlas", MakeGalleryAtlas(dir.File("gallery.tga")).c_str(), 1, 2), 1);
    for (int slot = 0; slot < MWIN_NUM_STD_TEX; slot++) {
      float l = ((slot % 8) * 32 + 2) / 256.0f, top = ((slot / 8) * 32 + 2) / 256.0f;
      std::string id = "S" + std::to_string(slot);
      ASSERT_NE(t->AddTextureButton(id.c_str(), "Atlas", l, top, l + 28 / 256.0f, top + 28 / 256.0f), nullptr);
      ASSERT_EQ(t->SetStandardTextureToTexBut(slot, id.c_str()), 1);
    }
    MWinFontParams params = {};
    params.point_size = 24;
    params.min_char = 32;
    params.max_char = 126;
    params.x_scale = params.y_scale = 1;
    ASSERT_EQ(mw->GetFonts()->AddUserFont("Main", VERA_BOLD, &params), 0);
    MWinLayoutSettings* l = &mw->GetSettings()->design_layouts[0];
    l->check_box_width = 20;
    l->check_box_height = 20;
    l->check_box_inset = 5;
    l->check_box_gap = 6;
    l->arrow_width = 16;
    l->arrow_height = 16;
    l->sidebar_width = 20;
    l->vert_scrollbar_width = 16;
    l->std_button_height = 20;
    l->text_margin = 6;
    ASSERT_EQ(mw->Startup(), 1);
    ASSERT_EQ(t->AreTexturesLoaded(), 1);
  }
  MWinButton* Add(MWinWindow* w, const char* id, MWinButtonType kind, float x, float y, float width, float height,
                  const char* text = "") {
    MWinButton* b = w->AddButton(id, kind, MWIN_TEXBUT_DEFAULT, text, x, y, width, height);
    b->SetFont("Main");
    b->SetTextScale(0.6f, 0.6f);
    b->SetTextColour(1, 1, 1, 1);
    return b;
  }
  static RGBA At(float vx, float vy) {
    return Pixel(static_cast<int>(vx * eng_main_window_width / 640.0f),
                 static_cast<int>(vy * eng_main_window_height / 480.0f));
  }

  MWin* mw = nullptr;
};

#define EXPECT_SLOT_AT(x, y, slot) \
  EXPECT_TRUE(Near(At(x, y), SlotColour(slot), 3)) << At(x, y) << " wanted slot " << (slot) << " " << SlotColour(slot)

TEST_F(Gallery, EveryKindTheGameUses) {
  StartGallery();
  MWinCollection* c = mw->GetDesktop()->AddCollection("GALLERY");
  MWinWindowCreateInfo info;
  MWinWindowCreateInfoSetDefaults(&info);
  info.x = 0;
  info.y = 0;
  info.width = 640;
  info.height = 480;
  MWinWindow* w = c->AddWindow("W", &info);
  ASSERT_NE(w, nullptr);

  MWinButton* title = Add(w, "TITLE", MWIN_BUTTON_STATIC_TEXT, 20, 6, 300, 28, "Toolkit gallery");
  title->SetTextAlign(MWIN_TEXT_ALIGN_LEFT);
  Add(w, "PUSH", MWIN_BUTTON_PUSH, 20, 40, 120, 30, "Push");
  MWinButton* on = Add(w, "ON", MWIN_BUTTON_CHECK_BOX, 20, 80, 200, 30, "Checked");
  on->SetTextAlign(MWIN_TEXT_ALIGN_LEFT);
  on->CheckboxSet(1, 0);
  MWinButton* off = Add(w, "OFF", MWIN_BUTTON_CHECK_BOX, 20, 120, 200, 30, "Unchecked");
  off->SetTextAlign(MWIN_TEXT_ALIGN_LEFT);
  MWinButton* boxes = Add(w, "BOXES", MWIN_BUTTON_CHOICE, 20, 160, 300, 30);
  boxes->ChoiceSetStrings(3, kItems);
  boxes->ChoiceSetSel(1);
  MWinButton* arrows = Add(w, "ARROWS", MWIN_BUTTON_CHOICE, 20, 200, 300, 30);
  arrows->ChoiceSetStrings(4, kItems);
  arrows->ChoiceUseArrows(1);
  arrows->ChoiceSetSel(2);
  MWinButton* field = Add(w, "FIELD", MWIN_BUTTON_TEXT_EDIT, 20, 240, 300, 30);
  field->TextEditSetLength(30);
  field->TextEditSetText("Type here");
  MWinButton* panel = Add(w, "PANEL", MWIN_BUTTON_PANEL, 340, 40, 280, 200);
  panel->SetTextScale(0.45f, 0.45f);
  panel->SetTextAlign(MWIN_TEXT_ALIGN_LEFT);
  ASSERT_EQ(panel->PanelSetStrings(20, 10, kItems), 1);
  panel->PanelSetPos(3, 0, 0);
  MWinTabPanel* table = w->AddTabPanel("TABLE", MWIN_TEXBUT_DEFAULT, 20, 290, 600, 180);
  ASSERT_NE(table, nullptr);
  table->SetFont("Main");
  table->SetTextScale(0.5f, 0.5f);
  table->SetTextColour(1, 1, 1, 1);
  table->SetPreferences(1, 1, 0, 1, 0, 1, 20);
  table->SetRenderPreferences(1, 2, 2, 0, 1, -1, -1, 1, 1, 1, 1);
  ASSERT_EQ(table->SetEntryCallback(12, 3, 6, Cell), 1);
  table->SetColumnWidthPercentage(0, 50);
  table->SetColumnWidthPercentage(2, 25);
  table->SelectRow(2, 1, 0, 0);
  ASSERT_NE(table->GetScrollbar(), nullptr);

  field->TextEditTurnOnEditing(1);
  eng_main_current_time = eng_main_current_time + 10;
  mw->Tick2();  // the cursor shows
  ASSERT_EQ(field->TextEditIsCursorShown(), 1);

  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  Clear(kBlack);
  mw->RenderMain();
  mw->RenderPopups();
  std::vector<unsigned char> frame = Frame();
#ifdef MWIN_ARTEFACT_DIR
  mkdir(MWIN_ARTEFACT_DIR, 0777);
  imgfix::Pixels px(frame.begin(), frame.end());
  testsupport::WriteFile(std::string(MWIN_ARTEFACT_DIR) + "/mwin_gallery.png",
                         imgfix::Png(eng_main_window_width, eng_main_window_height, 4, px));
#endif

  // The boxes beside their texts: checked and unchecked.
  EXPECT_SLOT_AT(35, 95, MWIN_STD_TEX_CHECK_BUTTON);
  EXPECT_SLOT_AT(35, 135, MWIN_STD_TEX_UNCHECK_BUTTON);
  // The tab panel's rows under its title row (20 high from 290; rows of
  // 158 / 6 from 310): 0 and 2 would be slot 21, 1 slot 22, and the
  // selected row 2 is slot 23.
  const float row = 158.0f / 6;
  EXPECT_SLOT_AT(25, 310 + row * 0.5f, MWIN_STD_TEX_TABPANEL_ROW_BACK_1);
  EXPECT_SLOT_AT(25, 310 + row * 1.5f, MWIN_STD_TEX_TABPANEL_ROW_BACK_2);
  EXPECT_SLOT_AT(25, 310 + row * 2.5f, MWIN_STD_TEX_TABPANEL_ROW_SEL);
  EXPECT_SLOT_AT(25, 310 + row * 3.5f, MWIN_STD_TEX_TABPANEL_ROW_BACK_2);
  EXPECT_SLOT_AT(25, 300, MWIN_STD_TEX_TABPANEL_HEADING);
  // The panel's sidebar at its right edge: the track below the thumb, the
  // thumb at the top.
  const MWinArea* side = panel->PanelGetSidebarArea();
  EXPECT_FLOAT_EQ(side->x, 600);
  EXPECT_SLOT_AT(603, 230, MWIN_STD_TEX_VSCROLL_BACK);
  EXPECT_SLOT_AT(610, 60, MWIN_STD_TEX_VSCROLL_BUTTON);
  // Its rows in the panel's look.
  EXPECT_SLOT_AT(343, 40 + 20 * 3.5f, MWIN_STD_TEX_PANEL);
  // The table's own scrollbar at its right edge.
  const MWinArea* bar = table->GetScrollbar()->GetActualArea();
  EXPECT_SLOT_AT(bar->x + 1, bar->y + bar->height - 4, MWIN_STD_TEX_VSCROLL_BACK);
  // Text reaches the screen: the push button's caption is lighter than its
  // look somewhere in its middle.
  PixelBox lit = BoxOf(frame, [](const unsigned char* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; });
  EXPECT_FALSE(lit.Empty());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  eng_main_device->EndRendering();
  eng_main_device->SwapBuffers();
}

}  // namespace
