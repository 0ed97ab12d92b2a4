/*
 * Sends the current puzzle as one web request and runs the screen around it. A press of SEND
 * copies the edits into sp_pending and asks for consent; the popup's callback then calls
 * SendPuzzleSendCurrent, which reads the puzzle file, checks and encodes each field in the shared
 * sp_ buffers, builds the address and has the reply interpreted. Every way out of the sending
 * fills a SendPuzzleOutcome, which ShowOutcome turns into a popup. The buffers and sp_pending are
 * single globals, so one sending at a time can use them.
 */
#include "SendPuzzleCC.h"

#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngInternet.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "OnlineSettings.h"
#include "Platform.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "User.h"
#include "UserInfo.h"

char sp_details_str[1600];
char sp_pname_str[16];
char sp_name_str[64];
char sp_email_str[64];
char sp_note_str[64];
char sp_cgi_str[1984];
char sp_cgi_result[512];
double sp_last_msg_sent_time = 0;
// A puzzle was sent successfully in this run.
static char sp_sent_once = 0;

// The flag is needed because the time starts at 0: at engine time 10 with nothing sent, 10 - 0 <
// 60 would wrongly ask the player to wait. After a sending at 100, the wait lasts until the time
// reaches 160.
char SendPuzzleMustWait() {
  return sp_sent_once && eng_main_current_time.load() - sp_last_msg_sent_time < SEND_PUZZLE_WAIT_SECONDS;
}

void SendPuzzleResetForTests() {
  sp_last_msg_sent_time = 0;
  sp_sent_once = 0;
}

// Copies a field's text for encoding; 0 when it does not fit.
static char CopyField(const char* text, char* buffer, size_t size) {
  if (!text) text = "";
  // One byte is kept for the terminator: a 16-byte buffer takes 15 characters and refuses 16.
  // Refusing, rather than cutting, keeps a shortened name or address from being sent.
  if (strlen(text) >= size) return 0;
  memcpy(buffer, text, strlen(text) + 1);
  return 1;
}

// Reads the current puzzle's file into sp_details_str.
static char ReadPuzzleFile(SendPuzzleOutcome* outcome) {
  if (puzzle.type != GT_MY_PUZZLES) return SendPuzzleFail(outcome, "", "INTERNAL ERROR [PO1]");
  if (!PuzzlesSetFilename(GT_MY_PUZZLES, puzzle.name, 0)) return SendPuzzleFail(outcome, "", "PROBLEM IN PUZZLE");
  FILE* file = fopen(cp_filename, "rb");
  if (!file) return SendPuzzleFail(outcome, "", "PROBLEM OPENING PUZZLE FILE");
  char ok = 1;
  const char* error = nullptr;
  // Stays -1 when the seek to the end fails, so that case and a failing ftell are reported by the
  // same test below.
  long size = -1;
  if (fseek(file, 0, SEEK_END) == 0) size = ftell(file);
  if (size < 0 || fseek(file, 0, SEEK_SET) != 0) {
    // The size must stay below the buffer's 1600 bytes, so a file of 1599 bytes is the largest
    // accepted and leaves one byte for the terminator.
    error = "PROBLEM READING PUZZLE FILE";
  } else if (size >= static_cast<long>(sizeof(sp_details_str))) {
    error = "PUZZLE FILE TOO BIG";
  } else {
    size_t got = fread(sp_details_str, 1, static_cast<size_t>(size), file);
    if (got != static_cast<size_t>(size)) error = "PROBLEM READING PUZZLE FILE";
    // Ends the text at what was really read, so the buffer is terminated even after a short read.
    sp_details_str[got] = 0;
  }
  // Errors after the opening are gathered in `error` instead of returned at once, so that the file
  // is closed on each path.
  fclose(file);
  if (error) ok = SendPuzzleFail(outcome, "", error);
  return ok;
}

