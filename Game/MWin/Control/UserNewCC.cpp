/*
 * Turns a typed name and a chosen country into a new player's profile. The name popup edits the
 * screen's own name buffer; its OK only starts a countdown, and the tick that ends it checks the
 * name and updates the button. Continue checks the same buffer again before the user object gets
 * it, because the typed check may not have run. Both paths, and the reset of an existing player,
 * share one rule check that reports the first broken rule, and one function that words it.
 */
#include "UserNewCC.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Country.h"
#include "CountryCC.h"
#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "User.h"
#include "UserScreens.h"
#include "UserSelectCC.h"

// ---- The name check ---------------------------------------------------------------------

namespace {

const char kRefusedCharacters[] = "\t{}[]|\\/!@#$%^&*()_+:;\"'<>,?";
// Entries must be lower case: the search lowers only the name, so a capital here would never
// match.
const char* const kRefusedWords[] = {"brenkgames", "brenk games", "bkmonitor", "bk monitor", "unset",
                                     "unselected", "not selected", "fuck",       "shit",       "cunt",
                                     "whore",      "bastard",     "fart"};

// Tries the word at each position of the text, so it is also found inside longer words: "Sunset"
// is refused because "unset" matches from its second letter.
bool ContainsIgnoringCase(const char* text, const char* word) {
  const size_t n = strlen(word);
  for (const char* p = text; *p; p++) {
    size_t i = 0;
    while (i < n && p[i] && tolower(static_cast<unsigned char>(p[i])) == word[i]) i++;
    if (i == n) return true;
  }
  return false;
}

}  // namespace

UserNameFault UserNewNameFault(const char* name, int max_length, unsigned char* letter) {
  if (letter) *letter = 0;
  if (!name || !name[0]) return USER_NAME_EMPTY;
  if (name[0] == '\t' || name[0] == ' ') {
    const char* p = name;
    while (*p == '\t' || *p == ' ') p++;
    // Three blanks give ONLY_BLANKS, while two blanks and "Bob" give LEADING_BLANK.
    return *p ? USER_NAME_LEADING_BLANK : USER_NAME_ONLY_BLANKS;
  }
  const size_t len = strlen(name);
  // The limit counts the terminator: with 20, a name of 19 characters passes and one of 20 is
  // refused.
  if (static_cast<long>(len) >= max_length) return USER_NAME_TOO_LONG;
  // The empty name has returned above, so len - 1 cannot wrap around.
  if (name[len - 1] == '\t' || name[len - 1] == ' ') return USER_NAME_TRAILING_BLANK;
  int dots = 0, blanks = 0, hyphens = 0;
  for (const char* p = name; *p; p++) {
    // Without the cast, bytes above 127 would be negative where char is signed, and the test for
    // control characters would refuse letters outside ASCII.
    const unsigned char c = static_cast<unsigned char>(*p);
    // Control characters can arrive with a paste; they never belong in a
    // file name.
    if (c < 32 || c == 127 || strchr(kRefusedCharacters, c)) {
      if (letter) *letter = c;
      return USER_NAME_BAD_LETTER;
    }
    if (c == '.') dots++;
    if (c == ' ') blanks++;
    if (c == '-') hyphens++;
  }
  for (const char* word : kRefusedWords) {
    if (ContainsIgnoringCase(name, word)) return USER_NAME_WORD;
  }
  // The counts alone let "a..b" through, as it has just two dots; the separate test below catches
  // it.
  if (dots > 2) return USER_NAME_TOO_MANY_DOTS;
  if (blanks > 2) return USER_NAME_TOO_MANY_BLANKS;
  if (hyphens > 2) return USER_NAME_TOO_MANY_HYPHENS;
  // ".." could lead out of the players' folder; the file layer refuses it.
  if (strstr(name, "..")) return USER_NAME_DOUBLE_DOT;
  return USER_NAME_FINE;
}

// The flag is set only when length is the first broken rule: an overlong name that starts with a
// blank leaves it at 0.
char UserNewIsNameOk(const char* name, int max_length, char* too_long) {
  const UserNameFault fault = UserNewNameFault(name, max_length, nullptr);
  if (too_long) *too_long = fault == USER_NAME_TOO_LONG ? 1 : 0;
  return fault == USER_NAME_FINE ? 1 : 0;
}

