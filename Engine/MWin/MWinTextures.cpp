// The texture registry.
#include "MWinTextures.h"

#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "MWin.h"
#include "MWinDraw.h"

// Keeps fixed tables of image files, texture buttons and standard slots, and turns a texture
// button plus an area into textured quads. The tables are linked by plain index numbers, with -1
// for none: a slot holds a texture button number and a look state holds a texture entry number.
// Records are therefore appended and never moved, and the counts go back to 0 only when a whole
// table is emptied. IDs are resolved to numbers once, at registration, so a texture has to be
// added before the texture button that names it. Images are loaded later by CreateTextures, and a
// draw runs from DrawTextureButton through the planner to the draw layer, which hands the quads to
// DrawPlanned.
static const ColourRGBA kWhite = {1, 1, 1, 1};

// ---- Planning a draw -----------------------------------------------------------

// One span of a slicing: where it goes and which share of the rectangle.
struct Span {
  // f0 and f1 are the start and end of the share, not a start and a length; pos and size are in
  // the units of the area being drawn.
  float pos, size, f0, f1;
};

// The spans along one axis: the whole, or cap, middle and cap.
static int Spans(float pos, float size, float cap, float fraction, char sliced, Span out[3]) {
  // Without slicing, cap and fraction are ignored and the single span covers the whole axis.
  if (!sliced) {
    out[0] = {pos, size, 0, 1};
    return 1;
  }
  // The caps keep their drawn size and the middle takes what is left. With pos 10, size 100, cap
  // 16 and fraction 0.25 the spans are 10 to 26 showing 0 to 0.25, 26 to 94 showing 0.25 to 0.75,
  // and 94 to 110 showing 0.75 to 1.
  out[0] = {pos, cap, 0, fraction};
  out[1] = {pos + cap, size - 2 * cap, fraction, 1 - fraction};
  out[2] = {pos + size - cap, cap, 1 - fraction, 1};
  return 3;
}

// Works in four steps: pick the state record, mix the colour, grow the area by the extras, then
// cross the column spans with the row spans. Every return of 0 comes before the first write to
// out, so a refused plan leaves it untouched.
char MWinPlanTextureButtonDraw(const MWinTextureButton* tb, MWinTextureState state, const MWinArea* area,
                               const ColourRGBA* colour, float rx, float ry, char portrait, MWinTexButDraw* out) {
  if (!tb || !area || !out || state < 0 || state > 3) return 0;
  // A state that is not set draws the normal record.
  const _MWinTexButState* s = &tb->states[state];
  // The fallback swaps the whole record, so the rectangle and multiplier also come from the normal
  // state; a multiplier set on a state without a texture has no effect on the draw.
  if (s->texture < 0) s = &tb->states[MWIN_TEX_STATE_NORMAL];
  if (s->texture < 0) return 0;
  out->texture = s->texture;
  // Channels are multiplied one by one, alpha included: a multiplier of 0.5 with a colour of 0.8
  // gives 0.4.
  if (s->multiplier_on && colour) {
    out->colour = {s->multiplier.r * colour->r, s->multiplier.g * colour->g, s->multiplier.b * colour->b,
                   s->multiplier.a * colour->a};
  } else if (s->multiplier_on) {
    out->colour = s->multiplier;
  } else {
    out->colour = colour ? *colour : kWhite;
  }

  // The side extra is a total, so half of it moves the left edge and all of it widens the area: x
  // 100, width 50 and extra 8 give x 96 and width 58. The top extra moves the top edge up and adds
  // to the height, while the bottom extra only adds to the height.
  float x = area->x - tb->extra_side * 0.5f;
  float w = area->width + tb->extra_side;
  float y = area->y - tb->extra_top;
  float h = area->height + tb->extra_top + tb->extra_bottom;
  float cap_w = tb->h_cap_size * rx;
  float cap_h = tb->v_cap_size * ry;
  char h_sliced = (tb->h_style >= 2 && cap_w > 0 && 2 * cap_w < w) ? 1 : 0;
  char v_sliced = 0;
  // Height is tested before and after the growth. A cap of 16 in a height of 40 passes first (32),
  // but grown to 21.33 it needs 42.67, so the button is drawn unsliced vertically; in a height of
  // 50 it is sliced, with a middle of 7.33.
  if (tb->v_style >= 2 && cap_h > 0 && 2 * cap_h < h) {
    // Vertical caps are drawn a third taller (exactly 4/3, so that a cap
    // that reaches half the height once grown is not sliced).
    cap_h = cap_h * 4.0f / 3.0f;
    v_sliced = 2 * cap_h < h ? 1 : 0;
  }
  if (!v_sliced) cap_h = 0;
  if (portrait) cap_w *= 2.4f;

  Span cols[3], rows[3];
  int nc = Spans(x, w, cap_w, tb->h_cap_fraction, h_sliced, cols);
  int nr = Spans(y, h, cap_h, tb->v_cap_fraction, v_sliced, rows);
  // Quads are laid out row by row, giving 1, 3 or 9 of them depending on which axes are sliced.
  const TexCoords& r = s->rect;
  int n = 0;
  for (int j = 0; j < nr; j++) {
    for (int i = 0; i < nc; i++) {
      MWinTexQuad& q = out->quads[n++];
      q.area = {cols[i].pos, rows[j].pos, cols[i].size, rows[j].size};
      // The span shares are mapped into the state's rectangle, which may be just a part of the
      // image: with left 0.5 and right 1, a share of 0.25 lands at 0.625.
      q.uv = {r.left + cols[i].f0 * (r.right - r.left), r.top + rows[j].f0 * (r.bottom - r.top),
              r.left + cols[i].f1 * (r.right - r.left), r.top + rows[j].f1 * (r.bottom - r.top)};
    }
  }
  out->num_quads = n;
  return 1;
}

