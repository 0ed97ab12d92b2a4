// The screen registry and the screen manager with controllers and hooks
// that log their calls: order of the calls, back links, reloads, the
// turn-on and turn-off modes, popups closed by a change, and screen changes
// made from inside a button's callback (click, Return, double click).
#include <functional>
#include <string>
#include <vector>

#include "EngMisc.h"
#include "MWinScreens.h"
#include "MWinTestSupport.h"

using testsupport::LogHas;

namespace {

// Four-character literals pack into one integer, which EngGetFourCharIDAsString turns back into
// text such as "SCRA" for the log. kUnknown is left out of SetupProgramScreens, so looking it up
// has to fail.
const euint kA = 'SCRA', kB = 'SCRB', kC = 'SCRC', kUnknown = 'NONE';

// A screen: one collection with one window and a push button "GO"; every
// call is logged as "<name>:<call>".
class LogController : public MWinCollectionController {
 public:
  // The log is borrowed and shared by the three controllers and the hooks, so a single vector
  // shows their calls in true order.
  LogController(const char* name, std::vector<std::string>* log) : name_(name), log_(log) {}
  char CreateCollection(MWin* mw) override {
    Log("Create");
    mw_ = mw;
    // Counted before this screen adds its own collection, so the number is what the previous
    // screen left behind; 0 means that all of it was deleted first.
    collections_at_create = mw->GetDesktop()->GetNumCollections();
    MWinCollection* c = mw->GetDesktop()->AddCollection(name_.c_str());
    MWinWindowCreateInfo info = mwintest::WindowInfo(100, 100, 300, 200);
    MWinWindow* w = c->AddWindow("W", &info);
    w->SetController(this);
    go = w->AddButton("GO", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, "Go", 10, 10, 100, 30);
    return 1;
  }
  void RemoveVars() override {
    // Reads the popup state at the moment the old screen is told to stop, which the test could not
    // see afterwards. mw_ is null until CreateCollection has run, hence the -1. The button goes
    // away with its collection, so the pointer to it is dropped here.
    Log("RemoveVars");
    popup_on_at_remove = mw_ ? mw_->PopupIsOn() : -1;
    go = nullptr;
  }
  void StartingCB(void* parameter) override { Log(parameter ? "Starting(param)" : "Starting(null)"); }
  void TickCB() override {
    // Off by default, so tests that call Tick don't get extra entries in their expected logs.
    if (log_ticks) Log("Tick");
  }
  void RenderCB(MWinRenderStage stage) override { Log("Render" + std::to_string(stage)); }
  // The entry is logged before on_button runs, so it precedes the entries of a screen change made
  // there. That change can remove the button, so the arguments are not touched afterwards; the
  // controller itself lives on as a member of LogScreens.
  char ButtonsCallback(MWinButton*, MWinButtonCallbackInfo*) override {
    Log("Button");
    if (on_button) on_button();
    return 1;
  }
  void Log(const std::string& what) { log_->push_back(name_ + ":" + what); }

  MWinButton* go = nullptr;
  std::function<void()> on_button;
  // -1 can be no real count, so a test that reads it can tell that CreateCollection never ran.
  int collections_at_create = -1;
  int popup_on_at_remove = -1;
  bool log_ticks = false;

 private:
  std::string name_;
  std::vector<std::string>* log_;
  MWin* mw_ = nullptr;
};

class LogScreens : public MWinScreens {
 public:
  LogScreens(MWin* mw, std::vector<std::string>* log)
      : MWinScreens(mw, 0), a("A", log), b("B", log), c("C", log), log_(log) {}
  char SetupProgramScreens() override {
    return (AddScreen(kA, &a) && AddScreen(kB, &b) && AddScreen(kC, &c)) ? 1 : 0;
  }
  void PreScreensStartCB() override { log_->push_back("hook:PreStart"); }
  void PostScreensStartCB(euint id) override { log_->push_back(std::string("hook:PostStart:") + Name(id)); }
  void PreScreenChangeCB() override { log_->push_back("hook:PreChange"); }
  void PostScreenChangeCB(euint id) override { log_->push_back(std::string("hook:PostChange:") + Name(id)); }
  void PostScreensFinishCB() override { log_->push_back("hook:Finish"); }
  static std::string Name(euint id) { return id ? EngGetFourCharIDAsString(id) : "0"; }
  // Declared before log_ and therefore constructed before it, which is why the constructor hands
  // them its parameter and not the member.
  LogController a, b, c;

