// System services on a real display: GTK alerts (styles, captions, answers,
// the sheet, a key press from outside), SDL's message box when GTK cannot
// start, the clipboard shared with another program, the desktop's size and
// the display modes that SDL reports.
#include <SDL.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AlertLayout.h"
#include "EngAlerts_LINUX.h"
#include "EngResModes.h"
#include "SystemDisplayFixture.h"
#include "Various.h"
// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

using testsupport::LogHas;
using testsupport::LogText;

// GTK's accessibility bridge stays out of this program (there is no
// accessibility bus under Xvfb).
static const int no_accessibility_bridge = setenv("NO_AT_BRIDGE", "1", 1);

// Under the leak checker: fontconfig keeps its font caches for the life of
// the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using SystemDisplay = SystemDisplayTest;

TEST_F(SystemDisplay, GtkStartsWithNumbersInTheCLocale) {
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  char text[16];
  snprintf(text, sizeof(text), "%.2f", 1.25);
  EXPECT_STREQ(text, "1.25");
  EXPECT_EQ(EngSystemStartGtk_LINUX(), 1);
}

// ---- Alerts -------------------------------------------------------------------------------------

constexpr int kClose = 1;  // not a response id: the driver closes the window

struct AlertScript {
  int answer = ENG_ALERT_RESPONSE_OK;
  int calls = 0;
  std::string primary, secondary, ok_label, cancel_label, title;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  bool ok_has_focus = false;
  bool modal = false;
  GtkWindow* transient_for = nullptr;
  // With `track`, cleared once the dialog is gone.
  bool track = false;
  GtkWidget* dialog = nullptr;
};

std::string Label(GtkWidget* button) { return button ? gtk_button_get_label(GTK_BUTTON(button)) : "(none)"; }

void Driver(GtkDialog* dialog, void* context) {
  AlertScript* s = static_cast<AlertScript*>(context);
  s->calls++;
  gchar* primary = nullptr;
  gchar* secondary = nullptr;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  g_object_get(dialog, "text", &primary, "secondary-text", &secondary, "message-type", &type, nullptr);
  s->primary = primary ? primary : "";
  s->secondary = secondary ? secondary : "";
  g_free(primary);
  g_free(secondary);
  s->type = type;
  s->title = gtk_window_get_title(GTK_WINDOW(dialog)) ? gtk_window_get_title(GTK_WINDOW(dialog)) : "";
  GtkWidget* ok = gtk_dialog_get_widget_for_response(dialog, ENG_ALERT_RESPONSE_OK);
  s->ok_label = Label(ok);
  s->cancel_label = Label(gtk_dialog_get_widget_for_response(dialog, ENG_ALERT_RESPONSE_CANCEL));
  s->ok_has_focus = ok && gtk_window_get_focus(GTK_WINDOW(dialog)) == ok;
  s->modal = gtk_window_get_modal(GTK_WINDOW(dialog));
  s->transient_for = gtk_window_get_transient_for(GTK_WINDOW(dialog));
  s->dialog = GTK_WIDGET(dialog);
  if (s->track) g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&s->dialog));
  if (s->answer == kClose) {
    gtk_window_close(GTK_WINDOW(dialog));
  } else {
    gtk_dialog_response(dialog, s->answer);
  }
}

class Alerts : public SystemDisplayTest {
 protected:
  void TearDown() override {
    EngAlertsSetDriverForTests(nullptr, nullptr);
    SystemDisplayTest::TearDown();
  }
};