// ---- Construction ------------------------------------------------------------------

MWinTextures::MWinTextures(MWin* mw_in) : mw(mw_in), loaded(0), num_textures(0), num_texbuts(0) {
  memset(textures, 0, sizeof(textures));
  // A zeroed record has texture 0 in its states, which is a valid entry number and not "unset".
  // That does no harm because AddTextureButtonRecord resets a record before it is counted, and
  // GetTexBut gives out only counted ones.
  memset(texbuts, 0, sizeof(texbuts));
  // Slots need -1 explicitly, since 0 would bind each of them to the first texture button.
  for (int i = 0; i < MWIN_NUM_STD_TEX; i++) std_slots[i] = -1;
}

MWinTextures::~MWinTextures() {
  // This only reports that DestroyTextures was not called first; the removal below still releases
  // the images.
  if (loaded) DebugErrorAlt(ENG_FUNC, "Textures still loaded");
  RemoveAllTexturesAndTexButs();
}

// ---- Texture entries -----------------------------------------------------------------

char MWinTextures::AddTexture(const char* id, const char* file, char with_alpha, char alpha_kind) {
  if (!file || !file[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename passed in");
    return 0;
  }
  // The entry's file field holds 256 bytes, so the longest accepted name is 255 characters plus
  // the terminator.
  if (strnlen(file, 256) >= 256) {
    DebugErrorAlt(ENG_FUNC, "Filename too long");
    return 0;
  }
  if (!EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist <%s>", file);
    return 0;
  }
  if (num_textures >= MWIN_MAX_TEXTURES) {
    DebugErrorAlt(ENG_FUNC, "Too many textures");
    return 0;
  }
  _MWinTextureEntry* e = &textures[num_textures];
  *e = _MWinTextureEntry{};
  // The entry is filled in before num_textures grows, so when the ID cannot be copied the slot
  // stays uncounted and the next call uses it again.
  if (!MWinCopyID(e->id, id ? id : "")) return 0;
  EngSafeStrcpy(e->file, file, sizeof(e->file));
  e->with_alpha = with_alpha;
  e->alpha_kind = alpha_kind;
  num_textures++;
  return 1;
}

char MWinTextures::AddTexture(const char* id, const char* file) { return AddTexture(id, file, 0, 0); }

// The search stops at the first match. AddTexture does not refuse a repeated ID, so a later entry
// with the same ID is reachable by number but not by name.
int MWinTextures::GetTextureNumFromID(const char* id) {
  if (MWinIsIDEmpty(id)) return -1;
  for (int i = 0; i < num_textures; i++) {
    if (MWinAreIDsTheSame(textures[i].id, id)) return i;
  }
  return -1;
}

_MWinTextureEntry* MWinTextures::GetTextureFromID(const char* id) {
  int n = GetTextureNumFromID(id);
  return n >= 0 ? &textures[n] : nullptr;
}

// Also gives null for a valid entry whose image is not loaded, so callers have to test the result
// even when the number is good. It does not look at the loaded flag, so images from a partly
// failed load can still be used.
EngTexture* MWinTextures::GetTexture(int num) {
  if (num < 0 || num >= num_textures) return nullptr;
  return textures[num].texture;
}

// ---- Texture buttons -------------------------------------------------------------------

void MWinTextures::ResetTexBut(MWinTextureButton* tb) {
  *tb = MWinTextureButton{};
  // The value initialisation above leaves texture at 0, a real entry number, so each state must be
  // set to -1 to count as unset.
  for (_MWinTexButState& s : tb->states) {
    s.texture = -1;
    s.rect = {0, 0, 1, 1};
    s.multiplier_on = 0;
    s.multiplier = kWhite;
  }
  // Style 1 means stretched, so the cap size of 16 has no effect until SetTexButDrawStyle chooses
  // a style of 2 or more.
  tb->h_style = tb->v_style = 1;
  tb->h_cap_fraction = tb->v_cap_fraction = 0;
  tb->h_cap_size = tb->v_cap_size = 16.0f;
}

MWinTextureButton* MWinTextures::AddTextureButtonRecord(const char* id) {
  if (MWinIsIDEmpty(id)) {
    DebugErrorAlt("MWinTextures::AddTextureButton", "Invalid ID passed in");
    return nullptr;
  }
  if (num_texbuts >= MWIN_MAX_TEXTURE_BUTTONS) {
    DebugErrorAlt("MWinTextures::AddTextureButton", "Too many texture buttons");
    return nullptr;
  }
  // IDs are kept unique here, which lets the pointer form of SetStandardTextureToTexBut go through
  // the ID and still reach the same record.
  if (GetTexButNumFromID(id) >= 0) {
    DebugErrorAlt("MWinTextures::AddTextureButton", "Texture button alread exits <%s>", id);
    return nullptr;
  }
  // The returned pointer goes straight into the fixed array and stays in place as more buttons are
  // added; RemoveAllTexButs resets the record behind it.
  MWinTextureButton* tb = &texbuts[num_texbuts];
  ResetTexBut(tb);
  if (!MWinCopyID(tb->id, id)) return nullptr;
  num_texbuts++;
  return tb;
}

MWinTextureButton* MWinTextures::AddTextureButton(const char* id, const char* tex_normal, float l0, float t0,
                                                  float r0, float b0, const char* tex_highlighted, float l1,
                                                  float t1, float r1, float b1, const char* tex_pressed, float l2,
                                                  float t2, float r2, float b2, const char* tex_disabled, float l3,
                                                  float t3, float r3, float b3) {
  MWinTextureButton* tb = AddTextureButtonRecord(id);
  if (!tb) return nullptr;
  // The array order must match the state numbers 0 to 3, because the loop index is cast to
  // MWinTextureState.
  const char* texs[4] = {tex_normal, tex_highlighted, tex_pressed, tex_disabled};
  const float rects[4][4] = {{l0, t0, r0, b0}, {l1, t1, r1, b1}, {l2, t2, r2, b2}, {l3, t3, r3, b3}};
  for (int s = 0; s < 4; s++) {
    // A state without a texture name stays at -1 and is drawn with the normal state. A name that
    // is not registered is logged by SetTextureButtonState and ends the same way; the button is
    // returned in both cases.
    if (MWinIsIDEmpty(texs[s])) continue;
    SetTextureButtonState(tb->id, static_cast<MWinTextureState>(s), texs[s], rects[s][0], rects[s][1], rects[s][2],
                          rects[s][3]);
  }
  return tb;
}

MWinTextureButton* MWinTextures::AddTextureButton(const char* id, const char* tex, float l, float t, float r,
                                                  float b) {
  return AddTextureButton(id, tex, l, t, r, b, tex, l, t, r, b, tex, l, t, r, b, tex, l, t, r, b);
}

MWinTextureButton* MWinTextures::AddTextureButton(const char* id, const char* tex_normal,
                                                  const char* tex_highlighted, const char* tex_pressed,
                                                  const char* tex_disabled) {
  return AddTextureButton(id, tex_normal, 0, 0, 1, 1, tex_highlighted, 0, 0, 1, 1, tex_pressed, 0, 0, 1, 1,
                          tex_disabled, 0, 0, 1, 1);
}

MWinTextureButton* MWinTextures::AddTextureButton(const char* id, const char* tex) {
  return AddTextureButton(id, tex, tex, tex, tex);
}

MWinTextureButton* MWinTextures::AddTextureWithOneTextureButton(const char* id, const char* file, char with_alpha,
                                                                char alpha_kind) {
  // The entry has to exist first, because the button's states look it up by name. Both can share
  // one ID since entries and buttons are searched in separate tables.
  if (!AddTexture(id, file, with_alpha, alpha_kind)) return nullptr;
  return AddTextureButton(id, id);
}

MWinTextureButton* MWinTextures::AddTextureWithOneTextureButton(const char* id, const char* file) {
  return AddTextureWithOneTextureButton(id, file, 0, 0);
}

// missing_fmt must contain exactly one %s, which receives the ID. The caller passes its own name
// as func so that the log shows the public method and not this helper.
MWinTextureButton* MWinTextures::FindTexBut(const char* id, const char* func, const char* missing_fmt) {
  MWinTextureButton* tb = GetTexButFromID(id);
  if (!tb) DebugErrorAlt(func, missing_fmt, MWinDisplayID(id));
  return tb;
}

char MWinTextures::SetTextureButtonState(const char* texbut, MWinTextureState state, const char* tex, float l,
                                         float t, float r, float b) {
  if (MWinIsIDEmpty(texbut) || MWinIsIDEmpty(tex) || state < 0 || state > 3) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters passed in");
    return 0;
  }
  MWinTextureButton* tb = FindTexBut(texbut, ENG_FUNC, "Texture Button <%s> does not exist");
  if (!tb) return 0;
  _MWinTexButState* s = &tb->states[state];
  // The state is cleared before the lookup, so an unknown texture name leaves it unset and drawn
  // as normal instead of keeping its earlier image. The multiplier is left as it was.
  s->texture = -1;
  int num = GetTextureNumFromID(tex);
  if (num < 0) {
    DebugErrorAlt(ENG_FUNC, "Texture <%s> does not exist", tex);
    return 0;
  }
  // Storing the number is sound because entries are removed only all together, in
  // RemoveAllTexturesAndTexButs, which clears the buttons first.
  s->texture = num;
  s->rect = {l, t, r, b};
  return 1;
}

