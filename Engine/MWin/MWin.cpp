// The toolkit root: life cycle, settings, input, the one-slot queue, tick,
// the two drawing passes, the popup state and the freeing of removed
// objects.
#include "MWin.h"

#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngMenu.h"
#include "EngMisc.h"
#include "EngOrientation.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinDraw.h"
#include "MWinFonts.h"
#include "MWinGroup.h"
#include "MWinScreens.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// The virtual screen that the background image is fitted to, in the same 640 x 480 units as the
// viewport mouse position.
static const MWinArea kFullScreen = {0, 0, 640, 480};

// ---- Engine hooks -----------------------------------------------------------

static char HookIsOn(MWin* mw) { return mw->IsOn(); }
// The hook table holds plain function pointers, so each of these functions passes its call on to
// the MWin it is given.
static char HookPopupIsOn(MWin* mw) { return mw->PopupIsOn(); }
static char HookPopupOkCancel(MWin* mw, const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  return mw->PopupOkCancel(title, text, cb, context);
}
static char HookPopupNoticeShowItAndRemoveIt(MWin* mw, const char* title, const char* text) {
  return mw->PopupNoticeShowItAndRemoveIt(title, text);
}
static void HookSetScreenLayout(MWin* mw, EngLayout layout) { mw->SetScreenLayout(layout); }
static void HookUpdateOrientation(MWin* mw) { mw->UpdateOrientation(); }

void MWinInstallEngineHooks() {
  // Zeroed first, so a hook that is not set below stays null.
  EngToolkitHooks hooks = {};
  hooks.is_on = HookIsOn;
  hooks.popup_is_on = HookPopupIsOn;
  hooks.popup_ok_cancel = HookPopupOkCancel;
  hooks.popup_notice_show_it_and_remove_it = HookPopupNoticeShowItAndRemoveIt;
  hooks.set_screen_layout = HookSetScreenLayout;
  hooks.update_orientation = HookUpdateOrientation;
  EngToolkitInstallHooks(&hooks);
}

// ---- Life cycle -----------------------------------------------------------------

MWin::MWin(Game* game_in)
    : game(game_in),
      queued_collection_id{},
      queued_window_id{},
      queued_button_id{},
      queued_message(0),
      queue_count(0),
      input_allowed(1),
      keyboard_input_allowed(1),
      current_layout(0),
      sound_cb(nullptr),
      sound_context(nullptr),
      render_enabled(1),
      crop_buttons(1),
      bounce_buttons(0),
      screens(nullptr),
      popup{},
      settings{},
      layouts{},
      is_on(0),
      desktop(nullptr),
      textures(nullptr),
      fonts(nullptr),
      background_image("MWin - Background"),
      background_image_file{},
      mouse_x(0),
      mouse_y(0),
      viewport_mouse_x(0),
      viewport_mouse_y(0),
      viewport_set(0),
      viewport{},
      std_control_width(12),
      std_control_height(12),
      std_margin(3),
      std_margin2(3),
      texture_load_mode(2),
      virtual_sizes{},
      widescreen_correction(1),
      cursor_cb(nullptr),
      cursor_a(nullptr),
      cursor_b(nullptr),
      hue_table{},
      colour_gradients{},
      entry_depth(0),
      structure_serial(0),
      button_serial(0) {
  for (int i = 0; i < MWIN_NUM_LAYOUTS; i++) {
    virtual_sizes[i][0] = 640;
    virtual_sizes[i][1] = 480;
  }
  // The order counts: the design layouts are built from the std_ sizes set above, and
  // UpdateLayoutSettings then derives the working layouts from them.
  SetupStandardSettings(1);
  UpdateLayoutSettings();
  desktop = new MWinDesktop(this);
  DebugAssert(desktop != nullptr, ENG_FUNC, "Could not create desktop");
  textures = new MWinTextures(this);
  DebugAssert(textures != nullptr, ENG_FUNC, "Could not create textures");
  fonts = new MWinFonts(this);
  DebugAssert(fonts != nullptr, ENG_FUNC, "Could not create fonts");
  PopupInit();
  // Comes last, so the engine gets the hooks only once the desktop, textures and fonts exist.
  MWinInstallEngineHooks();
}

MWin::~MWin() { Destroy(); }

Game* MWin::GetGame(char allow_null) {
  DebugAssert(game != nullptr || allow_null, ENG_FUNC, "No game");
  return game;
}

// May run more than once: after the first pass MWin is off and the pointers are null, so nothing
// is freed twice. Released objects go while the desktop still exists. The screen manager is only
// forgotten, not deleted, as it is not owned here.
void MWin::Destroy() {
  if (IsOn()) Shutdown();
  ColourDestroyGraphics();
  FreeReleased();
  delete desktop;
  desktop = nullptr;
  screens = nullptr;
  delete textures;
  textures = nullptr;
  delete fonts;
  fonts = nullptr;
}

// ---- Settings ----------------------------------------------------------------------

