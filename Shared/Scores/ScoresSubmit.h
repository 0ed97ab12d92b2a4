// Score submission: one score record sent to the score server, and the
// player told what came of it.
//
// The request is a JSON object (members in a fixed order), enciphered with
// the submission key, compressed and Base64-encoded, sent as the body of a
// POST; the server answers with a short text whose second character says
// what happened. The call blocks the main thread for the transfer (at most
// 15 seconds).
#ifndef SCORES_SUBMIT_H
#define SCORES_SUBMIT_H

#include <string>

#include "ScoresMain.h"

class MWin;

// Results, -3 to 7. 1 and 5 are other kinds of submission and 0 and 2 other
// states that the local scores keep; they are never returned here.
enum ScoresSubmitResult : EngInt32 {
  SCORES_SUBMIT_PROBLEM_COMMUNICATING = -3,  // no reply, or one of the wrong size
  SCORES_SUBMIT_NO_INTERNET = -2,            // no connection, or no score server set
  SCORES_SUBMIT_ERROR = -1,                  // bad record, internal failure, the server's error
  SCORES_SUBMIT_NONE = 0,
  SCORES_SUBMIT_TOO_LOW = 3,          // below the list's minimum
  SCORES_SUBMIT_SUBMITTED = 4,        // accepted
  SCORES_SUBMIT_BETTER_EXISTS = 6,    // the player has as good a score or better there
  SCORES_SUBMIT_OUT_OF_DATE = 7,      // the server's game version is newer
};

#define SCORES_SUBMIT_MAX_REPLY 16
#define SCORES_SUBMIT_TIMEOUT_SECONDS 15
// Seconds after which the success and "better score" messages go.
#define SCORES_SUBMIT_MESSAGE_SECONDS 3.0

// Sends `score` (which must pass ScoresMainIsScoreValid) as a score of
// `program`, `game_version` and score set `set`. Messages are shown only
// when `mwin` is given, the toolkit is on and no popup is showing when the
// call starts. `minimum` (optional) receives the server's minimum score
// with result 3 and is not touched otherwise.
ScoresSubmitResult ScoresSubmitScore(ScoresProgram program, EngUInt16 game_version, EngUInt32 set,
                                     const ScoresScore* score, MWin* mwin, EngInt32* minimum);

// True for 1, 4 and 5; false for the other values from -3 to 7; outside
// that range "Unexpected result %d" and false.
char ScoresSubmitIsSubmitResultCodeASubmission(ScoresSubmitResult result);

// The request's JSON text (a new text: free it with EngFree), or null with
// the failed step in `failed_step` (optional): 2 building the object, 3
// writing it.
char* ScoresSubmitMakeRequestText(ScoresProgram program, EngUInt16 game_version, EngUInt32 set,
                                  const ScoresScore* score, int* failed_step);

// What a reply means: the result, the minimum of a "too low" reply, and
// the message for the player (no title: the text alone; a time after which
// it goes, 0 for none).
struct ScoresSubmitReplyOutcome {
  ScoresSubmitResult result;
  char has_minimum;
  EngInt32 minimum;
  char has_title;
  std::string title;
  std::string text;
  double remove_after_seconds;
};

// Reads the reply (its first `size` bytes) of a submission made with
// `game_version`, logging what the server reported.
ScoresSubmitReplyOutcome ScoresSubmitInterpretReply(const char* reply, EngUInt32 size, EngUInt16 game_version);

#endif