char MWinTextures::CopyAllStatesFromNormalState(const char* texbut) {
  if (MWinIsIDEmpty(texbut)) {
    DebugErrorAlt(ENG_FUNC, "Invalid ID passed in");
    return 0;
  }
  MWinTextureButton* tb = FindTexBut(texbut, ENG_FUNC, "Could not find texture button <%s>");
  if (!tb) return 0;
  if (tb->states[0].texture < 0) {
    DebugErrorAlt(ENG_FUNC, "No normal state texture set on button <%s>", texbut);
    return 0;
  }
  // The copy takes the multiplier along with the texture and rectangle, and it is a snapshot:
  // later changes to the normal state do not reach the other three.
  for (int s = 1; s < 4; s++) tb->states[s] = tb->states[0];
  return 1;
}

char MWinTextures::SetTexButDrawStyle(const char* texbut, int h_style, float h_cap_fraction, float h_cap_size,
                                      int v_style, float v_cap_fraction, float v_cap_size) {
  MWinTextureButton* tb = FindTexBut(texbut, ENG_FUNC, "Texture Button <%s> does not exist");
  if (!tb) return 0;
  tb->h_style = h_style;
  tb->h_cap_fraction = h_cap_fraction;
  tb->h_cap_size = h_cap_size;
  tb->v_style = v_style;
  tb->v_cap_fraction = v_cap_fraction;
  tb->v_cap_size = v_cap_size;
  return 1;
}

