// Identifiers, the widescreen correction, walking a group's buttons, and the
// layout settings with their standard values and their scaling.
#include <cstring>

#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

using Records = mwintest::MWinTest;

// An identifier holds 31 characters and its terminating zero. One that is too long is refused as a
// whole and not cut, since a shortened identifier could match another one.
TEST_F(Records, IdentifiersAreCopiedUpTo31CharactersAndEmptyOnesMatchNothing) {
  const std::string id31(31, 'a');
  const std::string id32(32, 'b');
  MWinID dst;
  // The destination starts uninitialised. A known text is put in so the test can see whether a
  // call has written to it, and it is put back before the call that must fail.
  strcpy(dst, "old");
  EXPECT_EQ(MWinCopyID(dst, id31.c_str()), 1);
  EXPECT_EQ(std::string(dst), id31);
  strcpy(dst, "old");
  EXPECT_EQ(MWinCopyID(dst, id32.c_str()), 0);
  EXPECT_STREQ(dst, "old");
  EXPECT_TRUE(LogHas("Source string Too Long <" + id32 + ">"));
  EXPECT_EQ(MWinCopyID(nullptr, "x"), 0);
  EXPECT_TRUE(LogHas("No Dest ID"));
  EXPECT_EQ(MWinCopyID(dst, nullptr), 0);
  EXPECT_TRUE(LogHas("No Source ID"));

  struct Case {
    const char* a;
    const char* b;
    char same;
  } cases[] = {{"", "", 0},   {nullptr, nullptr, 0}, {"a", nullptr, 0}, {"", "a", 0},
               {"a", "a", 1}, {"a", "A", 0},         {"ab", "a", 0}};
  // Empty and null identifiers do not match even themselves, so unnamed items are never found by a
  // search for "". The comparison depends on case and needs the full length: "a" is neither "A"
  // nor the start of "ab".
  for (const Case& c : cases) {
    // Null is replaced by a word here, because a null pointer must not be written to a stream as
    // text.
    EXPECT_EQ(MWinAreIDsTheSame(c.a, c.b), c.same) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
  }
  EXPECT_STREQ(MWinDisplayID(""), "(empty id)");
  EXPECT_STREQ(MWinDisplayID(nullptr), "(empty id)");
  EXPECT_STREQ(MWinDisplayID("X"), "X");
}

