// Animated text without a display: the layout numbers of a line, the effect
// phases under a fake clock, the per-letter waves, the game's "GAME  OVER"
// sequence to its end, the camera's values and motion, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Camera.h"
#include "EngWindow.h"
#include "FontTestSupport.h"
#include "TextEffects.h"

using testsupport::LogHas;

namespace {

const double kFrame = 1.0 / 60.0;

class TextEffectsUnit : public FontUnitTest {
 protected:
  void SetUp() override {
    FontUnitTest::SetUp();
    ASSERT_EQ(fonttest::CreatePlainFont(font), 1);
    saved_widescreen = eng_main_window_x_widescreen_ratio;
    saved_x_ratio = eng_main_window_x_ratio;
    eng_main_window_x_widescreen_ratio = 1.0f;
    eng_main_window_x_ratio = 1.0f;
    // Effects draw nothing here: no device.
    eng_main_device = nullptr;
    TestClockInstall();
    EngMainUpdateCurrentTime();
    eng_main_frames_per_second = static_cast<float>(kFrame);
  }
  void TearDown() override {
    eng_main_window_x_widescreen_ratio = saved_widescreen;
    eng_main_window_x_ratio = saved_x_ratio;
    eng_main_device = &device;
    FontUnitTest::TearDown();
  }
  // Advances the clock one frame at a time and ticks the text.
  static void Frames(TextEffects& te, double seconds) {
    int n = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < n; i++) {
      TestClockAdvance(kFrame);
      EngMainUpdateCurrentTime();
      te.Tick();
    }
  }
  static double Now() { return eng_main_current_time.load(); }
  void SetUpText(TextEffects& te, const char* text) {
    ASSERT_EQ(te.SetFont(&font), 1);
    te.SetFontScale(1.0f, 1.0f, 1.0f);
    ASSERT_EQ(te.SetString(text), 1);
  }

  EngFont font;
  float saved_widescreen = 1.0f, saved_x_ratio = 1.0f;
};

// ---- Layout ----------------------------------------------------------------------------

TEST_F(TextEffectsUnit, LetterPositionsRunFromZeroToOne) {
  TextEffects te;
  SetUpText(te, "ABC");
  ASSERT_EQ(te.lines.size(), 1u);
  const TextEffectsLine& l = te.lines[0];
  ASSERT_EQ(l.letter_count, 3);
  EXPECT_FLOAT_EQ(l.letters[0].index_pos, 0.0f);
  EXPECT_FLOAT_EQ(l.letters[1].index_pos, 0.5f);
  EXPECT_FLOAT_EQ(l.letters[2].index_pos, 1.0f);
  EXPECT_STREQ(l.letters[1].letter_text, "B");
  ASSERT_EQ(te.SetString("A"), 1);
  EXPECT_FLOAT_EQ(te.lines[0].letters[0].index_pos, 0.5f);
  ASSERT_EQ(te.SetString("ABCDE"), 1);
  EXPECT_FLOAT_EQ(te.lines[0].letters[1].index_pos, 0.25f);
}

TEST_F(TextEffectsUnit, LettersAreSpreadByTheirWidthsAndCentred) {
  TextEffects te;
  SetUpText(te, "WiM");
  const TextEffectsLine& l = te.lines[0];
  const float w0 = font.widths['W'], w1 = font.widths['i'], w2 = font.widths['M'], total = w0 + w1 + w2;
  EXPECT_FLOAT_EQ(l.total_width, total);
  EXPECT_FLOAT_EQ(l.average_width, total / 3);
  EXPECT_FLOAT_EQ(l.letters[0].width_pos, (w0 / 2) / total);
  EXPECT_FLOAT_EQ(l.letters[1].width_pos, (w0 + w1 / 2) / total);
  // Each letter stands at its middle relative to the middle of the line.
  EXPECT_NEAR(l.letters[0].x, w0 / 2 - total / 2, 1e-4);
  EXPECT_NEAR(l.letters[1].x, w0 + w1 / 2 - total / 2, 1e-4);
  EXPECT_NEAR(l.letters[2].x, total / 2 - w2 / 2, 1e-4);
  // The quad of a letter: its width by the line height, centred.
  EXPECT_FLOAT_EQ(l.letters[0].quad.width, w0);
  EXPECT_FLOAT_EQ(l.letters[0].quad.height, 24.0f);
  EXPECT_FLOAT_EQ(l.letters[0].quad.x, -w0 / 2);
  EXPECT_FLOAT_EQ(l.letters[0].quad.y, -12.0f);
  // Scale and spacing multiply the distances; the widescreen ratio narrows x.
  te.SetFontScale(2.0f, 1.0f, 1.5f);
  EXPECT_NEAR(te.lines[0].letters[0].x, 3.0f * (w0 / 2 - total / 2), 1e-3);
  eng_main_window_x_widescreen_ratio = 0.5f;
  te.SetFontScale(2.0f, 1.0f, 1.5f);
  EXPECT_NEAR(te.lines[0].letters[0].x, 1.5f * (w0 / 2 - total / 2), 1e-3);
}