 private:
  std::vector<std::string>* log_;
};

class Screens : public mwintest::MWinTest {
 protected:
  void SetUp() override {
    MWinTest::SetUp();
    // mw is used here, so the base SetUp has to run first; TearDown goes the other way and deletes
    // the screens before the toolkit's own teardown.
    screens = new LogScreens(mw, &log);
    ASSERT_EQ(screens->SetupAllScreens(), 1);
  }
  void TearDown() override {
    delete screens;
    MWinTest::TearDown();
  }
  std::string Current() { return LogScreens::Name(screens->GetCurrentScreen()); }

  std::vector<std::string> log;
  LogScreens* screens = nullptr;
};

TEST_F(Screens, StartGotoAndTheCallOrder) {
  screens->StartScreen(kA, -1);
  // No RemoveVars at the start, since no screen was running. In the change to B below, A's
  // RemoveVars comes even before the PreChange hook, and PostChange comes last, after StartingCB.
  std::vector<std::string> expected = {"hook:PreStart", "hook:PreChange", "A:Create", "A:Starting(null)",
                                       "hook:PostChange:SCRA"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(mw->AreScreensOn(), 1);
  EXPECT_EQ(mw->GetCurrentScreen(), kA);
  log.clear();
  int parameter = 0;
  screens->GotoScreen(kB, &parameter);
  expected = {"A:RemoveVars", "hook:PreChange", "B:Create", "B:Starting(param)", "hook:PostChange:SCRB"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(screens->b.collections_at_create, 0) << "the old screen's collections are gone";
  EXPECT_EQ(mw->GetPreviousScreen(), kA);
  EXPECT_EQ(mw->GetFromScreen(), kA);

  // An unknown screen: logged, the current one keeps running.
  log.clear();
  screens->GotoScreen(kUnknown, nullptr);
  EXPECT_TRUE(LogHas("Screen [NONE] not found."));
  // An empty log shows that the ID is looked up before anything is stopped: B got no RemoveVars
  // and no hook ran.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Current(), "SCRB");
  EXPECT_NE(mw->GetCollectionFromID("B", 0), nullptr);

  log.clear();
  screens->Tick();
  screens->Render(MWIN_RENDER_STAGE_AFTER_MAIN);
  EXPECT_EQ(log, std::vector<std::string>{"B:Render1"});
  screens->End(-1);
  EXPECT_EQ(mw->AreScreensOn(), 0);
  EXPECT_EQ(mw->IsOn(), 1) << "the toolkit was on before the screens";
  EXPECT_EQ(mw->GetDesktop()->GetNumCollections(), 0);
}

TEST_F(Screens, BackLinks) {
  screens->StartScreen(kA, -1);
  screens->GotoScreen(kB, nullptr);
  screens->GotoScreen(kC, nullptr);
  // The path is A, B, C. Going back to B must not make C its back link, or the next GoBack would
  // return to C and never reach A. GetFromScreen does change each time: it names the screen just
  // left.
  screens->GoBack();
  EXPECT_EQ(Current(), "SCRB");
  EXPECT_EQ(mw->GetFromScreen(), kC);
  EXPECT_EQ(mw->GetPreviousScreen(), kA) << "B keeps its own back link";
  screens->GoBack();
  EXPECT_EQ(Current(), "SCRA");
  EXPECT_EQ(mw->GetPreviousScreen(), 0u) << "A's back link is left as it was";
  EXPECT_EQ(mw->GetFromScreen(), kB);
  log.clear();
  screens->GoBack();
  EXPECT_TRUE(LogHas("Screen ["));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Current(), "SCRA");
  EXPECT_NE(mw->GetCollectionFromID("A", 0), nullptr) << "A keeps running";

  // An ID that is not registered is refused and the link stays 0, while kC, which is registered,
  // is accepted.
  screens->SetPreviousScreen(kUnknown);
  EXPECT_EQ(mw->GetPreviousScreen(), 0u);
  screens->SetPreviousScreen(kC);
  EXPECT_EQ(mw->GetPreviousScreen(), kC);
}

TEST_F(Screens, ReloadRebuildsTheCurrentScreen) {
  screens->StartScreen(kA, -1);
  MWinCollection* before = mw->GetCollectionFromID("A", 0);
  // A collection that A did not create, to show that a reload clears the whole desktop and not
  // just the screen's own part.
  AddCollection("OTHER");
  log.clear();
  screens->ReloadCurrentScreen();
  std::vector<std::string> expected = {"A:RemoveVars", "hook:PreChange", "A:Create", "A:Starting(null)",
                                       "hook:PostChange:SCRA"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(screens->a.collections_at_create, 0) << "every collection was deleted in between";
  EXPECT_NE(mw->GetCollectionFromID("A", 0), nullptr);
  EXPECT_EQ(mw->GetCollectionFromID("OTHER", 0), nullptr);
  (void)before;
}

TEST_F(Screens, GotoClosesAPopupWithoutItsCallback) {
  screens->StartScreen(kA, -1);
  // Static, so the lambda can reach it without a capture; set to 0 again because it outlives a
  // single run of the test.
  static int answers = 0;
  answers = 0;
  ASSERT_EQ(mw->PopupMessage(nullptr, "x", [](MWin*, char, void*) { answers++; }, nullptr), 1);
  screens->GotoScreen(kB, nullptr);
  EXPECT_TRUE(LogHas("Called when a popup was on. Turning popup off..."));
  EXPECT_EQ(screens->a.popup_on_at_remove, 0) << "closed before the old screen stopped";
  EXPECT_EQ(mw->PopupIsOn(), 0);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(Current(), "SCRB");
}

TEST_F(Screens, TurnOnModes) {
  struct Row {
    char mode;
    char toolkit_on_before;
    char screens_on_after;
    signed char started;
  };
  // Mode 0 never starts the toolkit, so with the toolkit off the screens stay off. Mode 1 counts
  // as having started it even when it was already on. Mode -1 starts it only when it is off, so
  // started is 0 in the fifth row and 1 in the sixth.
  const Row rows[] = {
      {0, 1, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 1}, {-1, 1, 1, 0}, {-1, 0, 1, 1},
  };
  for (const Row& r : rows) {
    std::string name = "mode " + std::to_string(r.mode) + (r.toolkit_on_before ? ", on" : ", off");
    // Each row inherits the toolkit state the row before it left, so it is first brought to the
    // state this row asks for.
    if (r.toolkit_on_before && !mw->IsOn()) mw->Startup();
    if (!r.toolkit_on_before && mw->IsOn()) mw->Shutdown();
    EngScreens* registry = screens->GetRegistry();
    ASSERT_EQ(registry->SetCurrentScreenID(kA), 1);
    registry->TurnOn(r.mode);
    EXPECT_EQ(registry->AreOn(), r.screens_on_after) << name;
    EXPECT_EQ(mw->IsOn(), r.screens_on_after || r.toolkit_on_before) << name;
    EXPECT_EQ(registry->GetToolkitStarted(), r.started) << name;
    if (r.mode == 0 && !r.toolkit_on_before) {
      EXPECT_TRUE(LogHas("MWin is not on")) << name;
    }
    registry->TurnOff(0);
    if (!registry->AreOn()) registry->TurnOff(0);
  }
}

TEST_F(Screens, TurnOffModes) {
  struct Row {
    char toolkit_on_before;  // before TurnOn(-1)
    char mode;
    char toolkit_on_after;
    euint current_after;
  };
  // Mode 0 leaves the toolkit on although TurnOn(-1) started it, 1 shuts it down, and 2 also
  // clears the current screen. Mode -1 undoes just what TurnOn did: off before ends off, on before
  // stays on.
  const Row rows[] = {
      {0, 0, 1, kA}, {0, 1, 0, kA}, {0, 2, 0, 0}, {0, -1, 0, kA}, {1, -1, 1, kA},
  };
  for (const Row& r : rows) {
    std::string name = "mode " + std::to_string(r.mode) + (r.toolkit_on_before ? " after on" : " after off");
    if (r.toolkit_on_before && !mw->IsOn()) mw->Startup();
    if (!r.toolkit_on_before && mw->IsOn()) mw->Shutdown();
    EngScreens* registry = screens->GetRegistry();
    // Set again for every row, because the row with mode 2 leaves the current screen at 0.
    ASSERT_EQ(registry->SetCurrentScreenID(kA), 1);
    ASSERT_EQ(registry->TurnOn(-1), 1);
    ASSERT_EQ(registry->AreOn(), 1) << name;
    registry->TurnOff(r.mode);
    EXPECT_EQ(registry->AreOn(), 0) << name;
    EXPECT_EQ(mw->IsOn(), r.toolkit_on_after) << name;
    EXPECT_EQ(registry->GetCurrentScreenID(), r.current_after) << name;
    // -1 means that no turn-on is in effect, as distinct from 0, where the screens are on but did
    // not start the toolkit.
    EXPECT_EQ(registry->GetToolkitStarted(), -1) << name;
  }
}

TEST_F(Screens, StartOrGotoAndTheMainTick) {
  screens->StartOrGotoScreen(kB);
  EXPECT_EQ(Current(), "SCRB");
  screens->StartOrGotoScreen(kC);
  EXPECT_EQ(Current(), "SCRC");
  EXPECT_EQ(mw->GetPreviousScreen(), kB);
  // The tick: the controller's, then the toolkit's (a queued message runs).
  screens->c.log_ticks = true;
  static int clicks = 0;
  clicks = 0;
  screens->c.on_button = [] { clicks++; };
  MWinWindow* w = mw->GetWindowFromIDs("C", "W", 1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->SendButtonCallCallbackMessage(screens->c.go, 1), 1);
  // Cleared after the message was queued, so C:Button in the log proves that the callback ran
  // inside Tick and not when it was sent.
  log.clear();
  EXPECT_EQ(screens->Tick(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"C:Tick", "C:Button"}));
  EXPECT_EQ(clicks, 1);
}

// A button callback that changes the screen: nothing of the old screen is
// touched afterwards, no click is played, the new screen runs.
TEST_F(Screens, ChangingTheScreenFromInsideACallback) {
  struct Path {
    const char* name;
    // The button passed in is removed while press runs, so a path must not use it after the step
    // that fires the callback.
    std::function<void(MWinButton*)> press;
  };
  const Path paths[] = {
      {"click", [this](MWinButton* go) { ClickOn(go); }},
      {"Return through the queue",
       [this](MWinButton* go) {
         go->SetDefaultButtonForParentWindow();
         MoveOnto(go);
         EXPECT_EQ(in.Key(MWIN_KEY_RETURN), 1);
         EXPECT_EQ(Current(), "SCRA") << "not before the next tick";
         in.Tick();
       }},
      {"double click",
       [this](MWinButton* go) {
         MoveOnto(go);
         in.DoubleClick(0);
       }},
      {"a direct call",
       [this](MWinButton* go) {
         MWinEntry entry(mw);
         // ButtonsCallback itself returns 1; the 0 is how CallCallback tells its caller that the
         // button no longer exists.
         EXPECT_EQ(go->CallCallback(), 0) << "the button is gone";
       }},
  };
  for (const Path& p : paths) {
    // Ends the B left by the previous path, so that each path begins on a newly built A. On the
    // first pass no screen is running yet.
    screens->End(0);
    screens->StartScreen(kA, -1);
    ASSERT_EQ(Current(), "SCRA") << p.name;
    LogScreens* s = screens;
    screens->a.on_button = [s] { s->GotoScreen(kB, nullptr); };
    sounds.events.clear();
    // go is read only now, since StartScreen has just created a new button and the earlier pointer
    // was reset by RemoveVars.
    p.press(screens->a.go);
    EXPECT_EQ(Current(), "SCRB") << p.name;
    EXPECT_EQ(sounds.Count(MWIN_SOUND_CLICK), 0) << p.name;
    EXPECT_EQ(mw->GetCollectionFromID("A", 0), nullptr) << p.name;
    EXPECT_NE(mw->GetCollectionFromID("B", 0), nullptr) << p.name;
  }
}

}  // namespace
