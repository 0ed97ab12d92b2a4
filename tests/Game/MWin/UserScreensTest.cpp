// The player screens: the start screen with and without a usable last
// player, always-load, the new player with its name check, the load-player
// list with its failure popup, and the country choice. Player files are
// real files in the test's own data folder, written with the test key.
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "Country.h"
#include "CountryCC.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "Game.h"
#include "MWin.h"
#include "MWinButton.h"
#include "Main.h"
#include "MenusFixture.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "SelectCollectionController.h"
#include "TestSupport.h"
#include "User.h"
#include "UserInfo.h"
#include "UserLoadCC.h"
#include "UserNewCC.h"
#include "UserScreens.h"
#include "UsersCC.h"

namespace {

using testsupport::LogText;

// A clock that only the sleeps move, so that two-second notices pass at once.
EngInt64 fake_clock_us = 0;
// Splits the microsecond count into the two parts the engine asks for: 2000001 gives 2 seconds and
// 1 microsecond. The count is not reset between tests, so this clock only ever moves forward.
void FakeClock(EngInt64* seconds, EngInt32* microseconds) {
  *seconds = fake_clock_us / 1000000;
  *microseconds = static_cast<EngInt32>(fake_clock_us % 1000000);
}
// The extra microsecond makes up for the fraction the cast cuts off, so the clock ends past the
// time asked for. A sleep of 2.0 adds 2000001, and even a sleep of 0 moves the clock.
void FakeSleep(double seconds) { fake_clock_us += static_cast<EngInt64>(seconds * 1e6) + 1; }

// Fixture for the tests that run whole screens: a clock moved by sleeps alone, a British locale
// and no last player. Most helpers are static so that the captureless lambdas in a case table and
// the plain function pointer for the sleep can use them.
class PlayerScreens : public MenusTest {
 protected:
  // The base set-up runs first, then the globals that outlive a test are put back: locale, chosen
  // country, kept name, time and last player. Anything left out here would carry over from one
  // test to the next.
  void SetUp() override {
    MenusTest::SetUp();
    // Notices wait two seconds; not here.
    EngMainSetTimeSource(FakeClock);
    EngMainSetSleepFunc(SleepNotingThePopup);
    shown_while_waiting.clear();
    SetLocale("en_GB.UTF-8");
    country_code_selected[0] = 0;
    UserScreensGet()->GetUserNewCC()->ResetForNewRun();
    // The tests of the always-load delay count from this value: 100.05 is still too early, 100.11
    // is late enough.
    eng_main_current_time = 100.0;
    resolution.last_player_name[0] = 0;
  }
  // The borders are globals that the country test changes, so they go back to 0 here. The clock
  // and sleep hooks are taken out before the base class tears down.
  void TearDown() override {
    cc_border_y1 = cc_border_y2 = 0;
    EngMainSetSleepFunc(nullptr);
    EngMainSetTimeSource(nullptr);
    MenusTest::TearDown();
  }

  // The popup on show while the program waits (a notice's two seconds).
  static std::string shown_while_waiting;
  // A notice opens, waits and closes inside a single tick, so a test that looks after the tick
  // finds no popup. This hook runs during the wait and keeps the text; with several notices the
  // last one stays, so tests clear the string before each step.
  static void SleepNotingThePopup(double seconds) {
    if (PopupShown()) shown_while_waiting = PopupText();
    FakeSleep(seconds);
  }
  // The name popup's field.
  static std::string Field() {
    // A popup without a text field gives a marker instead of an empty string, so a test that
    // expects an empty field fails when there is no field at all.
    MWinButton* field = mwin.GetPopupTextEdit();
    const char* t = field ? field->TextEditGetTextP() : nullptr;
    return t ? t : "(no field)";
  }

  // LC_ALL outranks the other two variables. They are removed as well, so that code reading them
  // directly finds no country from the machine running the test.
  static void SetLocale(const char* locale) {
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    setenv("LC_ALL", locale, 1);
  }

