// The Linux half of the engine window on SDL2.
#include "EngWindow_LINUX.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "EngResModes.h"

// Makes and runs the engine's single SDL2 window with an OpenGL visual, and reaches past SDL to
// Xlib where SDL leaves a gap: the background, the pointer's place and displays without a window
// manager. The engine calls in through the table filled by EngWindowInstallBackend_LINUX(), whose
// small Backend functions forward to EngWindow methods. These share the file's static window, its
// visual and the resize state, so one window can exist at a time. A window is made hidden by
// DoCreateWindow_LINUX() and shown later by EngWindow_SetupMainWindowIfNeeded_LINUX(). Size events
// are only noted while events are pumped, and the engine hears of the new size once they have
// settled.
char eng_app_delegate_is_ready = 0;

// The one SDL window and the visual it was made with.
static SDL_Window* eng_window_sdl = nullptr;
// A field of -1 makes no demand. OnDestroy_LINUX() puts every field back to -1, so a visual kept
// from a destroyed window cannot pass for that of the next one.
static EngWindowGLVisual_LINUX eng_window_visual = {-1, -1, -1, -1, -1, -1, -1};
// Set once the present window has been shown and the device hook called; cleared when the window
// is destroyed, so that the next window goes through the same steps.
static char eng_window_setup_done = 0;

// The live resize being collected.
static char eng_window_resize_pending = 0;
// Time of the newest size event, in seconds. It has meaning only while eng_window_resize_pending
// is 1.
static double eng_window_resize_last_change = 0;

// The pointer can change during a run: EngWindow_EnsureGLVisual_LINUX() replaces the window and
// destroys the old one. Callers should ask again instead of keeping it. Null before creation and
// after destruction.
SDL_Window* EngWindow_GetSDLWindow_LINUX() { return eng_window_sdl; }

// Points at the static record, never null. It holds what was asked for when the window was made,
// not what the display granted.
const EngWindowGLVisual_LINUX* EngWindow_GetGLVisual_LINUX() { return &eng_window_visual; }

static void EngWindowFitWithoutWindowManager(SDL_Window* window);
static void EngWindowSetBackground(SDL_Window* window);

// ---- Full screen --------------------------------------------------------------

SDL_Rect EngWindow_FitFrameInArea_LINUX(int frame_w, int frame_h, int area_w, int area_h) {
  // Negative area sizes become 0, and a frame or area without any extent gives the whole area
  // back, which also keeps the divisions below away from zero.
  SDL_Rect r = {0, 0, area_w > 0 ? area_w : 0, area_h > 0 ? area_h : 0};
  if (frame_w < 1 || frame_h < 1 || r.w < 1 || r.h < 1) return r;
  // The two shapes are compared by cross multiplication, without fractions, and in 64 bits because
  // the products of two sizes can exceed an int. An 800x600 frame in a 1920x1080 area compares
  // 1152000 with 864000, so the area is wider. The width becomes (800 * 1080 * 2 + 600) / 1200 =
  // 1440, rounded to nearest, and the picture starts at x = 240.
  const long long fw = frame_w, fh = frame_h, aw = r.w, ah = r.h;
  if (aw * fh > ah * fw) {
    // The area is wider than the frame: bars left and right.
    r.w = static_cast<int>((fw * ah * 2 + fh) / (fh * 2));
  } else if (aw * fh < ah * fw) {
    // Taller: bars above and below.
    r.h = static_cast<int>((fh * aw * 2 + fw) / (fw * 2));
  }
  // A very thin frame may round to 0 pixels; one pixel is kept so that the conversions of mouse
  // points can divide by the picture's size.
  if (r.w < 1) r.w = 1;
  if (r.h < 1) r.h = 1;
  r.x = (static_cast<int>(aw) - r.w) / 2;
  r.y = (static_cast<int>(ah) - r.h) / 2;
  return r;
}

// The picture's place in the full-screen window.
static SDL_Rect EngWindowFullScreenPicture() {
  // Without a window the area counts as 1x1, which still gives a picture of at least one pixel.
  int ww = 1, wh = 1;
  if (eng_window_sdl) SDL_GetWindowSize(eng_window_sdl, &ww, &wh);
  return EngWindow_FitFrameInArea_LINUX(eng_main_window_width, eng_main_window_height, ww, wh);
}

// ---- Texts ----------------------------------------------------------------