char SendPuzzleSendCurrent(const char* name, const char* email, const char* note, SendPuzzleStatusFunc status,
                           SendPuzzleOutcome* outcome) {
  // Fills sp_details_str, which is encoded further down. The encoding happens in place, so the
  // file has to be read anew for each attempt.
  if (!ReadPuzzleFile(outcome)) return 0;

  // The name fits its 16 bytes only when it has at most 15 characters.
  if (strnlen(puzzle.name, sizeof(puzzle.name)) >= sizeof(sp_pname_str) ||
      !CopyField(puzzle.name, sp_pname_str, sizeof(sp_pname_str)) || !SendPuzzleEncodeString(sp_pname_str, sp_pname_str))
    return SendPuzzleFail(outcome, "ERROR", "INVALID PUZZLE NAME");
  if (!CopyField(name, sp_name_str, sizeof(sp_name_str)) || !SendPuzzleEncodeString(sp_name_str, sp_name_str))
    return SendPuzzleFail(outcome, "ERROR", "INVALID NAME");

  if (!CopyField(email, sp_email_str, sizeof(sp_email_str))) return SendPuzzleFail(outcome, "ERROR", "INVALID EMAIL");
  // The address is optional: an empty one skips these checks and goes out as an empty e= field.
  // The checks come before the encoding, because afterwards neither a blank nor '@' can be
  // recognised.
  if (sp_email_str[0]) {
    if (strchr(sp_email_str, ' '))
      return SendPuzzleFail(outcome, "ERROR", "INVALID EMAIL.\n\nREMOVE ANY SPACES IN THE EMAIL ADDRESS");
    if (!strchr(sp_email_str, '@')) return SendPuzzleFail(outcome, "ERROR", "INVALID EMAIL FORMAT");
    if (!SendPuzzleEncodeString(sp_email_str, sp_email_str)) return SendPuzzleFail(outcome, "ERROR", "INVALID EMAIL");
  }

  // Encoding in place works because one character becomes exactly one character, so the text
  // cannot outgrow its buffer.
  if (!SendPuzzleEncodeString(sp_details_str, sp_details_str))
    return SendPuzzleFail(outcome, "ERROR", "ERROR IN PUZZLE");
  if (!CopyField(note, sp_note_str, sizeof(sp_note_str)) || !SendPuzzleEncodeString(sp_note_str, sp_note_str))
    return SendPuzzleFail(outcome, "ERROR", "ERROR IN NOTE");

  // With no server set the player gets the same message as with no connection. This is tested
  // after the fields, so mistakes in them are reported even when offline.
  const char* base = OnlineSettingsGetPuzzleBase();
  if (!base || !EngInternetIsConnected()) return SendPuzzleFail(outcome, "", SEND_PUZZLE_NO_INTERNET_TEXT);
  // The encoded fields take at most 1599 + 15 + 3 * 63 = 1803 characters, which leaves 180 of the
  // 1983 usable ones for the base address, the fixed text and the numbers. snprintf returns the
  // full length wanted, which is how a cut request is noticed below.
  int n = snprintf(sp_cgi_str, sizeof(sp_cgi_str),
                   "%s/cgi-bin/quobe/puzzles/SendPuzzle.cgi?v=%d&p=%c&t=%d&pn=%s&n=%s&e=%s&d=%s&m=%s", base,
                   SEND_PUZZLE_VERSION, PlatformGetCurrentPlatform(0), static_cast<int>(puzzle.type), sp_pname_str,
                   sp_name_str, sp_email_str, sp_details_str, sp_note_str);
  // A request that would be cut is never sent.
  if (n < 0 || n >= static_cast<int>(sizeof(sp_cgi_str))) {
    DebugErrorAlt(ENG_FUNC, "Request too long (%d)", n);
    sp_cgi_str[0] = 0;
    return SendPuzzleFail(outcome, "ERROR", "PUZZLE FILE TOO BIG");
  }

  // The call below blocks, so the status line has to be drawn before it; the callback may be null.
  if (status) status(1);
  EngUInt32 length = 0;
  // At most 511 bytes are asked for, because sp_cgi_result holds 512 and the terminator is written
  // at index `length`.
  char result = EngInternetConnectAndReadURL(sp_cgi_str, sp_cgi_result, 511, &length, nullptr, nullptr, 10, 0);
  if (status) status(0);
  if (result == 0) return SendPuzzleFail(outcome, "", SEND_PUZZLE_NO_INTERNET_TEXT);
  if (result < 0) return SendPuzzleFail(outcome, "", "PROBLEM CONNECTING TO THE WEBSITE.");
  if (length > 511) length = 511;
  sp_cgi_result[length] = 0;
  SendPuzzleInterpretReply(sp_cgi_result, static_cast<int>(length), outcome);
  // The wait starts only after the server has accepted the puzzle, so a failed attempt can be
  // repeated at once.
  if (outcome->sent) {
    sp_last_msg_sent_time = eng_main_current_time.load();
    sp_sent_once = 1;
  }
  return outcome->sent;
}

// ---- The screen's steps ------------------------------------------------------------------

namespace {
// Keeps the texts of a SEND press until the consent popup is answered. They are copies, because
// the edits' own text pointers need not stay the same until then.
struct PendingSend {
  char name[64];
  char email[64];
  char note[64];
  SendPuzzleStatusFunc status;
};
PendingSend sp_pending;
}  // namespace

// The title picks the kind of popup: "ERROR" gives the error popup, another non-empty title a
// titled message, and an empty title the bare text.
static void ShowOutcome(MWin* mw, const SendPuzzleOutcome& outcome) {
  if (!mw) return;
  if (strcmp(outcome.title, "ERROR") == 0)
    mw->PopupErrorMessage(outcome.title, outcome.text);
  else if (outcome.title[0])
    mw->PopupMessage(outcome.title, outcome.text);
  else
    mw->PopupMessage(outcome.text);
}

// Input and cursor are off while the blocking request runs and are turned back on before the
// outcome is shown, since its popup has to be answered. A failed sending returns through the same
// lines, so both are restored then too.
static void SendPuzzleAfterSendPopupCB(MWin* mw, char answer, void*) {
  if (answer != MWIN_POPUP_ANSWER_OK) return;
  if (eng_main_window) eng_main_window->TurnOffCursor();
  if (mw) mw->AllowInput(0);
  SendPuzzleOutcome outcome = {};
  SendPuzzleSendCurrent(sp_pending.name, sp_pending.email, sp_pending.note, sp_pending.status, &outcome);
  if (mw) mw->AllowInput(1);
  if (eng_main_window) eng_main_window->TurnOnCursor();
  ShowOutcome(mw, outcome);
}

