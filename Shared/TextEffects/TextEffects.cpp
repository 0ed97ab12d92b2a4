// Animated text: lines of letters laid out from a font's widths, the effect
// queue with its phases, the per-letter waves, and drawing under the camera.
#include "TextEffects.h"

#include <cmath>
#include <cstring>
#include <new>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngWindow.h"

// Lays a string out as letters placed by their widths and animates them with a queue of effects.
// TextEffects owns the camera, the lines and the effects; a line owns its letters, and letters and
// lines point back to their parents. In a frame, Tick first advances the effects and then lets the
// letters turn the effects' values into a colour, an alpha and a matrix, which Render hands to the
// device. A font or texture should be set before the string, since the widths come from it.
// Drawing goes in the order SetupForRendering, Render, RestoreAfterRendering, or through
// RenderWithSetup, which does the three.
static const ColourRGBA kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

// ---- Letters -----------------------------------------------------------------------

TextEffectsLetter::TextEffectsLetter(TextEffectsLine* line_in, TextEffects* parent_in)
    : line(line_in),
      parent(parent_in),
      letter(0),
      letter_text{0, 0},
      index(0),
      index_pos(0.0f),
      width(0.0f),
      width_pos(0.0f),
      x(0.0f),
      alpha(TEXT_EFFECTS_NO_ALPHA),
      colour_set(0),
      colour(kWhite),
      tex_coords{0.0f, 0.0f, 1.0f, 1.0f},
      quad{-0.5f, -0.5f, 1.0f, 1.0f},
      offset_on(0),
      rotation_on(0),
      scale_on(0),
      offset{0.0f, 0.0f, 0.0f},
      rotation{0.0f, 0.0f, 0.0f},
      scale{1.0f, 1.0f, 1.0f} {}

// A copied letter still points at the line it was copied from, so a line calls this through
// SetParent after any copy.
void TextEffectsLetter::SetParents(TextEffectsLine* line_in, TextEffects* parent_in) {
  line = line_in;
  parent = parent_in;
}

// Spreads the letters evenly over 0..1 whatever their widths; the effects' waves are compared with
// this position. With 5 letters, index 1 gives (1 - 2) / 4 + 0.5 = 0.25. A single letter sits in
// the middle, which also avoids dividing by zero.
void TextEffectsLetter::SetIndex(int index_in, int count) {
  index = index_in;
  if (count > 1) {
    float half = static_cast<float>(count - 1) / 2.0f;
    index_pos = (static_cast<float>(index_in) - half) / static_cast<float>(count - 1) + 0.5f;
  } else {
    index_pos = 0.5f;
  }
}

// The letter is kept as a one-character string too, because the font draws strings.
void TextEffectsLetter::SetLetter(char c) {
  letter = c;
  letter_text[0] = c;
  letter_text[1] = 0;
}

// Takes the width at scale 1 and applies the scales here. The quad is centred on the origin, so
// that a rotation or scale turns the letter about its own middle; it is used for drawing with a
// texture only.
void TextEffectsLetter::SetWidth(float w) {
  width = w;
  if (!parent) return;
  const float qw = parent->scale_x * eng_main_window_x_widescreen_ratio * w;
  const float qh = parent->scale_y * parent->line_height;
  quad = Dimension{-qw / 2.0f, -qh / 2.0f, qw, qh};
}

void TextEffectsLetter::SetTextureCoordinates(float left, float top, float right, float bottom) {
  tex_coords = TexCoords{left, top, right, bottom};
}

// Builds the letter's own matrix from its x on the line and the bounce offset, adds rotation and
// scale when an effect switched them on, and combines it with the line's matrix. The line's matrix
// must therefore be up to date first. A letter whose line belongs to another parent is refused.
void TextEffectsLetter::CalcMatrix() {
  if (!line || !parent || line->parent != parent) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return;
  }
  local_matrix.SetTranslateMatrix(x + (offset_on ? offset.x : 0.0f), offset_on ? offset.y : 0.0f,
                                  offset_on ? offset.z : 0.0f);
  if (rotation_on) {
    EngMatrix r;
    r.SetRotationXYZMatrix(&rotation);
    local_matrix.PreMultiplyByMatrix(&r);
  }
  if (scale_on) {
    EngMatrix s;
    s.SetScaleMatrix(&scale);
    local_matrix.PreMultiplyByMatrix(&s);
  }
  EngMatrixMultiplyMatrixByMatrix(&line->matrix, &local_matrix, &matrix);
}