void EngWindow_Latin1ToUtf8_LINUX(const char* in, char* out, size_t size) {
  // With no room for even the terminator nothing is written; otherwise `out` is always terminated,
  // and null input gives an empty text.
  if (!out || size == 0) return;
  size_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(in ? in : ""); *p; p++) {
    unsigned char c = *p;
    if (c < 0x80) {
      // One byte is kept back for the terminator.
      if (n + 1 >= size) break;
      out[n++] = static_cast<char>(c);
    } else {
      // Both bytes of the character must fit along with the terminator, so the text is never cut
      // in the middle of a character. For example 0xE9 becomes 0xC3 0xA9: the top two bits go into
      // the first byte, the low six into the second.
      if (n + 2 >= size) break;
      out[n++] = static_cast<char>(0xC0 | (c >> 6));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out[n] = 0;
}

// The menu's entries with their submenus; the first entry is the one whose texts carry the
// program's name. Null or a count below 1 means that there is no menu to change.
EngWindowMenuItem* eng_window_main_menu = nullptr;
int eng_window_main_menu_count = 0;

// Returns 1 only when the title was rewritten. A title without the placeholder is left alone, so a
// second call normally finds nothing to do.
char EngWindow_ReplaceMenuItemTextWithAppName(EngWindowMenuItem* item) {
  if (!item || !item->title[0] || !strstr(item->title, "This App")) return 0;
  char name[128];
  // Titles are held in UTF-8 while the game's name is ISO-8859-1, so the name is converted before
  // it is put in.
  EngWindow_Latin1ToUtf8_LINUX(MainGetGameName(), name, sizeof(name));
  char* replaced = EngMiscGetStringAfterReplacingStringInStringOnce(item->title, "This App", name, 1, 0);
  if (!replaced) return 0;
  char changed = 0;
  if (replaced[0]) {
    // Cut on a UTF-8 character boundary when the title does not fit.
    size_t len = strlen(replaced);
    if (len >= sizeof(item->title)) {
      // replaced[len] is the first byte that will be dropped. While it is a continuation byte its
      // character began earlier, so the cut moves back until it falls in front of a whole
      // character.
      len = sizeof(item->title) - 1;
      while (len > 0 && (static_cast<unsigned char>(replaced[len]) & 0xC0) == 0x80) len--;
    }
    memcpy(item->title, replaced, len);
    item->title[len] = 0;
    changed = 1;
  }
  // The replaced text is a separate allocation and is released here on both paths, also when it
  // came back empty and the title was kept.
  EngFree(replaced, 1, "EngMiscGetStringAfterReplacingStringInStringOnce");
  return changed;
}

// Changes the first menu entry and its direct submenu items, one level deep; the other top-level
// entries are not touched.
void EngWindow_ChangeMenuEntriesForGameName() {
  if (!eng_window_main_menu || eng_window_main_menu_count < 1) return;
  EngWindowMenuItem* app = &eng_window_main_menu[0];
  EngWindow_ReplaceMenuItemTextWithAppName(app);
  for (int i = 0; app->submenu && i < app->submenu_count; i++) {
    EngWindow_ReplaceMenuItemTextWithAppName(&app->submenu[i]);
  }
}

// ---- Screens --------------------------------------------------------------

int EngWindow_GetScreenRectIsOn(const SDL_Rect* rect, SDL_Rect* screen) {
  // Finds the display that holds the middle of `rect` and returns its index. With no match it
  // returns -1 but still fills `screen` with the bounds of display 0, so a caller that only needs
  // a size can go on. With no display at all `screen` is all zeros.
  int count = SDL_GetNumVideoDisplays();
  if (count < 1) {
    DebugErrorAlt(ENG_FUNC, "No screens.");
    if (screen) *screen = SDL_Rect{0, 0, 0, 0};
    return -1;
  }
  float cx = static_cast<float>(rect->x) + static_cast<float>(rect->w) * 0.5f;
  float cy = static_cast<float>(rect->y) + static_cast<float>(rect->h) * 0.5f;
  for (int i = 0; i < count; i++) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    // The left and top edges belong to a display, the right and bottom ones do not. With two
    // displays of 1920 pixels side by side, a middle at x = 1920 is on the second one only.
    if (static_cast<float>(b.x) <= cx && cx < static_cast<float>(b.x + b.w) && static_cast<float>(b.y) <= cy &&
        cy < static_cast<float>(b.y + b.h)) {
      if (screen) *screen = b;
      return i;
    }
  }
  DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Point is not in any screen.");
  if (screen) {
    SDL_Rect main_bounds = {0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &main_bounds);
    *screen = main_bounds;
  }
  return -1;
}

// Describes the display under the window's middle, or display 0 when there is no window or its
// middle lies off every display. The answer is always 1; without a display, or when SDL cannot
// tell the bounds, the caller sees zeros, so the sizes must be checked.
char EngWindow_GetCurrentScreenDimension(int* x, int* y, int* width, int* height, char visible_only) {
  int index = 0;
  if (eng_window_sdl) {
    SDL_Rect frame;
    SDL_GetWindowPosition(eng_window_sdl, &frame.x, &frame.y);
    SDL_GetWindowSize(eng_window_sdl, &frame.w, &frame.h);
    index = EngWindow_GetScreenRectIsOn(&frame, nullptr);
    if (index < 0) index = 0;
  }
  SDL_Rect r = {0, 0, 0, 0};
  if (SDL_GetNumVideoDisplays() > 0) {
    if (visible_only) {
      SDL_GetDisplayUsableBounds(index, &r);
    } else {
      SDL_GetDisplayBounds(index, &r);
    }
  }
  if (x) *x = r.x;
  if (y) *y = r.y;
  if (width) *width = r.w;
  if (height) *height = r.h;
  return 1;
}

// ---- The SDL window and its visual ------------------------------------------

