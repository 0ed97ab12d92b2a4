/*
 * Lets the toolkit run without a screen, mouse, system clipboard or font file by putting recording
 * functions in the places where it calls out. Those hooks are mostly plain functions, so their
 * records sit in file-level statics that outlast a test: InstallFakeCursor empties the cursor's
 * and DrawRecorder::Install the drawing's. Input goes the other way, from Input straight into the
 * toolkit's ProcessInput, and what is not taken lands in the same list that the program's input
 * hook fills. Drawing becomes lines of text that tests find by prefix, so the wording and number
 * format of a line are part of what tests depend on.
 */
#include "MWinTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "EngFont.h"
#include "EngLanguages.h"
#include "MWinDraw.h"
#include "MWinFonts.h"
#include "Various.h"

namespace mwintest {

// ---- Program, window and cursor ------------------------------------------------

static int cursor_x = 0;
static int cursor_y = 0;
static int warp_count = 0;
static std::vector<std::string> reached_game;

// The warp reports the move through the program, as the platform's does.
static void FakeSetCursorPos(EngWindow* window, int x, int y) {
  // The position is stored before the move is reported, so code that asks for the cursor while
  // handling the event gets the new place.
  cursor_x = x;
  cursor_y = y;
  warp_count++;
  EngProgram* program = window->GetProgram();
  // A window without a program still has its warp counted, but there is nobody to report the move
  // to.
  if (!program) return;
  EngInputParm1 p1;
  EngInputParm2 p2;
  p1.f = static_cast<float>(x);
  p2.f = static_cast<float>(y);
  program->InputCB(1, p1, p2);
}

static void FakeGetCursorPos(EngWindow*, int* x, int* y) {
  if (x) *x = cursor_x;
  if (y) *y = cursor_y;
}

void InstallFakeCursor() {
  // Starts from the back end in use and swaps only the two cursor functions, so the other window
  // calls stay as they were.
  EngWindowBackend backend = eng_window_backend;
  backend.set_cursor_pos = FakeSetCursorPos;
  backend.get_cursor_pos = FakeGetCursorPos;
  EngWindowInstallBackend(&backend);
  cursor_x = cursor_y = 0;
  warp_count = 0;
  reached_game.clear();
}

void SetWindowSize(int width, int height) {
  if (eng_main_window) eng_main_window->UpdateWindowVariables(1, width, height, 0, 0);
}

void SetRatios(float rx, float ry) {
  eng_main_window_x_widescreen_ratio = rx;
  eng_main_window_y_narrowscreen_ratio = ry;
}

// Moves the cursor silently: no event is sent and no warp is counted.
void SetCursorPixels(int x, int y) {
  cursor_x = x;
  cursor_y = y;
}

int CursorX() { return cursor_x; }
int CursorY() { return cursor_y; }
int WarpCount() { return warp_count; }
std::vector<std::string>& ReachedGame() { return reached_game; }

// ---- Fonts and language texts ---------------------------------------------------------

FakeFont::FakeFont(float advance, float height) {
  font_.created = 1;
  font_.height = height;
  // With equal widths text positions can be worked out by hand: at the default advance "abc" is 30
  // wide.
  for (float& w : font_.widths) w = advance;
}

// Nothing was made for it: the font must not release sheets.
FakeFont::~FakeFont() { font_.created = 0; }

LanguageTexts::LanguageTexts(const std::string& lines) {
  // The texts are found relative to the working directory, so the constructor moves into the
  // temporary folder for the load and then back. The checks are EXPECT because gtest's ASSERT
  // cannot be used in a constructor; a failed load therefore still reaches the step back.
  char cwd[4096];
  EXPECT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  mkdir(dir_.File("CommonTexts").c_str(), 0777);
  testsupport::WriteFile(dir_.File("CommonTexts/English.txt"),
                         "Language=English\nFlagCountryCode=GB\n" + lines);
  EXPECT_EQ(chdir(dir_.Path().c_str()), 0);
  EXPECT_EQ(EngLanguagesInitWithCommonTexts("English", 1), 1);
  EXPECT_EQ(EngLanguagesInitFinished(), 1);
  EXPECT_EQ(chdir(cwd), 0);
}

// Runs before dir_ is destroyed, so the texts are released while their folder still exists.
LanguageTexts::~LanguageTexts() { EngLanguagesExit(); }

// ---- Recording draw layer ------------------------------------------------------------

static std::vector<std::string> draw_log;

// %g drops trailing zeros, so 640.0 is written "640" and 0.5 stays "0.5"; expected lines must be
// spelt the same way.
static std::string Area(const MWinArea* a) {
  char buf[96];
  snprintf(buf, sizeof(buf), "%g,%g,%g,%g", a->x, a->y, a->width, a->height);
  return buf;
}

static void Record(const std::string& line) { draw_log.push_back(line); }

static char RecBegin() {
  Record("begin");
  return 1;
}
static void RecEnd() { Record("end"); }
static char RecPrepare2D() {
  Record("2d");
  return 1;
}
static void RecRestore2D() { Record("restore 2d"); }
static void RecClear(int method) { Record("clear " + std::to_string(method)); }
static char RecDepthOff() {
  Record("depth off");
  return 1;
}
static void RecDepthOn() { Record("depth on"); }
// Reports a fixed state, so a later "set blending 1,7,8" line shows that the caller put back what
// it had read.
static void RecGetBlending(char* on, int* src, int* dest) {
  Record("get blending");
  *on = 1;
  *src = 7;
  *dest = 8;
}
static void RecSetBlending(char on, int src, int dest) {
  Record("set blending " + std::to_string(on) + "," + std::to_string(src) + "," + std::to_string(dest));
}
static void RecEnableBlending(int type) { Record("blending " + std::to_string(type)); }
// The answer is always the whole 640 x 480 area, whatever SetViewport was given before.
static char RecGetViewport(_EngDeviceViewport* out) {
  Record("get viewport");
  EngDeviceSetViewportStructToSize(out, 0, 0, 640, 480);
  return 1;
}
static void RecSetViewport(const _EngDeviceViewport* vp) {
  // Null stands for the full window and gets a line of its own.
  if (!vp) {
    Record("viewport full");
    return;
  }
  char buf[96];
  snprintf(buf, sizeof(buf), "viewport %d,%d,%d,%d", vp->x, vp->y, vp->width, vp->height);
  Record(buf);
}
static void RecDarken(float level) {
  char buf[32];
  snprintf(buf, sizeof(buf), "darken %.2f", level);
  Record(buf);
}
static void RecTexture(EngTexture*, const MWinArea* area) { Record("texture " + Area(area)); }
static std::string Colour(const ColourRGBA* c) {
  if (!c) return "none";
  char buf[96];
  snprintf(buf, sizeof(buf), "%g,%g,%g,%g", c->r, c->g, c->b, c->a);
  return buf;
}
// The state is written as its number and the plan only as its colour and quad count, so a change
// in the quads' positions alone does not show in the log.
static char RecTextureButton(MWin*, int num, MWinTextureState state, const MWinArea* area,
                             const MWinTexButDraw* plan) {
  Record("texbut " + std::to_string(num) + " " + std::to_string(state) + " " + Area(area) + " colour " +
         Colour(&plan->colour) + " quads " + std::to_string(plan->num_quads));
  return 1;
}
static char RecTexturePart(EngTexture*, const MWinArea* area, const TexCoords* uv, const ColourRGBA* colour) {
  // Stays "whole" when no texture coordinates are given.
  char buf[96] = "whole";
  if (uv) snprintf(buf, sizeof(buf), "%g,%g,%g,%g", uv->left, uv->top, uv->right, uv->bottom);
  Record("texture part " + Area(area) + " uv " + buf + " colour " + Colour(colour));
  return 1;
}
// The x at which character `index` of a line starts, as the font records
// it while drawing (the fake font's advances, the line anchored as drawn).
static void RecordCharacterX(EngFont* font, float x, int halign, const char* text, int count) {
  // A negative index means that no character's position was asked for.
  if (font->record_char < 0) return;
  int n = static_cast<int>(strlen(text));
  // A count of 0 or less, or one past the end, means the whole text.
  if (count > 0 && count < n) n = count;
  float start = x;
  float w = font->GetStringWidth(text);
  // Centred text starts half its width to the left: "abc", 30 wide, at x 200 starts at 185, so
  // character 1 is at 195.
  if (halign == 1) start = x - 0.5f * w;
  if (halign == 2) start = x - w;
  float sx = 1, sy = 1;
  font->GetScale(&sx, &sy);
  float p = start;
  // Runs one step past the last character, so the place after the text can be asked for too: index
  // 3 of "abc" in that example gives 215.
  for (int i = 0; i <= n; i++) {
    if (i == font->record_char) font->recorded_x = p;
    // The cast keeps Latin-1 letters such as 0xE9 from becoming a negative index where char is
    // signed.
    if (i < n) p += font->widths[static_cast<unsigned char>(text[i])] * (font->scaling_on ? sx : 1);
  }
}

static void RecText(EngFont* font, float x, float y, int halign, const char* text, int count, char prepare) {
  float sx = 1, sy = 1;
  ColourRGBA c = {1, 1, 1, 1};
  font->GetScale(&sx, &sy);
  font->GetColour(&c);
  RecordCharacterX(font, x, halign, text, count);
  // Holds only the numbers; the text is joined on as a string, so its length cannot overrun or be
  // cut by this buffer.
  char buf[160];
  snprintf(buf, sizeof(buf), " at %g,%g align %d count %d prepare %d scale %g,%g colour ", x, y, halign, count,
           prepare, sx, sy);
  Record("text " + std::string(text) + buf + Colour(&c));
}
static void RecMultilineText(EngFont* font, float x, float y, float w, float h, int halign, const char* text,
                             char prepare) {
  float sx = 1, sy = 1;
  ColourRGBA c = {1, 1, 1, 1};
  font->GetScale(&sx, &sy);
  font->GetColour(&c);
  char buf[160];
  snprintf(buf, sizeof(buf), " at %g,%g,%g,%g align %d prepare %d scale %g,%g colour ", x, y, w, h, halign, prepare,
           sx, sy);
  Record("multiline " + std::string(text) + buf + Colour(&c));
}
static void RecCrop(const MWinArea* area, char in_viewport) {
  // A null area ends the cropping.
  if (!area) {
    Record("crop off");
  } else {
    Record("crop " + Area(area) + (in_viewport ? " in viewport" : ""));
  }
}
static void RecPicture(EngPicture*, const MWinArea* area, float alpha) {
  char buf[32];
  snprintf(buf, sizeof(buf), " alpha %g", alpha);
  Record("picture " + Area(area) + buf);
}
static void RecTriangles(EngTriangleList*, int count) { Record("triangles " + std::to_string(count)); }
// A negative state is left out: "button" and "OK" give "button OK", and with state 1 "button OK
// 1".
static void RecObject(const char* kind, const char* id, int state) {
  Record(std::string(kind) + " " + id + (state >= 0 ? " " + std::to_string(state) : ""));
}

// A real graphics device object that was never created: every call on it
// does nothing, so drawing code that asks for the device runs safely.
static EngDevice* InertDevice() {
  // One object for the whole run, so Uninstall can recognise it by its address.
  static EngDevice device(nullptr);
  return &device;
}

DrawRecorder::DrawRecorder() : installed_(false) {}

// Covers a test that ends without calling Uninstall, which would otherwise leave the recording
// functions in place for later tests.
DrawRecorder::~DrawRecorder() {
  if (installed_) Uninstall();
}

void DrawRecorder::Install() {
  // Zeroed first, so a function not set below is null and not a stray pointer.
  MWinDrawLayer layer = {};
  layer.begin_rendering_if_needed = RecBegin;
  layer.end_rendering = RecEnd;
  layer.prepare_2d_if_needed = RecPrepare2D;
  layer.restore_after_2d = RecRestore2D;
  layer.clear = RecClear;
  layer.depth_off_if_needed = RecDepthOff;
  layer.depth_on = RecDepthOn;
  layer.get_blending = RecGetBlending;
  layer.set_blending = RecSetBlending;
  layer.enable_blending = RecEnableBlending;
  layer.get_viewport = RecGetViewport;
  layer.set_viewport = RecSetViewport;
  layer.darken = RecDarken;
  layer.texture = RecTexture;
  layer.texture_button = RecTextureButton;
  layer.texture_part = RecTexturePart;
  layer.text = RecText;
  layer.multiline_text = RecMultilineText;
  layer.crop = RecCrop;
  layer.picture = RecPicture;
  layer.triangle_list = RecTriangles;
  layer.object = RecObject;
  MWinDrawInstallLayer(&layer);
  // The pointer held before is not remembered; Uninstall leaves null behind, not the earlier
  // device.
  eng_main_device = InertDevice();
  draw_log.clear();
  installed_ = true;
}

void DrawRecorder::Uninstall() {
  MWinDrawInstallLayer(nullptr);
  // Cleared only while it is still the inert device, so a device set in the meantime is left
  // alone. The log is not emptied and can still be read afterwards.
  if (eng_main_device == InertDevice()) eng_main_device = nullptr;
  installed_ = false;
}

std::vector<std::string>& DrawRecorder::Log() { return draw_log; }

// Keeps the drawing order. Darken lines are included, so a test can see between which objects the
// darkening falls.
std::vector<std::string> DrawRecorder::Objects() const {
  std::vector<std::string> out;
  for (const std::string& line : draw_log) {
    if (line.rfind("collection ", 0) == 0 || line.rfind("window ", 0) == 0 || line.rfind("button ", 0) == 0 ||
        line.rfind("darken ", 0) == 0) {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> DrawRecorder::Lines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : draw_log) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test;
    // an empty prefix returns the whole log.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

void DrawRecorder::Clear() { draw_log.clear(); }

// ---- Standard slots ---------------------------------------------------------------------

void BindStandardSlots(MWin* mw, const std::string& folder) {
  MWinTextures* t = mw->GetTextures();
  std::string file = folder + "/slots.tga";
  // The content is no image; the file only has to be there for the texture to be added.
  testsupport::WriteFile(file, "not drawn");
  ASSERT_EQ(t->AddTexture("Slots", file.c_str()), 1);
  for (int slot = 0; slot < MWIN_NUM_STD_TEX; slot++) {
    std::string id = "S" + std::to_string(slot);
    ASSERT_NE(t->AddTextureButton(id.c_str(), "Slots"), nullptr);
    // Holds only if the toolkit has no texture buttons yet, as the numbers must run from 0 in step
    // with the slots. An ASSERT here leaves just this function, so the caller goes on with the
    // slots bound so far.
    ASSERT_EQ(t->GetTexButNumFromID(id.c_str()), slot);
    ASSERT_EQ(t->SetStandardTextureToTexBut(slot, id.c_str()), 1);
  }
}

// ---- Fake clipboard ---------------------------------------------------------------------

static FakeClipboard* fake_clipboard = nullptr;

// The clipboard hooks carry no context argument, so they reach the living FakeClipboard through
// the file-level pointer.
static char FakeCopy(const char* text) {
  fake_clipboard->text = text;
  fake_clipboard->copies++;
  return 1;
}

static char FakePaste(char* buffer, int size) {
  fake_clipboard->pastes++;
  EngSafeStrcpy(buffer, fake_clipboard->text.c_str(), static_cast<size_t>(size));
  return 1;
}

FakeClipboard::FakeClipboard() {
  // Set before the hooks go in, as they use the pointer unchecked; the destructor undoes the two
  // in reverse order. Only one FakeClipboard may live at a time, since a second one takes over the
  // pointer and clears it when it goes.
  fake_clipboard = this;
  VariousSetClipboardForTests(FakeCopy, FakePaste);
}

FakeClipboard::~FakeClipboard() {
  VariousSetClipboardForTests(nullptr, nullptr);
  fake_clipboard = nullptr;
}

// ---- Sounds ---------------------------------------------------------------------------

static void RecordSound(_MWinSoundEvent event, void* context) {
  // The context is the recorder that Attach passed in.
  static_cast<SoundRecorder*>(context)->events.push_back(event);
}

// The toolkit is given this object's address, so the recorder must stay in place for as long as
// the toolkit can play sounds.
void SoundRecorder::Attach(MWin* mw) { mw->SetSoundPlayCallback(RecordSound, this); }

int SoundRecorder::Count(int event) const {
  int n = 0;
  for (int e : events) n += (e == event) ? 1 : 0;
  return n;
}

// ---- Input -------------------------------------------------------------------------------

char Input::Send(int type, int p1, int p2) {
  EngInputParm1 a;
  EngInputParm2 b;
  a.i = p1;
  b.i = p2;
  // Goes directly to the toolkit and not through the program's InputCB. Without a toolkit the
  // event counts as not taken.
  char r = mw_ ? mw_->ProcessInput(type, a, b) : 0;
  if (!r) reached_game.push_back(std::to_string(type) + ":" + std::to_string(p1));
  return r;
}

char Input::Move(float vx, float vy) {
  // Scales from the virtual 640 x 480 screen to window pixels: in a window 1280 wide, x 100
  // becomes pixel 200.
  float px = vx * static_cast<float>(eng_main_window_width) / 640.0f;
  float py = vy * static_cast<float>(eng_main_window_height) / 480.0f;
  // The fake cursor moves first, so it agrees with the event that follows. It keeps whole pixels,
  // cut towards zero, while the event carries the fraction.
  SetCursorPixels(static_cast<int>(px), static_cast<int>(py));
  EngInputParm1 a;
  EngInputParm2 b;
  a.f = px;
  b.f = py;
  char r = mw_ ? mw_->ProcessInput(1, a, b) : 0;
  if (!r) reached_game.push_back("1:move");
  return r;
}

// Press and release share event type 2; the second parameter tells them apart, 1 for down and 0
// for up.
char Input::Press(int button) { return Send(2, button, 1); }
char Input::Release(int button) { return Send(2, button, 0); }

char Input::Click(float vx, float vy) {
  Move(vx, vy);
  Press(0);
  return Release(0);
}

char Input::DoubleClick(int button) { return Send(3, button, 0); }
char Input::Wheel(int amount) { return Send(4, amount, 0); }
char Input::Key(int key) { return Send(5, key, 0); }
char Input::KeyUp(int key) { return Send(6, key, 0); }
char Input::Char(int c) { return Send(7, c, 0); }
char Input::Tick() { return mw_ ? mw_->Tick2() : 0; }

// ---- Screens ---------------------------------------------------------------------------

MWinWindowCreateInfo WindowInfo(float x, float y, float w, float h, char title_bar, int type) {
  MWinWindowCreateInfo info;
  // The defaults go in first, as they would overwrite the values set below.
  MWinWindowCreateInfoSetDefaults(&info);
  info.x = x;
  info.y = y;
  info.width = w;
  info.height = h;
  info.has_title_bar = title_bar;
  info.type = type;
  return info;
}

char RecordingController::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) {
  // Button "OK" in window "W" is noted as "OK@W". This comes before on_event, so the note is made
  // from the button and info before that function can change anything.
  events.push_back(std::string(button->GetID()) + "@" + info->window_id);
  if (on_event) on_event();
  return answer;
}

// ---- Fixture ------------------------------------------------------------------------------

static void RecordCallback(MWin* mw, MWinButtonCallbackInfo* info, int, int, void* context) {
  CallbackLog* log = static_cast<CallbackLog*>(context);
  // Stores a copy of the record, so it can be checked after the callback has returned, and does so
  // before `during` runs.
  log->calls.push_back(*info);
  if (log->during) log->during(mw);
}

// The log's own address is the callback's context, so the log must not be moved or destroyed while
// the button can still call it.
void CallbackLog::Attach(MWinButton* b) { b->SetCallback(RecordCallback, 0, 0, this, 0); }

}  // namespace mwintest
