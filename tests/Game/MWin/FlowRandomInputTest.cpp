// Random input through the game's own entry points: clicks on the controls
// of the screen shown and on random points, the keys Escape, Space, Return
// and Tab, and ticks of a moving clock, so that fades run while the input
// comes. The menus, the toolkit, the game flow and play are the game's own;
// a player is loaded and the built-in puzzles are read. After every step
// the flow must hold together: a game in play or paused is of the chosen
// type, CONTINUE GAME LATER saves a game of the first three types, QUIT
// GAME leads to the set-up screen of the game's type, and no popup is left
// where it cannot be answered.
#include <SDL.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngEvents_LINUX.h"
#include "EngMain.h"
#include "EngRandom.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "Game.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTestSupport.h"
#include "MWinWindow.h"
#include "Main.h"
#include "MenusFixture.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "SaveGame.h"
#include "User.h"
#include "UserInfo.h"
#include "Various.h"

namespace {

const double kFrame = 1.0 / 60.0;

// A small generator of our own, so a seed gives the same run everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return static_cast<uint32_t>(s_ >> 32);
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint64_t s_;
};

char NoPageOpened(const char*) { return 1; }

// The system's random bytes, which seed every new game's draws, from the
// run's own seed, so that a seed plays the same games each time.
uint64_t system_bytes_state = 1;
int SeededSystemSource(void* buffer, size_t size, int) {
  unsigned char* out = static_cast<unsigned char*>(buffer);
  for (size_t i = 0; i < size; i++) {
    system_bytes_state ^= system_bytes_state << 13;
    system_bytes_state ^= system_bytes_state >> 7;
    system_bytes_state ^= system_bytes_state << 17;
    out[i] = static_cast<unsigned char>(system_bytes_state >> 56);
  }
  return 0;
}

struct Keyboard {
  SDL_Keycode sym;
  Uint32 character;
  const char* name;
};
const Keyboard kKeys[] = {
    {SDLK_ESCAPE, 27, "Escape"}, {SDLK_SPACE, ' ', "Space"}, {SDLK_RETURN, 13, "Return"}, {SDLK_TAB, 9, "Tab"}};

// Controls that lead out of what is tested here: to another player, out of
// the program, to the other games, to the online score lists and into the
// puzzle editor. They are kept hidden, so that no click, Tab, Return or
// Space reaches them.
bool Avoided(const std::string& id) {
  static const char* const kAvoided[] = {"Player",       "Exit",        "OtherGames", "OnlineScores", "SubmitScore",
                                         "UpdateScores", "ScoresRange", "Send",       "Logs"};
  for (const char* a : kAvoided)
    if (id == a) return true;
  return false;
}

