// The native dialog window on GTK: the sizing rules of the window and its
// controls, the native window and controls, texts both ways, button presses
// inside the modal session, QuitWindowLoop, a window closed from outside and
// one real click at a fixed position.
#include <string>
#include <vector>

#include "SWin.h"
#include "SystemDisplayFixture.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// SetUp puts these back to 1440 x 900 before a test starts, and the expected positions in the
// sizing table depend on that size: a record of 400 x 60 centred on it lands at (1440 - 400) / 2 =
// 520 and (900 - 60) / 2 = 420.
int desktop_width = 1440, desktop_height = 900;

// Makes the expected numbers independent of the real display, which has a different size. Any of
// the four output pointers may be null.
char FakeDesktop(int* x, int* y, int* width, int* height, char visible_only, char current_screen) {
  if (!visible_only || !current_screen) return 0;  // the dialog asks for the window screen's usable area
  if (x) *x = 0;
  if (y) *y = 0;
  if (width) *width = desktop_width;
  if (height) *height = desktop_height;
  return 1;
}

class SWinTest : public SystemDisplayTest {
 protected:
  // The base class starts the platform layer and GTK, and its TearDown sets the desktop function
  // back to null, so the fake has to be installed again for every test. presses is static and
  // would otherwise keep entries from the test before.
  void SetUp() override {
    SystemDisplayTest::SetUp();
    desktop_width = 1440;
    desktop_height = 900;
    EngMiscSetDesktopDimensionsFunc(FakeDesktop);
    presses.clear();
  }

  // The struct starts zeroed, so a field not set here is 0. Titles are given in ISO-8859-1, and
  // snprintf cuts one that does not fit.
  static SWinCreateInfo Info(const char* title, int x, int y, int w, int h) {
    SWinCreateInfo info = {};
    snprintf(info.title, sizeof(info.title), "%s", title);
    info.x = x;
    info.y = y;
    info.width = w;
    info.height = h;
    return info;
  }

  // Pumps the session until the window is on the screen.
  static void UntilMapped(SWin& win) {
    GtkWidget* w = static_cast<GtkWidget*>(win.GetPlatformWindowForTests());
    ASSERT_NE(w, nullptr);
    // Pumping goes through ProcessAnyWindowsMessages, so waiting runs real passes of the session,
    // about 2 ms apart, for at most 10 s. A failed ASSERT returns from this helper and not from
    // the test that called it.
    ASSERT_TRUE(systest::PumpUntil([&] { return gtk_widget_get_mapped(w); }, [&] { win.ProcessAnyWindowsMessages(); },
                                   10));
  }

  // Static because the callbacks are plain function pointers and get no fixture object to write
  // to.
  static std::vector<std::string> presses;
  // Quits from inside the callback, so the loop is told to end while the pass that delivered the
  // press is still running.
  static void PressAndQuit(SWin* win, void* context) {
    // A std::string must not be built from a null pointer, so a press without a context is
    // recorded under a name of its own.
    presses.push_back(context ? static_cast<const char*>(context) : "(none)");
    win->QuitWindowLoop();
  }
  static void PressOnly(SWin*, void* context) { presses.push_back(context ? static_cast<const char*>(context) : "(none)"); }
};
std::vector<std::string> SWinTest::presses;