TEST_F(Alerts, StylesTextsCaptionsAndAnswers) {
  struct Case {
    const char* name;
    bool ok_cancel;
    EngMiscPopupType type;
    const char* title;
    const char* text;
    const char* ok;
    const char* cancel;
    int answer;
    char result;
    GtkMessageType shown_type;
    const char* shown_primary;
    const char* shown_secondary;
    const char* shown_ok;
    const char* shown_cancel;
  } cases[] = {
      {"information", false, ENG_POPUP_INFORMATION, "Saved", "All fine.", nullptr, nullptr, ENG_ALERT_RESPONSE_OK, 0,
       GTK_MESSAGE_INFO, "Saved", "All fine.", "Ok", "(none)"},
      {"warning with accents", false, ENG_POPUP_WARNING, "Caf\xe9", "cr\xe8me br\xfbl\xe9\x65", nullptr, nullptr,
       kClose, 0, GTK_MESSAGE_WARNING, "Caf\xc3\xa9", "cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65", "Ok", "(none)"},
      {"error", false, ENG_POPUP_ERROR, "Error", "Failed.", nullptr, nullptr, ENG_ALERT_RESPONSE_OK, 0,
       GTK_MESSAGE_ERROR, "Error", "Failed.", "Ok", "(none)"},
      {"no type is information", false, ENG_POPUP_NONE, "T", "M", nullptr, nullptr, ENG_ALERT_RESPONSE_OK, 0,
       GTK_MESSAGE_INFO, "T", "M", "Ok", "(none)"},
      {"question, default captions, OK", true, ENG_POPUP_WARNING, "Agree?", "Terms", nullptr, nullptr,
       ENG_ALERT_RESPONSE_OK, 1, GTK_MESSAGE_WARNING, "Agree?", "Terms", "Ok", "Cancel"},
      {"question, own captions, the other button", true, ENG_POPUP_INFORMATION, "Agree?", "Terms", "I Agree",
       "Quit", ENG_ALERT_RESPONSE_CANCEL, 0, GTK_MESSAGE_INFO, "Agree?", "Terms", "I Agree", "Quit"},
      {"question without a title, window closed", true, ENG_POPUP_ERROR, nullptr, "Terms", "\xc0 vous", nullptr,
       kClose, 0, GTK_MESSAGE_ERROR, "None", "Terms", "\xc3\x80 vous", "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlertScript script;
    script.answer = c.answer;
    EngAlertsSetDriverForTests(Driver, &script);
    char result = 0;
    if (c.ok_cancel) {
      result = EngMisc_ShowNativeOkCancelPopup_LINUX(c.type, c.title, c.text, c.ok, c.cancel);
    } else {
      EngMisc_ShowNativePopup_LINUX(c.type, c.title, c.text);
    }
    ASSERT_EQ(script.calls, 1);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(script.type, c.shown_type);
    EXPECT_EQ(script.primary, c.shown_primary);
    EXPECT_EQ(script.secondary, c.shown_secondary);
    EXPECT_EQ(script.ok_label, c.shown_ok);
    EXPECT_EQ(script.cancel_label, c.shown_cancel);
    EXPECT_TRUE(script.ok_has_focus) << "Return must press the first button";
    EXPECT_TRUE(script.modal);
  }
  // Nothing is left on the screen.
  GList* left = gtk_window_list_toplevels();
  for (GList* l = left; l; l = l->next) EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(l->data)));
  g_list_free(left);
}

// The alert on the 1280 x 1024 display: a short text shown whole as
// before, a text taller than the screen scrolling with the alert and its
// buttons on the screen.
void MeasureAndAgree(GtkDialog* dialog, void* context) {
  *static_cast<alertlayout::AlertLayout*>(context) = alertlayout::Measure(dialog);
  gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_OK);
}