TEST_F(TextEffectsUnit, SpacesShareTheExtraRoomAndLeadShiftsTheStart) {
  TextEffects te;
  SetUpText(te, "A  B");
  const float a = font.widths['A'], s = font.widths[' '], b = font.widths['B'];
  const TextEffectsLine& l = te.lines[0];
  // Two spaces and space_extra 1: 0.5 more room each.
  EXPECT_FLOAT_EQ(l.total_width, a + 2 * (s + 0.5f) + b);
  EXPECT_FLOAT_EQ(l.letters[1].width, s);  // the quad is the plain width
  EXPECT_FLOAT_EQ(l.letters[2].width_pos, (a + (s + 0.5f) + (s + 0.5f) / 2) / l.total_width);
  // A lead widens the line and starts the walk further in.
  te.lines[0].SetLineString("AB", 0.0f, 3.0f);
  EXPECT_FLOAT_EQ(te.lines[0].lead, 3.0f);
  EXPECT_FLOAT_EQ(te.lines[0].space_extra, 1.0f);  // zero keeps the stored value
  EXPECT_FLOAT_EQ(te.lines[0].total_width, 3 + a + b);
  EXPECT_FLOAT_EQ(te.lines[0].letters[0].width_pos, (3 + a / 2) / (3 + a + b));
}

