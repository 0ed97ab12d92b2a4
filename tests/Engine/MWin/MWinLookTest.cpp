// The look: the texture registry's tables and limits, the planning of a
// texture-button draw (state fallback, colour, 1-, 3- and 9-slice quads),
// the hue table, the font registry with its styles, and the backgrounds and
// font choice of buttons.
#include <cmath>
#include <string>
#include <vector>

#include "MWinFonts.h"
#include "MWinTestSupport.h"

using testsupport::LogCount;
using testsupport::LogHas;

namespace {

using Look = mwintest::MWinTest;

// A file that exists (its content is never read without a display).
std::string ImageFile(testsupport::TempDir& dir) {
  // The file has to exist because AddTexture looks for it when a texture is registered: the
  // missing.tga case below is refused for that reason alone. The text in it is no image, so tests
  // that really load it expect the load to fail.
  std::string file = dir.File("atlas.tga");
  testsupport::WriteFile(file, "not read");
  return file;
}

// Both tables are filled to their limit and then offered one entry more. The textures T0, T1, T2
// and so on stay registered to the end, since the texture buttons made later refer to them.
TEST_F(Look, RegistryLimitsAndErrors) {
  MWinTextures* t = mw->GetTextures();
  std::string file = ImageFile(dir_);
  for (int i = 0; i < MWIN_MAX_TEXTURES; i++) ASSERT_EQ(t->AddTexture(("T" + std::to_string(i)).c_str(), file.c_str()), 1);
  EXPECT_EQ(t->AddTexture("T64", file.c_str()), 0);
  EXPECT_TRUE(LogHas("Too many textures"));
  // The texture table is still full here, yet each bad file name is expected to log its own
  // message. The checks of the name must therefore report whether or not there is room.
  EXPECT_EQ(t->AddTexture("X", ""), 0);
  EXPECT_TRUE(LogHas("No filename passed in"));
  EXPECT_EQ(t->AddTexture("X", dir_.File("missing.tga").c_str()), 0);
  EXPECT_TRUE(LogHas("File does not exist <"));
  EXPECT_EQ(t->AddTexture("X", std::string(256, 'f').c_str()), 0);
  EXPECT_TRUE(LogHas("Filename too long"));

  for (int i = 0; i < MWIN_MAX_TEXTURE_BUTTONS; i++) {
    // One texture serves all these records, which shows that the limit on texture buttons is
    // independent of the number of textures.
    ASSERT_NE(t->AddTextureButton(("B" + std::to_string(i)).c_str(), "T0"), nullptr);
  }
  EXPECT_EQ(t->AddTextureButton("B256", "T0"), nullptr);
  EXPECT_TRUE(LogHas("Too many texture buttons"));
  EXPECT_EQ(t->GetNumTexButs(), MWIN_MAX_TEXTURE_BUTTONS);

  // Emptying the table makes room again, so the refusals below come from their own cause and not
  // from a full table. The textures are not touched: T1 and T2 are used further down.
  t->RemoveAllTexButs();
  EXPECT_EQ(t->AddTextureButton("", "T0"), nullptr);
  EXPECT_TRUE(LogHas("Invalid ID passed in"));
  ASSERT_NE(t->AddTextureButton("Same", "T0"), nullptr);
  // The ID alone decides what a duplicate is; a different texture does not make the second record
  // acceptable.
  EXPECT_EQ(t->AddTextureButton("Same", "T1"), nullptr);
  EXPECT_TRUE(LogHas("Texture button alread exits <Same>"));
  // An unknown texture leaves its state unset; the others are set.
  MWinTextureButton* tb = t->AddTextureButton("Mixed", "T1", 0, 0, 1, 1, "Nope", 0, 0, 1, 1, "", 0, 0, 1, 1, "T2", 0,
                                              0, 1, 1);
  ASSERT_NE(tb, nullptr);
  EXPECT_TRUE(LogHas("Texture <Nope> does not exist"));
  // A texture's number is its place in the order of adding, so T1 is 1 and T2 is 2. The unknown
  // name and the empty name both leave -1, but the record itself is still created.
  EXPECT_EQ(tb->states[0].texture, 1);
  EXPECT_EQ(tb->states[1].texture, -1);
  EXPECT_EQ(tb->states[2].texture, -1);
  EXPECT_EQ(tb->states[3].texture, 2);
  // These are the values of a record that never had SetTexButDrawStyle called on it: style 1,
  // which stretches, and a cap size of 16 that only matters once a slicing style is set.
  EXPECT_EQ(tb->h_style, 1);
  EXPECT_EQ(tb->h_cap_size, 16.0f);
  EXPECT_EQ(t->SetTexButDrawStyle("Nope", 2, 0.1f, 8, 2, 0.1f, 8), 0);
  EXPECT_TRUE(LogHas("Texture Button <Nope> does not exist"));
  EXPECT_EQ(t->CopyAllStatesFromNormalState("Nope"), 0);
  EXPECT_TRUE(LogHas("Could not find texture button <Nope>"));
  EXPECT_EQ(t->SetTextureButtonStateColourMultiplier("", MWIN_TEX_STATE_NORMAL, 1.0f), 0);
  EXPECT_TRUE(LogHas("Empty texbut ID"));
  EXPECT_EQ(t->SetTextureButtonStateColourMultiplier("Nope", MWIN_TEX_STATE_NORMAL, 1.0f), 0);
  EXPECT_TRUE(LogHas("Unknown texbut ID <Nope>"));
}

// Two tables work together here: the texture button records, numbered in the order of adding, and
// the standard slots, which each hold a record's number or -1 when nothing is bound.
TEST_F(Look, StandardSlots) {
  MWinTextures* t = mw->GetTextures();
  std::string file = ImageFile(dir_);
  ASSERT_EQ(t->AddTexture("Atlas", file.c_str()), 1);
  // Plain is added first and takes number 0, so Push below becomes number 1. The literal numbers
  // in the checks depend on this order.
  ASSERT_NE(t->AddTextureButton("Plain", "Atlas"), nullptr);
  MWinTextureButton* push = t->AddStandardTextureButton(MWIN_STD_TEX_PUSH_BUTTON, "Push", "Atlas", 0, 0, 0.5f, 0.5f,
                                                        "Atlas", 0.5f, 0, 1, 0.5f, "", 0, 0, 0, 0, "", 0, 0, 0, 0);
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(t->GetStandardTexButNum(MWIN_STD_TEX_PUSH_BUTTON), 1);
  EXPECT_EQ(t->GetStandardTexButID(MWIN_STD_TEX_PUSH_BUTTON), push);
  // A texture button bound to a slot is the default unless asked exactly.
  EXPECT_STREQ(t->GetIDFromTexButNum(1, 0), MWIN_TEXBUT_DEFAULT);
  EXPECT_STREQ(t->GetIDFromTexButNum(1, 1), "Push");
  EXPECT_STREQ(t->GetIDFromTexButNum(0, 0), "Plain");
  // Number 7 lies beyond the two records, and the answer is the ID for no texture button, not a
  // null pointer.
  EXPECT_STREQ(t->GetIDFromTexButNum(7, 0), MWIN_TEXBUT_NONE);

  EXPECT_EQ(t->SetStandardTextureToTexBut(34, "Plain"), 0);
  EXPECT_TRUE(LogHas("Invalid std tex num 34"));
  EXPECT_EQ(t->SetStandardTextureToTexBut(MWIN_STD_TEX_WIN_BACK, "Nope"), 0);
  EXPECT_EQ(t->SetStandardTextureToTexBut(MWIN_STD_TEX_WIN_BACK, "Plain"), 1);
  EXPECT_EQ(t->GetStandardTexButNum(MWIN_STD_TEX_WIN_BACK), 0);
  // An empty ID is a valid request that unbinds the slot and returns 1, while the unknown ID above
  // is an error and returns 0.
  EXPECT_EQ(t->SetStandardTextureToTexBut(MWIN_STD_TEX_WIN_BACK, ""), 1);
  EXPECT_EQ(t->GetStandardTexButNum(MWIN_STD_TEX_WIN_BACK), -1);
  // An invalid slot number gives the same -1 as an unbound slot; only the log message tells the
  // two apart.
  EXPECT_EQ(t->GetStandardTexButNum(-1), -1);
  EXPECT_TRUE(LogHas("Invalid standard texbut num: -1"));

  // The result has three values: 0 for a valid slot with nothing bound, -1 for a slot number out
  // of range and 1 when a record was removed.
  EXPECT_EQ(t->RemoveStandardTextureButton(MWIN_STD_TEX_WIN_TITLE), 0);
  EXPECT_EQ(t->RemoveStandardTextureButton(99), -1);
  EXPECT_EQ(t->RemoveStandardTextureButton(MWIN_STD_TEX_PUSH_BUTTON), 1);
  EXPECT_EQ(t->GetStandardTexButNum(MWIN_STD_TEX_PUSH_BUTTON), -1);
  EXPECT_EQ(t->GetTexButNumFromID("Push"), -1) << "the removed record can no longer be found";
}

// The planner picks a state's record, falls back to the normal one when that state has no texture,
// and multiplies the colours. The plan is inspected directly, so nothing has to be drawn.
TEST_F(Look, StateFallbackAndColourMultipliers) {
  MWinTextures* t = mw->GetTextures();
  std::string file = ImageFile(dir_);
  ASSERT_EQ(t->AddTexture("A", file.c_str()), 1);
  ASSERT_EQ(t->AddTexture("B", file.c_str()), 1);
  MWinTextureButton* tb =
      t->AddTextureButton("TB", "A", 0, 0, 0.25f, 0.25f, "B", 0.25f, 0, 0.5f, 0.25f, "", 0, 0, 0, 0, "", 0, 0, 0, 0);
  ASSERT_NE(tb, nullptr);
  // A single value scales red, green and blue alike and leaves alpha at 1, hence the expected 0.5,
  // 0.5, 0.5, 1 in the first row.
  ASSERT_EQ(t->SetTextureButtonStateColourMultiplier("TB", MWIN_TEX_STATE_NORMAL, 0.5f), 1);
  // A multiplier on a state that is not set has no effect.
  ASSERT_EQ(t->SetTextureButtonStateColourMultiplier("TB", MWIN_TEX_STATE_DISABLED, 1, 0, 0, 1), 1);
  MWinArea area = {0, 0, 100, 50};
  const ColourRGBA tint = {1, 1, 0.5f, 0.5f};
  struct Row {
    const char* name;
    MWinTextureState state;
    const ColourRGBA* colour;
    int texture;
    float u0;
    ColourRGBA expected;
  };
  // The left edge u0 tells which record was used: 0 for the normal state, 0.25 for the highlighted
  // one. In the second row the multiplier (0.5, 0.5, 0.5, 1) times the tint (1, 1, 0.5, 0.5) gives
  // (0.5, 0.5, 0.25, 0.5). In the last row the red multiplier of the disabled state must not show,
  // because fallback takes the normal record's multiplier together with its texture.
  const Row rows[] = {
      {"normal, multiplier alone", MWIN_TEX_STATE_NORMAL, nullptr, 0, 0, {0.5f, 0.5f, 0.5f, 1}},
      {"normal, multiplier times colour", MWIN_TEX_STATE_NORMAL, &tint, 0, 0, {0.5f, 0.5f, 0.25f, 0.5f}},
      {"highlighted, colour alone", MWIN_TEX_STATE_HIGHLIGHTED, &tint, 1, 0.25f, tint},
      {"highlighted, white", MWIN_TEX_STATE_HIGHLIGHTED, nullptr, 1, 0.25f, {1, 1, 1, 1}},
      {"disabled draws the normal record", MWIN_TEX_STATE_DISABLED, nullptr, 0, 0, {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Row& r : rows) {
    MWinTexButDraw plan;
    // Ratios of 1 and no portrait flag keep the layout out of this test; only texture, uv and
    // colour are of interest.
    ASSERT_EQ(MWinPlanTextureButtonDraw(tb, r.state, &area, r.colour, 1, 1, 0, &plan), 1) << r.name;
    EXPECT_EQ(plan.texture, r.texture) << r.name;
    EXPECT_FLOAT_EQ(plan.quads[0].uv.left, r.u0) << r.name;
    EXPECT_FLOAT_EQ(plan.colour.r, r.expected.r) << r.name;
    EXPECT_FLOAT_EQ(plan.colour.g, r.expected.g) << r.name;
    EXPECT_FLOAT_EQ(plan.colour.b, r.expected.b) << r.name;
    EXPECT_FLOAT_EQ(plan.colour.a, r.expected.a) << r.name;
  }
  // Alpha 0 switches the multiplier off instead of hiding the state.
  ASSERT_EQ(t->SetTextureButtonStateColourMultiplier("TB", MWIN_TEX_STATE_NORMAL, 1, 1, 1, 0), 1);
  EXPECT_EQ(tb->states[0].multiplier_on, 0);
  MWinTexButDraw plan;
  // Had the multiplier stayed on, its alpha 0 would have made the planned colour fully transparent
  // instead of 1.
  ASSERT_EQ(MWinPlanTextureButtonDraw(tb, MWIN_TEX_STATE_NORMAL, &area, nullptr, 1, 1, 0, &plan), 1);
  EXPECT_FLOAT_EQ(plan.colour.a, 1);
  // A state whose normal record has no texture draws nothing.
  MWinTextureButton* empty = t->AddTextureButton("Empty", "", "", "", "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(MWinPlanTextureButtonDraw(empty, MWIN_TEX_STATE_NORMAL, &area, nullptr, 1, 1, 0, &plan), 0);
}

// One case of the slicing table: the draw style and sizes put into the record, the area and layout
// passed to the planner, and the quads expected back. Quads that are not listed are only counted.
struct QuadRow {
  const char* name;
  // Style 1 stretches along its axis and style 2 cuts off a cap at each end. One axis sliced gives
  // 3 quads, both axes give 3 x 3 = 9.
  int h_style, v_style;
  // Horizontal caps are used at their given size, but vertical ones come out a third larger: 9
  // becomes 12 and 6 becomes 8 in the rows below.
  float h_cap, v_cap;
  // The side extra is shared between left and right, while top and bottom are added in full. With
  // 10, 4 and 6 the area 10,20,100,40 becomes 5,16,110,50: x moves by 5, the width grows by 10 and
  // the height by 4 + 6.
  float extra_side, extra_top, extra_bottom;
  MWinArea area;
  // The horizontal ratio scales the cap width on screen, not its part of the texture: 16 x 0.75 =
  // 12, with uv still ending at 0.5625.
  float rx, ry;
  // With this flag set, a horizontal cap of 10 is drawn 24 wide at a ratio of 1.
  char portrait;
  int count;
  // Checked quads: index, area and uv.
  std::vector<std::pair<int, MWinTexQuad>> quads;
};

// The planner needs only a filled-in record, so this test runs without the MWin fixture.
TEST(MWinQuadLayout, SlicingTable) {
  // The state rectangle is u 0.5..0.75, v 0.25..0.5; caps take a quarter.
  MWinTextureButton tb = {};
  tb.states[0].texture = 0;
  tb.states[0].rect = {0.5f, 0.25f, 0.75f, 0.5f};
  // The record starts zeroed and 0 is a valid texture number, so the other three states have to be
  // marked as unset with -1.
  for (int s = 1; s < 4; s++) tb.states[s].texture = -1;
  // The fraction is taken of the state's rectangle, not of the whole texture: a quarter of the
  // 0.25 wide rectangle is 0.0625, so the left cap ends at u 0.5625 and the right one begins at
  // 0.6875.
  tb.h_cap_fraction = 0.25f;
  tb.v_cap_fraction = 0.25f;
  // Caps keep their size and the middle takes the rest: 100 - 2 x 16 = 68 across, 40 - 2 x 12 = 16
  // down. When the caps leave no middle, that axis is stretched instead: two caps of 16 do not fit
  // in 30, and two of 9, grown to 12, use up all of 24. In the 9-slice row, quads 0, 4 and 8 are
  // the top left corner, the centre and the bottom right corner.
  const QuadRow rows[] = {
      {"stretched", 1, 1, 16, 16, 0, 0, 0, {10, 20, 100, 40}, 1, 1, 0, 1,
       {{0, {{10, 20, 100, 40}, {0.5f, 0.25f, 0.75f, 0.5f}}}}},
      {"3-slice across",
       2,
       1,
       16,
       16,
       0,
       0,
       0,
       {10, 20, 100, 40},
       1,
       1,
       0,
       3,
       {{0, {{10, 20, 16, 40}, {0.5f, 0.25f, 0.5625f, 0.5f}}},
        {1, {{26, 20, 68, 40}, {0.5625f, 0.25f, 0.6875f, 0.5f}}},
        {2, {{94, 20, 16, 40}, {0.6875f, 0.25f, 0.75f, 0.5f}}}}},
      {"caps as wide as half the width: stretched", 2, 1, 16, 16, 0, 0, 0, {0, 0, 30, 40}, 1, 1, 0, 1, {}},
      {"3-slice down, caps grown by a third",
       1,
       2,
       16,
       9,
       0,
       0,
       0,
       {10, 20, 100, 40},
       1,
       1,
       0,
       3,
       {{0, {{10, 20, 100, 12}, {0.5f, 0.25f, 0.75f, 0.3125f}}},
        {1, {{10, 32, 100, 16}, {0.5f, 0.3125f, 0.75f, 0.4375f}}},
        {2, {{10, 48, 100, 12}, {0.5f, 0.4375f, 0.75f, 0.5f}}}}},
      {"vertical caps of 9 in 24: not sliced", 1, 2, 16, 9, 0, 0, 0, {0, 0, 100, 24}, 1, 1, 0, 1,
       {{0, {{0, 0, 100, 24}, {0.5f, 0.25f, 0.75f, 0.5f}}}}},
      {"9-slice",
       2,
       2,
       10,
       6,
       0,
       0,
       0,
       {0, 0, 100, 60},
       1,
       1,
       0,
       9,
       {{0, {{0, 0, 10, 8}, {0.5f, 0.25f, 0.5625f, 0.3125f}}},
        {4, {{10, 8, 80, 44}, {0.5625f, 0.3125f, 0.6875f, 0.4375f}}},
        {8, {{90, 52, 10, 8}, {0.6875f, 0.4375f, 0.75f, 0.5f}}}}},
      {"extras widen the drawing", 1, 1, 16, 16, 10, 4, 6, {10, 20, 100, 40}, 1, 1, 0, 1,
       {{0, {{5, 16, 110, 50}, {0.5f, 0.25f, 0.75f, 0.5f}}}}},
      {"caps follow the widescreen ratio",
       2,
       1,
       16,
       16,
       0,
       0,
       0,
       {0, 0, 100, 40},
       0.75f,
       1,
       0,
       3,
       {{0, {{0, 0, 12, 40}, {0.5f, 0.25f, 0.5625f, 0.5f}}}, {2, {{88, 0, 12, 40}, {0.6875f, 0.25f, 0.75f, 0.5f}}}}},
      {"portrait layouts widen the caps", 2, 1, 10, 16, 0, 0, 0, {0, 0, 100, 40}, 1, 1, 1, 3,
       {{0, {{0, 0, 24, 40}, {0.5f, 0.25f, 0.5625f, 0.5f}}}}},
  };
  // The same record serves all rows, so each row must set every style, cap and extra field;
  // otherwise a value would carry over from the row before. The rectangle and the cap fractions
  // stay as set above.
  for (const QuadRow& r : rows) {
    tb.h_style = r.h_style;
    tb.v_style = r.v_style;
    tb.h_cap_size = r.h_cap;
    tb.v_cap_size = r.v_cap;
    tb.extra_side = r.extra_side;
    tb.extra_top = r.extra_top;
    tb.extra_bottom = r.extra_bottom;
    MWinTexButDraw plan;
    ASSERT_EQ(MWinPlanTextureButtonDraw(&tb, MWIN_TEX_STATE_NORMAL, &r.area, nullptr, r.rx, r.ry, r.portrait, &plan),
              1)
        << r.name;
    // The count is asserted before any quad is indexed, so the loop below reads only quads that
    // the planner has filled in.
    ASSERT_EQ(plan.num_quads, r.count) << r.name;
    for (const auto& q : r.quads) {
      const MWinTexQuad& got = plan.quads[q.first];
      const MWinTexQuad& want = q.second;
      std::string where = std::string(r.name) + ", quad " + std::to_string(q.first);
      EXPECT_FLOAT_EQ(got.area.x, want.area.x) << where;
      EXPECT_FLOAT_EQ(got.area.y, want.area.y) << where;
      EXPECT_FLOAT_EQ(got.area.width, want.area.width) << where;
      EXPECT_FLOAT_EQ(got.area.height, want.area.height) << where;
      EXPECT_FLOAT_EQ(got.uv.left, want.uv.left) << where;
      EXPECT_FLOAT_EQ(got.uv.top, want.uv.top) << where;
      EXPECT_FLOAT_EQ(got.uv.right, want.uv.right) << where;
      EXPECT_FLOAT_EQ(got.uv.bottom, want.uv.bottom) << where;
    }
  }
}

// The table runs through the hues from red over magenta, blue, cyan, green and yellow back to red,
// one red, green, blue triple for each index.
TEST(MWinHueTable, SpotValues) {
  float table[256][3];
  MWinFillHueTable(table);
  struct Row {
    int i;
    float r, g, b;
  };
  // Index 21 is half way up the first ramp, 21 / 42 = 0.5. The rows sit on both sides of each
  // joint because the joints differ: 42 and 43 are both full magenta, but 212 is still at (212 -
  // 171) / 42 = 41 / 42 and only 213 is full yellow.
  const Row rows[] = {{0, 1, 0, 0},           {21, 1, 0, 0.5f},  {42, 1, 0, 1},   {43, 1, 0, 1},
                      {84, 0, 0, 1},          {85, 0, 0, 1},     {106, 0, 0.5f, 1}, {127, 0, 1, 1},
                      {128, 0, 1, 1},         {170, 0, 1, 0},    {171, 0, 1, 0},  {212, 41.0f / 42, 1, 0},
                      {213, 1, 1, 0},         {255, 1, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_NEAR(table[r.i][0], r.r, 1e-6) << r.i;
    EXPECT_NEAR(table[r.i][1], r.g, 1e-6) << r.i;
    EXPECT_NEAR(table[r.i][2], r.b, 1e-6) << r.i;
  }
}

// User fonts are numbered from 0 in the order of adding, -1 stands for the standard font and -2
// for no font or a failed call. The expected numbers build on each other, so the order of the
// calls matters.
TEST_F(Look, FontRegistry) {
  MWinFonts* f = mw->GetFonts();
  mwintest::FakeFont other;
  EXPECT_EQ(f->AddUserFontPointer("Main", font.Get()), 0);
  EXPECT_EQ(f->AddUserFontPointer("Second", other.Get()), 1);
  // Only the ID must be unique. The same font object may be registered more than once, as happens
  // below when it also becomes the standard font.
  EXPECT_EQ(f->AddUserFontPointer("Main", other.Get()), -2);
  EXPECT_TRUE(LogHas("Font <Main> already created"));
  EXPECT_EQ(f->AddUserFontPointer("", other.Get()), -2);
  EXPECT_TRUE(LogHas("No id specified"));
  EXPECT_EQ(f->AddFontPointer("Third", nullptr), -2);
  EXPECT_TRUE(LogHas("No font passed in"));
  // The standard entry: number 1 as the result, -1 as the font's number.
  EXPECT_EQ(f->AddFontPointer(nullptr, other.Get()), 1);
  EXPECT_EQ(f->GetFont(-1), other.Get());
  // There is one standard entry, and a second font does not replace it.
  EXPECT_EQ(f->AddFontPointer(nullptr, font.Get()), -2);
  EXPECT_TRUE(LogHas("Font is already loaded"));

  EXPECT_EQ(f->GetFontNumFromID("Second"), 1);
  EXPECT_EQ(f->GetFontNumFromID(MWIN_FONT_DEFAULT), -1);
  // Asking for no font, by its constant or by an empty string, is not an error and logs nothing;
  // an unknown name returns the same -2 but does log.
  EXPECT_EQ(f->GetFontNumFromID(MWIN_FONT_NONE), -2);
  EXPECT_EQ(f->GetFontNumFromID(""), -2);
  EXPECT_FALSE(LogHas("Font <> does not exist"));
  EXPECT_EQ(f->GetFontNumFromID("Missing"), -2);
  EXPECT_TRUE(LogHas("Font <Missing> does not exist"));
  EXPECT_EQ(f->GetFont(0), font.Get());
  EXPECT_EQ(f->GetFont(-2), nullptr);
  EXPECT_EQ(f->GetUserFont("Second", 0), other.Get());
  EXPECT_EQ(f->GetUserFont("Gone", 0), nullptr);

  // A table that cannot grow is a failure, never the font number 0.
  MWinInjectFaultForTests(MWIN_FAULT_FONT_TABLE_GROWTH, 1);
  // The injected fault hits one growth of the table. The same ID then succeeds and gets number 2,
  // the next after Main and Second, so the failed call has left behind neither a used number nor a
  // taken ID.
  EXPECT_EQ(f->AddUserFontPointer("Grows", other.Get()), -2);
  EXPECT_TRUE(LogHas("Internal error."));
  EXPECT_EQ(f->AddUserFontPointer("Grows", other.Get()), 2);

  // File-based fonts are checked when added and made with the graphics.
  MWinFontParams params = {};
  EXPECT_EQ(f->AddUserFont("File", dir_.File("none.ttf").c_str(), &params), -2);
  EXPECT_TRUE(LogHas("File does not exist <"));
  EXPECT_EQ(f->AddUserFont("File", "x.ttf", nullptr), -2);
  EXPECT_TRUE(LogHas("Invalid Params"));
}

// Styles belong to a font and are numbered from 0 within it. The test adds them, looks one up by
// name and then applies it to a button that uses that font.
TEST_F(Look, FontStyles) {
  MWinFonts* f = mw->GetFonts();
  ASSERT_EQ(AddMainFont(), 0);
  EXPECT_EQ(f->AddFontStyleToFont(0, "Buttons", 1.2f, 1.4f, 1, 1, 1, 1), 0);
  EXPECT_EQ(f->AddFontStyleToFont(0, "Title", 0.8f, 0.9f, 1, 0, 0, 1), 1);
  EXPECT_EQ(f->AddFontStyleToFont(0, "Title", 2, 2, 0, 0, 0, 1), 2) << "no duplicate check";
  // Main is the only user font, so 3 is out of range; the number in brackets in the message is the
  // count of fonts.
  EXPECT_EQ(f->AddFontStyleToFont(3, "X", 1, 1, 1, 1, 1, 1), -1);
  EXPECT_TRUE(LogHas("Bad font num 3 (1)"));
  EXPECT_EQ(f->AddFontStyleToFont(0, "", 1, 1, 1, 1, 1, 1), -1);
  EXPECT_EQ(f->AddFontStyleToFont(0, "Flat", 1, 0, 1, 1, 1, 1), -1);
  // The two counted messages come from the empty name and from the vertical scale of 0. The bad
  // font number logs a different text.
  EXPECT_EQ(LogCount("Bad parameters."), 2);
  const MWinFontStyle* s = f->GetFontsFontStyle(0, "Title");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->scale_x, 0.8f) << "the first of that name";
  EXPECT_EQ(f->GetFontsFontStyle(0, "Nope"), nullptr);
  EXPECT_TRUE(LogHas("Font style \"Nope\" not found in font 0."));

  MWinCollection* c = AddCollection("C");
  MWinWindow* w = AddWindow(c, "W", 0, 0, 300, 200);
  MWinButton* b = AddPush(w, "B", 10, 10, 100, 30);
  // The font is set before the style is applied, since the style is stored with Main and not with
  // the button.
  ASSERT_EQ(b->SetFont("Main"), 1);
  // The button takes over the style's text scale and colour, which are read back below as 0.8 by
  // 0.9 and red.
  EXPECT_EQ(b->UpdateButtonsTextStylesFromFontStyleID("Title"), 1);
  float sx = 0, sy = 0;
  b->GetTextScale(&sx, &sy);
  EXPECT_FLOAT_EQ(sx, 0.8f);
  EXPECT_FLOAT_EQ(sy, 0.9f);
  EXPECT_FLOAT_EQ(b->GetTextColour()->r, 1);
  EXPECT_FLOAT_EQ(b->GetTextColour()->g, 0);
  EXPECT_EQ(b->UpdateButtonsTextStylesFromFontStyleID(""), 0);
}

// ---- Backgrounds and fonts of buttons ----

TEST_F(Look, DefaultBackgroundSlotPerKind) {
  MWinTextures* t = mw->GetTextures();
  std::string file = ImageFile(dir_);
  ASSERT_EQ(t->AddTexture("A", file.c_str()), 1);
  // Texture button n is bound to slot n.
  for (int slot = 0; slot < MWIN_NUM_STD_TEX; slot++) {
    // The texture button's number equals its slot, so the number a button reports below can be
    // compared with the slot directly.
    ASSERT_NE(t->AddStandardTextureButton(slot, ("S" + std::to_string(slot)).c_str(), "A", 0, 0, 1, 1, "", 0, 0, 0, 0,
                                          "", 0, 0, 0, 0, "", 0, 0, 0, 0),
              nullptr);
  }
  MWinCollection* c = AddCollection("C");
  MWinWindow* w = AddWindow(c, "W", 0, 0, 600, 400);
  struct Row {
    MWinButtonType kind;
    int slot;
  };
  // Some kinds share a slot: push buttons and check boxes use 27, lists and choices 29, and pies,
  // ranges and frames 3.
  const Row rows[] = {
      {MWIN_BUTTON_PUSH, 27},   {MWIN_BUTTON_CHECK_BOX, 27}, {MWIN_BUTTON_STATIC_TEXT, 4}, {MWIN_BUTTON_UNUSED_6, 4},
      {MWIN_BUTTON_TEXT_EDIT, 28}, {MWIN_BUTTON_COLOUR, 10},    {MWIN_BUTTON_LIST, 29},        {MWIN_BUTTON_CHOICE, 29},
      {MWIN_BUTTON_PANEL, 30},  {MWIN_BUTTON_PIE, 3},        {MWIN_BUTTON_RANGE, 3},        {MWIN_BUTTON_FRAME, 3},
  };
  int n = 0;
  for (const Row& r : rows) {
    // The counter makes the IDs K0, K1 and so on unique. That the buttons lie on top of each other
    // does not matter, because nothing is drawn.
    MWinButton* b = AddButton(w, ("K" + std::to_string(n++)).c_str(), r.kind, 10, 10, 50, 20);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetBackTexButNum(), r.slot) << "kind " << r.kind;
    EXPECT_EQ(b->IsDefaultBackOn(), 1);
  }
}

// One button goes through the kinds of background in turn: named, none, unknown, custom file,
// borrowed textures and default. Each step starts from the state the step before has left.
TEST_F(Look, BackgroundChoices) {
  MWinTextures* t = mw->GetTextures();
  std::string file = ImageFile(dir_);
  ASSERT_EQ(t->AddTexture("A", file.c_str()), 1);
  ASSERT_NE(t->AddTextureButton("Known", "A"), nullptr);
  MWinCollection* c = AddCollection("C");
  MWinWindow* w = AddWindow(c, "W", 0, 0, 600, 400);
  MWinButton* b = w->AddButton("B", MWIN_BUTTON_PUSH, "Known", "x", 10, 10, 100, 30);
  ASSERT_EQ(b->GetBackTexButNum(), 0);
  // The recorder keeps draw calls as lines of text: "texbut" for a registered texture button and
  // "texture part" for a custom texture. It is cleared before each Render so that a count covers
  // one drawing only.
  mwintest::DrawRecorder rec;
  rec.Install();

  EXPECT_EQ(b->SetBackTexButToTexBut(""), 0);
  EXPECT_TRUE(LogHas("No id"));
  // After an empty ID the button reports the constant for no texture button, unlike the unknown
  // name below, which stays readable as it was given.
  EXPECT_STREQ(b->GetBackTexButID(), MWIN_TEXBUT_NONE);
  EXPECT_EQ(b->HasBackTex(), 0);

  // An unknown texture button keeps its ID and draws nothing.
  EXPECT_EQ(b->SetBackTexButToTexBut("Unknown"), 0);
  EXPECT_STREQ(b->GetBackTexButID(), "Unknown");
  rec.Clear();
  b->Render();
  EXPECT_TRUE(rec.Lines("texbut").empty());
  EXPECT_EQ(b->SetBackTexButToTexBut("Known"), 1);
  rec.Clear();
  b->Render();
  EXPECT_EQ(rec.Lines("texbut").size(), 1u);

  // A custom file that cannot be loaded switches the custom background off.
  EXPECT_EQ(b->SetBackTexButToCustom(file.c_str()), 0);
  EXPECT_TRUE(LogHas("Could not load custom texture state 0 <"));
  EXPECT_EQ(b->IsCustomBackOn(), 0);
  EXPECT_EQ(b->GetBackCustomTexButFilename(), nullptr);
  // The failed load does not bring the earlier background Known back: the button is left with
  // none, and the recorder must see neither kind of draw.
  EXPECT_EQ(b->HasBackTex(), 0);
  rec.Clear();
  b->Render();
  EXPECT_TRUE(rec.Lines("texbut").empty());
  EXPECT_TRUE(rec.Lines("texture part").empty());
  EXPECT_EQ(b->SetBackTexButToCustom(""), 1) << "an empty name only clears the background";

  // A borrowed texture per state; a state without one draws the normal
  // state's, tinted by its colour times the button's.
  EngTexture normal(nullptr, 1), pressed(nullptr, 1);
  // The button only borrows these textures. Both are locals that end before the fixture is torn
  // down, so the test returns the button to its default background before it finishes.
  ASSERT_EQ(b->SetBackTexButToCustomTexP(MWIN_TEX_STATE_NORMAL, &normal, 0, 0, 0, 0.5f, 0.5f, 1, 1, 1, 0.5f), 1);
  ASSERT_EQ(b->SetBackTexButToCustomTexP(MWIN_TEX_STATE_PRESSED, &pressed, 0, 0.5f, 0.5f, 1, 1, 1, 1, 1, 1), 1);
  b->SetColour(0.5f, 0.5f, 0.5f, 1);
  rec.Clear();
  b->Render();
  std::vector<std::string> parts = rec.Lines("texture part");
  ASSERT_EQ(parts.size(), 1u);
  // The state's colour (1, 1, 1, 0.5) times the button's (0.5, 0.5, 0.5, 1) gives 0.5 in all four
  // channels.
  EXPECT_EQ(parts[0], "texture part 10,10,100,30 uv 0,0,0.5,0.5 colour 0.5,0.5,0.5,0.5");
  b->SetPressedFlag(1);
  rec.Clear();
  b->Render();
  parts = rec.Lines("texture part");
  ASSERT_EQ(parts.size(), 1u);
  // The line does not name the texture, so the uv 0.5,0.5,1,1 is what shows that the pressed state
  // was drawn. Its own alpha is 1, so the result is opaque.
  EXPECT_EQ(parts[0], "texture part 10,10,100,30 uv 0.5,0.5,1,1 colour 0.5,0.5,0.5,1");
  // The default releases the custom background.
  EXPECT_EQ(b->SetBackTexButToDefault(), 1);
  EXPECT_EQ(b->IsCustomBackOn(), 0);
}

TEST_F(Look, FontChoiceAndFallbacks) {
  ASSERT_EQ(AddMainFont(), 0);
  MWinCollection* c = AddCollection("C");
  MWinWindow* w = AddWindow(c, "W", 0, 0, 600, 400);
  MWinButton* b = AddPush(w, "B", 10, 10, 100, 30);
  struct Row {
    const char* font;
    char result;
    int num;
    const char* log;
  };
  // The number is checked apart from the result because a failed SetFont still changes it: the
  // empty name comes after the row that left -2 and must set the number to -1, the standard font.
  const Row rows[] = {
      {"Main", 1, 0, nullptr},
      {MWIN_FONT_NONE, 1, -2, nullptr},
      {"", 0, -1, "Font id is empty"},
      {"Missing", 0, -1, "User font <Missing> not found"},
      {MWIN_FONT_DEFAULT, 1, -1, nullptr},
  };
  for (const Row& r : rows) {
    // Without the reset, a message from an earlier row could satisfy the check of a later one.
    ResetLog();
    EXPECT_EQ(b->SetFont(r.font), r.result) << r.font;
    EXPECT_EQ(b->GetFontNum(), r.num) << r.font;
    if (r.log) {
      EXPECT_TRUE(LogHas(r.log)) << r.font;
    }
  }
  // No standard font is added in this program: the default draws no text.
  mwintest::DrawRecorder rec;
  rec.Install();
  // The last row has left the button on the standard font, number -1.
  b->Render();
  EXPECT_TRUE(rec.Lines("text").empty());
  b->SetFont("Main");
  b->Render();
  // The recorder is not cleared between the two drawings; the first left no text line, so the
  // single line here belongs to the second.
  EXPECT_EQ(rec.Lines("text").size(), 1u);
}

}  // namespace