TEST_F(Alerts, ALongTextScrollsAndTheAlertStaysOnTheScreen) {
  using alertlayout::OnTheScreen;
  std::string long_text;
  for (int i = 1; i <= 120; i++) long_text += "Paragraph " + std::to_string(i) + " of a long text.\n\n";
  alertlayout::AlertLayout short_alert, long_alert;
  EngAlertsSetDriverForTests(MeasureAndAgree, &short_alert);
  EngMisc_ShowNativeOkCancelPopup_LINUX(ENG_POPUP_INFORMATION, "Short", "One line.", nullptr, nullptr);
  EXPECT_GT(short_alert.text_shown, 0);
  EXPECT_GE(short_alert.text_shown, short_alert.text_height) << "a short text is shown whole";
  EXPECT_TRUE(OnTheScreen(short_alert.window, 1280, 1024));

  EngAlertsSetDriverForTests(MeasureAndAgree, &long_alert);
  EngMisc_ShowNativeOkCancelPopup_LINUX(ENG_POPUP_INFORMATION, "Long", long_text.c_str(), nullptr, nullptr);
  EXPECT_GT(long_alert.text_height, long_alert.text_shown) << "the long text scrolls";
  EXPECT_TRUE(OnTheScreen(long_alert.window, 1280, 1024)) << long_alert.window.y << " + " << long_alert.window.height;
  EXPECT_TRUE(OnTheScreen(long_alert.ok, 1280, 1024)) << long_alert.ok.y << " + " << long_alert.ok.height;
  EXPECT_TRUE(OnTheScreen(long_alert.cancel, 1280, 1024)) << long_alert.cancel.y << " + " << long_alert.cancel.height;
}

TEST_F(Alerts, TheEnginesPopupUsesTheAlert) {
  AlertScript script;
  EngAlertsSetDriverForTests(Driver, &script);
  // The test game's popup recorder goes; the platform's alert comes in.
  eng_platform_hooks.show_native_popup = nullptr;
  EngSystemInstall_LINUX();
  EXPECT_EQ(EngMiscShowPopupMessage(ENG_POPUP_ERROR, "Error Running Program", "Log in \xe9t\xe9"), 1);
  ASSERT_EQ(script.calls, 1);
  EXPECT_EQ(script.type, GTK_MESSAGE_ERROR);
  EXPECT_EQ(script.primary, "Error Running Program");
  EXPECT_EQ(script.secondary, "Log in \xc3\xa9t\xc3\xa9");
  EXPECT_TRUE(test_popups.empty());
  // Any other type than error and warning informs.
  for (int type : {0, 1, 7, -1}) {
    EXPECT_EQ(eng_platform_hooks.show_native_popup(type, "T", "M"), 1);
    EXPECT_EQ(script.type, GTK_MESSAGE_INFO) << type;
  }
  EXPECT_EQ(eng_platform_hooks.show_native_popup(2, "T", "M"), 1);
  EXPECT_EQ(script.type, GTK_MESSAGE_WARNING);
  EXPECT_EQ(script.calls, 6);
}

TEST_F(Alerts, SheetReturnsAtOnceAndGoesWhenAnswered) {
  GtkWidget* parent = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(parent), "Settings");
  gtk_widget_show_all(parent);
  AlertScript script;
  script.track = true;
  EngAlertsSetDriverForTests(Driver, &script);
  EngMisc_ShowNativePopupAsSheet_LINUX(GTK_WINDOW(parent), ENG_POPUP_WARNING, "Anti-aliasing", "Slow on,but nice");
  EXPECT_EQ(script.calls, 0);  // not answered yet: the call did not wait
  ASSERT_TRUE(systest::PumpUntil([&] { return script.calls == 1; }, [] { g_main_context_iteration(nullptr, FALSE); }, 10));
  EXPECT_EQ(script.transient_for, GTK_WINDOW(parent));
  EXPECT_FALSE(script.modal);
  EXPECT_EQ(script.primary, "Anti-aliasing");
  EXPECT_EQ(script.ok_label, "Ok");
  // Answered: the sheet is gone.
  EngSystemDispatchPending_LINUX();
  EXPECT_EQ(script.dialog, nullptr);
  gtk_widget_destroy(parent);
  EngSystemDispatchPending_LINUX();
}

// Closes whatever alert is still up (a guard against a key that never came).
gboolean CloseAnyDialog(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next) {
    if (GTK_IS_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      gtk_dialog_response(GTK_DIALOG(l->data), GTK_RESPONSE_DELETE_EVENT);
    }
  }
  g_list_free(all);
  return G_SOURCE_REMOVE;
}