// Starts from a plain letter and applies the active effects in queue order, from current_effect to
// last_active_effect. Where two of them set the same colour, alpha, axis or offset, the later one
// wins, because values are assigned and not added up.
void TextEffectsLetter::Tick() {
  offset_on = rotation_on = scale_on = colour_set = 0;
  alpha = TEXT_EFFECTS_NO_ALPHA;
  if (!parent) return;
  char changed = 0;
  const int last = parent->last_active_effect;
  for (int i = parent->current_effect; i <= last && i < static_cast<int>(parent->effects.size()); i++) {
    const TextEffectsEffect& e = parent->effects[static_cast<size_t>(i)];
    // Closeness to the string wave: 1 where the wave stands, falling evenly with distance. A wave
    // at 0.25 gives the letter at 0.75 a value of 0.5.
    float f = 1.0f - std::fabs(e.string_value - index_pos);
    // The wave may run beyond 0..1 so that it can leave the text, which would make the closeness
    // negative; a negative base with a fractional exponent has no real power.
    f = EngMathClamp(f, 0.0f, 1.0f);
    // A spread above 1 narrows the wave: at closeness 0.5 a spread of 3 leaves 0.125. A spread of
    // 0 keeps the even slope.
    if (e.string_spread > 0.0f) f = std::pow(f, e.string_spread);
    const float g = 1.0f - std::fabs(e.letter_value - index_pos);
    // Exactly 0 stands for no fade here, so a fade cannot hide the letters by reaching 0; the end
    // of a fade out uses a transparent set colour for that.
    if (e.fade_value != 0.0f) alpha = e.fade_value;
    if (e.set_colour_on) {
      colour = e.set_colour;
      colour_set = 1;
    }
    if (e.change_colours_on) {
      colour = e.colour_now;
      colour_set = 1;
    }
    if (e.rotate_on) {
      float r = 0.0f;
      if (e.rotate_by_string) r = (e.rotate_a * f + e.rotate_b) * (e.rotate_by_throb ? e.throb_value : 1.0f);
      if (e.rotate_by_letter) r += g * e.letter_mult + e.letter_add;
      if (e.rotate_by_throb) r *= e.throb_value;
      if (e.rotate_x) rotation.x = r;
      if (e.rotate_y) rotation.y = r;
      if (e.rotate_z) rotation.z = r;
      rotation_on = 1;
      changed = 1;
    }
    if (e.scale_on) {
      // Without the string wave the factor starts from 1, so that the letter and throb parts below
      // can multiply it.
      float s = e.scale_by_string ? e.scale_a * f + e.scale_b : 1.0f;
      if (e.scale_by_letter) s *= g * e.letter_mult + e.letter_add;
      if (e.scale_by_throb) s *= e.throb_value;
      if (e.scale_x) scale.x = s;
      if (e.scale_y) scale.y = s;
      if (e.scale_z) scale.z = s;
      scale_on = 1;
      changed = 1;
    }
    if (e.bounce_on) {
      // The bounce height is given in line heights. With a line height of 20 and a height of 0.5,
      // h is 10, and at f = 0.5 the kinds give 5, about 7.07, about 6.49 and about -6.49; kind 3
      // therefore dips below the line.
      const float h = parent->line_height * e.bounce_height;
      switch (e.bounce_kind) {
        case 0:
          offset.y = f * h;
          break;
        case 1:
          offset.y = std::sin(f * ENG_MATH_HALF_PI) * h;
          break;
        case 2:
          offset.y = (std::exp(f) - 1.0f) * h;
          break;
        case 3:
          offset.y = (1.0f - std::exp(f)) * h;
          break;
        default:
          break;
      }
      offset_on = 1;
      changed = 1;
    }
  }
  // Colour and alpha are not part of the matrix, so it is rebuilt only when a rotation, scale or
  // bounce was applied.
  if (changed) CalcMatrix();
}

// A texture takes precedence over the font. The parent's Render has already set the base colour,
// so a letter sets a colour only when an effect changed it or the shadow replaced it.
void TextEffectsLetter::Render() {
  if (!parent || !eng_main_device) return;
  eng_main_device->SetTransformMatrix(&matrix);
  const bool has_alpha = alpha != TEXT_EFFECTS_NO_ALPHA;
  if (!parent->texture && parent->font) {
    EngFont* font = parent->font;
    // The shadow is drawn first so that the letter covers it. It fades along with the letter: a
    // fade of 0.5 on an opaque set colour with a shadow alpha of 0.8 draws it at 0.4.
    if (parent->shadow_on) {
      float a = 1.0f;
      if (has_alpha) {
        a = alpha * (colour_set ? colour.a : 1.0f);
      } else if (colour_set) {
        a = colour.a;
      }
      a *= parent->shadow_colour[3];
      if (a < 0.0f) a = 0.0f;
      font->SetColour(parent->shadow_colour[0], parent->shadow_colour[1], parent->shadow_colour[2], a);
      font->DrawStringAlign(parent->shadow_offset[0], parent->shadow_offset[1], 1, 1, letter_text, 0);
      // The shadow left its colour in the font. A letter with its own colour or alpha sets the
      // font again below; a plain one needs the base colour back here.
      if (!has_alpha && !colour_set) font->SetColour(&parent->colour);
    }
    if (has_alpha) {
      // The fade multiplies the alpha of the colour in force, so half-transparent text at a fade
      // of 0.5 is drawn at 0.25.
      ColourRGBA c = colour_set ? colour : parent->colour;
      c.a *= alpha;
      if (c.a < 0.0f) c.a = 0.0f;
      font->SetColour(&c);
    } else if (colour_set) {
      font->SetColour(&colour);
    }
    font->DrawStringAlign(0.0f, 0.0f, 1, 1, letter_text, 0);
    return;
  }
  EngTexture* tex = parent->texture;
  if (!tex) return;
  if (parent->shadow_on) DebugStandardError(ENG_FUNC, 'NIMP');
  if (has_alpha) {
    ColourRGBA c = colour_set ? colour : parent->colour;
    c.a *= alpha;
    tex->SetColour(&c);
  } else if (colour_set) {
    tex->SetColour(&colour);
  }
  tex->SetTextureCoordinates(&tex_coords);
  tex->PositionPureAndDraw(&quad);
}

// ---- Lines ----------------------------------------------------------------------------

TextEffectsLine::TextEffectsLine(TextEffects* parent_in, int index_in)
    : parent(parent_in),
      index(index_in),
      letter_count(0),
      total_width(0.0f),
      average_width(1.0f),
      space_extra(0.0f),
      lead(0.0f) {}

TextEffectsLine::~TextEffectsLine() { letters.clear(); }

