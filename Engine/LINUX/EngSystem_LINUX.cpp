/*
 * Connects the engine to the desktop: popups, power notifications, GTK start-up, screen size,
 * system version, clipboard and web pages. Installing fills the engine's hook table, through which
 * the engine later reaches the popup and power functions. Text inside the engine is Latin-1 while
 * SDL and GLib take UTF-8, so the clipboard and web functions convert at this boundary. The
 * clipboard needs SDL's video to be running. The only state kept here is whether GTK has started
 * and the test switch that hides it.
 */
#include "EngSystem_LINUX.h"

#include <SDL.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstring>

#include "EngAlerts_LINUX.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngPowerEvents_LINUX.h"
#include "EngUnicode.h"
#include "EngWindow_LINUX.h"

// ---- Installing ----------------------------------------------------------------------

static int EngSystemShowNativePopupHook(int type, const char* title, const char* message) {
  // Error and warning have their own styles; every other value informs.
  EngMiscPopupType style = type == ENG_POPUP_ERROR     ? ENG_POPUP_ERROR
                           : type == ENG_POPUP_WARNING ? ENG_POPUP_WARNING
                                                       : ENG_POPUP_INFORMATION;
  EngMiscShowPopupMessage_LINUX(style, title, message);
  return 1;
}

// The hook has no result, so a failed registration is only logged and start-up continues.
static void EngSystemRegisterPowerHook() { EngPowerEventsRegisterForNotifications_LINUX(); }

// The engine tears its window down at exit; the notifications go with it
// when they were set up (a run without a system bus never had them).
static void EngSystemDeregisterPowerHook() {
  // Asking first avoids the "Not registered." error at exit.
  if (EngPowerEventsAreRegistered_LINUX()) EngPowerEventsDeregisterNotifications_LINUX();
}

void EngSystemInstall_LINUX() {
  // A popup handler installed before (a test's own) is kept.
  if (!eng_platform_hooks.show_native_popup) eng_platform_hooks.show_native_popup = EngSystemShowNativePopupHook;
  // As with the popup, a power hook already in place wins, so installing twice changes nothing
  // here. The desktop size function below is set on each call.
  if (!eng_platform_hooks.register_power_notifications) {
    eng_platform_hooks.register_power_notifications = EngSystemRegisterPowerHook;
  }
  if (!eng_platform_hooks.deregister_power_notifications) {
    eng_platform_hooks.deregister_power_notifications = EngSystemDeregisterPowerHook;
  }
  EngMiscSetDesktopDimensionsFunc(EngMiscGetDesktopDimensions_LINUX);
}

// ---- GTK -------------------------------------------------------------------------------

// 0 not tried yet, 1 running, -1 could not start.
static int esys_gtk_state = 0;
static char esys_gtk_unavailable_for_tests = 0;

// GTK is tried once and the outcome remembered, so a failure is logged a single time and later
// calls just return 0. The test switch is looked at first and leaves the remembered state alone.
char EngSystemStartGtk_LINUX() {
  if (esys_gtk_unavailable_for_tests) return 0;
  if (esys_gtk_state == 0) {
    // Numbers are read and written in the C locale everywhere in the engine.
    gtk_disable_setlocale();
    // The checking variant reports a missing display as a result, where plain gtk_init would end
    // the process.
    esys_gtk_state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    if (esys_gtk_state < 0) DebugErrorAlt(ENG_FUNC, "GTK could not start (no display?)");
  }
  return esys_gtk_state > 0 ? 1 : 0;
}

void EngSystemDispatchPending_LINUX() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

void EngSystemSetGtkUnavailableForTests(char unavailable) { esys_gtk_unavailable_for_tests = unavailable ? 1 : 0; }

// ---- Texts at the boundary -------------------------------------------------------------

std::string EngSystemLatin1ToUtf8_LINUX(const char* text) {
  return text ? EngUnicodeLatin1ToUtf8(text, strlen(text)) : std::string();
}