// A position moves in by half of what its width loses. At ratio 0.75 a width of 200 shrinks to
// 150, so x goes from 100 to 100 + 50 / 2 = 125 and the centre stays at 200. Unapplying takes the
// 25 away again.
TEST_F(Records, WidescreenCorrectionKeepsTheCentre) {
  mwintest::SetRatios(0.75f, 0.75f);
  EXPECT_FLOAT_EQ(MWinApplyWidescreenRatioToXPos(100, 200), 125);
  EXPECT_FLOAT_EQ(MWinUnapplyWidescreenRatioToXPos(125, 200), 100);
  EXPECT_FLOAT_EQ(MWinApplyNarrowscreenRatioToYPos(100, 200), 125);
  // At ratio 1 the width loses nothing, so both directions leave the position alone.
  mwintest::SetRatios(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(MWinApplyWidescreenRatioToXPos(100, 200), 100);
  EXPECT_FLOAT_EQ(MWinUnapplyWidescreenRatioToXPos(100, 200), 100);
}

// The helper functions stop at the ends of a button's own group: A and B are in the first, C is
// alone in the second. The window's walk is tried on the same buttons to show the difference.
TEST_F(Records, NextAndPreviousButtonStayInsideTheGroup) {
  MWinWindow* w = AddWindow(AddCollection("C"), "W", 10, 10, 300, 200);
  MWinButton* a = AddPush(w, "A", 0, 0, 20, 20);
  MWinButton* b = AddPush(w, "B", 30, 0, 20, 20);
  ASSERT_EQ(w->CreateNewGroup(), 1);
  MWinButton* c = w->GetNthGroup(1)->AddButton("C", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "", 60, 0, 20, 20);
  // A distance of 0 gives the button itself.
  EXPECT_EQ(MWinGetNextButton(a, 0), a);
  EXPECT_EQ(MWinGetNextButton(a, 1), b);
  EXPECT_EQ(MWinGetNextButton(b, 1), nullptr);
  EXPECT_TRUE(LogHas("Next button not found"));
  EXPECT_EQ(MWinGetPrevButton(c, 1), nullptr);
  EXPECT_TRUE(LogHas("Prev button not found"));
  EXPECT_EQ(MWinGetPrevButton(b, 1), a);
  // A negative distance is an error and not a way to walk backwards.
  EXPECT_EQ(MWinGetNextButton(a, -1), nullptr);
  EXPECT_TRUE(LogHas("Bad num ahead number"));
  EXPECT_EQ(MWinGetNextButton(nullptr, 1), nullptr);
  EXPECT_TRUE(LogHas("No button"));
  // The window's own walk does go on into the next group.
  EXPECT_EQ(w->GetNextButton(b), c);
  EXPECT_EQ(w->GetPrevButton(c), b);
}

// The fields of a working record that the widescreen ratio multiplies.
std::vector<float*> MarkedFields(MWinLayoutSettings* l) {
  // The pointers lead into the record passed in and last no longer than it does. Several widths,
  // such as title_button_width and std_button_width, are left out, and so is colour_border_x,
  // which is a rounded whole number and is set separately by the test.
  return {&l->title_text_margin,    &l->title_button_gap,        &l->extra_vert_bar_width, &l->extra_vert_thumb_width,
          &l->text_margin,          &l->panel_text_margin,       &l->arrow_width,          &l->arrow_gap,
          &l->vert_scrollbar_width, &l->sidebar_width,           &l->list_arrow_width,     &l->list_margin,
          &l->check_box_width,      &l->check_box_inset,         &l->check_box_gap,        &l->choice_box_gap,
          &l->script_margin_x,      &l->tab_panel_divider_width, &l->graph_values[3],      &l->graph_values[4],
          &l->graph_values[5],      &l->range_values[0],         &l->range_values[1],      &l->range_values[2],
          &l->spare_values[0],      &l->spare_values[2],         &l->spare_values_2[0],    &l->frame_values[1],
          &l->frame_values[2]};
}

// Compares whole records byte by byte, so a field scaled by mistake fails the test just as one
// that was forgotten. The working records are recalculated by UpdateLayoutSettings, which has to
// run after each change of ratio or correction.
TEST_F(Records, WorkingLayoutsEqualTheDesignOnesAtRatioOneAndScaleOnlyTheMarkedFields) {
  mwintest::SetRatios(1.0f, 1.0f);
  mw->UpdateLayoutSettings();
  for (int l = 0; l < MWIN_NUM_LAYOUTS; l++) {
    EXPECT_EQ(memcmp(mw->GetLayoutSettings(l), &mw->GetSettings()->design_layouts[l], sizeof(MWinLayoutSettings)), 0)
        << "layout " << l;
  }
  mwintest::SetRatios(0.75f, 1.0f);
  mw->UpdateLayoutSettings();
  for (int l = 0; l < MWIN_NUM_LAYOUTS; l++) {
    // A copy, so the scaling here leaves the design values untouched for the later comparison.
    MWinLayoutSettings expected = mw->GetSettings()->design_layouts[l];
    for (float* f : MarkedFields(&expected)) *f *= 0.75f;
    expected.colour_border_x = 1;  // 2 x 0.75 = 1.5, an exact half towards zero
    EXPECT_EQ(memcmp(mw->GetLayoutSettings(l), &expected, sizeof(MWinLayoutSettings)), 0) << "layout " << l;
  }
  // Without the widescreen correction nothing is scaled.
  mw->SetWidescreenCorrection(0);
  mw->UpdateLayoutSettings();
  EXPECT_EQ(memcmp(mw->GetLayoutSettings(0), &mw->GetSettings()->design_layouts[0], sizeof(MWinLayoutSettings)), 0);
}

// A table of the values a fresh toolkit starts with, one column for each layout.
TEST_F(Records, StandardLayoutValues) {
  struct Row {
    const char* name;
    // A pointer to a member lets one loop read every field of the table through d.*r.field.
    float MWinLayoutSettings::*field;
    float values[5];
  } rows[] = {
      {"title bar height", &MWinLayoutSettings::title_bar_height, {30, 50, 55, 35, 40}},
      {"title text margin", &MWinLayoutSettings::title_text_margin, {7, 7, 7, 7, 7}},
      {"title button width", &MWinLayoutSettings::title_button_width, {50, 140, 100, 90, 80}},
      {"title button height", &MWinLayoutSettings::title_button_height, {22, 36, 50, 28, 33}},
      {"title button gap", &MWinLayoutSettings::title_button_gap, {5, 6, 4, 7, 6}},
      {"standard width", &MWinLayoutSettings::std_button_width, {60, 100, 60, 60, 60}},
      {"standard height", &MWinLayoutSettings::std_button_height, {20, 45, 65, 25, 35}},
      {"window margin x", &MWinLayoutSettings::window_margin_x, {3, 3, 3, 3, 3}},
      {"window margin y", &MWinLayoutSettings::window_margin_y, {3, 6, 6, 3, 3}},
      {"extra bar", &MWinLayoutSettings::extra_vert_bar_width, {30, 20, 14, 4, 4}},
      {"extra thumb", &MWinLayoutSettings::extra_horz_thumb_height, {28, 20, 14, 4, 4}},
      {"text margin", &MWinLayoutSettings::text_margin, {3, 3, 3, 3, 3}},
      {"two-line offset", &MWinLayoutSettings::two_line_offset, {10, 10, 10, 10, 10}},
      {"panel text margin", &MWinLayoutSettings::panel_text_margin, {3, 7, 4, 7, 6}},
      {"horizontal thumb", &MWinLayoutSettings::horz_thumb_length, {24, 24, 24, 24, 24}},
      {"sidebar", &MWinLayoutSettings::sidebar_width, {15, 15, 15, 15, 15}},
      {"check inset", &MWinLayoutSettings::check_box_inset, {3, 3, 3, 3, 3}},
      {"choice gap", &MWinLayoutSettings::choice_box_gap, {3, 6, 3, 6, 3}},
      {"script margin x", &MWinLayoutSettings::script_margin_x, {5, 12, 8, 8, 5}},
      {"script margin y", &MWinLayoutSettings::script_margin_y, {5, 8, 5, 5, 5}},
      {"tab title row", &MWinLayoutSettings::tab_panel_title_row_height, {20, 22, 36, 25, 25}},
  };
  for (int l = 0; l < MWIN_NUM_LAYOUTS; l++) {
    const MWinLayoutSettings& d = mw->GetSettings()->design_layouts[l];
    for (const Row& r : rows) EXPECT_FLOAT_EQ(d.*r.field, r.values[l]) << r.name << ", layout " << l;
    // The first index is the frame value and the second the layout, so a column belongs to one
    // layout: layout 1 has 30, 30, 0, 0.
    static const float frames[4][5] = {{30, 30, 45, 25, 30}, {30, 30, 60, 25, 40}, {3, 0, 4, 0, 0}, {5, 0, 5, 0, 0}};
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(d.frame_values[i], frames[i][l]) << "frame " << i;
    EXPECT_FLOAT_EQ(d.range_values[0], 8);
    EXPECT_FLOAT_EQ(d.range_values[2], 24);
    EXPECT_EQ(d.colour_border_x, 2);
  }
  const _MWinSettings* s = mw->GetSettings();
  EXPECT_EQ(s->activate_collection_under_mouse, 1);
  EXPECT_EQ(s->choice_box_style, 2);
  EXPECT_FLOAT_EQ(s->disabled_text_alpha, 1.0f);
  EXPECT_EQ(s->pie_blend_type, -1);
}

// First moves settings away from their standard values, then calls the partial setup and sorts
// them into those that keep the change and those that are rebuilt.
TEST_F(Records, PartialSetupKeepsItsListAndRebuildsTheRest) {
  _MWinSettings* s = mw->GetSettings();
  s->activate_window_under_mouse = 0;
  s->clear_method = 2;
  s->disabled_text_alpha = 0.3f;
  s->panel_full_back = 1;
  s->shrink_texts_to_fit = 0;
  s->design_layouts[0].title_bar_height = 44;
  s->design_layouts[0].std_button_width = 77;
  s->design_layouts[0].title_button_width = 99;
  s->design_layouts[0].arrow_width = 1;

  // Sizes not above 0 and margins below 0 are ignored.
  mw->SetStandardButtonsWidthAndHeightAndMargins(0, -1, -1, -2);
  // The call had no usable size, yet it rebuilt the settings: the 1 put in above is back at the
  // standard 12.
  EXPECT_FLOAT_EQ(s->design_layouts[0].arrow_width, 12);
  // The 20 ends up as the arrow width and the horizontal thumb length, the 4 as the arrow gap and
  // the 5 as the scroll bar's end margin.
  mw->SetStandardButtonsWidthAndHeightAndMargins(20, 10, 4, 5);

  EXPECT_EQ(s->activate_window_under_mouse, 0);
  EXPECT_EQ(s->clear_method, 2);
  EXPECT_FLOAT_EQ(s->disabled_text_alpha, 0.3f);
  EXPECT_EQ(s->panel_full_back, 1);
  // Within one layout the two groups are mixed: the title bar height and the standard button width
  // keep their changes, while the title button width goes from 99 back to 50.
  EXPECT_FLOAT_EQ(s->design_layouts[0].title_bar_height, 44);
  EXPECT_FLOAT_EQ(s->design_layouts[0].std_button_width, 77);
  // Rewritten from the standard values and the new sizes.
  EXPECT_EQ(s->shrink_texts_to_fit, 1);
  EXPECT_FLOAT_EQ(s->design_layouts[0].title_button_width, 50);
  EXPECT_FLOAT_EQ(s->design_layouts[0].arrow_width, 20);
  EXPECT_FLOAT_EQ(s->design_layouts[0].horz_thumb_length, 20);
  EXPECT_FLOAT_EQ(s->design_layouts[0].arrow_gap, 4);
  EXPECT_FLOAT_EQ(s->design_layouts[0].vert_scrollbar_end_margin, 5);
}

}  // namespace