void MWin::SetupStandardSettings(char full) {
  _MWinSettings* s = &settings;
  // With `full` set everything starts again from zero. Without it the clear method, the activation
  // flags, the panel flags and the background file name keep their values, while everything below
  // the block is set to its standard again.
  if (full) {
    memset(s, 0, sizeof(*s));
    for (int i = 0; i < 4; i++) s->controlled_from_main_settings[i] = 1;
    s->activate_collection_under_mouse = 1;
    s->activate_window_under_mouse = 1;
    s->clear_method = MWIN_CLEAR_NONE;
    s->background_image_file[0] = 0;
    s->panel_focus_look = 0;
    s->panel_full_back = 0;
    s->panel_full_back_highlighted = 0;
    s->disabled_text_alpha = 1.0f;
  }
  // Also cleared without `full`, so a change of the standard sizes drops a background texture
  // given through SetSettings.
  s->background_image_texture = nullptr;
  s->shrink_texts_to_fit = 1;
  s->choice_box_style = IS_DESKTOP() ? 2 : 0;
  for (int i = 0; i < 4; i++) s->tab_panel_defaults[i] = 1;
  for (int i = 0; i < 3; i++) s->pie_draw_flags[i] = 1;
  s->pie_blend_type = -1;
  s->pie_colours[0] = {0.8f, 0.3984f, 0.3984f};
  s->pie_colours[1] = {0.3984f, 0.8f, 0.3984f};
  s->pie_colours[2] = {0, 0, 0};
  s->graph_colours[0] = {0.6f, 0.6f, 0.6f, 0.6f};
  s->graph_colours[1] = {0.6f, 0.6f, 1.0f, 1.0f};
  s->graph_value = 1.0f;
  s->graph_flags[0] = 0;
  s->graph_flags[1] = 1;
  s->graph_flags[2] = 1;
  for (int i = 0; i < 3; i++) s->colour_picker_values[i] = 0;
  for (int i = 0; i < MWIN_NUM_LAYOUTS; i++) {
    MWinSetStandardLayoutSettings(&s->design_layouts[i], i, std_control_width, std_control_height, std_margin,
                                  std_margin2, full);
  }
}

// Sizes must be above 0 and margins at least 0; other values leave the old one. With the starting
// values, (0, 20, -1, 0) keeps width 12 and margin 3 and sets height 20 and second margin 0. Only
// the design layouts change here; the working ones follow at the next UpdateLayoutSettings.
void MWin::SetStandardButtonsWidthAndHeightAndMargins(float w, float h, float margin, float margin2) {
  if (w > 0) std_control_width = w;
  if (h > 0) std_control_height = h;
  if (margin >= 0) std_margin = margin;
  if (margin2 >= 0) std_margin2 = margin2;
  SetupStandardSettings(0);
}

void MWin::SetControlledFromMainSettings(char a, char b, char c, char d) {
  settings.controlled_from_main_settings[0] = a;
  settings.controlled_from_main_settings[1] = b;
  settings.controlled_from_main_settings[2] = c;
  settings.controlled_from_main_settings[3] = d;
}

void MWin::GetSettings(_MWinSettings* out) const {
  if (out) *out = settings;
}

// Replaces everything, the design layouts included, but the working layouts stay as they were
// until UpdateLayoutSettings runs.
void MWin::SetSettings(const _MWinSettings* in) {
  if (in) settings = *in;
}

MWinLayoutSettings* MWin::GetLayoutSettings() { return GetLayoutSettings(current_layout); }

MWinLayoutSettings* MWin::GetLayoutSettings(int layout) {
  // An index out of range gets layout 0, so the result is never null.
  if (layout < 0 || layout >= MWIN_NUM_LAYOUTS) layout = 0;
  return &layouts[layout];
}

// Each working layout is copied from its design layout before the ratio is applied. Applying it to
// the working layout in place would multiply the ratio in again on every call, and this runs at
// each ButtonsChanged and SetScreenLayout.
void MWin::UpdateLayoutSettings() {
  float r = widescreen_correction ? eng_main_window_x_widescreen_ratio : 1.0f;
  for (int i = 0; i < MWIN_NUM_LAYOUTS; i++) {
    layouts[i] = settings.design_layouts[i];
    MWinApplyRatioToLayoutSettings(&layouts[i], r);
  }
}

void MWin::GetVirtualSize(int layout, float* w, float* h) const {
  if (layout < 0 || layout >= MWIN_NUM_LAYOUTS) layout = 0;
  if (w) *w = virtual_sizes[layout][0];
  if (h) *h = virtual_sizes[layout][1];
}

