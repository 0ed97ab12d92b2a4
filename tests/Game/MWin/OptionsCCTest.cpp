// The options and controls screens: every choice writes its field and
// does its side action, music or sounds switched off in the settings lock
// their choices, the three questions and what their answers store,
// clearing the local scores, Escape; the player kept on disk as either
// screen is left; the controls screen's table and its ten sensitivities.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTextures.h"
#include "MWinWindow.h"
#include "Main.h"
#include "MainCC.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "ControlsCC.h"
#include "EngEncryption.h"
#include "OptionsCC.h"
#include "PrefFolder.h"
#include "QuietSounds.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "Sound.h"
#include "User.h"
#include "UserInfo.h"

namespace {

using testsupport::LogText;

// Items are parted by '#', and a choice works with the position, not the text. In the first list
// position 0 is OFF and position 2 is "2"; in the second position 0 is "1", so its texts run one
// ahead of their positions.
const char kLists[] =
    "Misc_NumbersFromOffTo10List=OFF#1#2#3#4#5#6#7#8#9#10\n"
    "Misc_NumbersFrom1To40List=1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#18#19#20#21#22#23#24#25#26#27#28#29#30#31#"
    "32#33#34#35#36#37#38#39#40\n";

// Tests follow one pattern: set the fields, open the screen, call Watch, press a control, then
// compare SideActions. The effects are read from globals that the game code leaves behind, so
// anything done before Watch drops out of the result.
class OptionsScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Set after the base SetUp, which sets up the settings module anew, and before a test opens a
    // screen. With either flag at 0 the matching volume choices would be locked.
    resolution.music_on = 1;
    resolution.sounds_on = 1;
    texts.reset(new mwintest::LanguageTexts(kLists));
  }
  void TearDown() override {
    // The texts went in last and so come out first, before the base class removes the screens.
    texts.reset();
    MenusTest::TearDown();
  }
  // From here on, what the screen's side actions leave is noted.
  static void Watch() {
    quietsound::volume_sets = 0;
    // The mark is -1 and not 0, because SideActions counts volumes from 0 up: a song set to volume
    // 0 is still a side action.
    s_game_music_desired_vol = -1;
    mc_submit_last_high_score = 0;
  }
  // The side actions done since Watch: the menus' song at a volume ("menu
  // music <volume of the song>"), the sounds' volumes applied ("volumes"),
  // the last score to be sent ("submit").
  static std::vector<std::string> SideActions() {
    // The order of the result is the order of these checks, not the order in which the actions
    // happened, so expected lists must name the music first, then the volumes, then the submit.
    std::vector<std::string> done;
    if (s_game_music_desired_vol >= 0) done.push_back("menu music " + std::to_string(s_game_music_desired_vol));
    if (quietsound::volume_sets > 0) done.push_back("volumes");
    if (mc_submit_last_high_score) done.push_back("submit");
    return done;
  }
  // Comes from the title menu, as the player does.
  void Open() {
    // Going through the title menu gives the options screen a place to return to; the tests of
    // Back rely on landing there.
    StartOn(SELECT_SCREEN_ID);
    ASSERT_EQ(Press("Options"), 1);
    ASSERT_EQ(Screen(), OPTIONS_SCREEN_ID);
  }
  // Picks an item of a choice as a click on its arrow does.
  static char Pick(const char* id, int item) {
    // Setting the selection changes the value, and the press then lets the screen answer and do
    // its side action. The result is the screen's answer, so 0 doesn't mean that the pick was
    // lost.
    Btn(id)->ChoiceSetSel(item, 0);
    return Press(id);
  }
  static MWinButton* EscapeButton() { return Btn("Back")->GetWindow()->GetEscapeButton(); }

  std::unique_ptr<mwintest::LanguageTexts> texts;
};