TextEffectsLine::TextEffectsLine(const TextEffectsLine& o)
    : parent(o.parent),
      index(o.index),
      text(o.text),
      letter_count(o.letter_count),
      total_width(o.total_width),
      average_width(o.average_width),
      space_extra(o.space_extra),
      lead(o.lead),
      letters(o.letters),
      matrix(o.matrix) {
  // The copied letters still point at the source line, which may be destroyed when a container
  // moves its lines to new storage; this points them at the new one.
  SetParent(parent);
}

// Needs the same repair of the letters' line pointers as the copy constructor. Assigning a line to
// itself changes nothing.
TextEffectsLine& TextEffectsLine::operator=(const TextEffectsLine& o) {
  if (this == &o) return *this;
  parent = o.parent;
  index = o.index;
  text = o.text;
  letter_count = o.letter_count;
  total_width = o.total_width;
  average_width = o.average_width;
  space_extra = o.space_extra;
  lead = o.lead;
  letters = o.letters;
  matrix = o.matrix;
  SetParent(parent);
  return *this;
}

// Empties the text but keeps the extra space, the lead and the widths; ResetVars clears those as
// well.
void TextEffectsLine::Exit() {
  letters.clear();
  text.clear();
  letter_count = 0;
  CalcStringMatrix();
}

// The parent and the index stay, so the line keeps its place in the text.
void TextEffectsLine::ResetVars() {
  letters.clear();
  text.clear();
  letter_count = 0;
  total_width = 0.0f;
  average_width = 1.0f;
  space_extra = 0.0f;
  lead = 0.0f;
  matrix.SetIdentityMatrix();
}

// Passes the parent on to the letters at once, because CalcMatrix refuses a letter whose parent
// differs from its line's.
void TextEffectsLine::SetParent(TextEffects* parent_in) {
  parent = parent_in;
  for (TextEffectsLetter& l : letters) l.SetParents(this, parent_in);
}

// Turns the letters' 0..1 places into distances from the middle of the line. The letter count
// times the average width is the total width, so with a total of 30 and the scales, ratio and
// spacing at 1, a place of 0.25 gives x = -7.5. letter_count and average_width must be set before
// the call.
void TextEffectsLine::UpdateLetterDistances() {
  if (!parent) return;
  const float factor =
      average_width * parent->spacing * parent->scale_x * eng_main_window_x_widescreen_ratio;
  for (TextEffectsLetter& l : letters) {
    l.x = static_cast<float>(letter_count) * (l.width_pos - 0.5f) * factor;
    l.CalcMatrix();
  }
}

void TextEffectsLine::CalcStringMatrix() {
  if (!parent) return;
  const Vector3d& p = parent->main_pos;
  matrix.SetTranslateMatrix(p.x, p.y - static_cast<float>(index) * parent->line_height * parent->line_distance *
                                           parent->scale_y,
                            p.z);
  for (TextEffectsLetter& l : letters) l.CalcMatrix();
}

// Replaces the text, measures it and places the letters around the middle. An extra space or lead
// of 0 keeps the line's earlier value and does not clear it. A null or empty text gives an empty
// line and counts as success; a failed allocation of the letters also leaves the line empty, but
// returns 0.
char TextEffectsLine::SetLineString(const char* text_in, float space_extra_in, float lead_in) {
  // The text may be this line's own (UpdateString): copy it first.
  std::string new_text = text_in ? text_in : "";
  letters.clear();
  text.clear();
  letter_count = 0;
  if (space_extra_in != 0.0f) space_extra = space_extra_in;
  if (lead_in != 0.0f) lead = lead_in;
  if (new_text.empty()) return 1;
  if (!parent) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }

  text = new_text;
  const int count = static_cast<int>(text.size());
  int spaces = 0;
  try {
    letters.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
      letters.emplace_back(this, parent);
      letters.back().SetIndex(i, count);
      letters.back().SetLetter(text[static_cast<size_t>(i)]);
      if (text[static_cast<size_t>(i)] == ' ') spaces++;
    }
  } catch (const std::bad_alloc&) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    letters.clear();
    text.clear();
    return 0;
  }
  // Set only once the letters all exist, so a failure above leaves the count at 0 to match the
  // empty list.
  letter_count = count;

  EngFont* font = parent->font;
  // No widths are known yet, so the letters are kept without being measured; SetFont and
  // SetTexture measure the line again through UpdateString.
  if (!font && !parent->texture) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Should set the font or texture first");
    average_width = total_width / static_cast<float>(count);
    UpdateLetterDistances();
    return 1;
  }
  // Widths are read with the font's scale at 1, because SetWidth and UpdateLetterDistances
  // multiply the text's scale in later.
  if (font) font->SetScale(1.0f, 1.0f);
  total_width = 0.0f;
  average_width = 1.0f;

  // The extra space is a total for the whole line and is shared out: 1.0 over 4 spaces adds 0.25
  // to each.
  const float extra = (space_extra > 0.0f && spaces > 0) ? space_extra / static_cast<float>(spaces) : 0.0f;
  // With only a texture every character counts as 1 wide.
  auto char_width = [&](char c) { return font ? font->GetCharWidth(c) : 1.0f; };
  float total = 0.0f;
  for (char c : text) total += char_width(c) + (c == ' ' ? extra : 0.0f);
  // total_width divides below, so a text without any width gets a small one.
  if (total <= 0.0f) {
    DebugStandardError(ENG_FUNC, 'IERR');
    total = 0.01f;
  }
  // The lead is blank width before the first letter. It counts in the total, and as the line is
  // centred it moves the text right by half of itself: a lead of 6 moves it by 3.
  total_width = total + lead;
  float pos = lead;
  for (TextEffectsLetter& l : letters) {
    const float cw = char_width(l.letter);
    l.SetWidth(cw);
    const float w = cw + (l.letter == ' ' ? extra : 0.0f);
    // A letter is placed by its middle. Widths 10 and 20 without a lead give 5 / 30 and 20 / 30,
    // which UpdateLetterDistances turns into x = -10 and 5 at scale 1. A space takes its share of
    // the extra width here, but not in its quad.
    l.SetPercXPosInString((pos + w / 2.0f) / total_width);
    pos += w;
  }
  if (letter_count > 0) {
    average_width = total_width / static_cast<float>(letter_count);
  } else {
    DebugStandardError(ENG_FUNC, 'IERR');
    average_width = 1.0f;
  }
  UpdateLetterDistances();
  return 1;
}