// Two names are kept: the one in `settings` is the image wanted, `background_image_file` is the
// one loaded. A method out of range or an unusable file name changes nothing.
char MWin::SetClearMethod(int method, const char* file) {
  if (method < 0 || method >= 4) {
    DebugErrorAlt(ENG_FUNC, "Invalid method");
    return 0;
  }
  if (method == MWIN_CLEAR_IMAGE) {
    // The name may have up to 255 characters; 256 or more are refused, and strnlen reads no
    // further than that.
    if (!file || !file[0] || strnlen(file, 256) >= 256) {
      DebugErrorAlt(ENG_FUNC, "Background image file name not ok");
      return 0;
    }
    if (!EngFileExists(file, 0)) {
      DebugErrorAlt(ENG_FUNC, "Background image file does not exist: <%s>", file);
      // The screen is cleared with a colour when the file is missing, so drawing does not rely on
      // an image that cannot be loaded.
      settings.clear_method = MWIN_CLEAR_COLOUR;
      return 0;
    }
    EngSafeStrcpy(settings.background_image_file, file, sizeof(settings.background_image_file));
    settings.clear_method = MWIN_CLEAR_IMAGE;
    // Loads at once only when MWin is on and another file is loaded; when off,
    // CreateGraphicsObjects loads it later.
    if (IsOn() && strcmp(background_image_file, file) != 0) return CreateBgClearImage();
    return 1;
  }
  // The other methods need no image. Its name goes too, so that choosing the same file again later
  // loads it anew.
  background_image.Destroy();
  background_image_file[0] = 0;
  settings.clear_method = method;
  return 1;
}