TEST_F(OptionsScreen, EachChoiceWritesItsFieldAndDoesItsSideAction) {
  struct Case {
    const char* id;
    EngInt8* field;
    int items;
    const char* third_item;
    // What Press returns. The field is expected to change in either case: EGame answers 0 and
    // still stores 2.
    char handled;
    std::vector<std::string> side;
  };
  // The choice holds a step, while the song gets the volume which that step maps to, so the
  // expected text is worked out with the same mapping for step 2.
  const std::string menu_music = "menu music " + std::to_string(SoundGetMappedMusicVolume(2));
  // The third item is the one at position 2, so it reads "2" in the volume lists, where OFF comes
  // first. Of the three music volumes only the one for the menus touches the playing song at once.
  const Case cases[] = {
      {"EMenu", &options.menu_effects, 4, "MEDIUM", 1, {}},
      {"EGame", &options.game_effects, 4, "MEDIUM", 0, {}},
      {"MenuMusicVol", &options.menu_music_volume, 11, "2", 1, {menu_music}},
      {"GameMusicVol", &options.play_music_volume, 11, "2", 0, {}},
      {"GameOverMusicVol", &options.game_over_music_volume, 11, "2", 0, {}},
      {"GameSoundsVol", &options.sound_volume, 11, "2", 1, {"volumes"}},
      {"Power", &options.power, 4, "LOW", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    *c.field = 1;
    // The field is set to 1 before the screen opens, so the choice has to show a stored value, and
    // picking 2 afterwards is a real change.
    Open();
    MWinButton* b = Btn(c.id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ChoiceGetSel(), 1) << "shows the stored value";
    EXPECT_EQ(b->ChoiceGetNumItems(), c.items);
    EXPECT_EQ(b->ChoiceIsUsingArrows(), 1);
    EXPECT_STREQ(b->ChoiceGetItemText(2), c.third_item);
    // Starts the watch after opening, so that only what the pick itself does is compared.
    Watch();
    EXPECT_EQ(Pick(c.id, 2), c.handled);
    EXPECT_EQ(*c.field, 2);
    EXPECT_EQ(SideActions(), c.side);
    EndMenus();
  }
  // The processing power is kept but not offered.
  Open();
  // Btn finds hidden controls and Press reaches them through the callback, which is why the loop
  // above can try Power although the player never sees it.
  for (const char* id : {"PowerText", "Power", "PowerInfo"}) EXPECT_EQ(Btn(id)->IsVisible(), 0) << id;
  for (const char* id : {"EffectsBox", "VolumesTitle", "MenuMusicVolText"}) EXPECT_EQ(Press(id), 0) << id;
}

TEST_F(OptionsScreen, MusicOrSoundsOffInTheSettingsLockTheirChoices) {
  struct Case {
    EngUInt8 music, sounds;
  };
  // Both on is left out here: it is what SetUp gives, and the other tests pick volumes under it.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sounds));
    resolution.music_on = c.music;
    resolution.sounds_on = c.sounds;
    Open();
    // IsEnabled is compared with the flag itself, as both are 0 or 1. All three music volumes
    // follow the music flag, also the two heard outside the menus.
    for (const char* id : {"MenuMusicVol", "GameMusicVol", "GameOverMusicVol"})
      EXPECT_EQ(Btn(id)->IsEnabled(), c.music) << id;
    EXPECT_EQ(Btn("GameSoundsVol")->IsEnabled(), c.sounds);
    // The effects have nothing to do with sound and must stay open to the player in all three
    // cases.
    for (const char* id : {"EMenu", "EGame"}) EXPECT_EQ(Btn(id)->IsEnabled(), 1) << id;
    EndMenus();
  }
}

TEST_F(OptionsScreen, BackAndEscapeApplyTheVolumesAndReturnWhereTheyCameFrom) {
  Open();
  // Escape has no control of its own: the window names Back as its escape button, so pressing it
  // covers both ways out.
  ASSERT_EQ(EscapeButton(), Btn("Back"));
  Watch();
  EXPECT_EQ(Press(EscapeButton()), 1);
  // The volumes are applied on leaving even though nothing was changed on the screen.
  EXPECT_EQ(SideActions(), std::vector<std::string>{"volumes"});
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);

  // Options, controls, back twice: the title menu again.
  ASSERT_EQ(Press("Options"), 1);
  // The options screen must still know its own way back after the detour. The path is title,
  // options, controls, options, title; if coming back from the controls counted as a new origin,
  // the second Back would not reach the title menu.
  ASSERT_EQ(Press("Controls"), 1);
  ASSERT_EQ(Screen(), CONTROLS_SCREEN_ID);
  ASSERT_EQ(Btn("Back")->GetWindow()->GetEscapeButton(), Btn("Back"));
  EXPECT_EQ(Press("Back"), 1);
  EXPECT_EQ(Screen(), OPTIONS_SCREEN_ID);
  EXPECT_EQ(Press("Back"), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
}