// Lays the same text out again after the font, the texture or the window's ratio has changed. The
// letters are made anew, so pointers from GetLetter no longer hold.
char TextEffectsLine::UpdateString() {
  std::string copy = text;
  return SetLineString(copy.c_str(), space_extra, lead);
}

// The pointer holds only until the line is laid out again or copied elsewhere; a bad index logs
// and gives null.
TextEffectsLetter* TextEffectsLine::GetLetter(int i) {
  if (i < 0 || i >= static_cast<int>(letters.size())) {
    DebugErrorAlt(ENG_FUNC, "Bad letter num %d.", i);
    return nullptr;
  }
  return &letters[static_cast<size_t>(i)];
}

char TextEffectsLine::Tick() {
  if (letters.empty()) return 0;
  for (TextEffectsLetter& l : letters) l.Tick();
  return 1;
}

void TextEffectsLine::Render() {
  for (TextEffectsLetter& l : letters) l.Render();
}

// ---- Effects ----------------------------------------------------------------------

TextEffectsEffect::TextEffectsEffect(TextEffects* parent_in)
    : parent(parent_in),
      started(0),
      phase(0),
      delay(0),
      delay_end(0),
      run_time(0),
      run_end(0),
      hold_time(0),
      hold_end(0),
      repeat(0),
      string_traverse{},
      string_mult(1.0f),
      string_add(0.0f),
      string_spread(0.0f),
      string_value(0.0f),
      string_pass_done(0),
      letter_traverse{},
      letter_mult(0.0f),
      letter_add(0.0f),
      letter_value(0.0f),
      letter_pass_done(0),
      wait(0),
      move{0.0f, 0.0f, 0.0f},
      move_on(0),
      fade_traverse{},
      fade_mult(0.0f),
      fade_add(0.0f),
      fade_value(0.0f),
      set_colour_on(0),
      set_colour(kWhite),
      change_colours_on(0),
      colour_a(kWhite),
      colour_b(kWhite),
      colour_target(kWhite),
      colour_now(kWhite),
      change_wait_min(0),
      change_wait_max(0),
      change_next(0),
      change_speed(0.0f),
      throb_on(0),
      throb_base(0.0f),
      throb_amplitude(0.0f),
      throb_speed(0.0f),
      throb_value(0.0f),
      throb_phase(0.0f),
      rotate_on(0),
      rotate_x(0),
      rotate_y(0),
      rotate_z(0),
      rotate_a(0.0f),
      rotate_b(0.0f),
      rotate_by_string(0),
      rotate_by_letter(0),
      rotate_by_throb(0),
      scale_on(0),
      scale_x(0),
      scale_y(0),
      scale_z(0),
      scale_by_string(0),
      scale_a(0.0f),
      scale_b(0.0f),
      scale_by_letter(0),
      scale_by_throb(0),
      bounce_height(0.0f),
      bounce_on(0),
      bounce_kind(0),
      wait_for_previous(0) {}

// A deadline of 0 means not taken yet. Tick fixes each one when its stage begins, so the times
// count from the effect's turn in the queue and not from this call.
void TextEffectsEffect::SetTimes(double delay_in, double run, double hold) {
  delay = delay_in;
  run_time = run;
  hold_time = hold;
  delay_end = run_end = hold_end = 0;
}

// Ends the running phase on its first tick, so that the length of the wait is the hold time.
void TextEffectsEffect::SetupWait() { wait = 1; }

// A traverse record of `type` (cleared for type 0).
static void TextEffectsSetupTraverse(EngMiscTraverseVar* var, EngMiscTraverseType type, float speed) {
  if (type == TEXT_EFFECTS_NO_TRAVERSE) {
    *var = EngMiscTraverseVar{};
    return;
  }
  EngMiscSetupTraverseVar(var, type, speed);
}

// The wave is used as value * mult + add: with 2 and -0.5 a value of 0 lies at -0.5 and a value of
// 1 at 1.5, outside the letters' 0..1 on both sides. string_value starts where a wave value of 0
// would put it.
void TextEffectsEffect::SetupStringTraverse(EngMiscTraverseType type, float speed, float mult, float add,
                                            float spread) {
  TextEffectsSetupTraverse(&string_traverse, type, speed);
  string_mult = mult;
  string_add = add;
  string_spread = spread;
  string_value = add;
  string_pass_done = 0;
}

// Here mult and add are not applied to the wave itself: a letter applies them to its closeness to
// the wave.
void TextEffectsEffect::SetupTraverse(EngMiscTraverseType type, float speed, float mult, float add) {
  TextEffectsSetupTraverse(&letter_traverse, type, speed);
  letter_mult = mult;
  letter_add = add;
  letter_value = 0.0f;
  letter_pass_done = 0;
}

void TextEffectsEffect::SetupMove(float x, float y, float z) {
  move = Vector3d{x, y, z};
  move_on = (x != 0.0f || y != 0.0f || z != 0.0f) ? 1 : 0;
}

void TextEffectsEffect::SetupFade(EngMiscTraverseType type, float speed, float mult, float add) {
  TextEffectsSetupTraverse(&fade_traverse, type, speed);
  fade_mult = mult;
  fade_add = add;
  fade_value = 0.0f;
}