// Checks the wait before asking for consent, so the player is not asked about a puzzle that cannot
// go yet. Nothing is sent here: SendPuzzleAfterSendPopupCB carries on from sp_pending once the
// popup is answered.
void SendPuzzleSendCB(MWin* mw, const char* name, const char* email, const char* note,
                      SendPuzzleStatusFunc status) {
  if (!mw) return;
  if (SendPuzzleMustWait()) {
    mw->PopupMessage(SEND_PUZZLE_WAIT_TEXT);
    return;
  }
  EngSafeStrcpy(sp_pending.name, name ? name : "", sizeof(sp_pending.name));
  EngSafeStrcpy(sp_pending.email, email ? email : "", sizeof(sp_pending.email));
  EngSafeStrcpy(sp_pending.note, note ? note : "", sizeof(sp_pending.note));
  sp_pending.status = status;
  mw->PopupYesNo(SEND_PUZZLE_CONSENT_TITLE, SEND_PUZZLE_CONSENT_TEXT, SendPuzzleAfterSendPopupCB, nullptr);
}

// ---- The screen ---------------------------------------------------------------------------

SendPuzzleCC::SendPuzzleCC(MWinScreens* screens) { SetScreensVar(screens); }

// Fills the edits from the options. An empty kept name is first replaced in the options themselves
// by the loaded player's name, so the fallback is kept from then on even if the player never edits
// it.
void SendPuzzleCC::StartingCB(void*) {
  if (!options.send_name[0]) {
    const UserInfo* player = g_user && g_user->IsLoaded() ? g_user->GetInfo() : nullptr;
    if (player) EngSafeStrcpy(options.send_name, player->name, sizeof(options.send_name));
  }
  if (mwinSendPuzzleMainWinNameTextEdit) {
    mwinSendPuzzleMainWinNameTextEdit->TextEditSetLength(SEND_PUZZLE_NAME_EDIT_MAX);
    mwinSendPuzzleMainWinNameTextEdit->TextEditSetText(options.send_name);
  }
  if (mwinSendPuzzleMainWinEmailTextEdit) {
    mwinSendPuzzleMainWinEmailTextEdit->TextEditSetLength(SEND_PUZZLE_EMAIL_EDIT_MAX);
    mwinSendPuzzleMainWinEmailTextEdit->TextEditSetText(options.send_email);
  }
  sp_note_str[0] = 0;
  if (mwinSendPuzzleMainWinNoteTextEdit) {
    mwinSendPuzzleMainWinNoteTextEdit->TextEditSetLength(SEND_PUZZLE_NOTE_EDIT_MAX);
    mwinSendPuzzleMainWinNoteTextEdit->TextEditSetText(sp_note_str);
  }
  if (mwinSendPuzzleMainWinStatusButton) mwinSendPuzzleMainWinStatusButton->Hide();
  if (mwinSendPuzzleMainWinBackButton) mwinSendPuzzleMainWinBackButton->SetEscapeButtonForParentWindow();
}

// An edit's text; "" without the edit.
static const char* EditText(MWinButton* edit) {
  const char* text = edit ? edit->TextEditGetTextP() : nullptr;
  return text ? text : "";
}

void SendPuzzleCC::BackCB() {
  // The edits take at most 49 characters, so both fit their 50 bytes.
  EngSafeStrcpy(options.send_name, EditText(mwinSendPuzzleMainWinNameTextEdit), sizeof(options.send_name));
  EngSafeStrcpy(options.send_email, EditText(mwinSendPuzzleMainWinEmailTextEdit), sizeof(options.send_email));
  if (GetScreensVar()) GetScreensVar()->GoBack();
}

void SendPuzzleCC::ShowStatus(char on) {
  MWinButton* status = mwinSendPuzzleMainWinStatusButton;
  if (!status) return;
  if (!on) {
    // It stays on the screen until the next frame is drawn.
    status->Hide();
    return;
  }
  status->SetText(SEND_PUZZLE_CONNECTING_TEXT);
  status->SetVisibleFlag(1);
  // The frames are drawn here because the request that follows blocks the normal drawing.
  for (int i = 0; i < SEND_PUZZLE_STATUS_FRAMES; i++) EngMiscRenderAndSwapBuffers(1, 0, 0);
}

char SendPuzzleCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinSendPuzzleMainWinBackButton) {
    BackCB();
  } else if (button == mwinSendPuzzleMainWinSendButton) {
    // SEND takes the texts straight from the edits and leaves the options alone; the name and
    // address are kept when BACK is pressed.
    SendPuzzleSendCB(GetMWinVar(), EditText(mwinSendPuzzleMainWinNameTextEdit),
                     EditText(mwinSendPuzzleMainWinEmailTextEdit), EditText(mwinSendPuzzleMainWinNoteTextEdit),
                     ShowStatus);
  } else {
    return 0;
  }
  return 1;
}