char MWinTextures::SetTexButDrawExtra(const char* texbut, float side, float top, float bottom) {
  MWinTextureButton* tb = FindTexBut(texbut, ENG_FUNC, "Texture Button <%s> does not exist");
  if (!tb) return 0;
  tb->extra_side = side;
  tb->extra_top = top;
  tb->extra_bottom = bottom;
  return 1;
}

char MWinTextures::SetTexButDrawExtra(const char* texbut, float side, float vertical, float, float) {
  // The last two arguments are ignored; a vertical extra of 10 becomes 5 above and 5 below.
  return SetTexButDrawExtra(texbut, side, vertical * 0.5f, vertical * 0.5f);
}

char MWinTextures::GetTextureButtonExtraRenderSize(int num, float* side, float* top, float* bottom) {
  const MWinTextureButton* tb = GetTexBut(num);
  // Each output pointer may be null, and for an invalid number the others still receive 0, so a
  // caller can use the values without testing the result.
  if (side) *side = tb ? tb->extra_side : 0;
  if (top) *top = tb ? tb->extra_top : 0;
  if (bottom) *bottom = tb ? tb->extra_bottom : 0;
  return tb ? 1 : 0;
}

// Switches a state's multiplier on with a colour, or off.
static char SetMultiplier(MWinTextureButton* tb, MWinTextureState state, const ColourRGBA* colour) {
  if (state < 0 || state > 3) {
    DebugStandardError("MWinTextures::SetTextureButtonStateColourMultiplier", 'BAPA');
    return 0;
  }
  _MWinTexButState* s = &tb->states[state];
  // Because an alpha of 0 switches the multiplier off, it cannot be used to make a state fully
  // transparent: the state is then drawn with the caller's colour alone.
  if (!colour || colour->a <= 0) {
    s->multiplier_on = 0;
    s->multiplier = kWhite;
  } else {
    s->multiplier_on = 1;
    s->multiplier = *colour;
  }
  return 1;
}