// Returns the number of bytes written without the zero. The UTF-8 pair C3 A9 becomes the single
// byte E9, while the euro sign (U+20AC) lies outside Latin-1 and becomes '?'.
size_t EngSystemUtf8ToLatin1_LINUX(const char* utf8, char* out, size_t size) {
  if (!out || size == 0) return 0;
  size_t n = 0;
  const char* p = utf8 ? utf8 : "";
  const char* end = p + strlen(p);
  // One byte is held back for the terminator: a `size` of 4 takes 3 characters, and the rest is
  // dropped without notice.
  while (*p && n + 1 < size) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    // GLib returns -1 for an invalid sequence and -2 for one cut off by the end of the text.
    // Stepping a single byte lets decoding pick up again at the next valid character.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      // Not a character: one byte becomes one '?'.
      out[n++] = '?';
      p++;
      continue;
    }
    out[n++] = c <= 0xFF ? static_cast<char>(c) : '?';
    p = g_utf8_next_char(p);
  }
  out[n] = 0;
  return n;
}

size_t EngSystemOutsideTextToLatin1_LINUX(const char* text, char* out, size_t size) {
  if (!out || size == 0) return 0;
  const char* t = text ? text : "";
  // Text that is not valid UTF-8 as a whole is taken to be Latin-1 already and copied byte for
  // byte, cut to fit. Plain ASCII comes out the same either way.
  if (g_utf8_validate(t, -1, nullptr)) return EngSystemUtf8ToLatin1_LINUX(t, out, size);
  size_t n = strlen(t);
  if (n > size - 1) n = size - 1;
  memcpy(out, t, n);
  out[n] = 0;
  return n;
}

// ---- Desktop, user and system ----------------------------------------------------------

char EngMiscGetDesktopDimensions_LINUX(int* x, int* y, int* width, int* height, char visible_only,
                                       char current_screen) {
  // The window's own screen is tried first; if it is unknown or smaller than 2 by 2, the first
  // display is used instead.
  if (current_screen) {
    int sx = 0, sy = 0, sw = 0, sh = 0;
    if (EngWindow_GetCurrentScreenDimension(&sx, &sy, &sw, &sh, visible_only) && sw >= 2 && sh >= 2) {
      if (x) *x = sx;
      if (y) *y = sy;
      if (width) *width = sw;
      if (height) *height = sh;
      return 1;
    }
  }
  SDL_Rect bounds = {0, 0, 0, 0};
  // Without a usable display the size becomes 0, which fails the check below. The outputs are
  // written even then, so callers must look at the result.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayBounds(0, &bounds) != 0) {
    bounds.w = bounds.h = 0;
  }
  int w = bounds.w;
  // Room for the panels, as on the desktop the game was first made for.
  int h = visible_only ? bounds.h - 50 : bounds.h;
  if (x) *x = 0;
  if (y) *y = 0;
  if (width) *width = w;
  if (height) *height = h;
  if (w < 2 || h < 2) {
    DebugStandardError(ENG_FUNC, 'OPFA');
    return 0;
  }
  return 1;
}