// The options of the player's file on disk, as the next start reads them.
UserOptions SavedOptions(const char* name) {
  // Reads the file itself and not the player in memory: path, decryption with the key set in the
  // fixture's SetUp, decoding into a fresh record. The checks are EXPECT because ASSERT can't be
  // used in a function that returns a value, so after a failed read the function still goes on to
  // decode.
  char path[USER_PATH_SIZE];
  EXPECT_NE(UserGetUserFileName(name, path, nullptr), nullptr);
  std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
  std::unique_ptr<UserInfo> record(new UserInfo());
  EXPECT_EQ(EngEncryptionReadFromFileAndDecrypt(path, bytes.data(), USER_INFO_FILE_SIZE), 1) << path;
  UserInfoDecode(bytes.data(), record.get());
  return record->options;
}

// Leaving either screen keeps the player's choices on disk at once, so a
// crash or a kill afterwards loses none of them.
TEST_F(OptionsScreen, LeavingEitherScreenSavesThePlayer) {
  struct Case {
    const char* name;
    std::function<void()> change_and_leave;
    // A pointer to member, so that the field can be read from the record SavedOptions returns
    // instead of the live options.
    EngInt8 UserOptions::*field;
    EngInt8 value;
    euint lands_on;
  };
  const Case cases[] = {
      {"options, BACK",
       [] {
         Pick("EGame", 1);
         ASSERT_EQ(Press("Back"), 1);
       },
       &UserOptions::game_effects, 1, SELECT_SCREEN_ID},
      {"options, CONTROLS",
       [] {
         Pick("GameSoundsVol", 3);
         ASSERT_EQ(Press("Controls"), 1);
       },
       &UserOptions::sound_volume, 3, CONTROLS_SCREEN_ID},
      {"controls, BACK",
       [] {
         ASSERT_EQ(Press("Controls"), 1);
         // Picked only after the controls screen is open. Leaving the options screen has already
         // saved once by then, so a 9 on disk can only come from leaving the controls screen.
         Btn("Sensitivity")->ChoiceSetSel(9, 0);
         ASSERT_EQ(Press("Back"), 1);
       },
       &UserOptions::sensitivity, 9, OPTIONS_SCREEN_ID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_user->Unload();
    // Each case makes the player anew and saves him once, so that there is a file to compare with.
    // The check that follows proves that it doesn't hold the expected value yet; without it the
    // test could pass with nothing saved.
    ASSERT_EQ(g_user->CreateNewUser("Bob", "GB"), 1);
    UserInfoAfterUserCreatedOrLoaded(g_user->GetInfo(), 1, 0);
    ASSERT_EQ(g_user->Save(1), 1);
    ASSERT_NE(SavedOptions("Bob").*c.field, c.value);
    Open();
    c.change_and_leave();
    EXPECT_EQ(Screen(), c.lands_on);
    // Read before EndMenus, so the save must come from leaving the screen and not from turning the
    // menus off.
    EXPECT_EQ(SavedOptions("Bob").*c.field, c.value) << "not on disk until the exit";
    EndMenus();
  }
}

TEST_F(OptionsScreen, ShowPositionMapsItsThreeAnswers) {
  struct Case {
    int answer;  // 1 first button, 2 second, 0 third
    EngInt8 stored;
  };
  // The stored number is not the answer's number: Yes answers 1 and stores 0, Pos. Only answers 2
  // and stores 1, No answers 0 and stores 2.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{0, 2}}) {
    SCOPED_TRACE(c.answer);
    // None of the answers stores 9, so a value that was not written shows up.
    options.online_position = 9;
    Open();
    ASSERT_EQ(Press("ScoresPlace"), 1);
    EXPECT_EQ(PopupText(), "ONLINE POSITION|Show your online position progress while playing?");
    _MWinPopupState* p = mwin.GetPopupState();
    EXPECT_STREQ(p->ok_button->GetTextP(), "Yes");
    // The popup's names mislead here: no_button carries the middle choice, and the text "No" sits
    // on cancel_button, whose answer is 0.
    EXPECT_STREQ(p->no_button->GetTextP(), "Pos. Only");
    EXPECT_STREQ(p->cancel_button->GetTextP(), "No");
    AnswerPopup(c.answer);
    EXPECT_EQ(options.online_position, c.stored);
    EXPECT_FALSE(PopupShown());
    EndMenus();
  }
}