class FlowRandomInput : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    eng_main_device = &device_;
    eng_main_current_time = 1000.0;
    eng_main_frames_per_second = static_cast<float>(kFrame);
    eng_main_window_windowed = 1;
    VariousSetUrlOpenerForTests(NoPageOpened);
    PuzzlesSetBuiltInFolder(QUOBE_RESOURCES_DIR "/Puzzles");
    // One puzzle of the player's own, made from the first built-in one.
    std::string own = testsupport::ReadFile(QUOBE_RESOURCES_DIR "/Puzzles/easy_01.bpz");
    const size_t type_line = own.find("TYPE: 2");
    ASSERT_NE(type_line, std::string::npos);
    own.replace(type_line, 7, "TYPE: 3");
    testsupport::WriteFile(std::string(PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1)) + "/ROCKS.bpz", own);
    PuzzlesLoadAllPuzzles();
    ASSERT_EQ(num_my_puzzles, 1);
    ASSERT_EQ(g_user->CreateNewUser("Rita", "GB"), 1);
    // As the game starts: the menus from black, then the new player's
    // title menu, no game played yet.
    g_menus_fading = 0;
    g_menus_cur_fade_level = 0.0f;
    game_type = GT_ARCADE;
    game_over = 0;
    srand(1);
    GameStartupEnterMenus();
    GameAfterUserCreatedOrLoaded(1, 0);
    ASSERT_EQ(Screen(), SELECT_SCREEN_ID);
  }
  void TearDown() override {
    g_menus_fading = 0;
    g_menus_faded_out_cb1 = g_menus_faded_out_cb2 = nullptr;
    g_menus_cur_fade_level = 1.0f;
    if (g_user) g_user->Unload();
    VariousSetUrlOpenerForTests(nullptr);
    EngRandomSetSystemSource(nullptr);
    MenusTest::TearDown();
    if (eng_main_device == &device_) eng_main_device = nullptr;
  }

  static MWin* Toolkit() { return GameGetMWin(); }
  static bool MenusOn() { return EngToolkitIsOn(Toolkit()) != 0; }
  // The screen shown, "play" while the game is played.
  static std::string Where() {
    std::string where = MenusOn()                 ? ScreenName(Screen())
                        : PuzzlesCreatingPuzzle() ? "editor"
                        : PuzzlesTestingMode()    ? "test run"
                        : game_type >= GT_ARCADE && game_type <= GT_MY_PUZZLES
                            ? std::string("play ") + game_type_strs[game_type]
                            : "play";
    if (g_menus_fading) where += g_menus_fading_dir ? " (fading out)" : " (fading in)";
    return where;
  }

  // ---- Input as the engine delivers it ----

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; i++) {
      eng_main_current_time = eng_main_current_time.load() + kFrame;
      program.TickCB();
    }
  }
  // Ticks until no fade runs (at most ten seconds).
  void TickOutTheFade() {
    for (int i = 0; i < 600 && g_menus_fading; i++) Tick();
  }
  void MoveTo(float x, float y) {
    mwintest::SetCursorPixels(static_cast<int>(x), static_cast<int>(y));
    EngInputParm1 a;
    EngInputParm2 b;
    a.f = x;
    b.f = y;
    program.InputCB(ENG_INPUT_MOUSE_MOVE, a, b);
  }
  void Button(char down) {
    SDL_MouseButtonEvent e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button = SDL_BUTTON_LEFT;
    e.clicks = 1;
    EngWindow_HandleMousePressEvent_LINUX(window.get(), &e);
  }
  void Click(float x, float y, int held_frames) {
    MoveTo(x, y);
    Button(1);
    Tick(held_frames);
    Button(0);
  }
  void Key(SDL_Keycode sym, Uint32 character, int held_frames) {
    EngKeyEvent_LINUX e = {sym, 0, character};
    EngWindow_HandleKeyEvent_LINUX(window.get(), &e, 1);
    Tick(held_frames);
    EngWindow_HandleKeyEvent_LINUX(window.get(), &e, 0);
  }

  // ---- The controls one can click ----

  // Every visible, enabled control of the shown collections (the popup's
  // alone while one is shown), with its centre.
  struct Target {
    std::string id;
    float x, y;
  };
  static std::vector<Target> Targets() {
    std::vector<Target> out;
    MWin* mw = Toolkit();
    if (!mw || !EngToolkitIsOn(mw) || !mw->GetDesktop()) return out;
    _MWinPopupState* popup = mw->GetPopupState();
    for (MWinCollection* c = mw->GetDesktop()->GetFirstCollection(); c; c = c->GetNext()) {
      if (mw->PopupIsOn() && c != popup->collection) continue;
      for (MWinWindow* w = c->GetFirstWindow(); w; w = w->GetNext()) {
        if (!w->IsShown()) continue;
        for (MWinButton* b = w->GetFirstButton(); b; b = b->GetNext()) {
          if (!b->IsVisible() || !b->IsEnabled() || b->IsInternal()) continue;
          const std::string id = b->GetID() ? b->GetID() : "";
          const MWinArea* a = b->GetActualArea();
          out.push_back({id, a->x + a->width * 0.5f, a->y + a->height * 0.5f});
        }
      }
    }
    return out;
  }
  // Clicks the control `id` of the screen shown and lets a frame pass (the
  // toolkit answers a click in its next tick); false when it is not there.
  bool ClickOn(const std::string& id) {
    for (const Target& t : Targets()) {
      if (t.id != id) continue;
      Click(t.x, t.y, 1);
      Tick();
      return true;
    }
    return false;
  }

  // ---- Scripted steps ----

  // "click <control>", "key <Escape|Space|Return|Tab>" or "fade" (ticks
  // until no fade runs); false when the control is not shown.
  bool Do(const std::string& action) {
    if (action == "fade") {
      TickOutTheFade();
      return true;
    }
    if (action.rfind("click ", 0) == 0) return ClickOn(action.substr(6));
    for (const Keyboard& k : kKeys) {
      if (action == std::string("key ") + k.name) {
        Key(k.sym, k.character, 1);
        Tick();
        return true;
      }
    }
    ADD_FAILURE() << "no such step: " << action;
    return false;
  }
  // From the title menu into play with a new game of `type` (the title
  // menu's button of that type).
  void StartGame(const char* type) {
    ASSERT_EQ(Screen(), SELECT_SCREEN_ID);
    ASSERT_TRUE(Do(std::string("click ") + type));
    ASSERT_TRUE(Do("click StartGame"));
    ASSERT_TRUE(Do("fade"));
    ASSERT_FALSE(MenusOn()) << Where();
  }
  // From play to the pause screen, once the level has started.
  void Pause() {
    ASSERT_FALSE(MenusOn());
    for (int i = 0; i < 600 && LevelsBusy(); i++) Tick();
    ASSERT_TRUE(Do("key Escape"));
    ASSERT_TRUE(Do("fade"));
    ASSERT_TRUE(MenusOn());
    ASSERT_EQ(Screen(), PAUSE_SCREEN_ID);
  }

  // ---- One random step ----

  // Where a step started.
  struct Before {
    euint screen;  // 0 in play
    bool leaving;  // the menus were being left for play
    bool popup;    // a popup was shown
  };
  static Before Now() {
    Before b;
    b.screen = MenusOn() ? Screen() : 0;
    b.leaving = g_menus_fading && g_menus_fading_dir && g_menus_faded_out_cb1 == GameDoLeavingMenus;
    b.popup = Toolkit() && Toolkit()->PopupIsOn();
    return b;
  }
  struct Done {
    std::string said;     // what was done, for the trail
    std::string control;  // the control clicked, if any
  };
  static void HideAvoided() {
    MWin* mw = Toolkit();
    if (!mw || !EngToolkitIsOn(mw) || !mw->GetDesktop()) return;
    for (MWinCollection* c = mw->GetDesktop()->GetFirstCollection(); c; c = c->GetNext())
      for (MWinWindow* w = c->GetFirstWindow(); w; w = w->GetNext())
        for (MWinButton* b = w->GetFirstButton(); b; b = b->GetNext())
          if (b->GetID() && Avoided(b->GetID()) && b->IsVisible()) b->Hide();
  }
  Done Step(Rng& rng) {
    HideAvoided();
    Done done;
    std::ostringstream say;
    say << Where() << ": ";
    const int what = rng.Below(100);
    if (what < 30) {
      const int frames = 1 + rng.Below(30);
      say << "tick " << frames;
      Tick(frames);
    } else if (what < 70) {
      std::vector<Target> t = Targets();
      const int held = rng.Below(3);
      if (what < 60 && !t.empty()) {
        const Target& pick = t[rng.Below(static_cast<int>(t.size()))];
        done.control = pick.id;
        say << "click " << pick.id;
        Click(pick.x, pick.y, held);
      } else {
        const float x = static_cast<float>(rng.Below(640));
        const float y = static_cast<float>(rng.Below(480));
        say << "click " << x << "," << y;
        Click(x, y, held);
      }
    } else if (what < 78) {
      const float x = static_cast<float>(rng.Below(640));
      const float y = static_cast<float>(rng.Below(480));
      say << "move " << x << "," << y;
      MoveTo(x, y);
    } else {
      const Keyboard& k = kKeys[rng.Below(4)];
      const int held = rng.Below(4);
      say << "key " << k.name << " held " << held;
      Key(k.sym, k.character, held);
    }
    // The frame in which the input came.
    if (what >= 30) Tick();
    done.said = say.str();
    return done;
  }

  // ---- What must hold ----

  // Empty when all holds after `done` (started at `before`), else what
  // does not.
  std::string Broken(const Before& before, const Done& done) {
    std::ostringstream bad;
    MWin* mw = Toolkit();
    // Play, but not the editor, nor the way back from it or from play to
    // the menus (the toolkit is off then, and nothing can choose a type).
    const bool in_play = !MenusOn() && !PuzzlesCreatingPuzzle() && !GameIsGameEnteringMenus();
    const bool paused = MenusOn() && Screen() == PAUSE_SCREEN_ID;
    if ((in_play || paused) && options.chosen_type != game_type)
      bad << "a game of type " << game_type << " runs but type " << static_cast<int>(options.chosen_type)
          << " is chosen; ";
    if (MenusOn() && !screens.AreScreensOn()) bad << "the menus are on without a screen; ";
    if (mw && mw->PopupIsOn()) {
      _MWinPopupState* p = mw->GetPopupState();
      if (!MenusOn()) bad << "a popup is on in play: " << PopupText() << "; ";
      if (!p->collection || !p->ok_button || !p->ok_button->IsVisible()) bad << "a popup that cannot be answered; ";
    }
    // The pause screen's buttons, pressed while it took input.
    if (before.screen == PAUSE_SCREEN_ID && !before.leaving && !before.popup) {
      const euint now = MenusOn() ? Screen() : 0;
      if (done.control == "Save" && game_type <= GT_PUZZLE) {
        char path[SAVE_GAME_PATH_SIZE];
        if (now != SELECT_SCREEN_ID || !SaveGameGetFileName(0, path, sizeof(path)) || !testsupport::FileExists(path) ||
            !options.saved_game[game_type])
          bad << "CONTINUE GAME LATER did not keep the game (" << PopupText() << "); ";
      }
      if (done.control == "Quit" && (now != MAIN_SCREEN_ID || options.chosen_type != game_type))
        bad << "QUIT GAME led to " << ScreenName(now) << " of type " << static_cast<int>(options.chosen_type) << "; ";
    }
    return bad.str();
  }

  // Runs `steps` random steps from `seed`; on the first broken rule, says
  // what broke and the steps that led there.
  void Run(uint64_t seed, int steps) {
    Rng rng(seed);
    system_bytes_state = seed * 0xD1B54A32D192ED03ull + 7;
    EngRandomSetSystemSource(SeededSystemSource);
    std::vector<std::string> trail;
    for (int i = 0; i < steps; i++) {
      const Before before = Now();
      const Done done = Step(rng);
      trail.push_back(done.said);
      const std::string broken = Broken(before, done);
      if (broken.empty()) continue;
      std::ostringstream all;
      const size_t first = trail.size() > 60 ? trail.size() - 60 : 0;
      for (size_t j = first; j < trail.size(); j++) all << "  " << j << ": " << trail[j] << "\n";
      FAIL() << "seed " << seed << ", step " << i << ": " << broken << "\nthe last steps:\n" << all.str();
    }
  }

  EngDevice device_{nullptr};
  mwintest::FakeClipboard clipboard_;
};