char MWinTextures::SetTextureButtonStateColourMultiplier(const char* texbut, MWinTextureState state,
                                                         const ColourRGBA* colour) {
  if (MWinIsIDEmpty(texbut)) {
    DebugErrorAlt(ENG_FUNC, "Empty texbut ID");
    return 0;
  }
  MWinTextureButton* tb = FindTexBut(texbut, ENG_FUNC, "Unknown texbut ID <%s>");
  return tb ? SetMultiplier(tb, state, colour) : 0;
}

char MWinTextures::SetTextureButtonStateColourMultiplier(const char* texbut, MWinTextureState state, float r,
                                                         float g, float b, float a) {
  ColourRGBA c = {r, g, b, a};
  return SetTextureButtonStateColourMultiplier(texbut, state, &c);
}

char MWinTextures::SetTextureButtonStateColourMultiplier(const char* texbut, MWinTextureState state, float v) {
  // Alpha is fixed at 1, so a value of 0 multiplies the state to black and does not switch the
  // multiplier off.
  return SetTextureButtonStateColourMultiplier(texbut, state, v, v, v, 1.0f);
}

char MWinTextures::SetTextureButtonStateColourMultiplier(int slot, MWinTextureState state, const ColourRGBA* colour) {
  // The change is made to the texture button itself, so it shows in every slot bound to that
  // button and in draws by number. An unbound slot gives 0 without a log entry, while a slot out
  // of range is logged.
  MWinTextureButton* tb = GetStandardTexButID(slot);
  return tb ? SetMultiplier(tb, state, colour) : 0;
}

char MWinTextures::SetTextureButtonStateColourMultiplier(int slot, MWinTextureState state, float r, float g, float b,
                                                         float a) {
  ColourRGBA c = {r, g, b, a};
  return SetTextureButtonStateColourMultiplier(slot, state, &c);
}

char MWinTextures::SetTextureButtonStateColourMultiplier(int slot, MWinTextureState state, float v) {
  return SetTextureButtonStateColourMultiplier(slot, state, v, v, v, 1.0f);
}

int MWinTextures::GetTexButNumFromID(const char* id) {
  if (MWinIsIDEmpty(id)) return -1;
  for (int i = 0; i < num_texbuts; i++) {
    if (MWinAreIDsTheSame(texbuts[i].id, id)) return i;
  }
  return -1;
}

// A missing ID becomes -1, which GetTexBut turns into null, so no separate test is needed.
MWinTextureButton* MWinTextures::GetTexButFromID(const char* id) { return GetTexBut(GetTexButNumFromID(id)); }

MWinTextureButton* MWinTextures::GetTexBut(int num) {
  return (num >= 0 && num < num_texbuts) ? &texbuts[num] : nullptr;
}