TEST_F(OptionsScreen, AutoSubmitStoresTheAnswer) {
  Open();
  Watch();
  // Neither answer stores -1, so the 0 expected below must have been written by the answer.
  options.auto_submit = -1;
  ASSERT_EQ(Press("AutoSubmit"), 1);
  EXPECT_EQ(PopupText(), "AUTO SUBMIT SCORES|Automatically submit new high scores?");
  AnswerPopup(0);
  EXPECT_EQ(options.auto_submit, 0);
  // Declining opens a second popup at once, a notice without a title, hence the leading bar.
  EXPECT_EQ(PopupText(), "|You can submit your last score at any time by pressing the SUBMIT button");
  // This 1 closes the notice and doesn't answer the question again, so no score may be sent.
  AnswerPopup(1);
  EXPECT_TRUE(SideActions().empty());

  ASSERT_EQ(Press("AutoSubmit"), 1);
  AnswerPopup(1);
  EXPECT_EQ(options.auto_submit, 1);
  // Accepting also asks for the last score to be sent right away. The marks from the one Watch
  // above still hold, as nothing had been noted until now.
  EXPECT_EQ(SideActions(), std::vector<std::string>{"submit"});
  EXPECT_FALSE(PopupShown());
}

// The questions about online scores (submitting by themselves, the online
// position while playing) are offered only by a build with a score server.
TEST_F(OptionsScreen, OnlineScoreQuestionsAreOfferedOnlyWithAScoreServer) {
  for (const char* base : {"http://127.0.0.1:9", ""}) {
    SCOPED_TRACE(base);
    // Starts from the build's settings and replaces the score base alone, before the screen opens.
    OnlineSettings settings = OnlineSettingsFromBuild();
    snprintf(settings.score_base, sizeof(settings.score_base), "%s", base);
    OnlineSettingsSet(&settings);
    Open();
    for (const char* id : {"AutoSubmit", "ScoresPlace"}) EXPECT_EQ(Btn(id)->IsEnabled(), base[0] ? 1 : 0) << id;
    for (const char* id : {"ClearScores", "Controls", "Startup"})
      EXPECT_EQ(Btn(id)->IsEnabled(), 1) << id << ": the other buttons stay";
    EndMenus();
  }
  OnlineSettingsSet(nullptr);
}

TEST_F(OptionsScreen, StartupWritesTheSettingsFlagToTheSettingsFile) {
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    // Starts from the opposite of the wanted flag, so the answer has to change it: for answer 1
    // the flag begins at 0.
    resolution.show_startup_dialog = answer == 1 ? 0 : 1;
    Open();
    ASSERT_EQ(Press("Startup"), 1);
    EXPECT_EQ(PopupText(), "STARTUP WINDOW|Show the main startup window when you start the game?");
    AnswerPopup(answer);
    const EngUInt8 want = answer == 1 ? 1 : 0;
    EXPECT_EQ(resolution.show_startup_dialog, want);
    // The settings on disk say so too.
    std::string bytes = testsupport::ReadFile(data_folder + "/Resolution.dat");
    // Stops the test on a wrong size, because ResolutionDecode gets a bare pointer and no length.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(RESOLUTION_FILE_SIZE));
    ResolutionSettings saved;
    ResolutionDecode(reinterpret_cast<const EngUInt8*>(bytes.data()), &saved);
    EXPECT_EQ(saved.show_startup_dialog, want);
    EndMenus();
  }
  // While the game runs its file asks for the dialog whatever the answer,
  // until the exit's save writes the answer.
  ResolutionKeepStartupDialogFlagOnDisk(1);
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    Open();
    ASSERT_EQ(Press("Startup"), 1);
    AnswerPopup(answer);
    EXPECT_EQ(resolution.show_startup_dialog, answer == 1 ? 1 : 0);
    // Here the flag is read straight from its byte in the file, at offset 8. For answer 0 memory
    // and disk differ: the setting is 0 while the file keeps 1.
    EXPECT_EQ(testsupport::ReadFile(data_folder + "/Resolution.dat")[8], 1);
    EndMenus();
  }
  // The switch is global, so it is put back for the tests that follow.
  ResolutionKeepStartupDialogFlagOnDisk(0);
}