// Reads up to three numbers from the start of the text and ignores what follows:
// "5.15.0-91-generic" yields 5, 15 and 0. Missing parts count as 0.
char EngMiscPackSystemVersion_LINUX(const char* release, long* packed) {
  if (!release || !packed || release[0] < '0' || release[0] > '9') return 0;
  long parts[3] = {0, 0, 0};
  const char* p = release;
  for (int i = 0; i < 3; i++) {
    if (*p < '0' || *p > '9') break;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
      // Stops growing at four digits, so a long number cannot overflow, yet the remaining digits
      // are still consumed: "12345" gives 1234, which saturates below anyway.
      if (v < 1000) v = v * 10 + (*p - '0');
      p++;
    }
    parts[i] = v;
    if (*p != '.') break;
    p++;
  }
  // A part that does not fit saturates everything after it, so that packed
  // versions keep their order (5.15.2 is later than 5.9.8: 0x0599).
  long major = parts[0], minor = parts[1], patch = parts[2];
  // Lower parts go to 9 along with a capped one; otherwise a capped version could sort below a
  // smaller one.
  if (major > 99) {
    major = 99;
    minor = 9;
    patch = 9;
  }
  if (minor > 9) {
    minor = 9;
    patch = 9;
  }
  // Minor and patch take one hex digit each and the major takes two, written in decimal: 10.4.3
  // packs to 0x1043 and 6.1.12 to 0x0619.
  if (patch > 9) patch = 9;
  *packed = ((major / 10) << 12) | ((major % 10) << 8) | (minor << 4) | patch;
  return 1;
}

// The release that uname gives is the kernel's, not the distribution's. 0 means failure.
long EngMiscGetOsxVersion_LINUX_Limited() {
  struct utsname names;
  if (uname(&names) != 0) {
    DebugErrorAlt(ENG_FUNC, "Call to get version failed [%ld]", static_cast<long>(errno));
    return 0;
  }
  long packed = 0;
  if (!EngMiscPackSystemVersion_LINUX(names.release, &packed)) {
    DebugErrorAlt(ENG_FUNC, "Call to get version failed [%ld]", -1L);
    return 0;
  }
  return packed;
}

// ---- Clipboard -------------------------------------------------------------------------

char VariousCopyClipboardFromString_LINUX(const char* text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    DebugErrorAlt(ENG_FUNC, "No clipboard: SDL video is not running");
    return 0;
  }
  // A null text becomes an empty string, so it empties the clipboard and is no error.
  std::string utf8 = EngSystemLatin1ToUtf8_LINUX(text);
  if (SDL_SetClipboardText(utf8.c_str()) != 0) {
    DebugErrorAlt(ENG_FUNC, "SDL_SetClipboardText failed: %s", SDL_GetError());
    return 0;
  }
  return 1;
}

char VariousPasteClipboardToString_LINUX(char* buffer, int size) {
  // Emptied first, so each failure leaves a valid empty string. The buffer must therefore have at
  // least one byte.
  buffer[0] = 0;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    DebugErrorAlt(ENG_FUNC, "No clipboard: SDL video is not running");
    return 0;
  }
  // An empty clipboard is a success with empty text; 0 is kept for real failures.
  if (!SDL_HasClipboardText()) return 1;
  char* text = SDL_GetClipboardText();
  if (!text) {
    DebugErrorAlt(ENG_FUNC, "SDL_GetClipboardText failed: %s", SDL_GetError());
    return 0;
  }
  EngSystemOutsideTextToLatin1_LINUX(text, buffer, static_cast<size_t>(size));
  // SDL allocated the text, so SDL's own function must release it.
  SDL_free(text);
  return 1;
}

// ---- Web pages -------------------------------------------------------------------------

char VariousGoOnlineNow_LINUX(const char* url) {
  // The address as a URI: ASCII kept as it is, everything else encoded.
  std::string utf8 = EngSystemLatin1ToUtf8_LINUX(url);
  std::string uri;
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char c : utf8) {
    // Encoding works on UTF-8 bytes: a space becomes "%20" and the Latin-1 byte E9 becomes
    // "%C3%A9". A '%' passes unchanged, so an address that is already encoded is not encoded
    // twice.
    if (c <= 0x20 || c >= 0x7F) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 0x0F];
    } else {
      uri += static_cast<char>(c);
    }
  }
  GError* error = nullptr;
  // Success means that the desktop accepted the request to open the address, not that a page was
  // loaded.
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    DebugErrorAlt(ENG_FUNC, "Could not open <%s>: %s", uri.c_str(), error ? error->message : "?");
    if (error) g_error_free(error);
    return 0;
  }
  return 1;
}