TEST_F(Alerts, ReturnPressedOnTheDisplayAnswersTheFirstButton) {
  // Look for the alert until it is there (a search fails when another
  // program's window goes meanwhile), then focus it and press Return again
  // while it is still there (another program may take the focus).
  Background key(
      "sh -c 'W=; for i in $(seq 80); do W=$(xdotool search --onlyvisible --name \"^Quobe Return test$\" "
      "2>/dev/null | head -1); [ -n \"$W\" ] && break; sleep 0.25; done; [ -n \"$W\" ] || exit 2; "
      "for i in $(seq 40); do xdotool getwindowname $W >/dev/null 2>&1 || exit 0; "
      "xdotool windowfocus $W key Return 2>/dev/null; sleep 0.5; done; exit 1'");
  bool guard_fired = false;
  guint guard = g_timeout_add_seconds(25, CloseAnyDialog, &guard_fired);
  char answer = EngMisc_ShowNativeOkCancelPopup_LINUX(ENG_POPUP_INFORMATION, "Quobe Return test", "Press Return",
                                                      "Yes", "No");
  if (!guard_fired) g_source_remove(guard);
  EXPECT_EQ(key.ExitStatus(), 0);
  EXPECT_FALSE(guard_fired);
  EXPECT_EQ(answer, 1);
}

// Answers a top-level window found by its UTF-8 name (xdotool cannot match
// the names SDL gives), on a thread of its own while the main thread waits
// in the message box: Return is sent to the window itself, so it reaches
// the box whatever window has the focus, and again until the box is gone.
// A box still there `bound` seconds after it was found is closed (its
// client is killed, which ends SDL's wait with an error) and `closed` is
// set. SDL shows its box from a forked child: the display connection is
// opened here, before the box, so that the thread never holds Xlib's global
// lock while the child is made.
class ReturnInWindowNamed {
 public:
  ReturnInWindowNamed(const std::string& name, double bound) : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    // Windows of other programs come and go while we look: errors on this
    // connection are expected, the others go to the handler there was.
    own_display = display_;
    previous_handler = XSetErrorHandler(IgnoreOwnErrors);
    net_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    return_key_ = XKeysymToKeycode(display_, XK_Return);
    thread_ = std::thread([this, name, bound] { Run(name, bound); });
  }
  ~ReturnInWindowNamed() { Finish(); }
  bool Started() const { return thread_.joinable(); }
  void Finish() {
    done = true;
    if (thread_.joinable()) thread_.join();
    if (display_) {
      XSetErrorHandler(previous_handler);
      XCloseDisplay(display_);
    }
    display_ = nullptr;
  }
  std::atomic<bool> done{false};
  std::atomic<unsigned long> found{0};
  std::atomic<bool> closed{false};

 private:
  void Run(const std::string& name, double bound) {
    auto deadline = std::chrono::steady_clock::time_point::max();
    while (!done) {
      Window box = Find(name);
      if (box) {
        if (!found) {
          found = box;
          deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(bound * 1000));
        }
        if (std::chrono::steady_clock::now() < deadline) {
          SendKey(box, KeyPress);
          SendKey(box, KeyRelease);
        } else {
          XKillClient(display_, box);
          closed = true;
        }
        XSync(display_, False);
      }
      usleep(box ? 200000 : 20000);
    }
  }

  Window Find(const std::string& name) {
    Window box = 0, root_back, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root_back, &parent, &children, &count);
    for (unsigned c = 0; c < count && !box; c++) {
      Atom type;
      int format;
      unsigned long items, after;
      unsigned char* value = nullptr;
      if (XGetWindowProperty(display_, children[c], net_name_, 0, 256, False, utf8_, &type, &format, &items, &after,
                             &value) == Success &&
          value) {
        if (name == reinterpret_cast<const char*>(value)) box = children[c];
        XFree(value);
      }
    }
    if (children) XFree(children);
    return box;
  }

  void SendKey(Window box, int type) {
    XEvent event = {};
    event.xkey.type = type;
    event.xkey.display = display_;
    event.xkey.window = box;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.keycode = return_key_;
    event.xkey.same_screen = True;
    XSendEvent(display_, box, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }

  static int IgnoreOwnErrors(Display* display, XErrorEvent* error) {
    if (display == own_display || !previous_handler) return 0;
    return previous_handler(display, error);
  }
  static Display* own_display;
  static XErrorHandler previous_handler;

  Display* display_;
  Atom net_name_ = 0, utf8_ = 0;
  KeyCode return_key_ = 0;
  std::thread thread_;
};