static void EngWindowSetGLAttributes(const EngWindowGLVisual_LINUX* v) {
  // SDL keeps these attributes globally and reads them when a window is made, so they are reset
  // first; otherwise values from an earlier attempt would carry over.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  // A colour depth of 0 is taken as 24 bits, giving 8 per channel, while a negative one asks for
  // no minimum. SDL treats the sizes as minimums, so the visual found may have more.
  int channel = v->colour_bits >= 0 ? (v->colour_bits < 1 ? 24 : v->colour_bits) / 3 : 0;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, v->alpha_bits >= 0 ? v->alpha_bits : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, v->depth_bits >= 0 ? v->depth_bits : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, v->stencil_bits >= 0 ? v->stencil_bits : 0);
  // The accumulation depth is shared by four channels: 64 bits give 16 each.
  int accum = v->accum_bits > 0 ? v->accum_bits / 4 : 0;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
  // SDL needs both the number of multisample buffers and the samples per pixel; both stay 0 unless
  // samples were asked for.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, v->samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, v->samples > 0 ? v->samples : 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, v->double_buffer > 0 ? 1 : 0);
}

static SDL_Window* EngWindowMakeSDLWindow(const EngWindowGLVisual_LINUX* v, int x, int y, int w, int h,
                                          Uint32 flags) {
  // The attributes must be set before SDL_CreateWindow(), since an X window's visual is fixed when
  // it is made and cannot be changed later.
  EngWindowSetGLAttributes(v);
  char title[256];
  EngWindow_Latin1ToUtf8_LINUX(MainGetGameName(), title, sizeof(title));
  return SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
}

// Compares the requests field by field, so -1 and 0 count as different even where they lead to the
// same SDL attribute.
static bool EngWindowSameVisual(const EngWindowGLVisual_LINUX* a, const EngWindowGLVisual_LINUX* b) {
  return a->colour_bits == b->colour_bits && a->alpha_bits == b->alpha_bits && a->depth_bits == b->depth_bits &&
         a->stencil_bits == b->stencil_bits && a->accum_bits == b->accum_bits && a->samples == b->samples &&
         a->double_buffer == b->double_buffer;
}

// Gives the window another visual by replacing it, because X cannot change the visual of an
// existing window. Returns 1 when the window already fits or was replaced, 0 when the old window
// stays in use. After a replacement, anything tied to the old SDL window or its ID is out of date.
char EngWindow_EnsureGLVisual_LINUX(const EngWindowGLVisual_LINUX* visual) {
  if (!visual) return 0;
  if (!eng_window_sdl) {
    DebugErrorAlt(ENG_FUNC, "No window");
    return 0;
  }
  if (EngWindowSameVisual(visual, &eng_window_visual)) return 1;
  Uint32 old_flags = SDL_GetWindowFlags(eng_window_sdl);
  // Only the state that the user can see is carried over; SDL_WINDOW_OPENGL is added again when
  // the window is made.
  Uint32 flags = old_flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE | SDL_WINDOW_BORDERLESS |
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN);
  int x = 0, y = 0, w = 1, h = 1;
  SDL_GetWindowPosition(eng_window_sdl, &x, &y);
  // A full-screen window takes its size from the display it is on; a windowed one keeps the size
  // SDL has for it.
  if (old_flags & SDL_WINDOW_FULLSCREEN) {
    SDL_Rect b;
    int index = SDL_GetWindowDisplayIndex(eng_window_sdl);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &b) == 0) {
      w = b.w;
      h = b.h;
    }
  } else {
    SDL_GetWindowSize(eng_window_sdl, &w, &h);
  }
  // The new window is made first, so that the old one stays when there is
  // no visual of the kind.
  SDL_Window* made = EngWindowMakeSDLWindow(visual, x, y, w, h, flags);
  if (!made) return 0;
  // The new X window starts without a background, so it gets one before the old window goes away.
  EngWindowSetBackground(made);
  SDL_DestroyWindow(eng_window_sdl);
  eng_window_sdl = made;
  eng_window_visual = *visual;
  if (flags & SDL_WINDOW_SHOWN) SDL_RaiseWindow(made);
  if (flags & SDL_WINDOW_FULLSCREEN) EngWindowFitWithoutWindowManager(made);
  return 1;
}

// ---- Background ----------------------------------------------------------------

// The X display and window of an SDL window; false when it has none.
static bool EngWindowX11(SDL_Window* window, Display** display, Window* x_window) {
  if (!window) return false;
  SDL_SysWMinfo info;
  // SDL compares this version with its own to know the layout of the structure, so it must be
  // filled in before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *x_window = info.info.x11.window;
  return true;
}