void TextEffectsEffect::SetupSetColour(float r, float g, float b, float a) {
  set_colour = ColourRGBA{r, g, b, a};
  set_colour_on = 1;
}

void TextEffectsEffect::SetupChangeColours(float ra, float ga, float ba, float aa, float rb, float gb, float bb,
                                           float ab, double wait_min, double wait_max, float speed) {
  colour_a = ColourRGBA{ra, ga, ba, aa};
  colour_b = ColourRGBA{rb, gb, bb, ab};
  // Starting with the target equal to the present colour makes the first tick count as an arrival,
  // so the effect begins with a wait on colour A.
  colour_now = colour_target = colour_a;
  change_wait_min = wait_min;
  change_wait_max = wait_max;
  change_speed = speed;
  change_next = 0;
  change_colours_on = 1;
}

// A speed of 0 switches the throb off but leaves its value at the base, so an effect that
// multiplies by it gets a constant factor.
void TextEffectsEffect::SetupThrob(float speed, float amplitude, float base) {
  throb_speed = speed;
  throb_amplitude = amplitude;
  throb_base = base;
  throb_value = base;
  throb_on = speed != 0.0f ? 1 : 0;
}

// a is the part that follows the string wave and b the part every letter gets. Without an axis the
// rotation stays off, whatever the other values are.
void TextEffectsEffect::SetupRotate(char x, char y, char z, char by_string, float a, float b, char by_letter,
                                    char by_throb) {
  rotate_x = x;
  rotate_y = y;
  rotate_z = z;
  rotate_by_string = by_string;
  rotate_a = a;
  rotate_b = b;
  rotate_by_letter = by_letter;
  rotate_by_throb = by_throb;
  rotate_on = (x || y || z) ? 1 : 0;
}

// The parameters work as in SetupRotate, but the result is a factor, so b is normally 1 for
// letters to keep their size away from the wave.
void TextEffectsEffect::SetupScale(char x, char y, char z, char by_string, float a, float b, char by_letter,
                                   char by_throb) {
  scale_x = x;
  scale_y = y;
  scale_z = z;
  scale_by_string = by_string;
  scale_a = a;
  scale_b = b;
  scale_by_letter = by_letter;
  scale_by_throb = by_throb;
  scale_on = (x || y || z) ? 1 : 0;
}

void TextEffectsEffect::SetupBounce(char kind, float height) {
  bounce_kind = static_cast<signed char>(kind);
  bounce_height = height;
  bounce_on = height != 0.0f ? 1 : 0;
}

// A curve that falls: the rising curve of the same type run forwards and
// negated, so that an eased fall eases like the rise and ends at -1.
static float TextEffectsTickTraverse(EngMiscTraverseVar* var, char* done) {
  // A negative speed marks a fall. From value -0.25 the record is run as a rise from 0.25; if that
  // reaches 0.3, then -0.3 is stored and returned. The speed gets its sign back because the
  // effect's Tick reads the direction of a fade from it.
  if (var->speed >= 0.0f) return EngMiscTraverseVarTick(var, done);
  var->speed = -var->speed;
  var->value = -var->value;
  float v = EngMiscTraverseVarTick(var, done);
  var->speed = -var->speed;
  var->value = -v;
  return -v;
}

// Phase 0 covers the delay and the running, phase 1 the hold and phase 2 the end. Only a run time,
// a wait or a finished fade leads out of phase 0, so an effect with none of them runs until it is
// removed.
void TextEffectsEffect::Tick() {
  const double now = eng_main_current_time.load();
  // Despite its name this is used as the time step: speeds per second are multiplied by it.
  const float dt = eng_main_frames_per_second;
  if (phase == 1) {
    if (hold_time > 0) {
      if (hold_end == 0) hold_end = now + hold_time;
      if (now < hold_end) return;
      hold_end = 0;
    }
    phase = 2;
  }
  if (phase == 2) {
    // The restart happens in the same call that ends the hold, so the queue does not see phase 2
    // of a repeating effect. It keeps its place at the front, and an effect waiting for it does
    // not start.
    if (repeat) {
      delay_end = run_end = hold_end = 0;
      started = 0;
      phase = 0;
    }
    return;
  }
  if (!started) {
    if (delay > 0) {
      if (delay_end == 0) delay_end = now + delay;
      if (now < delay_end) return;
    }
    started = 1;
  }
  if (run_time > 0) {
    if (run_end == 0) run_end = now + run_time;
    // Reaching the run time is not enough: the waves must also have finished a pass, as noted by
    // the tick before, so that none is cut off halfway. A run of 3 s with a wave that takes 2 s a
    // pass ends after about 4 s.
    const bool waves_done = (string_traverse.type == TEXT_EFFECTS_NO_TRAVERSE || string_pass_done) &&
                            (letter_traverse.type == TEXT_EFFECTS_NO_TRAVERSE || letter_pass_done);
    if (now >= run_end && waves_done) {
      run_end = 0;
      phase = 1;
      return;
    }
  }
  if (move_on && parent) parent->IncMainPos(move.x * dt, move.y * dt, move.z * dt);
  if (wait) phase = 1;
  if (throb_on) throb_value = EngMiscSineWaveEffect(&throb_phase, throb_speed * dt, nullptr) * throb_amplitude + throb_base;
  if (string_traverse.type != TEXT_EFFECTS_NO_TRAVERSE) {
    char done = 0;
    string_value = EngMiscTraverseVarTick(&string_traverse, &done) * string_mult + string_add;
    string_pass_done = done;
  }
  if (letter_traverse.type != TEXT_EFFECTS_NO_TRAVERSE) {
    char done = 0;
    letter_value = EngMiscTraverseVarTick(&letter_traverse, &done);
    letter_pass_done = done;
  }
  if (fade_traverse.type != TEXT_EFFECTS_NO_TRAVERSE) {
    char done = 0;
    fade_value = TextEffectsTickTraverse(&fade_traverse, &done) * fade_mult + fade_add;
    if (done) phase = 1;
    // Letters read a fade of 0 as no fade, so at the bottom of a fall a fully transparent set
    // colour takes over while the effect is still active.
    if (fade_traverse.speed < 0.0f && fade_value <= 0.0f) {
      set_colour_on = 1;
      set_colour = ColourRGBA{0.0f, 0.0f, 0.0f, 0.0f};
      phase = 1;
    }
  }
  if (change_colours_on) {
    // The colour moves like a point in four dimensions at a steady speed, so a far target takes
    // longer to reach than a near one.
    Vector4d pos = {colour_now.r, colour_now.g, colour_now.b, colour_now.a};
    const Vector4d to = {colour_target.r, colour_target.g, colour_target.b, colour_target.a};
    const char arrived = EngMiscMoveVectorAtSpeed4D(&pos, &to, change_speed * dt, nullptr);
    colour_now = ColourRGBA{pos.x, pos.y, pos.z, pos.w};
    if (arrived) {
      // The wait is drawn once, on arrival. When it is over a random blend of the two colours
      // becomes the next target, so the pure colours are only the limits.
      if (change_next == 0) change_next = now + EngMiscRandRangeDouble(change_wait_min, change_wait_max, 0);
      if (now >= change_next) {
        change_next = 0;
        EngMathInterpolateTwoColourRGBAs(colour_a, colour_b, EngMiscRandRangeFloat(0.0f, 1.0f, 0), &colour_target);
      }
    }
  }
}