// What the random runs found, step by step: while the screen darkens towards
// play, the menus still took clicks and keys, so a screen reached then (the
// title menu, a game type chosen there) was ended at black for play of the
// game asked before. That game then ran with another type chosen: it could
// not be kept for later ("PROBLEM SAVING GAME") and QUIT GAME led to the
// set-up screen of the other type.
TEST_F(FlowRandomInput, TheMenusBeingLeftForPlayTakeNoInput) {
  struct Case {
    const char* game;                // the title menu's button of the game played
    bool paused;                     // the steps start on its pause screen (else on its set-up screen)
    std::vector<std::string> steps;  // all while the screen darkens
  };
  const Case cases[] = {
      // As seeds 7, 8 and 10 found it.
      {"Strategic", true, {"click Resume", "click Save", "click Arcade"}},
      // As seed 12 found it (there from a My Puzzles game to ARCADE).
      {"Arcade", true, {"click Resume", "click Quit", "key Escape", "click Puzzle"}},
      // As seed 19 found it, from the set-up screen.
      {"Arcade", false, {"click StartGame", "key Escape", "click MyPuzzles"}},
  };
  TickOutTheFade();
  for (const Case& c : cases) {
    std::string name = c.game;
    for (const std::string& s : c.steps) name += ", " + s;
    SCOPED_TRACE(name);
    if (c.paused) {
      StartGame(c.game);
      Pause();
    } else {
      ASSERT_TRUE(Do(std::string("click ") + c.game));
    }
    const int chosen = options.chosen_type;
    for (const std::string& step : c.steps) Do(step);
    ASSERT_TRUE(Do("fade"));
    // The game asked for runs, of the type chosen for it.
    ASSERT_FALSE(MenusOn()) << Where();
    EXPECT_EQ(options.chosen_type, chosen);
    EXPECT_EQ(game_type, chosen);
    // It can be kept for later, and resumed from its own set-up screen...
    Pause();
    ASSERT_TRUE(Do("click Save"));
    EXPECT_EQ(PopupText(), "");
    ASSERT_EQ(Screen(), SELECT_SCREEN_ID);
    char path[SAVE_GAME_PATH_SIZE];
    ASSERT_EQ(SaveGameGetFileName(0, path, sizeof(path)), 1);
    EXPECT_TRUE(testsupport::FileExists(path)) << path;
    ASSERT_TRUE(Do(std::string("click ") + c.game));
    ASSERT_EQ(Screen(), PAUSE_SCREEN_ID) << "resumed";
    // ...and given up, back to that screen.
    ASSERT_TRUE(Do("click Quit"));
    ASSERT_EQ(Screen(), MAIN_SCREEN_ID);
    EXPECT_EQ(std::string(Btn("GameType")->GetTextP()), std::string(game_type_strs[chosen]) + " GAMES");
    ASSERT_TRUE(Do("key Escape"));
    ASSERT_EQ(Screen(), SELECT_SCREEN_ID);
  }
}