// A colour channel (0..1) as the bits of `mask` in a pixel value.
static unsigned long EngWindowPixelChannel(float value, unsigned long mask) {
  // An empty mask has no lowest set bit, and the loop below would never end.
  if (!mask) return 0;
  int shift = 0;
  // Moves the mask down to bit 0 and counts the steps, which leaves the channel's largest value in
  // the mask. For 0xFF0000 that is 255 with a shift of 16; a value of 0.5 becomes 128 after
  // rounding, and the result is 0x800000.
  while (!(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return static_cast<unsigned long>(value * static_cast<float>(mask) + 0.5f) << shift;
}

// The window's background: what the window shows where nothing has been
// drawn yet, before the first frame and while the window is reshaped or made
// again for a new device. SDL gives its windows none (they show whatever lay
// there), so the X window gets it here, and is cleared to it at once.
static void EngWindowSetBackground(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = 0;
  if (!EngWindowX11(window, &display, &x_window)) return;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, x_window, &attributes) || !attributes.visual) return;
  const Visual* visual = attributes.visual;
  unsigned long pixel = 0;
  // The OpenGL visuals are true-colour or direct-colour ones (SDL fills the
  // latter's colour map with an even ramp): the channels go straight into
  // the pixel. Any other kind gets the nearest colour its map has.
  if (visual->c_class == TrueColor || visual->c_class == DirectColor) {
    pixel = EngWindowPixelChannel(ENG_WINDOW_BACKGROUND_RED, visual->red_mask) |
            EngWindowPixelChannel(ENG_WINDOW_BACKGROUND_GREEN, visual->green_mask) |
            EngWindowPixelChannel(ENG_WINDOW_BACKGROUND_BLUE, visual->blue_mask);
  } else {
    XColor colour = {};
    // X colour components run from 0 to 65535 whatever the depth of the display; the half rounds
    // to nearest.
    colour.red = static_cast<unsigned short>(ENG_WINDOW_BACKGROUND_RED * 65535.0f + 0.5f);
    colour.green = static_cast<unsigned short>(ENG_WINDOW_BACKGROUND_GREEN * 65535.0f + 0.5f);
    colour.blue = static_cast<unsigned short>(ENG_WINDOW_BACKGROUND_BLUE * 65535.0f + 0.5f);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, attributes.colormap, &colour)) return;
    pixel = colour.pixel;
  }
  // Setting the background does not repaint what is on the screen, so the window is cleared to it
  // afterwards. The flush sends both requests now instead of with some later X call.
  XSetWindowBackground(display, x_window, pixel);
  XClearWindow(display, x_window);
  XFlush(display);
}

// ---- Without a window manager ------------------------------------------------

// Full screen is a request to the window manager; without one the window
// keeps its size. Then the window itself is given the display's bounds (or,
// when windowed, the size and place SDL has for it).
static bool EngWindowHasWindowManager(Display* display) {
  // With True the atom is only looked up, not made. If it does not exist, no client has ever named
  // this property on the display, so no window manager can have announced itself with it.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // One item is enough, since only the presence of the property matters. When it is missing, the
  // call still succeeds but reports a count of 0, which is why the count is tested too.
  int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                  &count, &after, &data);
  bool found = status == Success && data && count > 0;
  if (data) XFree(data);
  return found;
}

// Does nothing when a window manager runs, as it then carries out SDL's requests itself. It has to
// be called after SDL was given the new state, because it reads the flags, place and size from
// SDL.
static void EngWindowFitWithoutWindowManager(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = 0;
  if (!EngWindowX11(window, &display, &x_window)) return;
  if (EngWindowHasWindowManager(display)) return;
  SDL_Rect r;
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
    int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &r) != 0) return;
  } else {
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.w, &r.h);
  }
  XMoveResizeWindow(display, x_window, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  XFlush(display);
}

// ---- Creation ---------------------------------------------------------------

void EngWindow::OnCreate_LINUX() { platform = EngWindowPlatformPart{}; }

// Full screen is left before the window is destroyed. Resetting the visual, set-up and resize
// state matters because they are statics that outlive this object and would otherwise be applied
// to the next window.
void EngWindow::OnDestroy_LINUX() {
  if (eng_window_sdl) {
    if (platform.view_in_full_screen) SDL_SetWindowFullscreen(eng_window_sdl, 0);
    SDL_DestroyWindow(eng_window_sdl);
    eng_window_sdl = nullptr;
  }
  eng_window_visual = EngWindowGLVisual_LINUX{-1, -1, -1, -1, -1, -1, -1};
  eng_window_setup_done = 0;
  eng_window_resize_pending = 0;
  platform.view_in_full_screen = 0;
}

// Makes the first and only window; a second one is refused while eng_main_window is set. The
// parameters are stored only after success, so a failed attempt leaves the previous ones in place.
char EngWindow::Create_LINUX(EngCreateWindowParms parms_in) {
  if (!program) {
    DebugErrorAlt(ENG_FUNC, "No parent");
    return 0;
  }
  if (eng_main_window) {
    EngMiscShowPopupMessage(ENG_POPUP_ERROR, "CreateWindow", "More than one window not supported (yet)");
    return 0;
  }
  if (!DoCreateWindow_LINUX(parms_in, 0)) {
    DebugErrorAlt(ENG_FUNC, "DoCreateWindow_LINUX() failed");
    return 0;
  }
  platform_window_created = 1;
  parms = parms_in;
  return 1;
}