// ---- The text ----------------------------------------------------------------------

// Every field but the camera and `spacing` (which ResetVars keeps) is set by
// ResetVars.
TextEffects::TextEffects() : camera(new Camera()), spacing(1.0f) { ResetVars(); }

// The camera is owned here and lives as long as the text; the font and texture are not deleted.
TextEffects::~TextEffects() {
  ResetVars();
  delete camera;
  camera = nullptr;
}

// The eye is 100 from the origin and the far plane at 1000, so text can be moved about 900 behind
// the origin before it is cut off.
void TextEffects::ResetCamera() {
  if (!camera) return;
  camera->near = 0.01f;
  camera->far = 1000.0f;
  camera->aspect = 1.0f;
  camera->eye = Vector3d{0.0f, -0.01f, 100.0f};
  camera->target = Vector3d{0.0f, 0.0f, 0.0f};
}

void TextEffects::Exit() { ResetVars(); }

// Forgets the font and texture without deleting them, and drops the lines and effects, so pointers
// handed out by GetLine and the Add calls no longer hold. A last_active_effect of -1 means that
// none is active.
void TextEffects::ResetVars() {
  font = nullptr;
  texture = nullptr;
  line_height = 0.0f;
  line_distance = 1.0f;
  lines.clear();
  has_lines = 0;
  rendering = 0;
  scale_x = scale_y = 1.0f;
  colour = kWhite;
  shadow_on = 0;
  shadow_colour[0] = shadow_colour[1] = shadow_colour[2] = 0.1f;
  shadow_colour[3] = 0.8f;
  shadow_offset[0] = shadow_offset[1] = -2.0f;
  main_pos = Vector3d{0.0f, 0.0f, 0.0f};
  effects.clear();
  effect_count = 0;
  current_effect = 0;
  last_active_effect = -1;
  ResetCamera();
}

char TextEffects::SetFont(EngFont* font_in) {
  if (!font_in) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  font = font_in;
  // Taken before the lines are laid out again, because the letters' quads use it.
  line_height = font_in->GetFontHeight(0);
  for (TextEffectsLine& l : lines) l.UpdateString();
  return 1;
}

// From now on the texture is drawn instead of the font, but the widths still come from the font if
// there is one. A null texture is refused and the earlier one stays.
char TextEffects::SetTexture(EngTexture* texture_in) {
  if (!texture_in) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  texture = texture_in;
  for (TextEffectsLine& l : lines) l.UpdateString();
  return 1;
}

// Letter widths are kept at scale 1, so the letters can be moved to a new scale without measuring
// the text again.
void TextEffects::SetFontScale(float x, float y, float spacing_in) {
  scale_x = x;
  scale_y = y;
  spacing = spacing_in;
  for (TextEffectsLine& l : lines) l.UpdateLetterDistances();
}

void TextEffects::SetFontScale(const Vector2d* scale, float spacing_in) {
  if (!scale) return;
  SetFontScale(scale->x, scale->y, spacing_in);
}

void TextEffects::SetLineDistanceMultiplier(float multiplier) {
  line_distance = multiplier;
  for (TextEffectsLine& l : lines) l.CalcStringMatrix();
}

// The alpha of the base colour is left as it is.
void TextEffects::SetTextColour(float r, float g, float b) {
  colour.r = r;
  colour.g = g;
  colour.b = b;
}

// Makes the whole text one line; the effects stay. The old lines go before the new text is read,
// so the text passed must not be a string held by one of them. has_lines is set last, so that Tick
// does nothing after a failure.
char TextEffects::SetString(const char* text) {
  lines.clear();
  has_lines = 0;
  try {
    lines.emplace_back(this, 0);
  } catch (const std::bad_alloc&) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  TextEffectsLine& line = lines.back();
  // The line's matrix must be in place before SetLineString, which already combines the letters'
  // matrices with it.
  line.CalcStringMatrix();
  if (!line.SetLineString(text, 1.0f, 0.0f)) {
    lines.clear();
    return 0;
  }
  line.CalcStringMatrix();
  has_lines = 1;
  return 1;
}