// Every seed here broke the flow within its 3000 steps while the menus
// being left still took input (the step in brackets; the same fault each
// time). Seeds 14 and 17 of the first twenty did not.
class FlowRandomSeed : public FlowRandomInput, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FlowRandomSeed, TheFlowHoldsTogether) { Run(GetParam(), 3000); }

INSTANTIATE_TEST_SUITE_P(FoundDrift, FlowRandomSeed,
                         ::testing::Values(1,     // (34) START, OPTIONS, back, MAIN MENU, PUZZLE
                                           2,     // (1273)
                                           3,     // (1857) RESUME, CONTINUE GAME LATER, PUZZLE
                                           4,     // (342) RESUME (Return), CONTINUE GAME LATER, HELP, back, ARCADE
                                           5,     // (187)
                                           6,     // (347)
                                           7,     // (2124) RESUME, CONTINUE GAME LATER, STRATEGIC
                                           8,     // (148) RESUME, CONTINUE GAME LATER, MY PUZZLES
                                           9,     // (1861)
                                           10,    // (82) RESUME, CONTINUE GAME LATER, Tab, Return
                                           11,    // (75)
                                           12,    // (791) RESUME, QUIT GAME, MAIN MENU (Escape), ARCADE
                                           13,    // (320)
                                           15,    // (348)
                                           16,    // (117)
                                           18,    // (2424)
                                           19,    // (379) START, MAIN MENU (Escape), STRATEGIC
                                           20));  // (190)

// A longer run (it broke at step 28 too); QUOBE_FLOW_SEED and
// QUOBE_FLOW_STEPS choose another.
TEST_F(FlowRandomInput, ALongRun) {
  const char* seed = getenv("QUOBE_FLOW_SEED");
  const char* steps = getenv("QUOBE_FLOW_STEPS");
  Run(seed ? strtoull(seed, nullptr, 10) : 20250101, steps ? atoi(steps) : 30000);
}

}  // namespace