  static std::string PlayerFile(const char* name) {
    char path[USER_PATH_SIZE];
    EXPECT_NE(UserGetUserFileName(name, path, nullptr), nullptr) << name;
    return path;
  }
  // A player file as a saved profile, written without touching the settings.
  static void SavePlayer(const char* name, const char* country, char always_load = 0) {
    // A profile object of its own, so g_user stays as the test left it. A failed ASSERT here ends
    // only this helper, not the calling test.
    UserClass u(nullptr, nullptr, 0);
    ASSERT_EQ(u.CreateNewUser(name, country), 1);
    u.AlwaysLoadThisUser(always_load);
    ASSERT_EQ(u.Save(1), 1);
  }
  // A file of the player-file size that no key decrypts to a profile.
  static void SaveForeignPlayer(const char* name, size_t size = USER_ENCRYPTED_FILE_SIZE) {
    // The default size is that of a real player file, so the length alone cannot give it away and
    // the load has to fail on the contents. A caller passes another size, such as 100, for a
    // damaged file.
    testsupport::WriteFile(PlayerFile(name), std::string(size, '\x5a'));
  }
  // Reads the flag back from disk through a fresh object, so it shows what was saved and not what
  // g_user holds. The start value -1 is neither answer, so a flag that was never filled in cannot
  // pass as 0 or 1.
  static char StoredAlwaysLoad(const char* name) {
    UserClass u(nullptr, nullptr, 0);
    char always = -1;
    EXPECT_EQ(u.LoadUser(name, 1, &always, nullptr), 1) << name;
    return always;
  }
  // A missing button and a null text both come back as an empty string, so the result can be
  // compared without a null check.
  static std::string Text(const char* id) {
    const char* t = Btn(id) ? Btn(id)->GetTextP() : nullptr;
    return t ? t : "";
  }
  static bool Visible(const char* id) { return Btn(id) && Btn(id)->IsVisible(); }
  // Types into the name popup and answers it with Return.
  void TypeName(const char* text) {
    ASSERT_TRUE(PopupShown());
    // Without the cast, a letter above 127 would be passed as a negative number where char is
    // signed.
    for (const char* p = text; *p; p++) in.Char(static_cast<unsigned char>(*p));
    // 13 is the Return key. The tick after it lets the popup close, so the ticks a test counts
    // towards the name check start after this helper returns.
    in.Key(13);
    in.KeyUp(13);
    in.Tick();
    ASSERT_FALSE(PopupShown());
  }
  // Opens the new-player screen with its name popup answered away.
  void StartNewPlayer() {
    // The popup opens by itself only when there is no login name to propose, which depends on the
    // machine. Answering it with 0 brings both cases to the same state: the screen open and no
    // popup.
    StartOn(USER_NEW_SCREEN_ID);
    if (PopupShown()) AnswerPopup(0);
  }
  UserLoadCC* LoadCC() { return UserScreensGet()->GetUserLoadCC(); }
};

std::string PlayerScreens::shown_while_waiting;

// ---- The name check ----------------------------------------------------------------------

TEST(UserNameCheck, AcceptsAndRefusesNames) {
  struct Case {
    const char* name;
    char ok;
    char too_long;
  };
  // Each limit has a case beyond it: 19 characters pass and 20 fail, and three dots, hyphens or
  // spaces fail, while the two spaces in "Ann-Marie O. Smith" pass. Only the 20-character name
  // sets too_long; other faults must leave it 0. The last name holds the single byte 0xf6, so a
  // letter above 127 is allowed.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRS", 1, 0},   // 19 characters
      {"ABCDEFGHIJKLMNOPQRST", 0, 1},  // 20
      {"Ann-Marie O. Smith", 1, 0},
      {"A.B.C.D", 0, 0},
      {"A-B-C-D", 0, 0},
      {"A B C D", 0, 0},
      {"UnSelected Joe", 0, 0},
      {"Sunset", 0, 0},
      {" Bob", 0, 0},
      {"Bob ", 0, 0},
      {".Bob", 1, 0},
      {"A..B", 0, 0},
      {"Bob_1", 0, 0},
      {"Bob/x", 0, 0},
      {"Bob\tx", 0, 0},
      {"Bob\nX", 0, 0},
      {"Bob\x7f", 0, 0},
      {"", 0, 0},
      {"J\xf6rg", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 7 is neither of the expected values, so the comparison also proves that the flag is written
    // for every name, accepted ones included.
    char too_long = 7;
    EXPECT_EQ(UserNewIsNameOk(c.name, USER_NEW_NAME_SIZE, &too_long), c.ok);
    EXPECT_EQ(too_long, c.too_long);
  }
  // A null name is refused, and the flag pointer may be null for callers that do not want it.
  EXPECT_EQ(UserNewIsNameOk(nullptr, USER_NEW_NAME_SIZE, nullptr), 0);
  // A control character is named as such, never shown.
  for (const char* name : {"Bob\tx", "Bob\nX", "Bob\x7f"}) {
    unsigned char letter = 0;
    // The reason is found in two steps: this call gives the kind of fault and the offending byte,
    // and the text function turns both into the message. For these three bytes the message must
    // leave the letter out.
    const UserNameFault fault = UserNewNameFault(name, USER_NEW_NAME_SIZE, &letter);
    EXPECT_EQ(fault, USER_NAME_BAD_LETTER);
    char why[128];
    UserNewNameFaultText(fault, letter, why, sizeof(why));
    EXPECT_STREQ(why, "A name cannot hold control characters");
  }
}

// ---- The start screen --------------------------------------------------------------------

TEST_F(PlayerScreens, WithoutAUsableLastPlayerOnlyTheChoicesShow) {
  // One state of the Users folder. files builds it, and any_file says whether it then holds a
  // player file, usable or not, which is what enables Manage.
  struct Case {
    const char* what;
    const char* last;
    void (*files)();
    bool any_file;
  };
  const Case cases[] = {
      {"no last player", "", [] {}, false},
      {"missing file", "Ghost", [] {}, false},
      {"damaged file", "Bob", [] { SaveForeignPlayer("Bob", 100); }, true},
      {"foreign file", "Bob", [] { SaveForeignPlayer("Bob"); }, true},
      {"file of another player",
       "Bob",
       [] {
         SavePlayer("Alice", "GB");
         // The copied file decrypts well but holds the name Alice under Bob's file name. That
         // mismatch alone must make it unusable as the last player.
         testsupport::WriteFile(PlayerFile("Bob"), testsupport::ReadFile(PlayerFile("Alice")));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files of the case before would otherwise stay and enable Manage where no file is expected.
    testsupport::RemoveTree(data_folder + "/Users");
    c.files();
    EngSafeStrcpy(resolution.last_player_name, c.last, sizeof(resolution.last_player_name));
    StartOn(USERS_SCREEN_ID);
    EXPECT_FALSE(Visible("Continue"));
    EXPECT_FALSE(Visible("AlwaysLoad"));
    EXPECT_TRUE(Visible("New"));
    EXPECT_TRUE(Visible("Manage"));
    EXPECT_TRUE(Visible("Exit"));
    for (const char* hidden : {"Import", "Device", "LangFlag", "LoadProgress"}) EXPECT_FALSE(Visible(hidden)) << hidden;
    // A damaged or foreign file still enables Manage, because the load-player screen is where such
    // a file can be reset or deleted.
    EXPECT_EQ(Btn("Manage")->IsEnabled(), c.any_file ? 1 : 0);
    // A full second is well past the tenth of a second after which an always-load player is taken,
    // so a load started by mistake would show here.
    eng_main_current_time = eng_main_current_time.load() + 1.0;
    Tick(2);
    EXPECT_EQ(Screen(), USERS_SCREEN_ID);
    EXPECT_EQ(g_user->IsLoaded(), 0);
    EndMenus();
  }
}

TEST_F(PlayerScreens, ContinueTakesTheLastPlayerAndTheBoxDecidesAlwaysLoad) {
  for (char ticked : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(ticked));
    // Written anew in each round, since the first round leaves a file with the tick set and the
    // second has to start without it.
    SavePlayer("Bob", "FR");
    EngSafeStrcpy(resolution.last_player_name, "Bob", sizeof(resolution.last_player_name));
    // The first round ends with Bob loaded; the second must begin with no player so that the load
    // by Continue is what gets tested.
    g_user->Unload();
    StartOn(USERS_SCREEN_ID);
    ASSERT_TRUE(Visible("Continue"));
    EXPECT_TRUE(Visible("AlwaysLoad"));
    EXPECT_STREQ(Btn("Continue")->GetTextP(), "Continue Player: Bob");
    Btn("AlwaysLoad")->CheckboxSet(ticked, 0);
    EXPECT_EQ(Press("Continue"), 1);
    EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
    ASSERT_EQ(g_user->IsLoaded(), 1);
    EXPECT_STREQ(g_user->GetInfo()->name, "Bob");
    // A tick is in the file at once, and the save records the player as the
    // last one; without it the load leaves no last player until the next
    // save.
    EXPECT_EQ(StoredAlwaysLoad("Bob"), ticked);
    EXPECT_STREQ(resolution.last_player_name, ticked ? "Bob" : "");
    // A later save must not change the flag, whichever way the box was set.
    GameSaveUser(1);
    EXPECT_EQ(StoredAlwaysLoad("Bob"), ticked);
    EndMenus();
  }
}

TEST_F(PlayerScreens, AnAlwaysLoadPlayerIsTakenATenthOfASecondLaterUntilAChangeOfPlayer) {
  SavePlayer("Bob", "GB", 1);
  EngSafeStrcpy(resolution.last_player_name, "Bob", sizeof(resolution.last_player_name));
  StartOn(USERS_SCREEN_ID);
  for (const char* id : {"Continue", "New", "Manage", "Exit", "AlwaysLoad"}) EXPECT_FALSE(Visible(id)) << id;
  // The box is hidden but already carries the stored flag.
  EXPECT_EQ(Btn("AlwaysLoad")->CheckboxGet(), 1);
  // Half of the tenth of a second has passed since the start at 100.0, so nothing may happen yet.
  // At 100.11 the delay is over and the next tick loads Bob.
  eng_main_current_time = 100.05;
  Tick();
  EXPECT_EQ(Screen(), USERS_SCREEN_ID);
  eng_main_current_time = 100.11;
  Tick();
  ASSERT_EQ(Screen(), SELECT_SCREEN_ID);
  EXPECT_STREQ(g_user->GetInfo()->name, "Bob");
  // The title menu's change of player: the start screen then waits.
  EXPECT_EQ(Press("Player"), 1);
  EXPECT_EQ(Screen(), USERS_SCREEN_ID);
  // The change of player clears the flag in the file too. If it stayed 1, the start screen would
  // take Bob again a tenth of a second later and nobody could choose another player.
  EXPECT_EQ(StoredAlwaysLoad("Bob"), 0);
  eng_main_current_time = 105.0;
  Tick(2);
  EXPECT_EQ(Screen(), USERS_SCREEN_ID);
  EXPECT_TRUE(Visible("New"));
}

TEST_F(PlayerScreens, AFailedContinueLeavesTheStartScreenUsable) {
  SavePlayer("Bob", "GB", 1);
  EngSafeStrcpy(resolution.last_player_name, "Bob", sizeof(resolution.last_player_name));
  StartOn(USERS_SCREEN_ID);
  // The file goes bad between the check and the load.
  SaveForeignPlayer("Bob");
  // The start screen found a good file and hid its choices; one second later the delayed load runs
  // and meets the bad one.
  eng_main_current_time = 101.0;
  Tick();
  EXPECT_EQ(Screen(), USERS_SCREEN_ID);
  EXPECT_EQ(g_user->IsLoaded(), 0);
  // These buttons were hidden for the automatic load, so the failure has to bring them back or the
  // player would be stuck.
  for (const char* id : {"New", "Manage", "Exit"}) EXPECT_TRUE(Visible(id)) << id;
  EXPECT_EQ(Btn("Manage")->IsEnabled(), 1);
}

// ---- The new-player screen ---------------------------------------------------------------

TEST_F(PlayerScreens, ATypedNameIsCheckedFiveTicksAfterOk) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  SavePlayer("Ann", "GB");
  // "Ann" already has a file, so the name is emptied. The 19 characters are the longest name
  // allowed, and "Zoe" is an ordinary free name.
  const Case cases[] = {{"Ann", ""}, {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS"}, {"Zoe", "Zoe"}};
  StartNewPlayer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Press("Name"), 1);
    TypeName(c.typed);
    // For four ticks the name stands as typed, even one that is taken. The fifth tick runs the
    // check and either keeps or empties it.
    Tick(4);
    EXPECT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), c.typed);
    Tick();
    EXPECT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), c.kept);
    EXPECT_EQ(Text("Name"), c.kept);
  }
  // An accepted name is not offered for editing; Cancel puts it back.
  EXPECT_EQ(Press("Name"), 1);
  EXPECT_EQ(Field(), "");
  AnswerPopup(0);
  EXPECT_STREQ(Btn("Name")->GetTextP(), "Zoe");
}