void UserNewNameFaultText(UserNameFault fault, unsigned char letter, char* out, size_t size) {
  if (!out || size < 1) return;
  struct Text {
    const char* token;
    const char* english;
  };
  // Indexed by the fault's value, so the rows must stay in the order of UserNameFault.
  static const Text kTexts[] = {
      {"", ""},
      {"UserNew_NameEmpty", "Please type a name"},
      {"UserNew_NameOnlySpaces", "A name cannot be only spaces"},
      {"UserNew_NameStartsWithSpace", "A name cannot start with a space"},
      {"UserNew_NameTooLong", "A name can have at most 19 characters"},
      {"UserNew_NameEndsWithSpace", "A name cannot end with a space"},
      {"UserNew_NameBadLetter", "This letter cannot be used in a name:"},
      {"UserNew_NameBadWord", "That name holds a word that cannot be used"},
      {"UserNew_NameTooManyDots", "A name can have at most two dots"},
      {"UserNew_NameTooManySpaces", "A name can have at most two spaces"},
      {"UserNew_NameTooManyHyphens", "A name can have at most two hyphens"},
      {"UserNew_NameDoubleDot", "A name cannot have two dots in a row"},
  };
  const int n = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
  // A value outside the table falls back to row 0 instead of reading past the end.
  const int i = fault > USER_NAME_FINE && fault < n ? fault : 0;
  const char* text = EngLanguagesGetStringIfExists(kTexts[i].token, kTexts[i].english);
  // A control character is described in words, since printing it would garble the message.
  if (fault == USER_NAME_BAD_LETTER && (letter < 32 || letter == 127)) {
    text = EngLanguagesGetStringIfExists("UserNew_NameControlCharacter", "A name cannot hold control characters");
  } else if (fault == USER_NAME_BAD_LETTER) {
    snprintf(out, size, "%s %c", text, letter);
    return;
  }
  // The text goes through "%s" so that a percent sign in a translation is not taken as a format.
  snprintf(out, size, "%s", text);
}

// ---- The screen -------------------------------------------------------------------------

namespace {

void DrawCountryFlag(MWinButton* button, MWinArea* area, MWinTextureState, int cnum, void*) {
  if (!button || !area || cnum < 0) return;
  CountryDrawFlagOnRightSideOfButton(cnum, area);
}

void Notice(const char* token, const char* text) {
  mwin.PopupNoticeForTime(nullptr, EngLanguagesGetStringIfExists(token, text), USER_NEW_NOTICE_SECONDS, 0);
}

}  // namespace

UserNewCC::UserNewCC(MWinScreens* screens, UserScreens* owner_in)
    : owner(owner_in), started_before(0), country_num(-1), countdown(0) {
  SetScreensVar(screens);
  name[0] = 0;
  kept_name[0] = 0;
}

// The selected country is left alone; clearing started_before lets the next start propose the
// login name again.
void UserNewCC::ResetForNewRun() {
  name[0] = 0;
  kept_name[0] = 0;
  started_before = 0;
  countdown = 0;
}

void UserNewCC::ShowName() {
  if (mwinUserNewMainWinNameButton) mwinUserNewMainWinNameButton->SetText(name);
}

void UserNewCC::StartingCB(void*) {
  if (mwinUserNewMainWinBackButton) {
    mwinUserNewMainWinBackButton->SetTextLanguageToken("Common_ButtonGoBack");
    mwinUserNewMainWinBackButton->SetEscapeButtonForParentWindow();
  }
  if (mwinUserNewMainWinNameTextButton) mwinUserNewMainWinNameTextButton->SetTextLanguageToken("UserNew_NameText");
  if (mwinUserNewMainWinCountryTextButton) {
    mwinUserNewMainWinCountryTextButton->SetTextLanguageToken("UserNew_CountryText");
  }
  if (mwinUserNewMainWinContinueButton) mwinUserNewMainWinContinueButton->SetTextLanguageToken("UserNew_Continue");

  // A name kept from an earlier visit may have become a player since (a
  // refused one, kept to be corrected, is no player's and no path).
  UserClass* user = GameGetUser();
  if (UserNewIsNameOk(name, USER_NEW_NAME_SIZE, nullptr) && user && user->DoesUserFileExist(name)) name[0] = 0;
  ShowName();

  // Only an unset country takes the locale's, so an earlier choice survives; 3 is two letters and
  // the terminator.
  if (!country_code_selected[0]) EngSafeStrcpy(country_code_selected, CountryGetLocalCountryCode(), 3);
  country_num = CountryGetCountryNumFromCode(country_code_selected, 1);
  if (mwinUserNewMainWinCountryButton) {
    mwinUserNewMainWinCountryButton->SetText(CountryGetCountryNameFromCode(country_code_selected));
    mwinUserNewMainWinCountryButton->SetExtraRenderCB(DrawCountryFlag, country_num, this);
  }
  CountryCreateGraphics();

  // Runs on the first start only. A login name that already has a player file is not proposed, and
  // with no name at all the popup opens at once.
  if (!started_before) {
    started_before = 1;
    char login[USER_NEW_NAME_SIZE];
    login[0] = 0;
    if (EngMiscGetDefaultUsersName(login, sizeof(login)) && login[0] && !(user && user->DoesUserFileExist(login))) {
      EngSafeStrcpy(name, login, sizeof(name));
      ShowName();
    }
    if (!name[0]) OpenNamePopup();
  }
}