Display* ReturnInWindowNamed::own_display = nullptr;
XErrorHandler ReturnInWindowNamed::previous_handler = nullptr;

// Moves the keyboard focus to the root window every few milliseconds, from
// a connection of its own, while `now` answers true: as the windows of the
// other tests on the display may at any moment.
class FocusThief {
 public:
  explicit FocusThief(std::function<bool()> now) : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    thread_ = std::thread([this, now] {
      while (!done_) {
        if (now()) {
          XSetInputFocus(display_, DefaultRootWindow(display_), RevertToPointerRoot, CurrentTime);
          XSync(display_, False);
        }
        usleep(2000);
      }
    });
  }
  ~FocusThief() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
  }
  bool Started() const { return thread_.joinable(); }

 private:
  Display* display_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Without GTK the alert is SDL's message box. SDL draws it with X core
// fonts: where the display has a proportional one (the test display does:
// tools/install-deps.sh installs one) the box is shown and Return answers
// it, while another client keeps moving the focus away; a display without
// one gets no box, and SDL's reason is logged.
TEST_F(Alerts, SdlMessageBoxWhenGtkCannotStart) {
  AlertScript script;
  EngAlertsSetDriverForTests(Driver, &script);
  EngSystemSetGtkUnavailableForTests(1);
  ReturnInWindowNamed answerer("Quobe SDL fallback", 20);
  ASSERT_TRUE(answerer.Started());
  std::atomic<bool> answered{false};
  FocusThief thief([&] { return answerer.found && !answered; });
  ASSERT_TRUE(thief.Started());
  char answer = EngMisc_ShowNativeOkCancelPopup_LINUX(ENG_POPUP_WARNING, "Quobe SDL fallback", "caf\xe9", nullptr,
                                                      nullptr);
  answered = true;
  EngSystemSetGtkUnavailableForTests(0);
  answerer.Finish();
  EXPECT_EQ(script.calls, 0) << "no GTK dialog while GTK is unavailable";
  if (answerer.found) {
    EXPECT_FALSE(answerer.closed) << "Return did not answer SDL's message box: still there after 20 s, closed";
    EXPECT_EQ(answer, 1) << LogText();
  } else {
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(LogHas("No alert could be shown (")) << LogText();
    EXPECT_TRUE(LogHas("<Quobe SDL fallback> <caf\xe9>")) << LogText();
  }
}

// ---- Clipboard ----------------------------------------------------------------------------------