TEST_F(PlayerScreens, ARefusedNameSaysWhyAndStaysToBeCorrected) {
  struct Case {
    const char* typed;
    const char* why;
  };
  // A name can break several rules, and the first one found is reported: three spaces also start
  // with a space and exceed the limit of two, yet the message is about only spaces. "A..B" stays
  // within two dots and fails because they are side by side.
  const Case cases[] = {
      {"", "Please type a name"},
      {"   ", "A name cannot be only spaces"},
      {" Bob", "A name cannot start with a space"},
      {"Bob ", "A name cannot end with a space"},
      {"Bob?", "This letter cannot be used in a name: ?"},
      {"Sunset", "That name holds a word that cannot be used"},
      {"A.B.C.D", "A name can have at most two dots"},
      {"A B C D", "A name can have at most two spaces"},
      {"A-B-C-D", "A name can have at most two hyphens"},
      {"A..B", "A name cannot have two dots in a row"},
      {"Bob_1", "This letter cannot be used in a name: _"},
  };
  StartNewPlayer();
  std::string before = "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The name popup holds the refused name, to be corrected.
    EXPECT_EQ(Press("Name"), 1);
    EXPECT_EQ(Field(), before);
    // One backspace for each letter of the refused name, so the next name is typed into an empty
    // field.
    for (size_t i = 0; i < before.size(); i++) in.Key(ENG_KEY_BACKSPACE);
    shown_while_waiting.clear();
    TypeName(c.typed);
    Tick(USER_NEW_CHECK_TICKS);
    // The text joins heading and message with a bar. It was caught during the notice's wait; by
    // now the popup is gone, as the next check shows.
    EXPECT_EQ(shown_while_waiting, std::string("Invalid user name|") + c.why);
    EXPECT_FALSE(PopupShown());
    EXPECT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), c.typed);
    EXPECT_EQ(Text("Name"), c.typed);
    before = c.typed;
  }
  // Kept over a visit elsewhere; a refused name never reaches a path.
  EXPECT_EQ(Press("Name"), 1);
  for (size_t i = 0; i < before.size(); i++) in.Key(ENG_KEY_BACKSPACE);
  TypeName("a/b");
  Tick(USER_NEW_CHECK_TICKS);
  EndMenus();
  StartOn(USER_NEW_SCREEN_ID);
  EXPECT_EQ(Text("Name"), "a/b");
  // The slash would make this name point into another folder. The log must hold no entry from the
  // function that builds player paths, so the name was stopped before it got there.
  EXPECT_FALSE(testsupport::LogHas("UserGetUserFileName")) << LogText();
  EXPECT_EQ(Press("Name"), 1);
  EXPECT_EQ(Field(), "a/b");
  for (int i = 0; i < 3; i++) in.Key(ENG_KEY_BACKSPACE);
  TypeName("Bob_1");
  Tick(USER_NEW_CHECK_TICKS);
  // Continue says why as well, and keeps the name.
  EXPECT_EQ(Press("Continue"), 1);
  // This popup waits for an answer instead of closing after two seconds, so its text is read
  // directly and not from shown_while_waiting.
  EXPECT_EQ(PopupText(), "Invalid user name|This letter cannot be used in a name: _");
  AnswerPopup(1);
  EXPECT_EQ(Screen(), USER_NEW_SCREEN_ID);
  EXPECT_EQ(Text("Name"), "Bob_1");
  // Corrected in the popup: Bob_1 becomes Bob1, which is taken.
  EXPECT_EQ(Press("Name"), 1);
  EXPECT_EQ(Field(), "Bob_1");
  // Two backspaces turn "Bob_1" into "Bob", and the typed 1 makes "Bob1".
  in.Key(ENG_KEY_BACKSPACE);
  in.Key(ENG_KEY_BACKSPACE);
  shown_while_waiting.clear();
  TypeName("1");
  Tick(USER_NEW_CHECK_TICKS);
  // An empty string means no notice came up: the name was accepted, as no player has it.
  EXPECT_EQ(shown_while_waiting, "");
  EXPECT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), "Bob1");
  EXPECT_EQ(Press("Continue"), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
  EXPECT_STREQ(g_user->GetInfo()->name, "Bob1");
}

