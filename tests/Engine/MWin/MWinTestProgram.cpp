// The toolkit tests' program: the recording test game's program object and
// main window, with the toolkit's input routed through the program.
#include "EngMain.h"
#include "EngWindow.h"
#include "MWinFonts.h"
#include "MWinTestSupport.h"
#include "TestGame.h"

namespace mwintest {

static MWin* input_toolkit = nullptr;

// Returns what the toolkit answered, and logs only what it did not take: a key event of type 5
// with key 65 that comes back as 0 is logged as "5:65". With no toolkit set the answer is 0, so
// every event counts as having reached the game.
static char ToolkitInput(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) {
  char r = input_toolkit ? input_toolkit->ProcessInput(type, p1, p2) : 0;
  if (!r) ReachedGame().push_back(std::to_string(type) + ":" + std::to_string(p1.i));
  return r;
}

void SetToolkitForInput(MWin* mw) { input_toolkit = mw; }

// The order matters: the fake cursor and the input hook are in place before the main window is
// made, and the size comes last because SetWindowSize does nothing while there is no main window.
void StartProgram(int width, int height) {
  TestGameReset();
  InstallFakeCursor();
  test_game.on_input = ToolkitInput;
  ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
  ASSERT_EQ(EngMainCreateMainWindow(), 1);
  SetWindowSize(width, height);
}

// The toolkit pointer goes first, so input reported while the program is being deleted is not
// passed to a toolkit.
void StopProgram() {
  input_toolkit = nullptr;
  MainExitAndDeleteMainProgram(0);
}

// ---- Fixture ------------------------------------------------------------------------------

MWinCollection* MWinTest::AddCollection(const char* id) { return mw->GetDesktop()->AddCollection(id); }

MWinWindow* MWinTest::AddWindow(MWinCollection* c, const char* id, float x, float y, float w, float h, char title_bar,
                                int type) {
  MWinWindowCreateInfo info = WindowInfo(x, y, w, h, title_bar, type);
  return c->AddWindow(id, &info);
}

// The ID doubles as the button's text.
MWinButton* MWinTest::AddPush(MWinWindow* w, const char* id, float x, float y, float width, float height,
                              MWIN_BUTTON_PLAIN_CB cb) {
  return w->AddButton(id, MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, id, x, y, width, height, cb);
}

MWinButton* MWinTest::AddButton(MWinWindow* w, const char* id, MWinButtonType kind, float x, float y, float width,
                                float height) {
  return w->AddButton(id, kind, MWIN_TEXBUT_DEFAULT, id, x, y, width, height);
}

int MWinTest::AddMainFont() { return mw->GetFonts()->AddUserFontPointer("Main", font.Get()); }

// Aims at the centre in virtual units: an actual area of 100,100,200,30 gives 200,115.
void MWinTest::MoveOnto(MWinButton* b) {
  const MWinArea* a = b->GetActualArea();
  in.Move(a->x + a->width * 0.5f, a->y + a->height * 0.5f);
}

char MWinTest::ClickOn(MWinButton* b) {
  MoveOnto(b);
  in.Press(0);
  return in.Release(0);
}


void MWinTest::SetUp() {
  OwnLogTest::SetUp();
  StartProgram(640, 480);
  // The key states are global and outlast a test, so a Command or Shift left held would change
  // what typing does in the next one.
  for (int i = 0; i < 256; i++) eng_key_down[i] = 0;
  mw = new MWin(nullptr);
  // Routing is set up before Startup, so input that Startup causes already finds the toolkit.
  SetToolkitForInput(mw);
  in.SetToolkit(mw);
  sounds.Attach(mw);
  mw->Startup();
}

void MWinTest::TearDown() {
  // Cut off before the delete, so the program cannot call into a toolkit that is going away.
  SetToolkitForInput(nullptr);
  delete mw;
  mw = nullptr;
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
  // Reset after the check, so buttons left over by one test do not fail the tests after it.
  MWinButton::total_buttons_created = 0;
  StopProgram();
  OwnLogTest::TearDown();
}

// ---- The control kinds' fixture ---------------------------------------------------------

void MWinKindTest::SetUp() {
  MWinTest::SetUp();
  BindStandardSlots(mw, dir.Path());
  ASSERT_EQ(AddMainFont(), 0);
  MWinLayoutSettings* l = Layout();
  l->text_margin = 4;
  l->text_scale_x = 1;
  l->text_scale_y = 1;
  l->std_button_height = 20;
  // The lines above change the design layout; this brings the toolkit's working copy up to date
  // before the window is made.
  LayoutChanged();
  draw.Install();
  collection = AddCollection("C");
  window = AddWindow(collection, "W", 0, 0, 640, 480);
  ASSERT_NE(window, nullptr);
}

void MWinKindTest::TearDown() {
  draw.Uninstall();
  MWinTest::TearDown();
}

MWinButton* MWinKindTest::Add(const char* id, MWinButtonType kind, float x, float y, float w, float h,
                              const char* text) {
  MWinButton* b = window->AddButton(id, kind, MWIN_TEXBUT_DEFAULT, text, x, y, w, h);
  if (b) b->SetFont("Main");
  return b;
}

void MWinKindTest::Frame() {
  draw.Clear();
  mw->RenderMain();
  mw->RenderPopups();
}

// The blank after the number ends the match, so slot 2 does not also collect the lines of slot 28.
std::vector<std::string> MWinKindTest::SlotLines(int slot) { return draw.Lines("texbut " + std::to_string(slot) + " "); }

}  // namespace mwintest