// Does two jobs: with `recreate` it reshapes the existing window in place, otherwise it makes a
// new hidden one. Both then meet in the shared part below, which centres the window, sets its
// background and tells the engine its size. Returns 0 when the window is missing for a reshape,
// exists already for a creation, or SDL fails.
char EngWindow::DoCreateWindow_LINUX(EngCreateWindowParms p, char recreate) {
  int w = p.width < 1 ? 1 : p.width;
  int h = p.height < 1 ? 1 : p.height;
  if (p.windowed) {
    // Never larger than the screen's frame.
    SDL_Rect probe = {0, 0, w, h};
    // The screen is looked up for a window at 0, 0, before the real place is known. Without a
    // display its size is 0 and the tests below leave the wanted size alone.
    SDL_Rect screen;
    EngWindow_GetScreenRectIsOn(&probe, &screen);
    if (screen.w > 0 && w > screen.w) w = screen.w;
    if (screen.h > 0 && h > screen.h) h = screen.h;
  }
  // Only -1 for both coordinates asks for centring. A single -1 counts as 0: x = -1 with y = 50
  // puts the window at 0, 50.
  char centre = p.windowed && p.x == -1 && p.y == -1;
  int x = 0, y = 0;
  if (p.windowed && !centre) {
    x = p.x == -1 ? 0 : p.x;
    y = p.y == -1 ? 0 : p.y;
  }
  if (!recreate) EngWindow_ChangeMenuEntriesForGameName();
  platform.style_mask = p.windowed ? 15 : 0;

  if (recreate) {
    if (!eng_window_sdl) {
      DebugErrorAlt(ENG_FUNC, "Could not create window");
      return 0;
    }
    if (p.windowed) {
      // Full screen has to be left first, because SDL does not change the border or the resizable
      // state of a full-screen window.
      SDL_SetWindowFullscreen(eng_window_sdl, 0);
      SDL_SetWindowBordered(eng_window_sdl, SDL_TRUE);
      SDL_SetWindowResizable(eng_window_sdl, SDL_TRUE);
      SDL_SetWindowSize(eng_window_sdl, w, h);
      SDL_SetWindowPosition(eng_window_sdl, x, y);
      // A centred window gets its final place only further down, so the direct fit waits until
      // then.
      if (!centre) EngWindowFitWithoutWindowManager(eng_window_sdl);
    } else {
      if (SDL_SetWindowFullscreen(eng_window_sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        DebugErrorAlt(ENG_FUNC, "Could not enter full screen: %s", SDL_GetError());
        return 0;
      }
      EngWindowFitWithoutWindowManager(eng_window_sdl);
    }
  } else {
    if (eng_window_sdl) {
      DebugErrorAlt(ENG_FUNC, "Window already created.");
      return 0;
    }
    // The window stays hidden until set-up, so it is not seen before it has its place and
    // background. Full screen uses the desktop's own mode, and the smaller frame is scaled into
    // it.
    Uint32 flags = SDL_WINDOW_HIDDEN | (p.windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The visual the device will ask for; without multisampling when the
    // display has no such visual (the device then reports it).
    EngWindowGLVisual_LINUX v = {24, 8, 24, -1, -1, p.anti_aliasing >= 1 ? p.anti_aliasing : -1, 1};
    SDL_Window* made = EngWindowMakeSDLWindow(&v, x, y, w, h, flags);
    // With 4 samples wanted, a first failure leads to a second attempt with samples at -1. The
    // visual stored below is the one that worked, so a later request for 4 samples does not look
    // fulfilled.
    if (!made && v.samples > 0) {
      v.samples = -1;
      made = EngWindowMakeSDLWindow(&v, x, y, w, h, flags);
    }
    if (!made) {
      DebugErrorAlt(ENG_FUNC, "Could not create window");
      DebugErrorAlt(ENG_FUNC, "%s", SDL_GetError());
      return 0;
    }
    eng_window_sdl = made;
    eng_window_visual = v;
  }

  if (p.windowed) {
    platform.view_in_full_screen = 0;
    if (centre) {
      int vx = 0, vy = 0, vw = 0, vh = 0;
      EngWindow_GetCurrentScreenDimension(&vx, &vy, &vw, &vh, 1);
      int top = 0, left = 0, bottom = 0, right = 0;
      // The border sizes may be unavailable, for instance while the window has not been shown; the
      // window is then centred without them.
      if (SDL_GetWindowBordersSize(eng_window_sdl, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
      int frame_w = w + left + right, frame_h = h + top + bottom;
      // The whole frame is centred, but SDL positions the area inside the borders, so the left and
      // top borders are added back. For an 800x600 window with borders of 1, and 30 at the top, on
      // a usable 1920x1040 at 0, 0, the frame is 802x631 and the place is 560, 235.
      x = vx + vw / 2 - frame_w / 2 + left;
      y = vy + vh / 2 - frame_h / 2 + top;
      SDL_SetWindowPosition(eng_window_sdl, x, y);
      if (recreate) EngWindowFitWithoutWindowManager(eng_window_sdl);
    }
  } else {
    platform.view_in_full_screen = 1;
  }
  EngWindowSetBackground(eng_window_sdl);
  // In full screen this hands over the size of the mode, not that of the SDL window, which covers
  // the display. The mouse conversions depend on the difference between the two.
  UpdateWindowVariables(p.windowed, w, h, p.bits_per_pixel, p.refresh_rate);
  UpdateWindowCorner_LINUX();
  return 1;
}

char EngWindow::RecreateWindow_LINUX(char force_windowed) {
  EngCreateWindowParms* game = MainGetCreateWindowParms();
  if (!game) return 0;
  // This writes to the program's own parameters, so the switch to windowed mode lasts beyond this
  // call.
  if (force_windowed) game->windowed = 1;
  EngCreateWindowParms copy = *game;
  return DoCreateWindow_LINUX(copy, 1);
}

// ---- Corner, cursor and mouse -------------------------------------------------

void EngWindow::UpdateWindowCorner_LINUX() {
  // The corner is where the window's inside starts on the desktop; SetCursorPos_LINUX() adds it to
  // get desktop coordinates. In full screen it is kept at 0, 0.
  if (eng_main_window_windowed && eng_window_sdl) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(eng_window_sdl, &x, &y);
    platform.corner_x = x;
    platform.corner_y = y;
  } else {
    platform.corner_x = 0;
    platform.corner_y = 0;
  }
  // The window was made, moved or reshaped: no event tells where the
  // pointer now lies on it, so the display is asked (SDL's own global state
  // is refreshed only by device motion, and misses a warp).
  Display* display = nullptr;
  Window x_window = 0;
  if (EngWindowX11(eng_window_sdl, &display, &x_window)) {
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    // The call answers false when the pointer is on another X screen; the last known place is then
    // kept.
    if (XQueryPointer(display, x_window, &root, &child, &root_x, &root_y, &x, &y, &buttons)) {
      platform.last_mouse_x = x;
      platform.last_mouse_y = y;
    }
  }
}

void EngWindow::WindowWasResized_LINUX() {
  if (!eng_window_sdl) return;
  // Only a window the user resized: full screen covers the display, and the
  // engine's own reshapes leave the size the engine already has.
  if (!eng_main_window_windowed || platform.view_in_full_screen) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(eng_window_sdl, &w, &h);
  // An unchanged size ends here, so the size events caused by the engine's own reshaping are not
  // reported back to it as a new resize.
  if (w == eng_main_window_width && h == eng_main_window_height) return;
  WindowResized(w, h);
  // WindowResized() runs engine code that may do away with the window, so the pointer is compared
  // before this object is used again.
  if (eng_main_window == this) UpdateWindowCorner_LINUX();
}

void EngWindow::WindowWasMoved_LINUX() { UpdateWindowCorner_LINUX(); }

// Reads the size anew from SDL and passes -1 for the values it does not supply. Leaving full
// screen needs the same steps, so AppDidExitFullScreen_LINUX() calls this too.
void EngWindow::AppDidEnterFullScreen_LINUX() {
  if (!eng_window_sdl) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(eng_window_sdl, &w, &h);
  UpdateWindowVariables(-1, w, h, -1, -1);
  UpdateWindowCorner_LINUX();
}

void EngWindow::AppDidExitFullScreen_LINUX() { AppDidEnterFullScreen_LINUX(); }

char EngWindow::ProcessMessages_LINUX() {
  // The loop is called through the installed table and not directly, so an entry that was replaced
  // there takes effect. The result is 1 even without a loop.
  if (eng_window_backend.events_run_loop) eng_window_backend.events_run_loop(this);
  return 1;
}

// Full screen: a point of the window (pixels from its top left) as a point
// of the frame of the mode's size, which is shown scaled in the middle of
// the display; a point on a bar counts as on the picture's nearest pixel.
static void EngWindowFullScreenPointToFrame(float* x, float* y) {
  SDL_Rect picture = EngWindowFullScreenPicture();
  // Limiting the point to the picture keeps the result inside the frame. With an 800x600 frame
  // shown at x = 240 and 1440 wide, x = 100 counts as 240 and gives 0, x = 960 gives 400, and
  // anything from 1679 on gives about 799.4, still below 800.
  float px = std::min(std::max(*x, static_cast<float>(picture.x)), static_cast<float>(picture.x + picture.w - 1));
  float py = std::min(std::max(*y, static_cast<float>(picture.y)), static_cast<float>(picture.y + picture.h - 1));
  *x = (px - static_cast<float>(picture.x)) * static_cast<float>(eng_main_window_width) / picture.w;
  *y = (py - static_cast<float>(picture.y)) * static_cast<float>(eng_main_window_height) / picture.h;
}

// The other way: the window pixel that shows the middle of a pixel of the
// frame.
static void EngWindowFullScreenFrameToPoint(int* x, int* y) {
  SDL_Rect picture = EngWindowFullScreenPicture();
  // Aiming at the middle of the pixel keeps rounding down from landing on its neighbour. In the
  // same 1440 wide picture, frame pixel 400 gives 720.9, so window pixel 960, which converts back
  // to 400.
  float fx = (static_cast<float>(*x) + 0.5f) * static_cast<float>(picture.w) / eng_main_window_width;
  float fy = (static_cast<float>(*y) + 0.5f) * static_cast<float>(picture.h) / eng_main_window_height;
  *x = picture.x + static_cast<int>(fx);
  *y = picture.y + static_cast<int>(fy);
}

// The pointer's place is the one the window's events last told (motion and
// button events, in window pixels), or the cursor was warped to; in full
// screen it is read in the frame.
char EngWindow::GetCurrentMouseLocation_LINUX(float* x, float* y) {
  // On failure the outputs are left unwritten, so callers set them beforehand.
  if (!eng_window_sdl) return 0;
  float fx = static_cast<float>(platform.last_mouse_x);
  float fy = static_cast<float>(platform.last_mouse_y);
  if (!eng_main_window_windowed) EngWindowFullScreenPointToFrame(&fx, &fy);
  if (x) *x = fx;
  if (y) *y = fy;
  return 1;
}

// Takes window pixels, stores them and passes the position on to the program in frame coordinates.
// The stored place must be updated first, since GetCurrentMouseLocation_LINUX() reads it. The
// result is 0 in every case.
char EngWindow::HandleMouseMoveEvent_LINUX(int x, int y) {
  if (!eng_window_sdl) return 0;
  platform.last_mouse_x = x;
  platform.last_mouse_y = y;
  if (program) {
    EngInputParm1 p1;
    EngInputParm2 p2;
    GetCurrentMouseLocation_LINUX(&p1.f, &p2.f);
    program->InputCB(1, p1, p2);
    program->EventDrivenLoopDoTimerActionNow(1);
  }
  return 0;
}

// Takes a point in the frame. In full screen x and y are turned into window pixels in place, so
// both the warp and the move reported afterwards use the same units as real mouse events.
void EngWindow::SetCursorPos_LINUX(int x, int y) {
  int display_x = 0, display_y = 0;
  if (eng_main_window_windowed) {
    display_x = platform.corner_x;
    display_y = platform.corner_y;
  } else if (eng_window_sdl) {
    EngWindowFullScreenFrameToPoint(&x, &y);
    SDL_GetWindowPosition(eng_window_sdl, &display_x, &display_y);
  }
  SDL_WarpMouseGlobal(display_x + x, display_y + y);
  // The move is reported directly, so the stored place and the program are up to date without
  // waiting for an event.
  HandleMouseMoveEvent_LINUX(x, y);
}

// The point is given on a 640x480 grid whatever the real size: in a 1280x960 window, 320, 240
// becomes 640, 480.
void EngWindow::SetCursorPosRatioed_LINUX(float x, float y) {
  float px = static_cast<float>(eng_main_window_width) * x / 640.0f;
  float py = static_cast<float>(eng_main_window_height) * y / 480.0f;
  SetCursorPos_LINUX(static_cast<int>(px), static_cast<int>(py));
}

void EngWindow::GetCursorPos_LINUX(int* x, int* y) {
  // The zeros are what the caller gets when there is no window. Fractions, which arise in full
  // screen, are dropped.
  float fx = 0, fy = 0;
  GetCurrentMouseLocation_LINUX(&fx, &fy);
  if (x) *x = static_cast<int>(fx);
  if (y) *y = static_cast<int>(fy);
}

void EngWindow::TurnOnCursor_LINUX() { SDL_ShowCursor(SDL_ENABLE); }
void EngWindow::TurnOffCursor_LINUX() { SDL_ShowCursor(SDL_DISABLE); }

char EngWindow::GetWindowPos_LINUX(int* x, int* y) {
  if (eng_main_window_windowed && eng_window_sdl) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(eng_window_sdl, &wx, &wy);
    if (x) *x = wx;
    if (y) *y = wy;
    return 1;
  }
  DebugErrorAlt(ENG_FUNC, "No window or not in windowed mode");
  if (x) *x = 0;
  if (y) *y = 0;
  return 0;
}

// Works in windowed mode only; in full screen the call is logged and `shown` keeps its value.
void EngWindow::Show_LINUX(char show) {
  if (eng_main_window_windowed && eng_window_sdl) {
    if (show) {
      SDL_ShowWindow(eng_window_sdl);
      SDL_RaiseWindow(eng_window_sdl);
    } else {
      SDL_HideWindow(eng_window_sdl);
    }
    shown = show ? 1 : 0;
    return;
  }
  DebugErrorAlt(ENG_FUNC, "No window or not in windowed mode");
}

void EngWindow::Minimize_LINUX(char minimise) {
  if (eng_main_window_windowed && eng_window_sdl) {
    if (minimise) {
      SDL_MinimizeWindow(eng_window_sdl);
    } else {
      SDL_RestoreWindow(eng_window_sdl);
    }
    return;
  }
  DebugErrorAlt(ENG_FUNC, "No window or not in windowed mode");
}

char EngWindow::SetWindowClientSize_LINUX(int, int) {
  if (eng_main_window_windowed && eng_window_sdl) {
    DebugStandardError(ENG_FUNC, 'NIMP');
  } else {
    DebugErrorAlt(ENG_FUNC, "No window or not in windowed mode");
  }
  return 0;
}

// ---- Window events ----------------------------------------------------------------

void EngWindow_HandleWindowEvent_LINUX(const SDL_Event* event) {
  if (!event || event->type != SDL_WINDOWEVENT || !eng_window_sdl) return;
  // Events can still be queued for a window that was replaced for a new visual; the ID keeps them
  // from acting on the present one.
  if (event->window.windowID != SDL_GetWindowID(eng_window_sdl)) return;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      // Dragging an edge brings a stream of size events. Each one restarts the wait, and the size
      // itself is not kept, because it is read from SDL when the wait is over.
      eng_window_resize_pending = 1;
      eng_window_resize_last_change = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
      break;
    case SDL_WINDOWEVENT_MOVED:
      if (eng_main_window) eng_main_window->WindowWasMoved_LINUX();
      break;
    default:
      break;
  }
}

void EngWindow_CheckLiveResizeEnded_LINUX() {
  if (!eng_window_resize_pending) return;
  double now = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  if (now - eng_window_resize_last_change < ENG_WINDOW_RESIZE_SETTLE_SECONDS) return;
  // Cleared before the call, so that a size event noted while the engine reacts starts a new wait
  // and is not lost.
  eng_window_resize_pending = 0;
  if (eng_main_window) eng_main_window->WindowWasResized_LINUX();
}

// Empties SDL's queue and acts on window events only; events of other types are taken out and
// dropped here. The result is 1 in every case.
char EngWindow_PumpWindowEvents_LINUX(EngWindow*) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) EngWindow_HandleWindowEvent_LINUX(&event);
    // Handling an event can lead to the main window being given up; the rest of the queue then
    // waits for a later call.
    if (!eng_main_window) return 1;
  }
  // Checked after the queue is empty, so the newest size event has already restarted the wait. It
  // also runs when no event came, which is how a finished resize is noticed.
  EngWindow_CheckLiveResizeEnded_LINUX();
  return 1;
}