TEST_F(SWinTest, WindowSizingAndTheNativeFrame) {
  // The record loses 30 of the height and is kept on the desktop, while the native window keeps
  // the size asked for. Pushed back: x = 1440 - 400 = 1040, y = 900 - 170 = 730. With font scale 2
  // the numbers are those of stretching about the desktop's middle: x = 720 + (100 - 720) * 2 =
  // -520, y = 450 + (100 - 450) * 2 = -250, size 400 * 2 by 60 * 2. That row is not pushed back,
  // and its native window stays 400 x 90.
  struct Case {
    const char* name;
    int x, y, w, h;
    float scale;
    float rx, ry, rw, rh;  // the record
    int frame_w, frame_h;  // the native window
  } cases[] = {
      {"centred, 30 off the height", -1, -1, 400, 90, 1, 520, 420, 400, 60, 400, 90},
      {"at a given corner", 100, 50, 640, 420, 1, 100, 50, 640, 390, 640, 420},
      {"pushed back onto the desktop", 1300, 880, 400, 200, 1, 1040, 730, 400, 170, 400, 200},
      {"larger than the desktop", -1, -1, 2000, 1200, 1, 0, 0, 1440, 900, 2000, 1200},
      {"height under 30 stays positive", 0, 0, 300, 20, 1, 0, 0, 300, 1, 300, 20},
      {"no size at all", 0, 0, 0, 0, 1, 0, 0, 1, 1, 200, 200},
      {"font scale 2", 100, 100, 400, 90, 2, -520, -250, 800, 120, 400, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SWin win;
    // The scale has to be in place before creation, because the record is read straight after
    // CreateMainWindow.
    win.SetFontScale(c.scale);
    SWinCreateInfo info = Info("Sizing", c.x, c.y, c.w, c.h);
    ASSERT_EQ(win.CreateMainWindow(&info), 1);
    EXPECT_FLOAT_EQ(win.GetX(), c.rx);
    EXPECT_FLOAT_EQ(win.GetY(), c.ry);
    EXPECT_FLOAT_EQ(win.GetWidth(), c.rw);
    EXPECT_FLOAT_EQ(win.GetHeight(), c.rh);
    int w = 0, h = 0;
    EXPECT_EQ(win.GetSize(&w, &h), 1);
    // GetSize answers from the record, not from the native window: 800 in the font scale row,
    // where the frame is 400 wide.
    EXPECT_EQ(w, static_cast<int>(c.rw));
    UntilMapped(win);
    GtkWindow* native = GTK_WINDOW(win.GetPlatformWindowForTests());
    // Asked after mapping, since before that GTK can only answer with the size it expects the
    // window to get.
    gtk_window_get_size(native, &w, &h);
    EXPECT_EQ(w, c.frame_w);
    EXPECT_EQ(h, c.frame_h);
    win.DestroyMainWindow();
  }
}

TEST_F(SWinTest, TheWindowIsTitledOnlyModalAndPlaced) {
  SWin win;
  SWinCreateInfo info = Info("Mise \xe0 jour", 100, 50, 640, 420);
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  UntilMapped(win);
  GtkWindow* native = GTK_WINDOW(win.GetPlatformWindowForTests());
  // The title is converted for GTK: 0xe0 is 11100000 in binary, which UTF-8 splits into 110-00011
  // and 10-100000, the bytes c3 a0.
  EXPECT_STREQ(gtk_window_get_title(native), "Mise \xc3\xa0 jour");
  EXPECT_FALSE(gtk_window_get_deletable(native));
  EXPECT_FALSE(gtk_window_get_resizable(native));
  EXPECT_TRUE(gtk_window_get_modal(native));
  // Starting at -1 makes a call that writes nothing fail the checks below.
  int x = -1, y = -1;
  gtk_window_get_position(native, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // Made again after being destroyed (the updater shows two windows).
  win.DestroyMainWindow();
  EXPECT_EQ(win.GetPlatformWindowForTests(), nullptr);
  // The same SWin and the same info serve a second time. The pass answering 1 below shows that the
  // new session is running.
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  EXPECT_EQ(win.GetNumButtons(), 0);
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 1);
}

TEST_F(SWinTest, ControlSizingAndKinds) {
  SWin win;
  SWinCreateInfo info = Info("Controls", 0, 0, 640, 420);  // 640 x 390
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  // Controls are fitted into the 640 x 390 record. Centred across: (640 - 400) / 2 = 120. Pushed
  // back: 640 - 400 = 240 and 390 - 20 = 370. Too wide: the width is cut to 640, and y = -1
  // centres it at (390 - 100) / 2 = 145. A height of 0 becomes 1.
  struct Case {
    const char* name;
    SWinButtonType type;
    int x, y, w, h;
    int rx, ry, rw, rh;
  } cases[] = {
      {"centred across", SWIN_BUTTON_TEXT, -1, 10, 400, 20, 120, 10, 400, 20},
      {"pushed back inside", SWIN_BUTTON_PUSH, 500, 380, 400, 20, 240, 370, 400, 20},
      {"wider than the window", SWIN_BUTTON_EDIT_TEXT, 0, -1, 1000, 100, 0, 145, 640, 100},
      {"no height", SWIN_BUTTON_TEXT, 5, 5, 50, 0, 5, 5, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int index = win.AddButtonToWindow(c.type, c.x, c.y, c.w, c.h, "x");
    // Indices follow the order of adding, and the checks after the loop rely on it: 0 is a label,
    // 1 a push button, 2 the edit field.
    ASSERT_EQ(index, win.GetNumButtons() - 1);
    const SWinButton* b = win.GetButton(index);
    EXPECT_EQ(b->type, c.type);
    EXPECT_EQ(b->x, c.rx);
    EXPECT_EQ(b->y, c.ry);
    EXPECT_EQ(b->width, c.rw);
    EXPECT_EQ(b->height, c.rh);
    // The native control stands where the caller asked for it.
    GtkWidget* control = static_cast<GtkWidget*>(win.GetPlatformControlForTests(index));
    ASSERT_NE(control, nullptr);
    // A text view sits inside a parent widget, and that parent is what is placed in the window.
    // Labels and buttons are placed directly.
    GtkWidget* placed = c.type == SWIN_BUTTON_EDIT_TEXT ? gtk_widget_get_parent(control) : control;
    int px = 0, py = 0;
    gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(placed)), placed, "x", &px, "y", &py, nullptr);
    // The fitted position goes into the record alone. The second row has 240, 370 there, but its
    // native button stands at 500, 380.
    EXPECT_EQ(px, c.x);
    EXPECT_EQ(py, c.y);
  }
  EXPECT_TRUE(GTK_IS_LABEL(win.GetPlatformControlForTests(0)));
  EXPECT_TRUE(GTK_IS_BUTTON(win.GetPlatformControlForTests(1)));
  EXPECT_TRUE(GTK_IS_TEXT_VIEW(win.GetPlatformControlForTests(2)));
  EXPECT_FALSE(gtk_text_view_get_editable(GTK_TEXT_VIEW(win.GetPlatformControlForTests(2))));

  const int count = win.GetNumButtons();
  for (SWinButtonType refused : {SWIN_BUTTON_GROUP_FRAME, SWIN_BUTTON_CHOICE, SWIN_BUTTON_LIST, SWIN_BUTTON_PICTURE}) {
    // Emptied in every round, so that the message found belongs to this type and not to the one
    // before.
    DebugResetForTests();
    EXPECT_EQ(win.AddButtonToWindow(refused, 0, 0, 10, 10, "x"), -1);
    EXPECT_TRUE(LogHas("Type " + std::to_string(static_cast<int>(refused)) + " not implemented yet.")) << LogText();
  }
  EXPECT_EQ(win.AddGroupFrameToWindow(0, 0, 10, 10, "Group"), -1);
  EXPECT_EQ(win.GetNumButtons(), count);
  DebugResetForTests();
  EXPECT_EQ(win.PushButtonSetCallback(0, PressOnly), 0);
  EXPECT_TRUE(LogHas("Not a push button"));
  // count is one past the last index, the first value that is out of range.
  EXPECT_EQ(win.PushButtonSetCallback(count, PressOnly), 0);

  // Alignment: text, button and field.
  EXPECT_EQ(win.SetButtonTextAlign(0, SWIN_TEXT_ALIGN_LEFT), 1);
  EXPECT_FLOAT_EQ(gtk_label_get_xalign(GTK_LABEL(win.GetPlatformControlForTests(0))), 0.0f);
  EXPECT_EQ(win.SetButtonTextAlign(1, SWIN_TEXT_ALIGN_RIGHT), 1);
  // A button's text is drawn by a label inside it, so the alignment is read from the child: 0 is
  // left, 1 is right.
  EXPECT_FLOAT_EQ(gtk_label_get_xalign(GTK_LABEL(gtk_bin_get_child(GTK_BIN(win.GetPlatformControlForTests(1))))), 1.0f);
  EXPECT_EQ(win.SetButtonTextAlign(2, SWIN_TEXT_ALIGN_RIGHT), 1);
  EXPECT_EQ(gtk_text_view_get_justification(GTK_TEXT_VIEW(win.GetPlatformControlForTests(2))), GTK_JUSTIFY_RIGHT);
}