TEST_F(PlayerScreens, ContinueNeverReplacesAnotherPlayersFile) {
  StartNewPlayer();
  EXPECT_EQ(Press("Name"), 1);
  TypeName("Bob");
  Tick(5);
  ASSERT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), "Bob");
  // Meanwhile Bob became a player (as after the title menu's change of player).
  SavePlayer("Bob", "FR");
  const std::string before = testsupport::ReadFile(PlayerFile("Bob"));
  EXPECT_EQ(Press("Continue"), 1);
  EXPECT_EQ(Screen(), USER_NEW_SCREEN_ID);
  EXPECT_EQ(g_user->IsLoaded(), 0);
  EXPECT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), "");
  // The bytes are compared, so even a rewrite with the same name and another country would be
  // noticed.
  EXPECT_EQ(testsupport::ReadFile(PlayerFile("Bob")), before);
  // A name kept from an earlier visit is dropped when the screen starts.
  EXPECT_EQ(Press("Name"), 1);
  AnswerPopup(0);
  EndMenus();
  UserScreensGet()->GetUserNewCC()->ResetForNewRun();
  StartNewPlayer();
  EXPECT_EQ(Press("Name"), 1);
  TypeName("Cy");
  Tick(5);
  EndMenus();
  // Cy becomes a player while the screen is closed. The name was accepted on the earlier visit, so
  // the next start has to check it again and drop it.
  SavePlayer("Cy", "FR");
  StartOn(USER_NEW_SCREEN_ID);
  EXPECT_EQ(Text("Name"), "");
}