// Throws away whatever is queued, window events included, so a resize or move among them is not
// noted.
void EngWindow_EventsProcessAnyExisting_LINUX(char) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

// ---- Start-up ---------------------------------------------------------------------

// The graphics device attaches its context once the window is set up.
void (*eng_window_attach_device_context_LINUX)() = nullptr;

// Shows the window and brings in the graphics device, once per window. Returns 0 when there is no
// window yet, so it can be called repeatedly until one exists.
char EngWindow_SetupMainWindowIfNeeded_LINUX() {
  if (eng_window_setup_done) return 1;
  if (!eng_window_sdl) return 0;
  // Set before the steps below, so that a call made from within them returns at once and does not
  // repeat them.
  eng_window_setup_done = 1;
  eng_app_delegate_is_ready = 1;
  SDL_ShowWindow(eng_window_sdl);
  SDL_RaiseWindow(eng_window_sdl);
  // A request for full screen takes hold when the window is shown, so the fit without a window
  // manager follows the showing.
  if (SDL_GetWindowFlags(eng_window_sdl) & SDL_WINDOW_FULLSCREEN) EngWindowFitWithoutWindowManager(eng_window_sdl);
  if (eng_main_window) eng_main_window->SetShown(1);
  // The hook comes last, when the window is shown and has its size. It may be null, and set-up
  // still counts as done.
  if (eng_window_attach_device_context_LINUX) eng_window_attach_device_context_LINUX();
  return 1;
}