void TextEffects::SetMainPos(float x, float y, float z) {
  main_pos = Vector3d{x, y, z};
  MainPosChanged();
}

void TextEffects::IncMainPos(float x, float y, float z) {
  if (x != 0.0f) main_pos.x += x;
  if (y != 0.0f) main_pos.y += y;
  if (z != 0.0f) main_pos.z += z;
  MainPosChanged();
}

// The position is part of every line's matrix and through it of every letter's, so a move has to
// be passed down to them.
void TextEffects::MainPosChanged() {
  for (TextEffectsLine& l : lines) l.CalcStringMatrix();
}

// The offset is scaled here, once, so this belongs after SetFontScale; a later change of scale
// does not alter it.
void TextEffects::DrawShadow(float r, float g, float b, float a, float dx, float dy) {
  shadow_on = 1;
  shadow_colour[0] = r;
  shadow_colour[1] = g;
  shadow_colour[2] = b;
  shadow_colour[3] = a;
  shadow_offset[0] = dx * scale_x;
  shadow_offset[1] = dy * scale_y / eng_main_window_x_ratio;
}

// The pointer holds until the next SetString or reset.
TextEffectsLine* TextEffects::GetLine(int index) {
  if (index < 0 || index >= static_cast<int>(lines.size())) {
    DebugErrorAlt(ENG_FUNC, "Bad line num %d.", index);
    return nullptr;
  }
  return &lines[static_cast<size_t>(index)];
}

// ---- Effects and presets -------------------------------------------------------------

TextEffectsEffect* TextEffects::AddEffect() {
  // The returned effect should be set up fully before the next is added, since the container may
  // move its elements as it grows. Effects run side by side; one that is to start after its
  // predecessor needs wait_for_previous set on the returned pointer.
  try {
    effects.emplace_back(this);
  } catch (const std::bad_alloc&) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return nullptr;
  }
  effect_count = static_cast<int>(effects.size());
  last_active_effect = effect_count - 1;
  return &effects.back();
}

// Delays only an effect behind it that has wait_for_previous set; the others run on meanwhile.
TextEffectsEffect* TextEffects::AddWaitEffect(double seconds) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupWait();
  e->SetTimes(0, 0, seconds);
  return e;
}

// The move is in units per second and shifts the main position, so the text stays where it was
// taken. Without times it does not end: x = 2 with a factor of 0.5 moves 1 unit a second until the
// effect is removed.
TextEffectsEffect* TextEffects::AddMoveEffect(float x, float y, float z, float factor) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupMove(x * factor, y * factor, z * factor);
  return e;
}

// A null move still adds an effect, a blank one, so the caller gets a place in the queue.
TextEffectsEffect* TextEffects::AddMoveEffect(const Vector3d* move, float factor) {
  if (!move) return AddEffect();
  return AddMoveEffect(move->x, move->y, move->z, factor);
}

// The curve is used as the alpha directly. When the effect has ended and left the front of the
// queue, the letters drop the fade and show their full colour.
TextEffectsEffect* TextEffects::AddFadeInEffect(float rate, char smooth) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupFade(smooth ? ENG_MISC_TRAVERSE_EASED_RISE : ENG_MISC_TRAVERSE_LINEAR_RISE, rate, 1.0f, 0.0f);
  return e;
}

// The negative rate makes the curve fall from 0 to -1, and the added 1 turns that into an alpha
// from 1 to 0: at -0.25 the alpha is 0.75.
TextEffectsEffect* TextEffects::AddFadeOutEffect(float rate, char smooth) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupFade(smooth ? ENG_MISC_TRAVERSE_EASED_RISE : ENG_MISC_TRAVERSE_LINEAR_RISE, -rate, 1.0f, 1.0f);
  return e;
}

TextEffectsEffect* TextEffects::AddSetColourEffect(float r, float g, float b, float a) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupSetColour(r, g, b, a);
  return e;
}

TextEffectsEffect* TextEffects::AddChangeColoursEffect(float ra, float ga, float ba, float aa, float rb, float gb,
                                                       float bb, float ab, double wait_min, double wait_max,
                                                       float speed) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupChangeColours(ra, ga, ba, aa, rb, gb, bb, ab, wait_min, wait_max, speed);
  return e;
}

// The wave runs well past both ends, so the swelling has died away before it starts again. The
// spread of 10 keeps it to a few letters: at size 1 the letter under the wave grows to 1.4, and
// one 0.1 away to about 1.14.
TextEffectsEffect* TextEffects::AddPulseLettersEffect(float speed, float size) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupStringTraverse(ENG_MISC_TRAVERSE_REPEATING_EASED_RISE, speed, 2.0f, -0.5f, 10.0f);
  e->SetupThrob(0.2f, 0.9f, 0.1f);
  e->SetupScale(1, 1, 1, 1, 0.4f * size, 1.0f, 0, 0);
  return e;
}

// Swings the letters about their vertical axis. Before the throb the angle goes from 8 * size away
// from the wave to 24 * size under it.
TextEffectsEffect* TextEffects::AddLettersInWindEffect(float speed, float size) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupStringTraverse(ENG_MISC_TRAVERSE_WAVE, -0.5f * speed, 1.0f, 0.0f, 0.0f);
  e->SetupThrob(0.2f, 1.0f, 0.1f);
  e->SetupRotate(0, 1, 0, 1, 16.0f * size, 8.0f * size, 0, 1);
  return e;
}