TEST_F(SystemDisplay, ClipboardSharedWithAnotherProgram) {
  // Copy: another program reads UTF-8 (SDL serves it while events are pumped).
  ASSERT_EQ(VariousCopyClipboardFromString("from-sdl caf\xe9"), 1);
  {
    systest::Child out({"xclip", "-o", "-selection", "clipboard"});
    ASSERT_TRUE(out.Started());
    std::string got;
    bool eof = false;
    ASSERT_TRUE(systest::PumpUntil(
        [&] {
          got += out.ReadAvailable(&eof);
          return eof;
        },
        [] { SDL_PumpEvents(); }, 10));
    EXPECT_EQ(got, "from-sdl caf\xc3\xa9");
  }

  // Paste: what another program offers, in ISO-8859-1, cut after the
  // conversion.
  char buffer[64];
  {
    systest::Child in({"xclip", "-i", "-selection", "clipboard", "-quiet"}, "from-xclip caf\xc3\xa9 au lait");
    ASSERT_TRUE(systest::PumpUntil(
        [&] {
          return VariousPasteClipboardToString(buffer, sizeof(buffer)) == 1 &&
                 std::string(buffer) == "from-xclip caf\xe9 au lait";
        },
        [] { SDL_PumpEvents(); }, 10))
        << buffer;
    EXPECT_EQ(VariousPasteClipboardToString(buffer, 16), 1);
    EXPECT_STREQ(buffer, "from-xclip caf\xe9");
    EXPECT_EQ(VariousPasteClipboardToString(buffer, 15), 1);
    EXPECT_STREQ(buffer, "from-xclip caf");
    EXPECT_EQ(VariousPasteClipboardToString(buffer, 2), 1);
    EXPECT_STREQ(buffer, "f");
  }
  {
    // Text that is not UTF-8 is taken as ISO-8859-1 as it stands.
    systest::Child in({"xclip", "-i", "-selection", "clipboard", "-quiet"}, "raw caf\xe9");
    EXPECT_TRUE(systest::PumpUntil(
        [&] { return VariousPasteClipboardToString(buffer, sizeof(buffer)) == 1 && std::string(buffer) == "raw caf\xe9"; },
        [] { SDL_PumpEvents(); }, 10))
        << buffer;
  }
  // Nobody offers anything: an empty text and 1.
  ASSERT_TRUE(systest::PumpUntil(
      [&] { return VariousPasteClipboardToString(buffer, sizeof(buffer)) == 1 && buffer[0] == 0; },
      [] { SDL_PumpEvents(); }, 10))
      << buffer;
}

// ---- Desktop and display modes ------------------------------------------------------------------

TEST_F(SystemDisplay, DesktopSizeOfTheTestDisplay) {
  int x = -1, y = -1, w = 0, h = 0;
  ASSERT_EQ(EngMiscGetDesktopDimensions(&x, &y, &w, &h, 1, 0), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 1280) << "the tests expect a 1280 x 1024 display";
  EXPECT_EQ(h, 1024 - 50);
  ASSERT_EQ(EngMiscGetDesktopDimensions(&x, &y, &w, &h, 0, 0), 1);
  EXPECT_EQ(h, 1024);
  // The screen of the main window: its usable area, here the whole screen.
  ASSERT_EQ(EngMiscGetDesktopDimensions(&x, &y, &w, &h, 1, 1), 1);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
}

TEST_F(SystemDisplay, DisplayModesOfTheTestDisplay) {
  EngDeviceType old = eng_main_device_type;
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
  {
    EngResModes modes;
    ASSERT_EQ(modes.IsSetup(), 1) << LogText();
    ASSERT_GE(modes.GetNumModes(), 1);
    // 24-bit colour in 4 bytes counts as 32 bits.
    const EngResMode* m = modes.GetMode(modes.GetNumModes() - 1);
    EXPECT_EQ(m->bits_per_pixel, 32);
    EXPECT_EQ(m->width, 1280);
    const EngResMode* windowed = modes.GetWindowedMode();
    EXPECT_EQ(windowed->width, 1280);
    EXPECT_EQ(windowed->height, 1024);
    EXPECT_EQ(windowed->bits_per_pixel, 32);
    EXPECT_EQ(windowed->refresh_rate_count, 1);

    // The display's own choice, with the mode's own rate (0 here), not the
    // rate asked for.
    int w = 1000, hh = 700, bits = 32, refresh = 75;
    ASSERT_EQ(modes.GetClosestFullScreenModeToMode(&w, &hh, &bits, &refresh), 1);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(hh, 1024);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(refresh, windowed->refresh_rates[0]);
    EXPECT_NE(refresh, 75);

    // A window gets the usable area of its screen.
    w = hh = bits = refresh = -1;
    ASSERT_EQ(modes.GetWindowedModeDetails(&w, &hh, &bits, &refresh), 1);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(hh, 1024);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(refresh, windowed->refresh_rates[0]);
  }
  eng_main_device_type = old;
}

}  // namespace
