// Score submission. The key text is never logged or shown; server text
// reaches the log cut and with its control characters escaped.
#include "ScoresSubmit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CurlInterface.h"
#include "EngDebug.h"
#include "EngInternet.h"
#include "EngJson.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "EngToolkitHooks.h"
#include "EngZlibUtils.h"
#include "OnlineSettings.h"
#include "ScoresHooks.h"
#include "ServerText.h"

// Log lines of the submission name it.
static const char* const kSubmitFunc = "ScoresSubmitScore";
// Size of the buffer the player's messages are formatted in; snprintf cuts a longer translation at
// this size instead of writing past the end.
#define SS_TEXT_SIZE 512

// Returns a copy, so callers can keep the text or join it to more text without regard to who owns
// the language string. The fallback also covers a null answer from the lookup.
static std::string Lang(const char* token, const char* fallback) {
  const char* text = EngLanguagesGetStringIfExists(token, fallback);
  return text ? text : fallback;
}

// 1 and 5 have no enumerator, so the result is compared as a number. 4 (accepted) gives 1 and 3
// (too low) gives 0, while 8 fails the range check, is logged and gives 0.
char ScoresSubmitIsSubmitResultCodeASubmission(ScoresSubmitResult result) {
  if (result < SCORES_SUBMIT_PROBLEM_COMMUNICATING || result > SCORES_SUBMIT_OUT_OF_DATE) {
    DebugErrorAlt(ENG_FUNC, "Unexpected result %d", static_cast<int>(result));
    return 0;
  }
  return result == 1 || result == 4 || result == 5 ? 1 : 0;
}

// A text field of the record, never read past its size.
static std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Joins the record with the program, version and set, which the record does not hold. The fields
// are not validated here; ScoresSubmitScore does that before it calls. The step stays 0 on success
// and also for a null score, so null with step 0 means that there was no record.
char* ScoresSubmitMakeRequestText(ScoresProgram program, EngUInt16 game_version, EngUInt32 set,
                                  const ScoresScore* score, int* failed_step) {
  if (failed_step) *failed_step = 0;
  if (!score) return nullptr;
  json::Object request;
  try {
    request["ac"] = "Sub";
    request["ver"] = 1;
    request["prog"] = static_cast<EngUInt32>(program);
    request["gver"] = game_version;
    request["set"] = set;
    request["uid"] = score->uid;
    // The three text arrays may be full to the last byte without a terminator, so Field gets the
    // array's size and stops there at the latest.
    request["name"] = Field(score->name, sizeof(score->name));
    request["cc"] = Field(score->country, sizeof(score->country));
    request["fb"] = Field(score->text, sizeof(score->text));
    request["v1"] = score->v1;
    request["v2"] = score->v2;
    request["v3"] = score->v3;
    request["v4"] = score->v4;
    request["f1"] = score->f1;
    request["f2"] = score->f2;
    request["f3"] = score->f3;
    request["f4"] = score->f4;
    // Packs the date into one number that can be taken apart again, since a day stays below 50 and
    // month and day together (at most 12 * 50 + 31 = 631) stay below 750. 15 March 2024 gives 2024
    // * 750 + 3 * 50 + 15 = 1518165.
    request["date"] = static_cast<EngUInt32>(score->date.year) * 750u + static_cast<EngUInt32>(score->date.month) * 50u +
                      static_cast<EngUInt32>(score->date.day);
    // The letter comes from the running program and not from score->platform, which is why
    // ScoresSubmitScore validates the record with the platform check turned off.
    request["plat"] = std::string(1, ScoresHooksCurrentPlatform());
  } catch (const json::Exception& e) {
    // This handler and the next turn two different exception types into the same null with step 2,
    // so the caller needs no try block of its own.
    DebugErrorAlt(kSubmitFunc, "json::Exception <%s>", e.what());
    if (failed_step) *failed_step = 2;
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    DebugErrorAlt(kSubmitFunc, "json::Exception <%s>", e.what());
    if (failed_step) *failed_step = 2;
    return nullptr;
  }
  char* text = EngJsonWriteObjectToString(request);
  if (!text && failed_step) *failed_step = 3;
  return text;
}