char MWinTextures::IsSlotBound(int num) const {
  // Unbound slots hold -1 and cannot match, because the caller has already checked that num is a
  // valid button number.
  for (int slot : std_slots) {
    if (slot == num) return 1;
  }
  return 0;
}

// The returned ID is the record's own storage, so it changes when the record is reset or its ID is
// emptied.
const char* MWinTextures::GetIDFromTexButNum(int num, char exact) {
  MWinTextureButton* tb = GetTexBut(num);
  if (!tb) return MWIN_TEXBUT_NONE;
  if (!exact && IsSlotBound(num)) return MWIN_TEXBUT_DEFAULT;
  return tb->id;
}

// ---- Standard slots --------------------------------------------------------------------

char MWinTextures::SetStandardTextureToTexBut(int slot, const char* texbut) {
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid std tex num %d", slot);
    return 0;
  }
  if (MWinIsIDEmpty(texbut)) {
    std_slots[slot] = -1;
    return 1;
  }
  int num = GetTexButNumFromID(texbut);
  // An unknown name returns before the slot is written, so the earlier binding stays in force.
  if (num < 0) {
    DebugErrorAlt(ENG_FUNC, "Texture Button <%s> does not exist", texbut);
    return 0;
  }
  std_slots[slot] = num;
  return 1;
}

char MWinTextures::SetStandardTextureToTexBut(int slot, MWinTextureButton* texbut) {
  // Only pointers into the used part of the table are accepted, which keeps the ID read below
  // within a counted record. A null pointer is allowed and unbinds the slot.
  if (texbut && (texbut < texbuts || texbut >= texbuts + num_texbuts)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  return SetStandardTextureToTexBut(slot, texbut ? texbut->id : "");
}

MWinTextureButton* MWinTextures::AddStandardTextureButton(int slot, const char* id, const char* tex_normal, float l0,
                                                          float t0, float r0, float b0, const char* tex_highlighted,
                                                          float l1, float t1, float r1, float b1,
                                                          const char* tex_pressed, float l2, float t2, float r2,
                                                          float b2, const char* tex_disabled, float l3, float t3,
                                                          float r3, float b3) {
  // The slot is checked before anything is added, so a bad slot number does not use up a texture
  // button record.
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid std tex num %d", slot);
    return nullptr;
  }
  MWinTextureButton* tb = AddTextureButton(id, tex_normal, l0, t0, r0, b0, tex_highlighted, l1, t1, r1, b1,
                                           tex_pressed, l2, t2, r2, b2, tex_disabled, l3, t3, r3, b3);
  // Subtracting the start of the array turns the pointer into its number: the address of
  // texbuts[5] gives 5. A button bound to the slot before stays registered and merely loses this
  // binding.
  if (tb) std_slots[slot] = static_cast<EngInt32>(tb - texbuts);
  return tb;
}

MWinTextureButton* MWinTextures::AddStandardTextureButton(int slot, const char* id, const char* tex_normal, float l0,
                                                          float t0, float r0, float b0, const char* tex_highlighted,
                                                          float l1, float t1, float r1, float b1,
                                                          const char* tex_pressed, float l2, float t2, float r2,
                                                          float b2, const char* tex_disabled, float l3, float t3,
                                                          float r3, float b3, int h_style, float h_cap_fraction,
                                                          float h_cap_size, int v_style, float v_cap_fraction,
                                                          float v_cap_size) {
  MWinTextureButton* tb =
      AddStandardTextureButton(slot, id, tex_normal, l0, t0, r0, b0, tex_highlighted, l1, t1, r1, b1, tex_pressed, l2,
                               t2, r2, b2, tex_disabled, l3, t3, r3, b3);
  // The style is applied through the new record's ID, after the slot is already bound.
  if (tb) SetTexButDrawStyle(tb->id, h_style, h_cap_fraction, h_cap_size, v_style, v_cap_fraction, v_cap_size);
  return tb;
}

MWinTextureButton* MWinTextures::AddStandardTextureButton(int slot, const char* id, const char* file,
                                                          char with_alpha, char alpha_kind) {
  // Checked first here too, since the call below would add both a texture entry and a texture
  // button.
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid std tex num %d", slot);
    return nullptr;
  }
  MWinTextureButton* tb = AddTextureWithOneTextureButton(id, file, with_alpha, alpha_kind);
  if (tb) std_slots[slot] = static_cast<EngInt32>(tb - texbuts);
  return tb;
}

