// Sending one of the player's own puzzles to the makers' puzzle server,
// screen 'SPUZ': with the player's consent the current puzzle (game type
// My Puzzles), the sender's name, an optional e-mail address and a note go
// out as one blocking GET whose fields are rewritten character by character
// into letters and digits with a pair of 60-character tables.
//
// This module holds the screen's behaviour class and the sending itself;
// the tables (with the decoder the puzzle server uses) and the reply's
// meanings are in SendPuzzleText.
//
// Main thread only.
#ifndef SEND_PUZZLE_CC_H
#define SEND_PUZZLE_CC_H

#include "EngTypes.h"
#include "SendPuzzleCollectionController.h"
#include "SendPuzzleText.h"

class MWin;

// The screen 'SPUZ': the name and e-mail edits start from the player's
// kept sender name (the player's own name when none is kept) and address,
// the note starts empty, the status line is hidden and BACK is the Escape
// button. BACK keeps the name and address in the player's options and goes
// back; SEND asks for consent and sends the edits' texts.
class SendPuzzleCC : public SendPuzzleCollectionController {
 public:
  explicit SendPuzzleCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

  void BackCB();
  // The status line while a request is out: 1 shows the connecting text
  // and draws four frames so that it stands on the screen; 0 hides it.
  static void ShowStatus(char on);
};

// The longest texts the screen's edits take.
#define SEND_PUZZLE_NAME_EDIT_MAX 49
#define SEND_PUZZLE_EMAIL_EDIT_MAX 49
#define SEND_PUZZLE_NOTE_EDIT_MAX 63
// Frames drawn with the status line shown before the request goes out.
#define SEND_PUZZLE_STATUS_FRAMES 4
// A puzzle is sent again only this many seconds (engine time) after a
// successful sending.
#define SEND_PUZZLE_WAIT_SECONDS 60.0

extern char sp_details_str[1600];
extern char sp_pname_str[16];
extern char sp_name_str[64];
extern char sp_email_str[64];
extern char sp_note_str[64];
extern char sp_cgi_str[1984];
extern char sp_cgi_result[512];
extern double sp_last_msg_sent_time;

// Called with 1 before the request goes out (show the status line and draw
// it) and 0 after it (hide it).
typedef void (*SendPuzzleStatusFunc)(char on);

// Sends the current puzzle with the texts of the name, e-mail and note
// fields; the outcome is the message to show. Nothing is requested when a
// check fails or no puzzle server is set.
char SendPuzzleSendCurrent(const char* name, const char* email, const char* note, SendPuzzleStatusFunc status,
                           SendPuzzleOutcome* outcome);
// 1 while the last successful sending is less than 60 seconds old.
char SendPuzzleMustWait();

// The screen's steps: SEND asks for consent (or says to wait); a Yes sends
// with the toolkit's input off and shows the outcome.
void SendPuzzleSendCB(MWin* mw, const char* name, const char* email, const char* note,
                      SendPuzzleStatusFunc status);
// Forgets the last sending's time (tests).
void SendPuzzleResetForTests();

#define SEND_PUZZLE_CONSENT_TITLE "DO YOU ACCEPT THE FOLLOWING ?"
#define SEND_PUZZLE_CONSENT_TEXT                                                                               \
  "BY SENDING YOU PUZZLE TO BRENKGAMES, YOU ALLOW BRENKGAMES TO MODIFY YOUR PUZZLE IN ANY WAY THEY MAY SEEM " \
  "FIT, AND GIVE BRENKGAMES FULL RIGHTS TO INCLUDE YOUR PUZZLE IN ANY FUTURE VERSIONS OF QUOBE!"
#define SEND_PUZZLE_WAIT_TEXT "PLEASE WAIT SOME TIME BEFORE SENDING ANOTHER PUZZLE"
#define SEND_PUZZLE_NO_INTERNET_TEXT \
  "NO INTERNET CONNECTION FOUND.\n\nEXIT THE GAME AND CONNECT TO THE INTERNET, THEN TRY AGAIN."
#define SEND_PUZZLE_CONNECTING_TEXT "CONNECTING TO THE BRENKGAMES WEBSITE ..."

#endif