// ---- The back end's table -----------------------------------------------------------

static void BackendConstruct(EngWindow* w) { w->OnCreate_LINUX(); }
static char BackendCreate(EngWindow* w, EngCreateWindowParms* p) { return w->Create_LINUX(*p); }
static void BackendDestroy(EngWindow* w) { w->OnDestroy_LINUX(); }
static char BackendProcessMessages(EngWindow* w) { return w->ProcessMessages_LINUX(); }
static char BackendClearInput(EngWindow*) {
  // Pending input is first collected into SDL's queue; otherwise events still waiting at the
  // display would arrive after the flush. The range covers keyboard, text and mouse events, while
  // window events lie outside it and stay queued.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  return 1;
}
static void BackendShowCursor(EngWindow* w, char show) {
  if (show) {
    w->TurnOnCursor_LINUX();
  } else {
    w->TurnOffCursor_LINUX();
  }
}
// Uses the parameters it is given, unlike RecreateWindow_LINUX(), which fetches the program's own.
static char BackendRecreate(EngWindow* w, EngCreateWindowParms* p) { return w->DoCreateWindow_LINUX(*p, 1); }

static char BackendAdjustMode(EngWindow*, char windowed, int* width, int* height, int* bits, int* refresh) {
  EngResModes modes;
  if (!modes.IsSetup()) return 0;
  // In windowed mode the wanted width and height are left as they are, and only bits and refresh
  // rate are filled in. In full screen all four may be changed to those of the closest mode. The
  // result is 0 when the list of modes could not be set up.
  if (windowed) return modes.GetWindowedModeDetails(nullptr, nullptr, bits, refresh);
  return modes.GetClosestFullScreenModeToMode(width, height, bits, refresh);
}