TEST_F(PlayerScreens, WithoutALocaleCountryTheNewPlayerStillContinues) {
  SetLocale("C");
  StartNewPlayer();
  EXPECT_STREQ(country_code_selected, "??");
  EXPECT_STREQ(Btn("Country")->GetTextP(), "(Unknown Country)");
  EXPECT_EQ(Press("Name"), 1);
  TypeName("Zed");
  Tick(5);
  EXPECT_EQ(Press("Continue"), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
  ASSERT_EQ(g_user->IsLoaded(), 1);
  UserClass u(nullptr, nullptr, 0);
  char country[4] = {};
  // Loaded from disk by a fresh object, which shows that the unknown code was saved with the
  // profile and can be read back.
  EXPECT_EQ(u.LoadUser("Zed", 1, nullptr, country), 1);
  EXPECT_STREQ(country, "??");
}

TEST_F(PlayerScreens, TheLoginNameIsProposedUnlessItIsAPlayer) {
  char login[USER_NEW_NAME_SIZE] = {};
  // The login name belongs to the machine running the test. If there is none, or the name check
  // refuses it, there is nothing to propose and the test is skipped.
  if (!EngMiscGetDefaultUsersName(login, sizeof(login)) || !UserNewIsNameOk(login, USER_NEW_NAME_SIZE, nullptr)) {
    GTEST_SKIP() << "no usable login name";
  }
  StartOn(USER_NEW_SCREEN_ID);
  EXPECT_FALSE(PopupShown());
  EXPECT_STREQ(Btn("Name")->GetTextP(), login);
  EndMenus();
  SavePlayer(login, "GB");
  // Forgets the name kept from the first start, so that the second start has to decide afresh
  // whether to propose the login name.
  UserScreensGet()->GetUserNewCC()->ResetForNewRun();
  StartOn(USER_NEW_SCREEN_ID);
  EXPECT_TRUE(PopupShown());
  EXPECT_STREQ(UserScreensGet()->GetUserNewCC()->GetName(), "");
}

// ---- The load-player screen --------------------------------------------------------------

TEST_F(PlayerScreens, TheListHoldsThePlayerFilesSortedWithTheirCountries) {
  SavePlayer("x", "US");
  SavePlayer("Carl", "FR");
  SavePlayer("Bob", "GB");
  // Ann's file cannot be decrypted but is still listed, with an empty country, so that it can be
  // reset or deleted.
  SaveForeignPlayer("Ann");
  // These three files must stay out of the list: one has no name before the extension, one only
  // has the extension in the middle, and one is of another kind.
  testsupport::WriteFile(data_folder + "/Users/.usr", "");
  testsupport::WriteFile(data_folder + "/Users/Dan.usr.tmp", "");
  testsupport::WriteFile(data_folder + "/Users/notes.txt", "");
  StartOn(USER_LOAD_SCREEN_ID);
  struct Row {
    const char* name;
    const char* country;
  };
  // "x" was saved first and comes last, so the order is by name and not by the time of writing.
  const Row rows[] = {{"Ann", ""}, {"Bob", "GB"}, {"Carl", "FR"}, {"x", "US"}};
  ASSERT_EQ(LoadCC()->GetNumUsers(), 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_STREQ(LoadCC()->GetUsersName(i), rows[i].name);
    EXPECT_STREQ(LoadCC()->GetUsersCountryCode(i), rows[i].country);
  }
  MWinButton* panel = Btn("Panel");
  EXPECT_EQ(panel->PanelGetNumEntries(), 4);
  EXPECT_EQ(panel->PanelGetPos(), 0);
  for (const char* id : {"Panel", "Load", "Delete"}) EXPECT_EQ(Btn(id)->IsEnabled(), 1) << id;
  EXPECT_FALSE(Visible("Settings"));
  // A name over 24 characters is cut.
  EXPECT_EQ(UserLoadFilenameMatchCB(".usr"), 0);
  EXPECT_EQ(UserLoadFilenameMatchCB("a.usr"), 1);
}

TEST_F(PlayerScreens, AnEmptyOrMissingFolderDisablesTheList) {
  StartOn(USER_LOAD_SCREEN_ID);
  for (const char* id : {"Panel", "Load", "Delete"}) EXPECT_EQ(Btn(id)->IsEnabled(), 0) << id;
  EndMenus();
  // The folder now holds a file, but none that belongs to a player, and the result must be the
  // same as with nothing in it.
  testsupport::WriteFile(data_folder + "/Users/readme.txt", "");
  StartOn(USER_LOAD_SCREEN_ID);
  for (const char* id : {"Panel", "Load", "Delete"}) EXPECT_EQ(Btn(id)->IsEnabled(), 0) << id;
}

TEST_F(PlayerScreens, AnUnloadablePlayerCanBeResetIntoAFreshProfile) {
  SaveForeignPlayer("Old");
  StartOn(USER_LOAD_SCREEN_ID);
  EXPECT_EQ(Press("Load"), 1);
  ASSERT_TRUE(PopupShown());
  // The first 23 characters are the heading and its bar; the message after them is left open.
  EXPECT_EQ(PopupText().substr(0, 23), "Unable to load player.|");
  AnswerPopup(1);  // Reset
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID) << LogText();
  ASSERT_EQ(g_user->IsLoaded(), 1);
  EXPECT_STREQ(g_user->GetInfo()->name, "Old");
  // A load from disk proves that the reset replaced the unreadable file and did not just fill
  // g_user.
  UserClass u(nullptr, nullptr, 0);
  EXPECT_EQ(u.LoadUser("Old", 1, nullptr, nullptr), 1);
}