TEST_F(SWinTest, TextsRoundTripInIso8859_1) {
  SWin win;
  SWinCreateInfo info = Info("Texts", -1, -1, 640, 420);
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  int text = win.AddTextButtonToWindow(10, 10, 600, 20, "Checking for updates ...", SWIN_TEXT_ALIGN_CENTRE);
  int field = win.AddButtonToWindow(SWIN_BUTTON_EDIT_TEXT, 20, 40, 600, 300, "Caf\xe9 cr\xe8me");
  // The letter c is written as \x63 because a hex escape takes in every hex digit that follows:
  // \xe9 with a plain c behind it would be read as one larger number.
  int button = win.AddPushButtonToWindow(20, 360, 140, 20, "T\xe9l\xe9\x63harger", PressOnly);
  ASSERT_GE(text, 0);
  ASSERT_GE(field, 0);
  ASSERT_GE(button, 0);

  char buffer[64];
  ASSERT_EQ(win.GetButtonText(field, buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "Caf\xe9 cr\xe8me");
  // The native controls hold UTF-8.
  GtkTextBuffer* native = gtk_text_view_get_buffer(GTK_TEXT_VIEW(win.GetPlatformControlForTests(field)));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(native, &start, &end);
  // GTK returns a new copy here, which the caller has to release with g_free.
  gchar* utf8 = gtk_text_buffer_get_text(native, &start, &end, TRUE);
  EXPECT_STREQ(utf8, "Caf\xc3\xa9 cr\xc3\xa8me");
  g_free(utf8);
  EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(win.GetPlatformControlForTests(button))), "T\xc3\xa9l\xc3\xa9\x63harger");

  // Cut to the buffer, never inside a letter.
  ASSERT_EQ(win.GetButtonText(field, buffer, 5), 1);
  // Five bytes hold four letters and the ending zero. The accented letter takes one byte here but
  // two in the control, so the limit counts converted letters; four bytes of the UTF-8 text would
  // end in half a letter.
  EXPECT_STREQ(buffer, "Caf\xe9");
  ASSERT_EQ(win.GetButtonText(field, buffer, 4), 1);
  EXPECT_STREQ(buffer, "Caf");

  // Read, add to it and write back, as the updater does.
  ASSERT_EQ(win.GetButtonText(text, buffer, sizeof(buffer)), 1);
  std::string more = std::string(buffer) + " na\xefve";
  ASSERT_EQ(win.SetButtonText(text, more.c_str()), 1);
  ASSERT_EQ(win.GetButtonText(text, buffer, sizeof(buffer)), 1);
  EXPECT_EQ(std::string(buffer), more);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(win.GetPlatformControlForTests(text))),
               "Checking for updates ... na\xc3\xafve");
  ASSERT_EQ(win.SetButtonText(field, ""), 1);
  ASSERT_EQ(win.GetButtonText(field, buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, "");

  // A character the engine cannot hold comes back as '?'.
  gtk_label_set_text(GTK_LABEL(win.GetPlatformControlForTests(text)), "\xe2\x82\xac 5");
  ASSERT_EQ(win.GetButtonText(text, buffer, sizeof(buffer)), 1);
  // The sign takes three bytes in UTF-8 but is one character, so it gives a single '?'.
  EXPECT_STREQ(buffer, "? 5");

  // Push buttons have no text to read; bad indices say nothing.
  DebugResetForTests();
  EXPECT_EQ(win.GetButtonText(button, buffer, sizeof(buffer)), 0);
  EXPECT_TRUE(LogHas("Type 2 not implemented yet."));
  EXPECT_EQ(win.SetButtonText(button, "x"), 0);
  DebugResetForTests();
  EXPECT_EQ(win.GetButtonText(-1, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(win.GetButtonText(9, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(win.SetButtonText(9, "x"), 0);
  // A bad index is refused silently, unlike the push button above, which logs its type number.
  // With three controls, 9 is past the end.
  EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
}

// Queued with g_idle_add, so the click happens while a pass runs the main loop, as a user's click
// would. Removing the source keeps it to one click.
gboolean ClickLater(gpointer button) {
  gtk_button_clicked(GTK_BUTTON(button));
  return G_SOURCE_REMOVE;
}

// Shows whether the main loop ran at all: the flag stays false if no idle source was served.
gboolean SetFlag(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

TEST_F(SWinTest, PressRunsTheCallbackInsideThePassAndQuitEndsTheLoop) {
  SWin win;
  SWinCreateInfo info = Info("Press", -1, -1, 400, 120);
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  static char context[] = "ctx";
  // Set before either button exists, yet both callbacks receive it, as the two \"ctx\" entries
  // below show.
  win.SetContextsForAllCallbacks(context);
  int other = win.AddPushButtonToWindow(10, 10, 100, 24, "Other", PressOnly);
  int close = win.AddPushButtonToWindow(120, 10, 100, 24, "Close", PressAndQuit);
  UntilMapped(win);

  g_idle_add(ClickLater, win.GetPlatformControlForTests(other));
  // PressOnly does not quit, so the pass answers 1 and the session goes on.
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 1);
  EXPECT_EQ(presses, std::vector<std::string>{"ctx"});

  // The press arrives during a pass: that pass answers 0.
  g_idle_add(ClickLater, win.GetPlatformControlForTests(close));
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  EXPECT_EQ(presses, (std::vector<std::string>{"ctx", "ctx"}));
  // The next pass answers 0 without running the main loop.
  bool ran = false;
  guint source = g_idle_add(SetFlag, &ran);
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  EXPECT_FALSE(ran);
  // The source never ran and is still queued with a pointer to the local variable, so it must go
  // before the test returns.
  g_source_remove(source);
  // The press handler itself, with an index outside the list: nothing.
  win.HandleButtonCallback(-1);
  win.HandleButtonCallback(99);
  EXPECT_EQ(presses.size(), 2u);
}

TEST_F(SWinTest, WindowClosedFromOutsideEndsTheSession) {
  SWin win;
  SWinCreateInfo info = Info("Closed", -1, -1, 400, 120);
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  UntilMapped(win);
  GtkWindow* native = GTK_WINDOW(win.GetPlatformWindowForTests());
  // As the window manager's close (Alt+F4) does.
  gtk_window_close(native);
  // The close request is handled in this pass, which answers 0 just as after QuitWindowLoop.
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  // The close hides the window but does not destroy it, so native may still be used here.
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(native)));
  DebugResetForTests();
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  EXPECT_TRUE(LogHas("Not setup."));
  // The session is over, but the window still has to be destroyed before IsCreated answers 0 and
  // another one can be made.
  win.DestroyMainWindow();
  EXPECT_EQ(win.IsCreated(), 0);

  // A window destroyed by someone else is forgotten, not used.
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  gtk_widget_destroy(GTK_WIDGET(win.GetPlatformWindowForTests()));
  // The pointer is already null straight after the destroy, with no pass in between.
  EXPECT_EQ(win.GetPlatformWindowForTests(), nullptr);
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  win.DestroyMainWindow();
}

TEST_F(SWinTest, ClickOnTheDisplayAtTheButtonsPosition) {
  SWin win;
  SWinCreateInfo info = Info("Quobe SWin click", -1, -1, 640, 420);
  ASSERT_EQ(win.CreateMainWindow(&info), 1);
  win.AddButtonToWindow(SWIN_BUTTON_EDIT_TEXT, 20, 20, 600, 320, "A newer version exists.");
  // Shares its row with the Download button but starts at x = 480, so a click at x = 90 cannot
  // reach it; Download covers 20 to 160.
  win.AddPushButtonToWindow(480, 360, 140, 20, "Close", PressOnly);
  static char download[] = "download";
  win.SetContextsForAllCallbacks(download);
  win.AddPushButtonToWindow(20, 360, 140, 20, "Download", PressAndQuit);
  // Look for the window until it is there (a search fails when another
  // program's window goes meanwhile); then raise it and click 70 pixels
  // right and 10 down from the button's corner, again until the dialog has
  // ended (another program's window may have been in the way).
  const std::string ended_file = dir.File("ended");
  // The command starts at once on its own thread while this one pumps the dialog. Its exit status
  // tells the failures apart: 2 when the window was not found, 1 when the clicks ran out before
  // the dialog ended, 0 when the file appeared.
  Background click(
      "sh -c 'W=; for i in $(seq 80); do W=$(xdotool search --onlyvisible --name \"^Quobe SWin click$\" "
      "2>/dev/null | head -1); [ -n \"$W\" ] && break; sleep 0.25; done; [ -n \"$W\" ] || exit 2; "
      "for i in $(seq 40); do [ -e " + ended_file + " ] && exit 0; "
      "xdotool windowraise $W mousemove --window $W 90 370 click 1 2>/dev/null; sleep 0.5; done; exit 1'");
  // The pass runs inside the condition, because its answer is what ends the wait, so there is
  // nothing left to pump. The 25 s outlast the 20 s limit on the command.
  bool ended = systest::PumpUntil([&] { return !win.ProcessAnyWindowsMessages(); }, [] {}, 25);
  // Written whether or not the dialog ended, and before ExitStatus joins the thread: the script
  // stops clicking when it sees this file.
  testsupport::WriteFile(ended_file, "1");
  EXPECT_EQ(click.ExitStatus(), 0);
  EXPECT_TRUE(ended);
  // Repeated clicks add no second entry, since no pass runs after the one that answered 0.
  EXPECT_EQ(presses, std::vector<std::string>{"download"});
}

}  // namespace