TEST_F(TextEffectsUnit, EmptyStringAndMissingFont) {
  TextEffects te;
  ASSERT_EQ(te.SetString("AB"), 1);
  EXPECT_TRUE(LogHas("Should set the font or texture first"));
  EXPECT_EQ(te.lines[0].letter_count, 2);
  ASSERT_EQ(te.SetFont(&font), 1);  // lays the line out again
  EXPECT_FLOAT_EQ(te.lines[0].total_width, font.widths['A'] + font.widths['B']);
  EXPECT_FLOAT_EQ(te.line_height, 24.0f);
  ASSERT_EQ(te.SetString(""), 1);
  ASSERT_EQ(te.lines.size(), 1u);
  EXPECT_EQ(te.lines[0].letter_count, 0);
  EXPECT_TRUE(te.lines[0].letters.empty());
  EXPECT_EQ(te.has_lines, 1);
  DebugResetForTests();
  EXPECT_EQ(te.SetFont(nullptr), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EXPECT_EQ(te.font, &font);
}

TEST_F(TextEffectsUnit, MatricesFollowTheMainPositionAndTheLine) {
  TextEffects te;
  SetUpText(te, "AB");
  te.IncMainPos(1.0f, 2.0f, 3.0f);
  te.IncMainPos(0.0f, 0.0f, 1.0f);
  const TextEffectsLine& l = te.lines[0];
  EXPECT_FLOAT_EQ(l.matrix.m[12], 1.0f);
  EXPECT_FLOAT_EQ(l.matrix.m[13], 2.0f);
  EXPECT_FLOAT_EQ(l.matrix.m[14], 4.0f);
  EXPECT_FLOAT_EQ(l.letters[1].matrix.m[12], 1.0f + l.letters[1].x);
  EXPECT_FLOAT_EQ(l.letters[1].matrix.m[13], 2.0f);
  // The line number moves a line down by the line height and distance.
  te.lines[0].index = 2;
  te.SetLineDistanceMultiplier(1.5f);
  EXPECT_FLOAT_EQ(te.lines[0].matrix.m[13], 2.0f - 2 * 24.0f * 1.5f);
  // The camera that renders it.
  EXPECT_FLOAT_EQ(te.camera->eye.z, 100.0f);
}

// ---- The phase machine ------------------------------------------------------------------

TEST_F(TextEffectsUnit, EffectRunsThroughDelayRunAndHold) {
  TextEffects te;
  SetUpText(te, "AB");
  TextEffectsEffect* e = te.AddEffect();
  e->SetTimes(1.0, 2.0, 0.5);
  Frames(te, 0.5);
  EXPECT_EQ(e->started, 0);
  EXPECT_EQ(e->phase, 0);
  // The delay counts from the first tick, 29 frames ago.
  EXPECT_NEAR(e->delay_end - Now(), 1.0 - 29 * kFrame, 1e-4);
  Frames(te, 0.55);
  EXPECT_EQ(e->started, 1);
  EXPECT_EQ(e->phase, 0);
  Frames(te, 1.9);
  EXPECT_EQ(e->phase, 0);
  Frames(te, 0.15);
  EXPECT_EQ(e->phase, 1);
  EXPECT_EQ(e->run_end, 0.0);
  Frames(te, 0.4);
  EXPECT_EQ(e->phase, 1);
  Frames(te, 0.15);
  EXPECT_EQ(e->phase, 2);
  EXPECT_EQ(te.current_effect, 1);
  EXPECT_EQ(te.IsFinished(), 1);
  // With repeat, an effect that finishes starts over in the same tick and
  // the queue stays on it.
  TextEffects again;
  SetUpText(again, "AB");
  TextEffectsEffect* r = again.AddEffect();
  r->SetTimes(0.0, 0.5, 0.0);
  r->repeat = 1;
  Frames(again, 0.55);  // ran out at frame 31, finished and restarted at 32, runs again from 33
  EXPECT_EQ(r->phase, 0);
  EXPECT_EQ(r->started, 1);
  EXPECT_EQ(again.current_effect, 0);
  EXPECT_NEAR(r->run_end - Now(), 0.5, 1e-4);
}

TEST_F(TextEffectsUnit, WaitingEffectStartsWhenThePreviousHasFinished) {
  TextEffects te;
  SetUpText(te, "AB");
  TextEffectsEffect* first = te.AddEffect();
  first->SetTimes(0.0, 1.0, 0.0);
  TextEffectsEffect* second = te.AddSetColourEffect(1.0f, 0.0f, 0.0f, 1.0f);
  second->SetTimes(0.5, 0.0, 0.0);
  second->wait_for_previous = 1;
  first = &te.effects[0];
  EXPECT_EQ(te.last_active_effect, 1);
  Frames(te, kFrame);
  EXPECT_EQ(te.last_active_effect, 0);
  EXPECT_EQ(te.lines[0].letters[0].colour_set, 0);  // not applied while waiting
  Frames(te, 0.9);
  EXPECT_EQ(second->started, 0);
  EXPECT_EQ(second->delay_end, 0.0);  // not ticked at all
  Frames(te, 0.2);
  EXPECT_EQ(first->phase, 2);
  EXPECT_EQ(te.current_effect, 1);
  EXPECT_EQ(te.last_active_effect, 1);
  // Its settings apply from now on, even during its own delay.
  EXPECT_EQ(te.lines[0].letters[0].colour_set, 1);
  EXPECT_FLOAT_EQ(te.lines[0].letters[0].colour.g, 0.0f);
  // Its delay counts from its own first tick.
  const double became_active = second->delay_end - 0.5;
  EXPECT_GT(became_active, Now() - 0.2);
  Frames(te, 2.0);
  EXPECT_EQ(second->started, 1);
  // No run time, no fade, no wait: it never finishes.
  EXPECT_EQ(second->phase, 0);
  EXPECT_EQ(te.current_effect, 1);
  EXPECT_EQ(te.IsFinished(), 0);
}

TEST_F(TextEffectsUnit, FadeInEndsAtOneAndFadeOutTurnsTheColourOff) {
  for (char smooth : {0, 1}) {
    SCOPED_TRACE(smooth ? "smooth" : "linear");
    TextEffects te;
    SetUpText(te, "AB");
    TextEffectsEffect* in = te.AddFadeInEffect(2.0f, smooth);
    Frames(te, 0.1);
    EXPECT_GT(in->fade_value, 0.0f);
    EXPECT_LT(in->fade_value, 0.6f);
    EXPECT_FLOAT_EQ(te.lines[0].letters[0].alpha, in->fade_value);
    Frames(te, smooth ? 2.0 : 0.5);
    EXPECT_FLOAT_EQ(in->fade_value, 1.0f);
    EXPECT_EQ(in->phase, 2);

    TextEffects out_te;
    SetUpText(out_te, "AB");
    TextEffectsEffect* out = out_te.AddFadeOutEffect(2.0f, smooth);
    out->SetTimes(0.0, 0.0, 0.25);
    Frames(out_te, 0.1);
    EXPECT_LT(out->fade_value, 1.0f);
    EXPECT_GT(out->fade_value, 0.4f);
    float last = out->fade_value;
    Frames(out_te, 0.1);
    EXPECT_LT(out->fade_value, last);  // falling
    Frames(out_te, smooth ? 1.5 : 0.35);  // past the end, inside the hold
    EXPECT_LE(out->fade_value, 0.0f);
    EXPECT_EQ(out->set_colour_on, 1);
    EXPECT_FLOAT_EQ(out->set_colour.a, 0.0f);
    EXPECT_FLOAT_EQ(out->set_colour.r, 0.0f);
    const TextEffectsLetter& letter = out_te.lines[0].letters[1];
    EXPECT_EQ(letter.colour_set, 1);
    EXPECT_FLOAT_EQ(letter.colour.a, 0.0f);
    // It holds, then finishes.
    Frames(out_te, 0.3);
    EXPECT_EQ(out->phase, 2);
  }
}

TEST_F(TextEffectsUnit, WaveFactorsFollowTheLetterPositions) {
  TextEffects te;
  SetUpText(te, "ABC");
  TextEffectsEffect* e = te.AddEffect();
  e->SetupScale(1, 1, 1, 1, 1.0f, 1.0f, 0, 0);  // s = f + 1
  const struct {
    float value, spread;
    float s0, s1, s2;
  } cases[] = {
      {-1.0f, 0.0f, 1.0f, 1.0f, 1.0f},   // every letter at factor 0
      {0.5f, 0.0f, 1.5f, 2.0f, 1.5f},    // the middle letter at factor 1
      {0.5f, 2.0f, 1.25f, 2.0f, 1.25f},  // spread: the factor squared
      {0.0f, 0.0f, 2.0f, 1.5f, 1.0f},
  };
  for (const auto& c : cases) {
    e->string_value = c.value;
    e->string_spread = c.spread;
    te.Tick();
    const TextEffectsLine& l = te.lines[0];
    EXPECT_FLOAT_EQ(l.letters[0].scale.x, c.s0) << c.value << " " << c.spread;
    EXPECT_FLOAT_EQ(l.letters[1].scale.y, c.s1) << c.value << " " << c.spread;
    EXPECT_FLOAT_EQ(l.letters[2].scale.z, c.s2) << c.value << " " << c.spread;
    EXPECT_EQ(l.letters[1].scale_on, 1);
    // The matrix carries the scale.
    EXPECT_FLOAT_EQ(l.letters[1].matrix.m[0], c.s1);
  }
}

TEST_F(TextEffectsUnit, BounceKindsLiftTheLetters) {
  TextEffects te;
  SetUpText(te, "ABC");
  TextEffectsEffect* e = te.AddEffect();
  e->string_value = 0.5f;  // letter 0 at factor 0.5
  const float h = 24.0f * 2.0f;
  const struct {
    char kind;
    float lift;
  } cases[] = {{0, 0.5f * h},
               {1, std::sin(0.5f * ENG_MATH_HALF_PI) * h},
               {2, (std::exp(0.5f) - 1.0f) * h},
               {3, (1.0f - std::exp(0.5f)) * h}};
  for (const auto& c : cases) {
    e->SetupBounce(c.kind, 2.0f);
    te.Tick();
    const TextEffectsLetter& l = te.lines[0].letters[0];
    EXPECT_EQ(l.offset_on, 1);
    EXPECT_FLOAT_EQ(l.offset.y, c.lift) << int(c.kind);
    EXPECT_FLOAT_EQ(l.matrix.m[13], c.lift);
  }
}

TEST_F(TextEffectsUnit, LettersInTheWindTurnAboutY) {
  TextEffects te;
  SetUpText(te, "ABC");
  TextEffectsEffect* e = te.AddLettersInWindEffect(1.0f, 1.0f);
  EXPECT_EQ(e->string_traverse.type, ENG_MISC_TRAVERSE_WAVE);
  EXPECT_FLOAT_EQ(e->string_traverse.speed, -0.5f);
  EXPECT_EQ(e->rotate_on, 1);
  EXPECT_EQ(e->rotate_y, 1);
  EXPECT_EQ(e->rotate_x, 0);
  Frames(te, 0.5);
  const TextEffectsLetter& l = te.lines[0].letters[0];
  const float f = EngMathClamp(1.0f - std::fabs(e->string_value - l.index_pos), 0.0f, 1.0f);
  const float r = (16.0f * f + 8.0f) * e->throb_value * e->throb_value;
  EXPECT_FLOAT_EQ(l.rotation.y, r);
  EXPECT_EQ(l.rotation.x, 0.0f);
  EXPECT_EQ(l.rotation_on, 1);
  EXPECT_GT(e->throb_value, 0.1f);
}

TEST_F(TextEffectsUnit, MoveEffectMovesTheTextByTheFrameTime) {
  TextEffects te;
  SetUpText(te, "AB");
  TextEffectsEffect* e = te.AddMoveEffect(0.0f, 2.0f, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(e->move.y, 6.0f);
  e->SetTimes(0.0, 1.0, 0.0);
  Frames(te, 2.0);
  // Moves while running (about one second of frames), then stops.
  EXPECT_NEAR(te.main_pos.y, 6.0f, 6.0f * 2 * kFrame);
  EXPECT_NEAR(te.main_pos.z, 3.0f, 3.0f * 2 * kFrame);
  EXPECT_EQ(te.main_pos.x, 0.0f);
  EXPECT_FLOAT_EQ(te.lines[0].matrix.m[14], te.main_pos.z);
}

TEST_F(TextEffectsUnit, GameOverSequenceReachesItsFinalState) {
  TextEffects te;
  ASSERT_EQ(te.SetFont(&font), 1);
  te.SetFontScale(0.8f, 1.44f, 0.9f);
  ASSERT_EQ(te.SetString("GAME  OVER"), 1);
  te.SetTextColour(0.525f, 0.004f, 0.067f);
  TextEffectsEffect* e = te.AddFadeInEffect(2.0f, 0);  // half a second
  ASSERT_NE(e, nullptr);
  ASSERT_NE(te.AddLettersInWindEffect(1.0f, 1.0f), nullptr);
  e = te.AddMoveEffect(0.0f, 0.0f, 1.0f, 1.0f);
  e->SetTimes(20.0, 60.0, 0.0);
  e = te.AddFadeOutEffect(5.0f, 0);  // a fifth of a second
  e->wait_for_previous = 1;
  e = te.AddSetColourEffect(0.0f, 0.0f, 0.0f, 0.0f);
  e->wait_for_previous = 1;
  ASSERT_EQ(te.effect_count, 5);
  EXPECT_EQ(te.lines[0].letter_count, 10);

  Frames(te, 1.0);  // faded in; the wind blows; the move waits
  EXPECT_EQ(te.effects[0].phase, 2);
  EXPECT_EQ(te.current_effect, 1);
  EXPECT_EQ(te.last_active_effect, 2);
  EXPECT_EQ(te.main_pos.z, 0.0f);
  EXPECT_EQ(te.lines[0].letters[0].alpha, TEXT_EFFECTS_NO_ALPHA);
  Frames(te, 40.0);  // moving towards the viewer
  EXPECT_GT(te.main_pos.z, 15.0f);
  EXPECT_LT(te.main_pos.z, 25.0f);
  EXPECT_EQ(te.effects[3].started, 0);
  Frames(te, 41.0);  // the move ends, the fade-out runs, the colour goes off
  EXPECT_NEAR(te.main_pos.z, 60.0f, 0.1f);
  EXPECT_EQ(te.effects[2].phase, 2);
  EXPECT_EQ(te.effects[3].phase, 2);
  EXPECT_EQ(te.last_active_effect, 4);
  // The letters in the wind never finish, so the queue stays on them, and
  // the last effect holds the letters invisible for good.
  EXPECT_EQ(te.current_effect, 1);
  EXPECT_EQ(te.effects[4].phase, 0);
  EXPECT_EQ(te.IsFinished(), 0);
  for (const TextEffectsLetter& l : te.lines[0].letters) {
    EXPECT_EQ(l.colour_set, 1);
    EXPECT_EQ(l.colour.a, 0.0f);
    EXPECT_EQ(l.rotation_on, 1);
  }
  Frames(te, 5.0);
  EXPECT_NEAR(te.main_pos.z, 60.0f, 0.1f);
  EXPECT_EQ(te.lines[0].letters[3].colour.a, 0.0f);
}

// What a new text holds and ResetVars gives back.
void ExpectResetState(TextEffects& te) {
  ASSERT_NE(te.camera, nullptr);
  EXPECT_FLOAT_EQ(te.camera->near, 0.01f);
  EXPECT_FLOAT_EQ(te.camera->far, 1000.0f);
  EXPECT_FLOAT_EQ(te.camera->aspect, 1.0f);
  EXPECT_FLOAT_EQ(te.camera->eye.x, 0.0f);
  EXPECT_FLOAT_EQ(te.camera->eye.y, -0.01f);
  EXPECT_FLOAT_EQ(te.camera->eye.z, 100.0f);
  EXPECT_FLOAT_EQ(te.camera->target.z, 0.0f);
  EXPECT_TRUE(te.lines.empty());
  EXPECT_EQ(te.has_lines, 0);
  EXPECT_EQ(te.rendering, 0);
  EXPECT_TRUE(te.effects.empty());
  EXPECT_EQ(te.effect_count, 0);
  EXPECT_EQ(te.current_effect, 0);
  EXPECT_EQ(te.last_active_effect, -1);
  EXPECT_EQ(te.font, nullptr);
  EXPECT_EQ(te.texture, nullptr);
  EXPECT_EQ(te.line_height, 0.0f);
  EXPECT_EQ(te.line_distance, 1.0f);
  EXPECT_EQ(te.scale_x, 1.0f);
  EXPECT_EQ(te.scale_y, 1.0f);
  EXPECT_EQ(te.colour.r, 1.0f);
  EXPECT_EQ(te.colour.a, 1.0f);
  EXPECT_EQ(te.shadow_on, 0);
  EXPECT_FLOAT_EQ(te.shadow_colour[0], 0.1f);
  EXPECT_FLOAT_EQ(te.shadow_colour[3], 0.8f);
  EXPECT_EQ(te.shadow_offset[1], -2.0f);
  EXPECT_EQ(te.main_pos.x, 0.0f);
  EXPECT_EQ(te.Tick(), 0);
  EXPECT_EQ(te.IsFinished(), 1);
}

TEST_F(TextEffectsUnit, ResetVarsRestoresTheCameraAndDropsEverything) {
  TextEffects te;
  {
    SCOPED_TRACE("a new text");
    ExpectResetState(te);
    EXPECT_FLOAT_EQ(te.spacing, 1.0f);
  }
  SetUpText(te, "AB");
  te.AddFadeInEffect(1.0f, 0);
  te.camera->near = 5.0f;
  te.camera->far = 6.0f;
  te.camera->aspect = 2.0f;
  te.camera->eye = Vector3d{1, 2, 3};
  te.camera->target = Vector3d{4, 5, 6};
  te.SetFontScale(2.0f, 3.0f, 0.7f);
  te.SetTextColour(0.1f, 0.2f, 0.3f);
  te.IncMainPos(1, 1, 1);
  te.DrawShadow(1, 1, 1, 1, 5, 5);
  te.ResetVars();
  {
    SCOPED_TRACE("after ResetVars");
    ExpectResetState(te);
    EXPECT_FLOAT_EQ(te.spacing, 0.7f);  // kept
  }
  // A bare camera.
  Camera c;
  EXPECT_FLOAT_EQ(c.eye.y, -1.0f);
  EXPECT_FLOAT_EQ(c.eye.z, 100.0f);
  EXPECT_EQ(c.near, 0.0f);
  EXPECT_EQ(c.view_set, 0);
}

TEST_F(TextEffectsUnit, CameraMovesZoomsAndSlides) {
  Camera c;
  c.eye = Vector3d{0, 0, 100};
  c.StartZooming(50.0f, 2.0f);  // half way, in half a second
  EXPECT_FLOAT_EQ(c.zoom_to.z, 50.0f);
  for (int i = 0; i < 15; i++) c.Tick();
  EXPECT_NEAR(c.eye.z, 100.0f - 50.0f * 14 * 2 * kFrame, 0.01);
  EXPECT_EQ(c.zooming, 1);
  for (int i = 0; i < 20; i++) c.Tick();
  EXPECT_EQ(c.zooming, 0);
  EXPECT_FLOAT_EQ(c.eye.z, 50.0f);
  c.StartMoving(0, 0, 60);
  c.StartSliding(6, 0, 0);
  c.Tick();
  EXPECT_NEAR(c.eye.z, 51.0f, 1e-4);
  EXPECT_NEAR(c.eye.x, 0.1f, 1e-5);
  EXPECT_NEAR(c.target.x, 0.1f, 1e-5);
  c.ZoomToLevel(50.0f);
  EXPECT_NEAR(c.eye.z, 25.5f, 1e-4);
  c.Slide(1, 0, 0);
  EXPECT_NEAR(c.target.x, 1.1f, 1e-5);
  c.Move(0, 1, 0);
  EXPECT_FLOAT_EQ(c.eye.y, 1.0f);
  EXPECT_FLOAT_EQ(c.target.y, 0.0f);
}

TEST_F(TextEffectsUnit, RenderingRefusals) {
  TextEffects te;
  SetUpText(te, "AB");
  // No device: the set-up fails and nothing is drawn.
  EXPECT_EQ(te.RenderWithSetup(), 0);
  EXPECT_EQ(te.SetupForRendering(), 0);
  EXPECT_EQ(te.Render(), 0);
  EXPECT_TRUE(LogHas("Not setup."));
  DebugResetForTests();
  te.RestoreAfterRendering();
  EXPECT_TRUE(LogHas("Not setup."));
  DebugResetForTests();
  te.camera->RestoreView();
  EXPECT_TRUE(LogHas("Not setup."));
  EXPECT_EQ(te.camera->SetupView(), 0);
  // Rendering without a device.
  te.rendering = 1;
  DebugResetForTests();
  EXPECT_EQ(te.Render(), 0);
  EXPECT_TRUE(LogHas("Internal error."));
  te.RestoreAfterRendering();
  EXPECT_EQ(te.rendering, 0);
  // Lines and letters by number.
  DebugResetForTests();
  EXPECT_EQ(te.GetLine(1), nullptr);
  EXPECT_TRUE(LogHas("Bad line num 1."));
  EXPECT_EQ(te.lines[0].GetLetter(2), nullptr);
  EXPECT_TRUE(LogHas("Bad letter num 2."));
  EXPECT_EQ(te.GetLine(0)->GetLetter(1)->letter, 'B');
  // A resolution change needs a font and lines.
  TextEffects bare;
  DebugResetForTests();
  bare.ResolutionChanged();
  EXPECT_TRUE(LogHas("Not setup."));
  eng_main_window_x_widescreen_ratio = 0.5f;
  te.ResolutionChanged();
  EXPECT_FLOAT_EQ(te.lines[0].letters[0].quad.width, 0.5f * font.widths['A']);
}

}  // namespace