TEST_F(OptionsScreen, ClearScoresEmptiesEveryTableOnYesOnly) {
  // A filled table for every type and difficulty the game uses, and more.
  for (int t = 0; t < USER_NUM_GAME_TYPES; t++) {
    // All values differ from 0, so that cleared and kept fields can be told apart afterwards: the
    // entry number 2 and the minimum 55 are the two that must survive.
    for (int d = 0; d < USER_NUM_DIFFICULTIES; d++) {
      GameScores& table = options.scores[t][d];
      table.count = 3;
      table.entries[0].score = 100;
      table.last_score_exists = 1;
      table.last_score.score = 100;
      table.last_score_entry_num = 2;
      table.submit_state = 1;
      table.online_minimum = 55;
    }
  }
  Open();
  ASSERT_EQ(Press("ClearScores"), 1);
  EXPECT_EQ(PopupText(),
            "CLEAR LOCAL HIGH SCORES|All local high scores will be\nremoved for all game types.\n\nAre you sure you "
            "want to do this?");
  AnswerPopup(0);
  EXPECT_EQ(options.scores[0][0].count, 3) << "No keeps them";

  ASSERT_EQ(Press("ClearScores"), 1);
  AnswerPopup(1);
  EXPECT_EQ(PopupText(), "|All high scores have been cleared.");
  // My Puzzles keeps no local scores.
  const int used[4] = {4, 6, 3, 0};
  // The numbers in `used` say how many difficulties are checked per type: 4 + 6 + 3 = 13 tables,
  // and none for the fourth type. What happens to the filled tables beyond these is not checked.
  for (int t = 0; t < 4; t++) {
    for (int d = 0; d < used[t]; d++) {
      SCOPED_TRACE(std::to_string(t) + "/" + std::to_string(d));
      const GameScores& table = options.scores[t][d];
      EXPECT_EQ(table.count, 0);
      EXPECT_EQ(table.last_score_exists, 0);
      EXPECT_EQ(table.last_score.score, 0);
      EXPECT_EQ(table.submit_state, 0);
      EXPECT_EQ(table.last_score_entry_num, 2) << "the index is kept";
      EXPECT_EQ(table.online_minimum, 55) << "the online part is kept";
    }
  }
}