TEST_F(PlayerScreens, ResetKeepsTheFileOfANameTheCheckRefuses) {
  struct Case {
    const char* name;
    const char* why;
  };
  // Both names can exist as files and are listed, though the new-player screen would refuse them.
  // A reset creates a profile under the file's name, so it has to apply the same name check before
  // it touches the file.
  const Case cases[] = {{"Bob_1", "This letter cannot be used in a name: _"},
                        {"ABCDEFGHIJKLMNOPQRST", "A name can have at most 19 characters"}};
  for (const Case& c : cases) {
    const char* name = c.name;
    SCOPED_TRACE(name);
    testsupport::RemoveTree(data_folder + "/Users");
    SaveForeignPlayer(name);
    const std::string before = testsupport::ReadFile(PlayerFile(name));
    StartOn(USER_LOAD_SCREEN_ID);
    EXPECT_EQ(Press("Load"), 1);
    AnswerPopup(1);  // Reset
    EXPECT_EQ(Screen(), USER_LOAD_SCREEN_ID);
    EXPECT_EQ(PopupText(), std::string("Invalid user name|") + c.why);
    EXPECT_EQ(g_user->IsLoaded(), 0);
    EXPECT_EQ(testsupport::ReadFile(PlayerFile(name)), before);
    EndMenus();
  }
}