char MWin::CreateBgClearImage() {
  if (settings.clear_method != MWIN_CLEAR_IMAGE) {
    background_image.Destroy();
    background_image_file[0] = 0;
    return 1;
  }
  // A texture given in the settings goes before the file: it is only fitted to the screen, and
  // nothing is loaded.
  if (settings.background_image_texture) {
    settings.background_image_texture->PositionRatioed(&kFullScreen);
    return 1;
  }
  if (!background_image.LoadFromJpegFile(settings.background_image_file, 0, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not load background image <%s>", settings.background_image_file);
    // Falls back to a colour, so RenderMain does not draw an image that failed to load.
    settings.clear_method = MWIN_CLEAR_COLOUR;
    background_image_file[0] = 0;
    return 0;
  }
  EngSafeStrcpy(background_image_file, settings.background_image_file, sizeof(background_image_file));
  background_image.PositionRatioed(&kFullScreen);
  return 1;
}

void MWin::SetSoundPlayCallback(MWIN_SOUND_CB cb, void* context) {
  sound_cb = cb;
  sound_context = context;
}

void MWin::PlaySound(_MWinSoundEvent event) {
  if (sound_cb) sound_cb(event, sound_context);
}

// One screen manager at a time: a second one can be set only after the first has left with a null
// call.
void MWin::SetScreens(MWinScreens* s) {
  // Null: the screen manager leaves.
  DebugAssert(screens == nullptr || s == nullptr, ENG_FUNC, "Screens already set");
  screens = s;
}

// Asserts that a manager is set, while the screen queries below answer 0 without one.
MWinScreens* MWin::GetScreens() {
  DebugAssert(screens != nullptr, ENG_FUNC, "No screens");
  return screens;
}

char MWin::AreScreensOn() { return (IsOn() && screens && screens->AreScreensOn()) ? 1 : 0; }

euint MWin::GetCurrentScreen() { return screens ? screens->GetCurrentScreen() : 0; }

euint MWin::GetPreviousScreen() { return screens ? screens->GetPreviousScreen() : 0; }

euint MWin::GetFromScreen() { return screens ? screens->GetFromScreen() : 0; }

// ---- On and off ----------------------------------------------------------------------

char MWin::IsOn() {
  // Exactly 1 counts as on. Any value but 0 and 1 is reported and treated as off.
  if (is_on == 1) return 1;
  if (is_on != 0) DebugErrorAlt(ENG_FUNC, "m_is_on = %d.", is_on);
  return 0;
}

char MWin::Startup() {
  MWinEntry entry(this);
  if (IsOn()) DebugErrorAlt(ENG_FUNC, "MWin already on");
  // Set before the graphics are made, because CreateGraphicsObjects does nothing while MWin is
  // off.
  is_on = 1;
  input_allowed = 1;
  // Without a device the graphics are left for a later CreateGraphicsObjects call. A failure is
  // only logged, and the start still counts as done.
  if (eng_main_device && !CreateGraphicsObjects()) DebugErrorAlt(ENG_FUNC, "Could not create graphics objects");
  UpdateOrientation();
  return 1;
}

char MWin::Shutdown() {
  MWinEntry entry(this);
  PopupTurnOff();
  // The collections go first, while their graphics still exist and MWin still counts as on.
  if (desktop) desktop->RemoveAllCollections();
  if (!IsOn()) DebugErrorAlt(ENG_FUNC, "MWin not on");
  DestroyGraphicsObjects();
  is_on = 0;
  // A waiting message is dropped, since the button it names went with the collections.
  queue_count = 0;
  queued_collection_id[0] = queued_window_id[0] = queued_button_id[0] = 0;
  // Left of and above the screen's origin, so no area that starts at 0, 0 or beyond contains the
  // pointer.
  mouse_x = -1;
  mouse_y = -1;
  UpdateViewportMousePos();
  RenderNeeded();
  return 1;
}

// A desktop has one layout whatever its window's shape; tablets and phones choose theirs by
// orientation.
void MWin::UpdateOrientation() {
  EngLayout layout = ENG_LAYOUT_DESKTOP;
  if (!IS_DESKTOP()) {
    char portrait = EngMainIsOrientationPortraitOrPortraitUpsideDown();
    if (IS_TABLET()) {
      layout = portrait ? ENG_LAYOUT_TABLET_PORTRAIT : ENG_LAYOUT_TABLET_LANDSCAPE;
    } else {
      layout = portrait ? ENG_LAYOUT_PHONE_PORTRAIT : ENG_LAYOUT_PHONE_LANDSCAPE;
    }
  }
  SetScreenLayout(layout);
}

void MWin::SetScreenLayout(EngLayout layout) {
  // A bad layout is refused before anything is touched, so the current one stays whole.
  if (layout < 0 || layout >= MWIN_NUM_LAYOUTS) {
    DebugErrorAlt(ENG_FUNC, "Invalid screen layout %d", static_cast<int>(layout));
    return;
  }
  MWinEntry entry(this);
  PopupInitButtonSizes();
  // The widescreen ratio may have changed since the last layout, so the working settings are
  // derived again before the collections use them.
  UpdateLayoutSettings();
  MWinCollection* was_active = desktop ? desktop->GetActiveCollection() : nullptr;
  // The active collection is deactivated under the old layout and activated again only when every
  // collection has the new one, so neither step sees a mix of the two.
  if (was_active) was_active->Deactivate();
  current_layout = layout;
  if (desktop) {
    for (MWinCollection* c = desktop->GetFirstCollection(); c; c = c->GetNext()) c->SetScreenLayout(layout);
  }
  if (was_active) was_active->Activate();
}

// ---- Graphics --------------------------------------------------------------------------

char MWin::CreateGraphicsObjects() {
  // Being off is no failure: Startup calls this again once MWin is on, if there is a device.
  if (!IsOn()) return 1;
  MWinEntry entry(this);
  // A failed step does not stop the later ones, so as much as possible is loaded; the result is 1
  // only when all of them worked.
  char ok = 1;
  if (!textures->CreateTextures()) {
    DebugErrorAlt(ENG_FUNC, "Could not load textures");
    ok = 0;
  }
  if (!fonts->CreateGraphicsObjects()) {
    DebugErrorAlt(ENG_FUNC, "Could not load fonts");
    ok = 0;
  }
  if (!desktop->CreateGraphicsObjects()) ok = 0;
  if (!CreateBgClearImage()) ok = 0;
  if (!ColourCreateGraphics()) ok = 0;
  // Works out again what lies under the pointer, now that the graphics are there.
  ButtonsChanged();
  return ok;
}

void MWin::DestroyGraphicsObjects() {
  // Textures that loaded while others failed are released too.
  if (textures && (textures->AreTexturesLoaded() || textures->HasAnyTexture())) textures->DestroyTextures();
  if (fonts && fonts->AreFontsLoaded()) fonts->DestroyGraphicsObjects();
  if (desktop) desktop->DestroyGraphicsObjects();
  ColourDestroyGraphics();
  background_image.Destroy();
  background_image_file[0] = 0;
}

// ---- Colour picker -----------------------------------------------------------------------

void MWinFillHueTable(float table[256][3]) {
  // Six straight ramps lead around the colour circle from red through magenta, blue, cyan, green
  // and yellow back to red; in each ramp one channel moves while the other two stand still. Index
  // 21 gives (1, 0, 0.5), 85 pure blue, 170 pure green, and 255 is red again like index 0.
  for (int i = 0; i < 256; i++) {
    float* c = table[i];
    if (i <= 42) {
      c[0] = 1, c[1] = 0, c[2] = i / 42.0f;
    } else if (i <= 84) {
      c[0] = 1 - (i - 43) / 41.0f, c[1] = 0, c[2] = 1;
    } else if (i <= 127) {
      c[0] = 0, c[1] = (i - 85) / 42.0f, c[2] = 1;
    } else if (i <= 170) {
      c[0] = 0, c[1] = 1, c[2] = 1 - (i - 128) / 42.0f;
    } else if (i <= 212) {
      c[0] = (i - 171) / 42.0f, c[1] = 1, c[2] = 0;
    } else {
      c[0] = 1, c[1] = 1 - (i - 213) / 42.0f, c[2] = 0;
    }
  }
}

// The pointer leads into the table itself, which holds zeros until ColourCreateGraphics has filled
// it. Outside 0 to 255 the result is null.
const float* MWin::GetHueColour(int index) const { return (index >= 0 && index < 256) ? hue_table[index] : nullptr; }

char MWin::ColourCreateGraphics() {
  if (!textures) {
    DebugErrorAlt(ENG_FUNC, "No textures");
    return 0;
  }
  // Frees the gradients of an earlier call, which would be lost otherwise, and sets every slot to
  // null.
  ColourDestroyGraphics();
  char ok = 1;
  // A reference to the slot, so the new texture is stored in the array and not in a copy of the
  // pointer.
  for (EngTexture*& gradient : colour_gradients) {
    gradient = new EngTexture("MWin - Colour gradient");
    if (!gradient->CreateEmptyTexture(256, 32, 0)) {
      // The slots after the failed one stay null, and ColourDestroyGraphics skips those. The
      // failed texture keeps its slot and is freed there as well.
      ok = 0;
      break;
    }
  }
  MWinFillHueTable(hue_table);
  // No colour-picker kind is made in this program, so no button needs its
  // gradients drawn.
  return ok;
}

void MWin::ColourDestroyGraphics() {
  for (EngTexture*& gradient : colour_gradients) {
    if (!gradient) continue;
    gradient->Destroy();
    delete gradient;
    gradient = nullptr;
  }
}

void MWin::ResolutionChanged() {
  if (!IsOn() || !desktop) return;
  MWinEntry entry(this);
  desktop->ResolutionChanged();
}

void MWin::WindowResized() { DebugErrorAlt(ENG_FUNC, "Do not call. Recreate screen or windows instead."); }

void MWin::CancelMouseButtonDown() {
  if (!desktop) return;
  MWinEntry entry(this);
  MWinWindow* w = desktop->GetActiveWindow();
  if (w) w->HandleMouseButtonPressCanceled();
}

void MWin::NewLanguageSet() {
  if (!desktop) return;
  // Held during the whole walk, so a window that is released meanwhile is not freed under it.
  MWinEntry entry(this);
  for (MWinCollection* c = desktop->GetFirstCollection(); c; c = c->GetNext()) {
    for (int n = 0; n < c->GetNumWindows(); n++) {
      MWinWindow* w = c->GetNthWindow(n);
      if (w) w->NewLanguageSet();
    }
  }
}

char MWin::IsTextBeingEdited() {
  MWinButton* b = desktop ? desktop->GetActiveButton() : nullptr;
  return (b && b->IsEditing()) ? 1 : 0;
}

// A switch, not a counter: one call that allows input ends any number of calls that disallowed it.
// Disallowing twice is only reported.
void MWin::AllowInput(char allow) {
  if (!allow && !input_allowed) DebugErrorAlt(ENG_FUNC, "Already disallowed.");
  input_allowed = allow;
}

void MWin::RenderNeeded() {
  if (eng_main_program) eng_main_program->RenderNeeded();
}

// ---- Lookups ---------------------------------------------------------------------------

MWinCollection* MWin::GetCollectionFromID(const char* c, char report) {
  if (!desktop) {
    DebugErrorAlt(ENG_FUNC, "No desktop");
    return nullptr;
  }
  return desktop->GetCollectionFromID(c, report);
}

// Finds the collection first, then the window in it. With `report` off a miss is silent, which
// suits a caller that only asks whether something exists.
MWinWindow* MWin::GetWindowFromIDs(const char* c, const char* w, char report) {
  MWinCollection* collection = GetCollectionFromID(c, report);
  if (!collection) return nullptr;
  if (MWinIsIDEmpty(w)) {
    if (report) DebugErrorAlt(ENG_FUNC, "No Window ID");
    return nullptr;
  }
  return collection->GetWindowFromID(w, report);
}

MWinButton* MWin::GetButtonFromIDs(const char* c, const char* w, const char* b, char report) {
  MWinWindow* window = GetWindowFromIDs(c, w, report);
  if (!window) return nullptr;
  if (MWinIsIDEmpty(b)) {
    if (report) DebugErrorAlt(ENG_FUNC, "No Button ID");
    return nullptr;
  }
  return window->GetButtonFromID(b, report);
}

// The button has to exist already: the callback is stored in the button itself, and 0 means that
// nothing was set.
char MWin::SetButtonCallback(const char* c, const char* w, const char* b, MWIN_BUTTON_CB cb, int a, int b_value) {
  MWinButton* button = GetButtonFromIDs(c, w, b, 1);
  if (!button) {
    DebugErrorAlt("MWinSetButtonCallback", "Could not find button %s:%s", MWinDisplayID(w), MWinDisplayID(b));
    return 0;
  }
  button->SetCallback(cb, a, b_value, 0);
  return 1;
}

// ---- Pointer and viewport -----------------------------------------------------------------

void MWin::SetGetCursorPosCB(MWIN_CURSOR_CB cb, void* a, void* b) {
  // Once set, ButtonsChanged asks this callback for the pointer in place of the main window; null
  // goes back to the window.
  cursor_cb = cb;
  cursor_a = a;
  cursor_b = b;
}

// Null turns the viewport off. One narrower or lower than 1 pixel is ignored and the earlier one
// stays in use, which keeps the divisions in UpdateViewportMousePos away from zero.
void MWin::SetCurrentActiveViewport(const _EngDeviceViewport* vp) {
  if (!vp) {
    viewport_set = 0;
  } else if (vp->width >= 1 && vp->height >= 1) {
    viewport = *vp;
    viewport_set = 1;
  }
  UpdateViewportMousePos();
}

// Turns the screen position into the 640 x 480 units of the viewport. With a viewport at x 100 and
// 1280 wide, a mouse at x 740 gives (740 - 100) * 640 / 1280 = 320, the middle. Without a viewport
// both positions are the same. It has to run after every change of the mouse position or the
// viewport.
void MWin::UpdateViewportMousePos() {
  if (viewport_set && viewport.width > 0 && viewport.height > 0) {
    viewport_mouse_x = (mouse_x - static_cast<float>(viewport.x)) * 640.0f / static_cast<float>(viewport.width);
    viewport_mouse_y = (mouse_y - static_cast<float>(viewport.y)) * 480.0f / static_cast<float>(viewport.height);
  } else {
    viewport_mouse_x = mouse_x;
    viewport_mouse_y = mouse_y;
  }
}

void MWin::SetMousePos(float x, float y) {
  mouse_x = x;
  mouse_y = y;
  UpdateViewportMousePos();
}

char MWin::MouseInArea(float mx, float my, const MWinArea* area, const MWinArea* offset) const {
  if (!area) return 0;
  // A copy is moved by the offset, so the caller's area stays as it is.
  MWinArea a = *area;
  if (offset) {
    a.x += offset->x;
    a.y += offset->y;
  }
  return MWinIsPointInArea(&a, mx, my);
}

// Tests the position in screen units; the next function tests the one in viewport units, so the
// area has to be given in the matching units.
char MWin::IsMouseScreenCursorInArea(const MWinArea* area, const MWinArea* offset) {
  return MouseInArea(mouse_x, mouse_y, area, offset);
}

char MWin::IsMouseViewportCursorInArea(const MWinArea* area, const MWinArea* offset) {
  return MouseInArea(viewport_mouse_x, viewport_mouse_y, area, offset);
}

// The viewport's own rectangle is in screen units, hence the screen position and no offset.
char MWin::IsMouseCursorInViewport(const _EngDeviceViewport* vp) {
  if (!vp) return 0;
  MWinArea a = {static_cast<float>(vp->x), static_cast<float>(vp->y), static_cast<float>(vp->width),
                static_cast<float>(vp->height)};
  return MouseInArea(mouse_x, mouse_y, &a, nullptr);
}

char MWin::GetMousePos(float* x, float* y) {
  if (!IsOn()) {
    DebugErrorAlt(ENG_FUNC, "Not On");
    return 0;
  }
  if (x) *x = mouse_x;
  if (y) *y = mouse_y;
  return 1;
}

// ---- Input --------------------------------------------------------------------------------

// The float carried by an input parameter.
static float InputFloat(EngInputParm p) {
  float f;
  // Takes over the bytes as they are; a cast would convert the integer's value instead.
  memcpy(&f, &p, sizeof(f));
  return f;
}

// Types 1 to 7 are mouse move, button, double click, wheel, key down, key up and character. The
// menu sees moves and presses first; what it does not take goes to the desktop. The result is 1
// when the menu took the input and the desktop's answer otherwise.
char MWin::ProcessInput(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) {
  if (!IsOn() || !input_allowed || type < 1 || type > 7) return 0;
  // Types from 5 up are the keyboard ones and have a switch of their own; the mouse goes on
  // working while they are off.
  if (type >= 5 && !keyboard_input_allowed) return 0;
  MWinEntry entry(this);
  // Indexed by the type itself; the empty first entry stands for the unused type 0.
  static const char* const kStepNames[] = {"",
                                           "MWin::MouseMove",
                                           "MWin::ButtonPressed",
                                           "MWin::ButtonDoubleClicked",
                                           "MWin::MouseWheelMoved",
                                           "MWin::KeyDown",
                                           "MWin::KeyUp",
                                           "MWin::KeyDownChar"};
  if (type == 1) {
    float px = InputFloat(p1);
    float py = InputFloat(p2);
    // The menu gets the position as it arrived, before any change for orientation. When it takes
    // the move, the stored mouse position stays the old one.
    if (EngMenuMouseMove(static_cast<int>(px), static_cast<int>(py))) return 1;
  } else if (type == 2) {
    if (EngMenuMousePress(static_cast<char>(p1.i), static_cast<char>(p2.i))) return 1;
  }
  if (!desktop) {
    DebugErrorAlt(kStepNames[type], "No desktop");
    return 0;
  }
  switch (type) {
    case 1: {
      // Start from the old position, so it stands for any output that the conversion leaves unset.
      float vx = mouse_x, vy = mouse_y;
      EngMainChangeMousePosRatioedForOrientation(InputFloat(p1), InputFloat(p2), &vx, &vy);
      mouse_x = vx;
      mouse_y = vy;
      UpdateViewportMousePos();
      return desktop->HandleMouseMove();
    }
    case 2:
      return desktop->HandleButtonPressed(static_cast<char>(p1.i), static_cast<char>(p2.i), 0);
    case 3:
      return desktop->HandleMouseButtonDoubleClicked(static_cast<char>(p1.i));
    case 4:
      return desktop->HandleMouseWheel(p1.i);
    case 5:
      return desktop->HandleKeyDown(p1.i);
    case 6:
      return desktop->HandleKeyUp(p1.i);
    default:
      // Only the low byte is passed on: 321 would arrive as 65.
      return desktop->HandleKeyDownUChar(static_cast<unsigned char>(p1.i & 255));
  }
}

// Brings hover and activation up to date when buttons have changed under a pointer that did not
// move. It needs the main window or it gives up, even when a cursor callback is set.
void MWin::ButtonsChanged() {
  if (!desktop) {
    DebugErrorAlt(ENG_FUNC, "No desktop");
    return;
  }
  if (!eng_main_window) {
    DebugErrorAlt(ENG_FUNC, "No main window");
    return;
  }
  MWinEntry entry(this);
  UpdateLayoutSettings();
  int px = 0, py = 0;
  if (cursor_cb) {
    cursor_cb(&px, &py, cursor_a, cursor_b);
  } else {
    eng_main_window->GetCursorPos(&px, &py);
  }
  float vx = mouse_x, vy = mouse_y;
  EngMainChangeMousePosRatioedForOrientation(static_cast<float>(px), static_cast<float>(py), &vx, &vy);
  mouse_x = vx;
  mouse_y = vy;
  UpdateViewportMousePos();
  // The move is handled on both sides of the activation, because that may change which collection
  // is active, and the second pass works with the new one.
  desktop->HandleMouseMove();
  desktop->ActivateCollectionUnderMouse();
  desktop->HandleMouseMove();
  RenderNeeded();
}

// ---- The one-slot queue ----------------------------------------------------------------------

char MWin::AddMessageToQueue(const char* c, const char* w, const char* b, int message) {
  if (MWinIsIDEmpty(c) || MWinIsIDEmpty(w) || MWinIsIDEmpty(b)) {
    DebugErrorAlt(ENG_FUNC, "ID(s) invalid");
    return 0;
  }
  if (queue_count > 0) {
    DebugErrorAlt(ENG_FUNC, "Queue not empty");
    return 0;
  }
  if (!MWinCopyID(queued_collection_id, c) || !MWinCopyID(queued_window_id, w) || !MWinCopyID(queued_button_id, b)) {
    // An ID that does not fit may leave the slot half filled; it is emptied, and the count is
    // still 0.
    queued_collection_id[0] = queued_window_id[0] = queued_button_id[0] = 0;
    return 0;
  }
  queued_message = message;
  queue_count = 1;
  return 1;
}

char MWin::ProcessQueueMessages() {
  if (queue_count < 1) return 0;
  if (queue_count != 1) DebugErrorAlt(ENG_FUNC, "Num messages != 1");
  // The slot is emptied before the callback runs, so that the callback may
  // queue the next message.
  MWinID c, w, b;
  memcpy(c, queued_collection_id, sizeof(c));
  memcpy(w, queued_window_id, sizeof(w));
  memcpy(b, queued_button_id, sizeof(b));
  int message = queued_message;
  queue_count = 0;
  queued_collection_id[0] = queued_window_id[0] = queued_button_id[0] = 0;
  // The callback may remove its own button. A released object is only put on a list, and it is
  // freed when the outermost entry ends.
  MWinEntry entry(this);
  MWinButton* button = GetButtonFromIDs(c, w, b, 1);
  if (!button) {
    DebugErrorAlt(ENG_FUNC, "mwinp->GetButtonFromIDs() failed [%s, %s, %s]", c, w, b);
    return 0;
  }
  // Any other message is dropped without a word and still counts as processed.
  if (message == MWIN_MESSAGE_CALL_CALLBACK) button->CallCallback();
  return 1;
}

// Keeps a waiting callback from reaching a button that later gets the same IDs. The button must
// still be found by its IDs, so this has to be called before it leaves its window.
void MWin::RemoveAnyQueuedMessagesForButton(MWinButton* button, MWinWindow* window, MWinCollection* collection) {
  if (!button || !window || !collection) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  MWinButton* found = GetButtonFromIDs(collection->GetID(), window->GetID(), button->GetID(), 0);
  if (!found) return;
  // Another button answers to the same IDs, so the message cannot be told apart and stays in the
  // slot. The window's buttons are logged to help find the duplicate.
  if (found != button) {
    for (int n = 0; n < window->GetNumButtons(); n++) {
      MWinButton* other = window->GetNthButton(n);
      if (other) {
        DebugErrorAlt(ENG_FUNC, "(%s) [w:%s] [b:%s]", collection->GetID(), window->GetID(), other->GetID());
      }
    }
    DebugStandardError(ENG_FUNC, 'IERR');
    return;
  }
  // All three IDs must match, since a button ID alone may occur in several windows.
  if (queue_count > 0 && MWinAreIDsTheSame(queued_collection_id, collection->GetID()) &&
      MWinAreIDsTheSame(queued_window_id, window->GetID()) && MWinAreIDsTheSame(queued_button_id, button->GetID())) {
    queue_count = 0;
    queued_collection_id[0] = queued_window_id[0] = queued_button_id[0] = 0;
  }
}

// ---- Tick and drawing -----------------------------------------------------------------------

char MWin::Tick2() {
  MWinEntry entry(this);
  PopupTick();
  // A delivered message uses up the tick: its callback may have changed the desktop, which gets
  // its own tick the next time.
  if (ProcessQueueMessages()) return 1;
  if (!desktop) {
    DebugErrorAlt("MWin::Tick", "No desktop");
    return 0;
  }
  return desktop->Tick();
}

char MWin::RenderMain() {
  if (!eng_main_device || !IsOn() || !render_enabled || !desktop) return 0;
  MWinEntry entry(this);
  // These note whether this call itself began the rendering or prepared the 2D state. If a caller
  // had done so before, it is left to that caller to end it.
  char began = 0, prepared = 0;
  if (settings.clear_method == MWIN_CLEAR_IMAGE) {
    began = MWinDrawBeginRenderingIfNeeded();
    prepared = MWinDrawPrepare2DIfNeeded();
    // The texture from the settings goes before the loaded file, the same choice as in
    // CreateBgClearImage.
    MWinDrawTexture(settings.background_image_texture ? settings.background_image_texture : &background_image,
                    &kFullScreen);
  } else {
    if (settings.clear_method == MWIN_CLEAR_COLOUR_AND_DEPTH || settings.clear_method == MWIN_CLEAR_COLOUR) {
      // The clear comes before rendering is begun and 2D is prepared, unlike the image above,
      // which is drawn and needs both first.
      MWinDrawClear(settings.clear_method);
    }
    prepared = MWinDrawPrepare2DIfNeeded();
    began = MWinDrawBeginRenderingIfNeeded();
  }
  char depth_was_on = MWinDrawDepthOffIfNeeded();
  char blend_on = 0;
  int blend_src = 0, blend_dest = 0;
  // Depth and blending are saved and put back below, so the pass leaves the caller's state as it
  // found it.
  MWinDrawGetBlending(&blend_on, &blend_src, &blend_dest);
  MWinDrawEnableBlending(0);
  desktop->RenderAllExceptPopupCollection();
  MWinDrawSetBlending(blend_on, blend_src, blend_dest);
  if (depth_was_on) MWinDrawDepthOn();
  if (began) MWinDrawEndRendering();
  if (prepared) MWinDrawRestoreAfter2D();
  return 1;
}

// Runs as a pass of its own and clears nothing, so the popups appear over what is already drawn.
// Device state is saved and put back as in RenderMain.
char MWin::RenderPopups() {
  if (!eng_main_device || !IsOn() || !render_enabled || !desktop || !popup.collection) return 0;
  MWinEntry entry(this);
  char prepared = MWinDrawPrepare2DIfNeeded();
  char began = MWinDrawBeginRenderingIfNeeded();
  char depth_was_on = MWinDrawDepthOffIfNeeded();
  char blend_on = 0;
  int blend_src = 0, blend_dest = 0;
  MWinDrawGetBlending(&blend_on, &blend_src, &blend_dest);
  MWinDrawEnableBlending(0);
  desktop->RenderPopupCollection();
  MWinDrawSetBlending(blend_on, blend_src, blend_dest);
  if (depth_was_on) MWinDrawDepthOn();
  if (began) MWinDrawEndRendering();
  if (prepared) MWinDrawRestoreAfter2D();
  return 1;
}

// ---- Freeing what was removed -------------------------------------------------------------------

void MWin::Leave() {
  // Nested calls each leave once, and only the outermost one frees. Until then, code further up
  // the call chain may still hold a pointer to an object that was removed.
  if (entry_depth > 0) entry_depth--;
  if (entry_depth == 0) FreeReleased();
}

// Takes over the object, which must already be detached from its parents and must be released only
// once, as a second entry would delete it twice. The deletion waits for FreeReleased.
void MWin::Release(MWinCollection* collection) {
  if (!collection) return;
  released_collections.push_back(collection);
  StructureChanged();
}

void MWin::Release(MWinWindow* window) {
  if (!window) return;
  released_windows.push_back(window);
  StructureChanged();
}

void MWin::Release(MWinGroup* group) {
  if (!group) return;
  released_groups.push_back(group);
  StructureChanged();
}

void MWin::Release(MWinButton* button) {
  if (!button) return;
  released_buttons.push_back(button);
  StructureChanged();
}

void MWin::FreeReleased() {
  // What was released no longer reaches its parents, so the order of
  // freeing does not matter; buttons first keeps the log in a natural order.
  while (!released_buttons.empty() || !released_groups.empty() || !released_windows.empty() ||
         !released_collections.empty()) {
    std::vector<MWinButton*> buttons;
    std::vector<MWinGroup*> groups;
    std::vector<MWinWindow*> windows;
    std::vector<MWinCollection*> collections;
    // The lists are emptied by the swap before anything is deleted. A destructor that releases
    // more objects then adds to the empty members and not to a vector being walked, and the outer
    // loop takes those in its next round: a window that releases 3 buttons while it is deleted
    // leads to a second round for them.
    buttons.swap(released_buttons);
    groups.swap(released_groups);
    windows.swap(released_windows);
    collections.swap(released_collections);
    for (MWinButton* b : buttons) delete b;
    for (MWinGroup* g : groups) delete g;
    for (MWinWindow* w : windows) delete w;
    for (MWinCollection* c : collections) delete c;
  }
}
