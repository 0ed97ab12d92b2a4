// The small system services on Linux: GTK start-up, texts at the boundary
// to GTK, SDL and GIO (UTF-8 outside, ISO-8859-1 inside), the desktop's
// size, the system version, the clipboard through SDL and web pages through
// GIO. Alerts are in EngAlerts_LINUX.h, sleep and wake in
// EngPowerEvents_LINUX.h.
#ifndef ENG_SYSTEM_LINUX_H
#define ENG_SYSTEM_LINUX_H

#include <cstddef>
#include <string>

// Installs the system services in the engine core's tables: the native
// popup (unless one is installed already), the power notifications and the
// desktop-size query. Called once by EngPlatformInstall_LINUX().
void EngSystemInstall_LINUX();

// ---- GTK ----
// Starts GTK once (numbers keep the C locale: gtk_disable_setlocale() comes
// first). 1 when GTK runs; 0 when it cannot start (no display), logged
// once. Main thread only. Every user of GTK in the program calls this
// instead of gtk_init.
char EngSystemStartGtk_LINUX();
// Pumps what is pending in GLib's main context (GTK windows, D-Bus
// signals) without waiting.
void EngSystemDispatchPending_LINUX();
// Test seam: makes EngSystemStartGtk_LINUX() answer 0 as if GTK could not
// start (GTK itself is left as it is).
void EngSystemSetGtkUnavailableForTests(char unavailable);

// ---- Texts at the boundary ----
// ISO-8859-1 to UTF-8 (null gives "").
std::string EngSystemLatin1ToUtf8_LINUX(const char* text);
// UTF-8 to ISO-8859-1 into `out` of `size` bytes: characters above U+00FF
// and invalid bytes become '?'. The text is cut after the conversion, so a
// character is never split; always terminated (size >= 1). Returns the
// number of bytes written without the terminator.
size_t EngSystemUtf8ToLatin1_LINUX(const char* utf8, char* out, size_t size);
// Text from outside (a file, a server reply) into ISO-8859-1: valid UTF-8 is
// converted as above, anything else is taken as ISO-8859-1 already.
size_t EngSystemOutsideTextToLatin1_LINUX(const char* text, char* out, size_t size);

// ---- Desktop, user and system ----
// The desktop's size. With `current_screen`, the screen of the main window
// (its usable area with `visible_only`) when that can be read; otherwise the
// main display at 0, 0, its height less 50 with `visible_only`. A width or
// height below 2 is 'OPFA' and 0. Every output may be null.
char EngMiscGetDesktopDimensions_LINUX(int* x, int* y, int* width, int* height, char visible_only,
                                       char current_screen);
// The kernel release packed as hexadecimal digits: the major version as two
// digits, minor and patch level one digit each (6.1.0 gives 0x0610, 10.2.3
// gives 0x1023); a part too large for its digits makes it and the parts
// after it all nines (5.15.2 gives 0x0599), so packed versions keep their
// order. "Call to get version failed [%ld]" and 0 on failure.
long EngMiscGetOsxVersion_LINUX_Limited();
// The packing rule alone: 1 and the packed value for a release text that
// starts with a number, else 0.
char EngMiscPackSystemVersion_LINUX(const char* release, long* packed);

// ---- Clipboard (SDL; the SDL video subsystem must be running) ----
// Puts the text (ISO-8859-1) on the clipboard as UTF-8; 0 when SDL refused.
char VariousCopyClipboardFromString_LINUX(const char* text);
// The clipboard's text in ISO-8859-1, cut to size - 1 bytes after the
// conversion, always terminated; empty when the clipboard holds no text.
// 0 when the clipboard cannot be reached.
char VariousPasteClipboardToString_LINUX(char* buffer, int size);

// ---- Web pages ----
// Hands an http:// or https:// address to the user's default browser
// through GIO (no shell, no command line); does not wait. Bytes that an
// address cannot hold raw (controls, blanks, ISO-8859-1 letters) are
// percent-encoded, the letters as UTF-8. 1 when the launch was started.
char VariousGoOnlineNow_LINUX(const char* url);

#endif