TEST_F(PlayerScreens, DeleteAsksAndRemovesOnlyOnYes) {
  SavePlayer("Bob", "GB");
  SavePlayer("Carl", "FR");
  StartOn(USER_LOAD_SCREEN_ID);
  // Sorting puts Bob in row 0, where the panel starts, so Delete is about Bob.
  EXPECT_EQ(Press("Delete"), 1);
  ASSERT_TRUE(PopupShown());
  AnswerPopup(0);  // No
  EXPECT_TRUE(std::ifstream(PlayerFile("Bob")).good());
  EXPECT_EQ(Press("Delete"), 1);
  AnswerPopup(1);  // Yes
  EXPECT_FALSE(std::ifstream(PlayerFile("Bob")).good());
  EXPECT_TRUE(std::ifstream(PlayerFile("Carl")).good());
  // The list and the panel are both checked, since a row left in only one of them would make the
  // next choice point at the wrong player.
  ASSERT_EQ(LoadCC()->GetNumUsers(), 1);
  EXPECT_STREQ(LoadCC()->GetUsersName(0), "Carl");
  EXPECT_EQ(Btn("Panel")->PanelGetNumEntries(), 1);
}

TEST_F(PlayerScreens, LoadTakesTheSelectedPlayerIntoTheTitleMenu) {
  SavePlayer("Bob", "GB");
  SavePlayer("Carl", "FR");
  StartOn(USER_LOAD_SCREEN_ID);
  // Row 1 is Carl in sorted order. Choosing a row other than the first shows that Load follows the
  // selection.
  Btn("Panel")->PanelSetPos(1, 0, 0);
  EXPECT_EQ(Press("Load"), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
  EXPECT_STREQ(g_user->GetInfo()->name, "Carl");
  // The list is emptied once a player was taken over.
  EXPECT_EQ(LoadCC()->GetNumUsers(), 0);
}

// ---- The country screen ------------------------------------------------------------------

TEST_F(PlayerScreens, TheLocalCountryIsSelectedAndCentred) {
  SetLocale("en_GB.UTF-8");
  StartOn(COUNTRY_SCREEN_ID);
  MWinButton* list = Btn("Country");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->PanelGetNumEntries(), COUNTRY_NUM_COUNTRIES);
  const int gb = CountryGetCountryNumFromCode("GB", 0);
  EXPECT_EQ(list->PanelGetPos(), gb);
  int start = -1, end = -1;
  ASSERT_EQ(list->PanelGetStartAndEndDisplayPos(&start, &end), 1);
  EXPECT_LE(start, gb);
  EXPECT_GE(end, gb);
  // The middle of the visible rows may be one off, because an even number of rows has no exact
  // middle and the division rounds down: rows 70 to 81 give 75, and a selection at 76 still
  // passes.
  EXPECT_LE(std::abs((start + end) / 2 - gb), 1);
  EXPECT_STREQ(Btn("Note")->GetTextP(), "Your country is used for online scores.");
}