// The same motion as AddLettersInWindEffect, but about the x axis, so the letters tip forwards and
// backwards.
TextEffectsEffect* TextEffects::AddLettersOnStickEffect(float speed, float size) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  e->SetupStringTraverse(ENG_MISC_TRAVERSE_WAVE, -0.5f * speed, 1.0f, 0.0f, 0.0f);
  e->SetupThrob(0.2f, 1.0f, 0.1f);
  e->SetupRotate(1, 0, 0, 1, 16.0f * size, 8.0f * size, 0, 1);
  return e;
}

TextEffectsEffect* TextEffects::AddBounceLettersEffect(char kind, char bounce_kind, float speed, float height) {
  TextEffectsEffect* e = AddEffect();
  if (!e) return nullptr;
  // The kind picks the wave's path and sharpness, bounce_kind the shape of the jump. In kind 1 a
  // wave value of 0 lies at -1 and a value of 1 at 2, a full text length from the nearest letter,
  // where the closeness is 0 and no letter is caught in the air. Another kind has no wave:
  // string_value stays 0 and the height falls off steadily from the first letter.
  switch (kind) {
    case 0:
      e->SetupStringTraverse(ENG_MISC_TRAVERSE_REPEATING_EASED_RISE, speed, 2.6f, -0.8f, 3.0f);
      break;
    case 1:
      e->SetupStringTraverse(ENG_MISC_TRAVERSE_REPEATING_EASED_RISE, speed, 3.0f, -1.0f, 1.0f);
      break;
    case 2:
      e->SetupStringTraverse(ENG_MISC_TRAVERSE_WAVE, speed, 2.6f, -0.8f, 3.0f);
      break;
    case 3:
      e->SetupStringTraverse(ENG_MISC_TRAVERSE_WAVE, speed, 3.02f, -1.01f, 1.0f);
      break;
    default:
      break;
  }
  e->SetupBounce(bounce_kind, height);
  return e;
}

// With last_active_effect at -1 the letters find no effect on the next tick and go back to the
// base colour.
void TextEffects::RemoveAllEffects() {
  effects.clear();
  effect_count = 0;
  current_effect = 0;
  last_active_effect = -1;
}

// ---- Frames ---------------------------------------------------------------------------

char TextEffects::Tick() {
  if (!has_lines || lines.empty()) return 0;
  if (camera) camera->Tick();
  for (int i = current_effect; i < effect_count && i < static_cast<int>(effects.size()); i++) {
    TextEffectsEffect& e = effects[static_cast<size_t>(i)];
    // An effect that waits also holds back those behind it. If effect 1 waits for effect 0,
    // neither 1 nor 2 is ticked and the letters read only effect 0. In the frame in which 0 ends,
    // this loop goes on and starts 1 at once.
    if (i > 0 && e.wait_for_previous && effects[static_cast<size_t>(i - 1)].phase != 2) {
      last_active_effect = i - 1;
      break;
    }
    if (last_active_effect < i) last_active_effect = i;
    e.Tick();
    // Only the front of the queue moves on. An effect that ends behind a running one stays active
    // for the letters, with its last values, until those before it have ended.
    if (i == current_effect && e.phase == 2) current_effect = i + 1;
  }
  // The letters come after the effects, so they show this frame's values.
  for (TextEffectsLine& l : lines) l.Tick();
  return 1;
}

// Looks at the last effect only, so an earlier one that runs longer is not waited for. Without
// lines or effects there is nothing to wait for.
char TextEffects::IsFinished() {
  if (lines.empty() || effects.empty()) return 1;
  return effects.back().phase == 2 ? 1 : 0;
}

char TextEffects::SetupForRendering() {
  // A second set-up changes nothing and still returns 1, so a single restore is enough.
  if (rendering) {
    DebugStandardError(ENG_FUNC, 'ALSU');
    return 1;
  }
  // Nothing has been pushed yet when the view fails, so the caller must not restore after a 0.
  if (!camera || !camera->SetupView()) return 0;
  EngFontPrepareForDrawingPure2();
  // The caller's model-view comes back with the restore.
  eng_main_device->PushTransformMatrix();
  eng_main_device->SetTransformMatrixIdentity();
  rendering = 1;
  return 1;
}

// Must stand between SetupForRendering and RestoreAfterRendering. It sets the base colour and
// scale once; the letters then differ from it only where an effect says so.
char TextEffects::Render() {
  if ((!font && !texture) || lines.empty()) return 0;
  if (!rendering) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!eng_main_device) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  if (texture) {
    texture->SetColour(&colour);
  } else {
    font->SetScaleIncWidescreen(scale_x, scale_y);
    font->SetColour(&colour);
  }
  for (TextEffectsLine& l : lines) l.Render();
  return 1;
}

void TextEffects::RestoreAfterRendering() {
  if (!rendering) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return;
  }
  // Without a device there is no matrix to pop; only the flag is cleared, so that the next set-up
  // can begin anew.
  if (!eng_main_device) {
    DebugStandardError(ENG_FUNC, 'IERR');
    rendering = 0;
    return;
  }
  EngFontRestoreAfterDrawing();
  eng_main_device->PopTransformMatrix();
  if (camera) camera->RestoreView();
  rendering = 0;
}

// The result of Render is ignored so that the restore runs in any case; 1 means that the set-up
// succeeded, not that something was drawn.
char TextEffects::RenderWithSetup() {
  if (!SetupForRendering()) return 0;
  Render();
  RestoreAfterRendering();
  return 1;
}

// The window's ratio is part of the letters' widths and distances, so the text has to be laid out
// again, not just moved.
void TextEffects::ResolutionChanged() {
  if ((!font && !texture) || lines.empty()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return;
  }
  MainPosChanged();
  for (TextEffectsLine& l : lines) l.UpdateString();
  MainPosChanged();
}