// Repeats the check to get the reason and the letter, so call it only for a refused name: a fine
// one gives a message without a reason.
void UserNewSayWhyRefused(const char* refused, char as_notice) {
  unsigned char letter = 0;
  const UserNameFault fault = UserNewNameFault(refused, USER_NEW_NAME_SIZE, &letter);
  char why[128];
  UserNewNameFaultText(fault, letter, why, sizeof(why));
  const char* title = EngLanguagesGetStringIfExists("UserNew_InvalidPlayerName", "Invalid user name");
  if (as_notice) {
    mwin.PopupNoticeForTime(title, why, USER_NEW_NOTICE_SECONDS, 0);
  } else {
    mwin.PopupMessage(title, why);
  }
}

void UserNewCC::OpenNamePopup() {
  // The popup overwrites name, so this copy is what Cancel puts back.
  EngSafeStrcpy(kept_name, name, sizeof(kept_name));
  // A refused name stays in the field to be corrected; any other is typed
  // anew.
  if (UserNewIsNameOk(name, USER_NEW_NAME_SIZE, nullptr)) name[0] = 0;
  // Stops a check still pending from an earlier OK, which would otherwise judge the buffer while
  // the popup is editing it.
  countdown = 0;
  mwin.PopupGetText(nullptr, EngLanguagesGetStringIfExists("UserNew_EnterAPlayerName", "Enter name:"), name,
                    USER_NEW_NAME_SIZE, NamePopupCB, this);
}

void UserNewCC::NamePopupCB(MWin*, char result, void* context) {
  UserNewCC* self = static_cast<UserNewCC*>(context);
  if (!self) return;
  if (result) {
    // From 5, the fifth tick brings the countdown to 0 and runs the check once.
    self->countdown = USER_NEW_CHECK_TICKS;
  } else {
    EngSafeStrcpy(self->name, self->kept_name, sizeof(self->name));
    self->ShowName();
  }
}

void UserNewCC::CheckTypedName() {
  if (UserNewIsNameOk(name, USER_NEW_NAME_SIZE, nullptr)) {
    UserClass* user = GameGetUser();
    if (user && user->DoesUserFileExist(name)) {
      // A taken name is cleared, unlike a refused one, so the next popup starts empty.
      name[0] = 0;
      Notice("UserNew_ThatPlayerAlreadyExists", "That user already exists");
    }
  } else {
    // The name stays, so that the player can correct it.
    UserNewSayWhyRefused(name, 1);
  }
  ShowName();
}

void UserNewCC::TickCB() {
  if (countdown <= 0) return;
  if (--countdown == 0) CheckTypedName();
}

char UserNewCC::ContinueCB(char reset) {
  // Needed again: the name may be the proposed login name, or one whose countdown has not ended.
  if (!UserNewIsNameOk(name, USER_NEW_NAME_SIZE, nullptr)) {
    UserNewSayWhyRefused(name, 0);
    return 0;
  }
  UserClass* user = GameGetUser();
  if (!user) return 0;
  // Only a reset replaces an existing player's profile.
  if (!reset && user->DoesUserFileExist(name)) {
    name[0] = 0;
    ShowName();
    Notice("UserNew_ThatPlayerAlreadyExists", "That user already exists");
    return 0;
  }
  // On failure the name and the screen stay as they are, and the splash is ended only once a
  // profile exists.
  if (!user->CreateNewUser(name, country_code_selected)) return 0;
  UserSelectCC::EndSplash();
  user->AfterUserCreatedOrLoaded(1, reset);
  if (eng_main_program) eng_main_program->ClearInput();
  return 1;
}

char UserNewCC::ResetAndLoadUser(const char* new_name) {
  if (!new_name) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // A listed file name may be one the check refuses (too long, or holding
  // a refused character): then no profile is made and the old file stays.
  if (!UserNewIsNameOk(new_name, USER_NEW_NAME_SIZE, nullptr)) {
    UserNewSayWhyRefused(new_name, 0);
    return 0;
  }
  // ContinueCB reads only the name buffer, so the name has to be copied there first.
  EngSafeStrcpy(name, new_name, sizeof(name));
  ShowName();
  if (mwin.PopupIsOn()) mwin.PopupTurnOff();
  // The screen may not have started yet, leaving the country unset. The fresh profile gets this
  // country, not the old file's.
  if (!country_code_selected[0]) EngSafeStrcpy(country_code_selected, CountryGetLocalCountryCode(), 3);
  // The 1 skips the test for an existing file, which would otherwise refuse the very player being
  // reset.
  return ContinueCB(1);
}

char UserNewCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinUserNewMainWinNameButton) {
    OpenNamePopup();
  } else if (button == mwinUserNewMainWinCountryButton) {
    // Cleared so that the country screen does not start with a callback left from another use.
    cc_on_continue_cb = nullptr;
    cc_on_continue_cb_context = nullptr;
    GetScreensVar()->GotoScreen(COUNTRY_SCREEN_ID, nullptr);
  } else if (button == mwinUserNewMainWinContinueButton) {
    // The result is dropped: the press counts as handled even when the name is refused.
    ContinueCB(0);
  } else if (button == mwinUserNewMainWinBackButton) {
    GetScreensVar()->GoBack();
  } else {
    return 0;
  }
  return 1;
}