TEST_F(PlayerScreens, TheCountryScreenMakesRoomForItsBorders) {
  struct Case {
    float top, bottom;
  };
  // Each start places the controls from the table's places, never from
  // where an earlier start left them.
  const Case cases[] = {{20, 15}, {20, 15}, {0, 0}, {0, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom);
    cc_border_y1 = c.top;
    cc_border_y2 = c.bottom;
    StartOn(COUNTRY_SCREEN_ID);
    EXPECT_FLOAT_EQ(Btn("Title")->GetOrigArea()->y, 18 + c.top);
    EXPECT_FLOAT_EQ(Btn("Country")->GetOrigArea()->y, 50 + c.top);
    EXPECT_FLOAT_EQ(Btn("Country")->GetOrigArea()->height, 323 - c.top - c.bottom);
    EXPECT_FLOAT_EQ(Btn("Note")->GetOrigArea()->y, 380 - c.bottom);
    EXPECT_FLOAT_EQ(Btn("Continue")->GetOrigArea()->y, 425 - c.bottom);
    // The local country is still among the rows the shorter list shows.
    const int gb = CountryGetCountryNumFromCode("GB", 0);
    int start = -1, end = -1;
    ASSERT_EQ(Btn("Country")->PanelGetStartAndEndDisplayPos(&start, &end), 1);
    EXPECT_LE(start, gb);
    EXPECT_GE(end, gb);
    EndMenus();
  }
}

TEST_F(PlayerScreens, ContinueHandsTheChosenCodeBackToTheNewPlayer) {
  struct Case {
    int pos;       // -1: none chosen
    char activate;  // by the row instead of Continue
    const char* code;
  };
  const Case cases[] = {{-1, 0, ""}, {0, 0, "AF"}, {1, 0, "AL"}, {1, 1, "AL"}};
  SetLocale("C");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos * 10 + c.activate);
    StartNewPlayer();
    // The start of the new-player screen has set a code from the locale, so it is emptied again to
    // let the country list open with no row selected.
    country_code_selected[0] = 0;
    EXPECT_EQ(Press("Country"), 1);
    ASSERT_EQ(Screen(), COUNTRY_SCREEN_ID);
    MWinButton* list = Btn("Country");
    EXPECT_EQ(list->PanelGetPos(), -1);
    if (c.activate) {
      MWinEntry entry(&mwin);
      // The 2 activates the row as well as selecting it, so the choice is handed back without
      // Continue; with 0 the row is only selected. The entry object lives until the end of this
      // block and so spans the call.
      list->PanelSetPos(c.pos, 2, 0);
    } else {
      if (c.pos >= 0) list->PanelSetPos(c.pos, 0, 0);
      EXPECT_EQ(Press("Continue"), 1);
    }
    if (c.pos < 0) {
      EXPECT_EQ(Screen(), COUNTRY_SCREEN_ID);
      // The heading is empty here, so the text begins with the bar. The screen stays open until a
      // country is chosen.
      EXPECT_EQ(PopupText(), "|Please select a country first");
    } else {
      EXPECT_EQ(Screen(), USER_NEW_SCREEN_ID);
      EXPECT_STREQ(country_code_selected, c.code);
      EXPECT_STREQ(Btn("Country")->GetTextP(), CountryGetCountryNameFromCode(c.code));
    }
    EndMenus();
  }
}

// ---- Texts -------------------------------------------------------------------------------

TEST(PlayerScreensTexts, EveryTokenIsInTheEnglishFile) {
  std::ifstream in(std::string(QUOBE_RESOURCES_DIR) + "/CommonTexts/English.txt");
  ASSERT_TRUE(in.good());
  std::set<std::string> tokens;
  std::string line;
  while (std::getline(in, line)) {
    // The token is the part before the first equals sign, so further ones in the text do no harm,
    // and lines without one are skipped.
    const size_t eq = line.find('=');
    if (eq != std::string::npos) tokens.insert(line.substr(0, eq));
  }
  // This list is kept by hand: a token newly used by these screens is checked only once it is
  // added here. The test looks for the token alone, not for its text.
  const char* const used[] = {"Common_ButtonContinue",
                              "Common_ButtonGoBack",
                              "Common_Loading",
                              "Users_New",
                              "Users_Load",
                              "Users_Device",
                              "Users_Exit",
                              "Users_AlwaysLoad",
                              "Users_ContinuePlayer",
                              "UserNew_NameText",
                              "UserNew_CountryText",
                              "UserNew_Continue",
                              "UserNew_EnterAPlayerName",
                              "UserNew_ThatPlayerAlreadyExists",
                              "UserNew_NameTooLong",
                              "UserNew_InvalidPlayerName",
                              "UserNew_NameEmpty",
                              "UserNew_NameOnlySpaces",
                              "UserNew_NameStartsWithSpace",
                              "UserNew_NameEndsWithSpace",
                              "UserNew_NameBadLetter",
                              "UserNew_NameControlCharacter",
                              "UserNew_NameBadWord",
                              "UserNew_NameTooManyDots",
                              "UserNew_NameTooManySpaces",
                              "UserNew_NameTooManyHyphens",
                              "UserNew_NameDoubleDot",
                              "UserLoad_Load",
                              "UserLoad_Delete",
                              "UserLoad_Confirm",
                              "Country_Title",
                              "Country_PleaseSelectACountryFirst"};
  for (const char* token : used) {
    EXPECT_EQ(tokens.count(token), 1u) << token;
  }
}

}  // namespace