MWinTextureButton* MWinTextures::AddStandardTextureButton(int slot, const char* id, const char* file) {
  return AddStandardTextureButton(slot, id, file, 0, 0);
}

int MWinTextures::GetStandardTexButNum(int slot) {
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid standard texbut num: %d", slot);
    return -1;
  }
  // An unbound slot also gives -1, but without a log entry, so the result alone does not tell it
  // apart from a bad slot number.
  return std_slots[slot];
}

MWinTextureButton* MWinTextures::GetStandardTexButID(int slot) {
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid standard texbut num: %d", slot);
    return nullptr;
  }
  return GetTexBut(std_slots[slot]);
}

int MWinTextures::RemoveStandardTextureButton(int slot) {
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid standard texbut num: %d", slot);
    return -1;
  }
  MWinTextureButton* tb = GetTexBut(std_slots[slot]);
  std_slots[slot] = -1;
  if (!tb) return 0;
  // Emptying the ID hides the record from name lookups but keeps its place, so the numbers held by
  // other slots stay correct. The same ID can then be registered again in a new record, while the
  // old one still counts towards the table limit until RemoveAllTexButs.
  tb->id[0] = 0;
  return 1;
}

// ---- Graphics ----------------------------------------------------------------------------

char MWinTextures::CreateTextures() {
  // A second call without DestroyTextures is logged and then works as a reload.
  if (loaded) {
    DebugErrorAlt(ENG_FUNC, "Textures already loaded");
    DestroyTextures();
  }
  char ok = 1;
  for (int i = 0; i < num_textures; i++) {
    _MWinTextureEntry* e = &textures[i];
    // An entry can still hold an image here when an earlier load failed part way, because loaded
    // then stayed 0 and the release above was skipped.
    if (e->texture) {
      e->texture->Destroy();
      delete e->texture;
      e->texture = nullptr;
    }
    char label[32];
    snprintf(label, sizeof(label), "MWinTextures:%d", i);
    EngTexture* t = new EngTexture(label);
    if (!t->LoadFromFileUsingExt(e->file, e->with_alpha, e->alpha_kind,
                                 static_cast<_EngTextureFileExt>(mw ? mw->GetTextureLoadMode() : 0), 0)) {
      DebugErrorAlt(ENG_FUNC, "Could not load texture <%s>", e->file);
      t->Destroy();
      delete t;
      // One failed file does not stop the loop: the remaining images are still loaded and can be
      // drawn.
      ok = 0;
      continue;
    }
    e->texture = t;
  }
  // Set only when every entry loaded, so it can be 0 while some images exist; HasAnyTexture tells
  // these cases apart. With no entries at all it becomes 1.
  loaded = ok;
  return ok;
}

void MWinTextures::DestroyTextures() {
  // Only logged, with no early return, so the call still releases the images left by a load that
  // failed part way.
  if (!loaded) DebugErrorAlt(ENG_FUNC, "Textures not loaded");
  for (int i = 0; i < num_textures; i++) {
    if (textures[i].texture) {
      textures[i].texture->Destroy();
      delete textures[i].texture;
      textures[i].texture = nullptr;
    }
  }
  // The entries keep their file names and settings, so CreateTextures can load the same images
  // again.
  loaded = 0;
}

char MWinTextures::HasAnyTexture() const {
  for (int i = 0; i < num_textures; i++) {
    if (textures[i].texture) return 1;
  }
  return 0;
}

void MWinTextures::RemoveAllTexButs() {
  // Loaded images are released here as well, although the texture entries remain registered; a new
  // CreateTextures is needed before they can be drawn again.
  if (loaded) DestroyTextures();
  for (int i = 0; i < num_texbuts; i++) ResetTexBut(&texbuts[i]);
  num_texbuts = 0;
  // The slots must be cleared together with the count, or their old numbers would point to
  // whichever buttons are registered next.
  for (int i = 0; i < MWIN_NUM_STD_TEX; i++) std_slots[i] = -1;
}

