/*
 * Rewrites request fields character by character through a pair of tables and turns the server's
 * reply into a title, a text and a sent flag. Encoding and decoding look a character up in one
 * table and take the character at the same index of the other. SendPuzzleInterpretReply picks the
 * case by the reply's second byte, and every failure goes out with sent at 0.
 */
#include "SendPuzzleText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"
#include "OnlineSettings.h"
#include "ServerText.h"

// Capitals, digits, what the puzzle writer emits (':', '_', '-', '.',
// blank, CR, LF) and the characters of e-mail addresses.
const char send_puzzle_accepted_chars[SEND_PUZZLE_TABLE_SIZE + 1] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:_-. \r\n@+!#$%&'*/=?^`{|}";
// The order is part of the protocol: moving a character in one table alone would make the decoder
// return different text. With letters and digits only, the encoded fields need no escaping in the
// address.
const char send_puzzle_output_chars[SEND_PUZZLE_TABLE_SIZE + 1] =
    "6lZvYydwpWxa93rHLR5b8kOFqjQ10KzcnSM2otIiAmXe4hDVgUGCuBfPsTJN";

// Small letters are changed in `source` itself, even when the destination is another buffer. On a
// bad character the destination is left partly written and without a terminator of its own, so its
// content must not be used after a 0.
char SendPuzzleEncodeString(char* source, char* destination) {
  if (!source || !destination) return 0;
  size_t i = 0;
  for (; i < strlen(source); i++) {
    if (source[i] >= 'a' && source[i] <= 'z') source[i] = static_cast<char>(source[i] - 'a' + 'A');
    const char* found = source[i] ? strchr(send_puzzle_accepted_chars, source[i]) : nullptr;
    if (!found) {
      DebugErrorAlt(ENG_FUNC, "Invalid char %02d in string at pos %d", static_cast<unsigned char>(source[i]),
                    static_cast<int>(i));
      return 0;
    }
    destination[i] = send_puzzle_output_chars[found - send_puzzle_accepted_chars];
  }
  destination[i] = 0;
  return 1;
}

char SendPuzzleDecodeString(const char* source, char* destination, int size) {
  if (!source || !destination || size <= 0) return 0;
  size_t length = strlen(source);
  // The decoded text is as long as the encoded one, so a destination of 10 bytes takes at most 9
  // characters.
  if (length >= static_cast<size_t>(size)) return 0;
  for (size_t i = 0; i < length; i++) {
    // strchr also finds a string's terminator, so a zero character is kept away from it; it would
    // otherwise give index 60, past the table's characters.
    const char* found = source[i] ? strchr(send_puzzle_output_chars, source[i]) : nullptr;
    if (!found) return 0;
    destination[i] = send_puzzle_accepted_chars[found - send_puzzle_output_chars];
  }
  destination[length] = 0;
  return 1;
}

// The result is always 0, so a caller can fill the outcome and return failure in one statement.
char SendPuzzleFail(SendPuzzleOutcome* outcome, const char* title, const char* text) {
  EngSafeStrcpy(outcome->title, title, sizeof(outcome->title));
  EngSafeStrcpy(outcome->text, text, sizeof(outcome->text));
  outcome->sent = 0;
  return 0;
}

void SendPuzzleInterpretReply(const char* reply, int length, SendPuzzleOutcome* outcome) {
  outcome->sent = 0;
  outcome->title[0] = 0;
  // The server's message starts at the fourth byte (a shorter reply has
  // none): read no further than the reply's length, as plain text.
  char message[sizeof(outcome->text)];
  ServerTextToPlain(length > 3 ? reply + 3 : "", length > 3 ? static_cast<size_t>(length - 3) : 0, message,
                    sizeof(message));
  // A reply of one byte or none gives code 0 and ends as the unknown error.
  char code = length > 1 ? reply[1] : 0;
  char text[512];
  switch (code) {
    case 'Y':
      EngSafeStrcpy(outcome->title, "PUZZLE SENT OK", sizeof(outcome->title));
      EngSafeStrcpy(outcome->text, message, sizeof(outcome->text));
      outcome->sent = 1;
      return;
    case 'N':
      EngSafeStrcpy(outcome->title, "PUZZLE NOT SENT", sizeof(outcome->title));
      EngSafeStrcpy(outcome->text, message, sizeof(outcome->text));
      return;
    case 'V': {
      char* end = nullptr;
      // strtoul reports overflow through errno and does not clear it on success, so an old value
      // would make a good number look bad.
      errno = 0;
      unsigned long a = strtoul(message, &end, 10);
      bool have_a = end != message && errno == 0;
      const char* rest = end;
      unsigned long b = have_a ? strtoul(rest, &end, 10) : 0;
      bool have_b = have_a && end != rest && errno == 0;
      // Leaves the switch for the unknown error at the end, since no version can be compared
      // without both numbers.
      if (!have_a || !have_b) break;
      // The first number is checked against our version before the second is trusted to mean
      // anything. With version 200, "200 201" asks the player to update, "200 199" reports a
      // server behind the game, and "199 200" stops here.
      if (a != SEND_PUZZLE_VERSION) {
        DebugErrorAlt(ENG_FUNC, "Game version [%d] not same as reported game version [%lu]", SEND_PUZZLE_VERSION, a);
        snprintf(text, sizeof(text), "PROBLEM SENDING PUZZLE [GV%d != CGV%lu]", SEND_PUZZLE_VERSION, a);
        SendPuzzleFail(outcome, "ERROR", text);
      } else if (b > SEND_PUZZLE_VERSION) {
        const char* page = OnlineSettingsGetProductPage();
        snprintf(text, sizeof(text), "THIS GAME IS OUT OF DATE.\n\n\nPLEASE DOWNLOAD THE LATEST VERSION FROM:\n\n%s",
                 page ? page : "");
        SendPuzzleFail(outcome, "OLD GAME VERSION", text);
      } else if (b < SEND_PUZZLE_VERSION) {
        DebugErrorAlt(ENG_FUNC, "Game version [%d] is greater than CGI version [%lu]", SEND_PUZZLE_VERSION, b);
        snprintf(text, sizeof(text), "PROBLEM SENDING PUZZLE [V%d > V%lu]", SEND_PUZZLE_VERSION, b);
        SendPuzzleFail(outcome, "ERROR", text);
      } else {
        DebugErrorAlt(ENG_FUNC, "Versions the same but version problem reported");
        snprintf(text, sizeof(text), "PROBLEM SENDING PUZZLE [V SAME %lu]", b);
        SendPuzzleFail(outcome, "ERROR", text);
      }
      return;
    }
    case 'X': {
      char* end = nullptr;
      errno = 0;
      long c = strtol(message, &end, 10);
      // An unreadable or huge number becomes 0, which also keeps the addition below from
      // overflowing. The player sees the number plus 10000: 5 shows as 10005 and an unreadable one
      // as 10000.
      if (end == message || errno != 0 || c < -1000000 || c > 1000000) c = 0;
      DebugErrorAlt(ENG_FUNC, "Cgi Result error: %02ld", c);
      snprintf(text, sizeof(text), "PROBLEM SENDING PUZZLE: %ld.", c + 10000);
      SendPuzzleFail(outcome, "ERROR", text);
      return;
    }
    default:
      break;
  }
  DebugErrorAlt(ENG_FUNC, "Cgi unknown error");
  SendPuzzleFail(outcome, "ERROR", "PROBLEM SENDING PUZZLE [99]");
}