// Reads "<number>" from `p` up to a blank, a line end or `end`; the end of
// the number in `next`.
static char ReadNumber(const char* p, const char* end, EngInt64 min, EngInt64 max, EngInt64* out, const char** next) {
  // The run of characters before the stop must be a number as a whole: "12 15" gives 12 and leaves
  // the blank for the caller, while "12x" is refused.
  const char* q = p;
  while (q < end && *q != ' ' && *q != '\n' && *q != '\r' && *q != 0) q++;
  // Set even when the number turns out bad. It may equal `end`, so a caller has to compare the two
  // before reading the character there.
  if (next) *next = q;
  return ScoresMainParseDecimal(p, static_cast<size_t>(q - p), min, max, out);
}

// Sorts a reply by its second character; the first must be a blank, and numbers or error text
// start at offset 3. It fills in the outcome and logs but shows nothing, so the caller decides
// whether the player sees the message. A null reply stands for a transfer that brought no data.
ScoresSubmitReplyOutcome ScoresSubmitInterpretReply(const char* reply, EngUInt32 size, EngUInt16 game_version) {
  ScoresSubmitReplyOutcome out;
  out.result = SCORES_SUBMIT_ERROR;
  out.has_minimum = 0;
  out.minimum = 0;
  // Messages have a title unless a case turns it off, as "better exists" and "out of date" do.
  out.has_title = 1;
  out.remove_after_seconds = 0;
  char logged[SERVER_TEXT_LOG_SIZE];
  char text[SS_TEXT_SIZE];

  // Past this test the first three bytes exist, so reply[0] and reply[1] can be read unchecked.
  // Nothing is logged here; ScoresSubmitScore has already logged such a reply.
  if (!reply || size < 3 || size > 19) {
    out.result = SCORES_SUBMIT_PROBLEM_COMMUNICATING;
    out.title = Lang("Common_Error", "Error");
    out.text = Lang("Score_InternetProblemCommunicating", "Problem encountered communicating with BrenkGames");
    return out;
  }
  const char* end = reply + size;
  // Only fills in the outcome. It cannot leave the function, so each use is followed by a return
  // or a break.
  auto unknown = [&]() {
    DebugErrorAlt(kSubmitFunc, "CE: Unknown [%s].",
                  ServerTextForLog(reply, size, SERVER_TEXT_LOG_MAX_CHARS, logged, sizeof(logged)));
    out.result = SCORES_SUBMIT_ERROR;
    out.has_title = 1;
    out.title = Lang("Common_Sorry", "Sorry");
    out.text = "Unknown problem while submitting.";
  };
  if (reply[0] != ' ') {
    unknown();
    return out;
  }
  switch (reply[1]) {
    case 'A':
      out.result = SCORES_SUBMIT_SUBMITTED;
      out.title = Lang("Scores_Congratulations", "Congratulations!");
      out.text = Lang("Score_SubmittedScore", "Your score was submitted successfully!");
      out.remove_after_seconds = SCORES_SUBMIT_MESSAGE_SECONDS;
      break;
    case 'B': {
      out.result = SCORES_SUBMIT_TOO_LOW;
      out.title = Lang("Common_Sorry", "Sorry");
      std::string base = Lang("Score_InternetScoreTooLowMinIs",
                              "Your score is too low for the internet high scores list.\n\nThe current minimum "
                              "score needed is:");
      EngInt64 minimum = 0;
      // Without its number the reply still says "too low"; the stored
      // minimum stays as it was.
      if (size > 3 && ReadNumber(reply + 3, end, -0x80000000LL, 0x7fffffffLL, &minimum, nullptr)) {
        out.has_minimum = 1;
        // The limits given to ReadNumber are those of a signed 32-bit number, so the cast loses
        // nothing. The reply " B 500" has 6 bytes, its number starts at offset 3, and the minimum
        // becomes 500.
        out.minimum = static_cast<EngInt32>(minimum);
        snprintf(text, sizeof(text), "%s %d", base.c_str(), out.minimum);
        out.text = text;
      } else {
        out.text = base;
      }
      break;
    }
    case 'D':
      out.result = SCORES_SUBMIT_BETTER_EXISTS;
      out.has_title = 0;
      out.text = Lang("Score_BetterScoreExists", "You have already submitted as good a score or better.");
      out.remove_after_seconds = SCORES_SUBMIT_MESSAGE_SECONDS;
      break;
    case 'V': {
      // `a` has to match the version this program sent, and `b` is the version it is measured
      // against. In " V 12 15" the first read stops at the blank after 12, and the second starts
      // one character later and gives 15.
      EngInt64 a = 0, b = 0;
      const char* next = nullptr;
      if (size <= 3 || !ReadNumber(reply + 3, end, 0, 0xffffffffLL, &a, &next) || next >= end || *next != ' ' ||
          !ReadNumber(next + 1, end, 0, 0xffffffffLL, &b, nullptr)) {
        // A version reply without its numbers is the server's fault.
        unknown();
        break;
      }
      out.title = Lang("Common_Error", "Error");
      out.result = SCORES_SUBMIT_ERROR;
      // The match with our own version is tested first, so the comparisons below are about this
      // program. With game_version 12, the pair 12 and 15 means out of date, 12 and 12 is reported
      // as the same, and 12 and 10 as an error.
      if (a != game_version) {
        snprintf(text, sizeof(text), "Problem reading high scores list  [GV%d > CGV%d]", game_version,
                 static_cast<int>(a));
      } else if (b == a) {
        snprintf(text, sizeof(text), "Problem reading high scores list  [V SAME %d]", static_cast<int>(a));
      } else if (a < b) {
        out.result = SCORES_SUBMIT_OUT_OF_DATE;
        out.has_title = 0;
        // The translation is passed as an argument and not as the format, so a percent sign in it
        // is printed as it stands.
        snprintf(text, sizeof(text), "%s",
                 Lang("Scores_OldVersionNormal", "This game is out of date - you need to download the latest version.")
                     .c_str());
      } else {
        snprintf(text, sizeof(text), "Problem reading high scores list  [V%d > V%d]", static_cast<int>(a),
                 static_cast<int>(b));
      }
      out.text = text;
      break;
    }
    case 'X':
      // The server's own words go to the log alone; the player gets a fixed sentence. A reply of
      // exactly 3 bytes has no words and is logged with length 0.
      DebugErrorAlt(kSubmitFunc, "CE: %s",
                    ServerTextForLog(reply + 3, size > 3 ? size - 3 : 0, SERVER_TEXT_LOG_MAX_CHARS, logged,
                                     sizeof(logged)));
      out.result = SCORES_SUBMIT_ERROR;
      out.title = Lang("Common_Sorry", "Sorry");
      out.text = "There was a problem submitting your score.";
      break;
    default:
      unknown();
      break;
  }
  return out;
}