void MWinTextures::RemoveAllTexturesAndTexButs() {
  RemoveAllTexButs();
  // Textures left from a load that failed part way.
  for (int i = 0; i < num_textures; i++) {
    // After a full load the pointers are already null, because RemoveAllTexButs called
    // DestroyTextures. Whatever remains must be deleted before the entry is overwritten, which
    // would lose the only owning pointer.
    if (textures[i].texture) {
      textures[i].texture->Destroy();
      delete textures[i].texture;
    }
    textures[i] = _MWinTextureEntry{};
  }
  num_textures = 0;
}

// ---- Drawing -----------------------------------------------------------------------------

char MWinTextures::DrawTextureButton(int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour) {
  MWinTextureButton* tb = GetTexBut(num);
  if (!area || !tb) return 0;
  int layout = mw ? mw->GetCurrentLayout() : 0;
  char portrait = (layout == ENG_LAYOUT_PHONE_PORTRAIT || layout == ENG_LAYOUT_TABLET_PORTRAIT) ? 1 : 0;
  MWinTexButDraw plan;
  // The engine's window ratios scale the cap sizes only; the area and the extras go into the plan
  // unscaled.
  if (!MWinPlanTextureButtonDraw(tb, state, area, colour, eng_main_window_x_widescreen_ratio,
                                 eng_main_window_y_narrowscreen_ratio, portrait, &plan)) {
    return 0;
  }
  return MWinDrawTextureButton(mw, num, state, area, &plan);
}

char MWinTextures::DrawTextureButton(int num, MWinTextureState state, float x, float y, float w, float h,
                                     const ColourRGBA* colour) {
  MWinArea area = {x, y, w, h};
  return DrawTextureButton(num, state, &area, colour);
}

char MWinTextures::DrawTextureButton(int num, MWinTextureState state, const MWinArea* area, const MWinArea* offset,
                                     const ColourRGBA* colour) {
  if (!area) return 0;
  // Works on a copy so that the caller's area is unchanged. Only x and y of the offset are used;
  // its width and height are ignored.
  MWinArea moved = *area;
  if (offset) {
    moved.x += offset->x;
    moved.y += offset->y;
  }
  return DrawTextureButton(num, state, &moved, colour);
}

char MWinTextures::DrawTextureButtonPart(int num, MWinTextureState state, float x, float y, float w, float h,
                                         float fl, float ft, float fr, float fb, const ColourRGBA* colour) {
  MWinTextureButton* tb = GetTexBut(num);
  if (!tb || state < 0 || state > 3) return 0;
  MWinArea area = {x, y, w, h};
  MWinTexButDraw plan;
  // Only the texture number and the mixed colour are taken from this plan. Its quads are dropped,
  // so the scale values of 1 do not matter and neither caps nor extras affect a part draw.
  if (!MWinPlanTextureButtonDraw(tb, state, &area, colour, 1, 1, 0, &plan)) return 0;
  EngTexture* texture = GetTexture(plan.texture);
  if (!texture) return 0;
  const _MWinTexButState* s = &tb->states[state];
  // Repeats the planner's fallback so that the rectangle comes from the same record as the planned
  // texture.
  if (s->texture < 0) s = &tb->states[MWIN_TEX_STATE_NORMAL];
  const TexCoords& r = s->rect;
  // The fractions count within the state's rectangle, not the whole image: with left 0.5 and right
  // 1, an fl of 0.5 starts at 0.75. The part fills the given area entirely, so the caller has to
  // size the area to match.
  TexCoords uv = {r.left + fl * (r.right - r.left), r.top + ft * (r.bottom - r.top), r.left + fr * (r.right - r.left),
                  r.top + fb * (r.bottom - r.top)};
  return MWinDrawTexturePart(texture, &area, &uv, &plan.colour);
}

char MWinTextures::DrawPlanned(const MWinTexButDraw* plan) {
  EngTexture* texture = plan ? GetTexture(plan->texture) : nullptr;
  if (!texture || !texture->IsOk()) return 0;
  for (int i = 0; i < plan->num_quads; i++) {
    const MWinTexQuad& q = plan->quads[i];
    // The position is kept in the texture object, so it has to be set anew before each quad is
    // drawn.
    texture->PositionRatioed(&q.area);
    texture->DrawPartWithColour(q.uv.left, q.uv.top, q.uv.right, q.uv.bottom, &plan->colour);
  }
  return 1;
}
