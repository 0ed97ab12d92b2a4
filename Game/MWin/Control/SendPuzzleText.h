// Sending a puzzle, the texts of it: the pair of 60-character tables that
// rewrite every field of the request into letters and digits (with the
// decoder the puzzle server uses) and the meanings of the server's reply.
// Plain functions on the engine core and the online settings (the fuzz
// harness of the sending links this file alone).
#ifndef SEND_PUZZLE_TEXT_H
#define SEND_PUZZLE_TEXT_H

#define SEND_PUZZLE_TABLE_SIZE 60
// The protocol version of the sending.
#define SEND_PUZZLE_VERSION 200

// Index k of the accepted characters is sent as index k of the output
// characters (letters and digits only); both hold 60 distinct characters.
extern const char send_puzzle_accepted_chars[SEND_PUZZLE_TABLE_SIZE + 1];
extern const char send_puzzle_output_chars[SEND_PUZZLE_TABLE_SIZE + 1];

// Rewrites `source` into `destination` (which may be the same buffer),
// capitalising small letters in the source first. 0 for a null pointer or a
// character outside the accepted table ("Invalid char %02d in string at pos
// %d"); the encoded text has as many characters as the source.
char SendPuzzleEncodeString(char* source, char* destination);
// The server's side: the encoded text back into capitals and punctuation;
// 0 for a character outside the output table or a destination too small.
char SendPuzzleDecodeString(const char* source, char* destination, int size);

// What a sending ended with: the popup's title ("" for none) and text, and
// whether the puzzle went out.
struct SendPuzzleOutcome {
  char title[64];
  char text[512];
  char sent;
};

// Fills the outcome of a sending that did not go out; 0.
char SendPuzzleFail(SendPuzzleOutcome* outcome, const char* title, const char* text);
// The meaning of a reply of `length` bytes.
void SendPuzzleInterpretReply(const char* reply, int length, SendPuzzleOutcome* outcome);

#endif