// The controls screen is built at its table's places, with the key of this
// platform's full-screen switch.
TEST_F(OptionsScreen, ControlsBuildsItsTableAndOffersTenSensitivities) {
  struct Row {
    const char* id;
    int kind;
    const char* texbut;
    // Null leaves the text unchecked, which only the choice needs; its item texts are compared
    // after the loop.
    const char* text;
    float x, y, w, h;
    int align;
  };
  const char* none = MWIN_TEXBUT_NONE;
  const Row rows[] = {
      {"EffectsBox", 1, "Back2", "", 86.41f, 135, 467.17f, 250, 1},
      {"SensitivityText", 1, none, "MOUSE SENSITIVITY", 95, 155, 220, 20, 2},
      {"Sensitivity", 9, none, nullptr, 330, 155, 80, 20, 1},
      {"AimMouse", 1, none, "MOVE MOUSE", 330, 200, 205, 20, 0},
      {"AimText", 1, none, "AIM TURRET", 95, 200, 220, 20, 2},
      {"ShootBallText", 1, none, "SHOOT BALL", 95, 245, 220, 20, 2},
      {"ShootButton", 1, none, "MOUSE BUTTON", 330, 245, 205, 20, 0},
      {"ShootKey", 1, none, "SPACE BAR", 330, 265, 205, 20, 0},
      {"FullScreenText", 1, none, "FULL SCREEN", 95, 305, 220, 20, 2},
      {"FullScreenKey", 1, none, "CTRL + SHIFT + F", 330, 305, 205, 20, 0},
      {"PauseGameText", 1, none, "PAUSE GAME", 95, 345, 220, 20, 2},
      {"PauseKey", 1, none, "ESCAPE KEY", 330, 345, 205, 20, 0},
      {"Back", 1, "Main", "BACK", 510, 430, 130, 45, 1},
  };
  // Set before the screen starts, because the choice is expected to open on the stored position.
  options.sensitivity = 6;
  StartOn(CONTROLS_SCREEN_ID);
  MWinWindow* w = mwinControlsMainWinWindow;
  ASSERT_NE(w, nullptr);
  ASSERT_STREQ(w->GetCollection()->GetID(), "Controls");
  // Stops on a wrong count before the loop indexes both the window and the table. A control added
  // to the screen needs a row in its place and new numbers here, in the loop's bound and in the
  // check for the last index.
  ASSERT_EQ(w->GetNumButtons(), 13);
  for (int i = 0; i < 13; i++) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.id);
    MWinButton* b = w->GetNthButton(i);
    EXPECT_STREQ(b->GetID(), r.id);
    EXPECT_EQ(b->GetKind(), r.kind);
    EXPECT_STREQ(b->GetBackTexButID(), r.texbut);
    if (r.text) {
      // A control without text may return null or an empty string; both count as empty.
      EXPECT_STREQ(b->GetTextP() ? b->GetTextP() : "", r.text);
    }
    const MWinArea* a = b->GetOrigArea();
    EXPECT_FLOAT_EQ(a->x, r.x);
    EXPECT_FLOAT_EQ(a->y, r.y);
    EXPECT_FLOAT_EQ(a->width, r.w);
    EXPECT_FLOAT_EQ(a->height, r.h);
    EXPECT_EQ(b->GetTextAlign(), r.align);
    // Index 12 is Back, whose press would leave the screen in the middle of the checks. The others
    // answer 0, Sensitivity among them.
    if (i != 12) {
      EXPECT_EQ(Press(b), 0);
    }
  }
  MWinButton* s = Btn("Sensitivity");
  EXPECT_EQ(s->ChoiceGetNumItems(), 10);
  // The option holds a position from 0, and the text shown is one higher: position 0 reads "1",
  // position 9 reads "10", so the stored 6 is the seventh item.
  EXPECT_EQ(s->ChoiceGetSel(), 6);
  EXPECT_STREQ(s->ChoiceGetItemText(0), "1");
  EXPECT_STREQ(s->ChoiceGetItemText(9), "10");
  // No press follows, so selecting an item is enough to write the option.
  s->ChoiceSetSel(9, 0);
  EXPECT_EQ(options.sensitivity, 9);
}

// The options screen holds its 27 controls in its order.
TEST_F(OptionsScreen, OptionsBuildsItsControlsInOrder) {
  // The order is that of the window's buttons, and it includes the three hidden power controls,
  // which keep their places between Startup and AutoSubmit.
  const char* ids[] = {"EffectsBox",
                       "EffectsTitle",
                       "EMenuText",
                       "EMenu",
                       "EGameText",
                       "EGame",
                       "Back",
                       "SoundBox",
                       "VolumesTitle",
                       "MenuMusicVolText",
                       "MenuMusicVol",
                       "GameMusicVolText",
                       "GameMusicVol",
                       "GameOverMusicVolText",
                       "GameOverMusicVol",
                       "GameSoundsVolText",
                       "GameSoundsVol",
                       "ControlsBox",
                       "MiscTitle",
                       "Controls",
                       "ClearScores",
                       "Startup",
                       "PowerText",
                       "Power",
                       "PowerInfo",
                       "AutoSubmit",
                       "ScoresPlace"};
  Open();
  MWinWindow* w = mwinOptionsMainWinWindow;
  ASSERT_NE(w, nullptr);
  // Must hold before the loop, which takes 27 entries from both the window and `ids`.
  ASSERT_EQ(w->GetNumButtons(), 27);
  for (int i = 0; i < 27; i++) EXPECT_STREQ(w->GetNthButton(i)->GetID(), ids[i]);
  // Places and kinds are only sampled here: the last control for its position, and one label with
  // its choice for their kinds.
  const MWinArea* a = Btn("ScoresPlace")->GetOrigArea();
  EXPECT_FLOAT_EQ(a->x, 335);
  EXPECT_FLOAT_EQ(a->y, 390);
  EXPECT_EQ(Btn("EMenuText")->GetKind(), MWIN_BUTTON_STATIC_TEXT);
  EXPECT_EQ(Btn("EMenu")->GetKind(), MWIN_BUTTON_CHOICE);
}

}  // namespace