static void BackendUpdateCorner(EngWindow* w) { w->UpdateWindowCorner_LINUX(); }
static char BackendGetWindowPos(EngWindow* w, int* x, int* y) { return w->GetWindowPos_LINUX(x, y); }
static void BackendSetCursorPos(EngWindow* w, int x, int y) { w->SetCursorPos_LINUX(x, y); }
static void BackendGetCursorPos(EngWindow* w, int* x, int* y) { w->GetCursorPos_LINUX(x, y); }
static void BackendShow(EngWindow* w, char show) { w->Show_LINUX(show); }
static void BackendMinimize(EngWindow* w, char minimise) { w->Minimize_LINUX(minimise); }
static char BackendSetClientSize(EngWindow* w, int width, int height) {
  return w->SetWindowClientSize_LINUX(width, height);
}

void EngWindowInstallBackend_LINUX() {
  // Starts zeroed, so an entry that is not set below is null and not a stray pointer.
  EngWindowBackend b = {};
  b.construct = BackendConstruct;
  b.create = BackendCreate;
  b.destroy = BackendDestroy;
  b.events_run_loop = EngWindow_PumpWindowEvents_LINUX;
  b.process_messages = BackendProcessMessages;
  b.events_clear_input = BackendClearInput;
  b.show_cursor = BackendShowCursor;
  b.recreate = BackendRecreate;
  b.adjust_mode = BackendAdjustMode;
  b.update_corner = BackendUpdateCorner;
  b.get_window_pos = BackendGetWindowPos;
  b.set_cursor_pos = BackendSetCursorPos;
  b.get_cursor_pos = BackendGetCursorPos;
  b.show = BackendShow;
  b.minimize = BackendMinimize;
  b.set_client_size = BackendSetClientSize;
  EngWindowInstallBackend(&b);
  // This hook lies outside the table and has to be set separately.
  eng_window_events_process_any_existing = EngWindow_EventsProcessAnyExisting_LINUX;
}