// Each failure before the transfer shows its own message and returns at once. "Internal Error" 1
// to 4 tell the steps apart: record check, building the JSON, writing it, encoding it. From the
// transfer on, all paths meet in one outcome and one message at the end.
ScoresSubmitResult ScoresSubmitScore(ScoresProgram program, EngUInt16 game_version, EngUInt32 set,
                                     const ScoresScore* score, MWin* mwin, EngInt32* minimum) {
  // 1. Messages only into a toolkit that is on with no popup showing.
  const bool show = mwin && EngToolkitIsOn(mwin) && !EngToolkitPopupIsOn(mwin);
  // Uses the answer in `show` from the start of the call, so the "submitting" notice put up
  // further down does not hold back the final message. A remove_after of 0 sets no removal time.
  auto message = [&](bool with_title, const std::string& title, const std::string& text, double remove_after) {
    if (!show) return;
    ScoresHooksPopupMessage(mwin, with_title ? title.c_str() : nullptr, text.c_str());
    if (remove_after > 0) ScoresHooksPopupRemoveMessageAfterTime(mwin, remove_after);
  };
  auto error = [&](const std::string& title, const std::string& text) { message(true, title, text, 0); };

  // 2.-4. Nothing reaches the network before these pass.
  if (!score) {
    DebugErrorAlt(kSubmitFunc, "Parameters error");
    error(Lang("Common_Error", "Error"), Lang("Common_InternalError", "Internal Error"));
    return SCORES_SUBMIT_ERROR;
  }
  if (!ScoresMainIsScoreValid(score, 0)) {
    error("Error", "Internal Error 1");
    return SCORES_SUBMIT_ERROR;
  }
  // A build without a score server has no online scores at all: the
  // connection is not to blame.
  const char* base = OnlineSettingsGetScoreBase();
  if (!base) {
    error(Lang("Common_Sorry", "Sorry"),
          Lang("Score_OnlineScoresNotAvailable", "Online scores are not available in this version."));
    return SCORES_SUBMIT_NO_INTERNET;
  }
  if (!EngInternetIsConnected()) {
    error(Lang("Common_Error", "Error"), Lang("Misc_NoInternetConnection", "No connection to internet found"));
    return SCORES_SUBMIT_NO_INTERNET;
  }
  // 5.
  int failed_step = 0;
  char* request = ScoresSubmitMakeRequestText(program, game_version, set, score, &failed_step);
  if (!request) {
    error("Error", failed_step == 2 ? "Internal Error 2" : "Internal Error 3");
    return SCORES_SUBMIT_ERROR;
  }
  // 6.
  if (show) {
    EngToolkitPopupNoticeShowItAndRemoveIt(mwin, nullptr,
                                           Lang("Score_SubmittingScore", "Submitting your score...").c_str());
  }
  // 7. The JSON text with its terminating NUL.
  char* encoded = EngZlibEncryptCompressAndEncodeToBase64Data(
      OnlineSettingsGetSubmissionKey(), request, static_cast<EngUInt32>(strlen(request) + 1), 0, 0, nullptr);
  // Freed before the result is tested, so the failure path has nothing left to release.
  EngFree(request, 1, "ScoresSubmitScore");
  if (!encoded) {
    error("Error", "Internal Error 4");
    return SCORES_SUBMIT_ERROR;
  }
  // 8. The encoded text with its terminating NUL.
  std::string url = std::string(base) + SCORES_PATH SCORES_SCRIPT;
  ScoresSubmitReplyOutcome outcome;
  {
    // The block ends the transfer's life before the player is told. The outcome holds string
    // copies, so nothing in it points into the downloaded data.
    CurlInterface transfer("ScoresSub", 0);
    char ok = transfer.DownloadFromUrlUsingPost(url.c_str(), nullptr, SCORES_SUBMIT_MAX_REPLY, encoded,
                                                static_cast<EngUInt32>(strlen(encoded) + 1), 0,
                                                SCORES_SUBMIT_TIMEOUT_SECONDS, nullptr);
    // The body is needed no longer whether or not the transfer worked, so one call here serves
    // both branches.
    EngFree(encoded, 1, "ScoresSubmitScore");
    if (!ok) {
      // 9.
      DebugErrorAlt(kSubmitFunc, "Problem submitting [%s].", "(no data)");
      outcome = ScoresSubmitInterpretReply(nullptr, 0, game_version);
    } else {
      // 10.-11.
      EngUInt32 size = transfer.GetDownloadedDataSize();
      const char* data = size > 0 ? transfer.GetDownloadedData() : nullptr;
      // The same size limits as in ScoresSubmitInterpretReply, which returns for these replies
      // without logging them.
      if (!data || size < 3 || size > 19) {
        char logged[SERVER_TEXT_LOG_SIZE];
        DebugErrorAlt(kSubmitFunc, "Problem submitting [%s].",
                      data ? ServerTextForLog(data, size, SERVER_TEXT_LOG_MAX_CHARS, logged, sizeof(logged))
                           : "(no data)");
      }
      outcome = ScoresSubmitInterpretReply(data, data ? size : 0, game_version);
    }
  }
  // Without a number from the server the caller's value is left alone, so a minimum learned
  // earlier survives.
  if (outcome.has_minimum && minimum) *minimum = outcome.minimum;
  message(outcome.has_title, outcome.title, outcome.text, outcome.remove_after_seconds);
  return outcome.result;
}
