// Texts that come from a server, made safe before they are logged or shown.
// A server's reply is outside input: it may hold control characters that
// would forge log lines, and any length.
#ifndef SERVER_TEXT_H
#define SERVER_TEXT_H

#include <cstddef>

// Longest part of a server text that goes into one log line.
#define SERVER_TEXT_LOG_MAX_CHARS 128
// Room that ServerTextForLog needs for SERVER_TEXT_LOG_MAX_CHARS characters.
#define SERVER_TEXT_LOG_SIZE (SERVER_TEXT_LOG_MAX_CHARS * 4 + 8)

// Writes the first `length` bytes of `text` (at most `max_chars` of them,
// and never past a NUL) into `out` for a log line: "\n", "\r", "\t" and
// "\xHH" stand for control characters, " ..." ends a text that was cut.
// Always terminated within `out_size`; returns `out`.
char* ServerTextForLog(const char* text, size_t length, size_t max_chars, char* out, size_t out_size);

// Copies the first `length` bytes of `text` (never past a NUL) into `out`
// as plain text for the player: line feeds stay, every other control
// character becomes a blank. Always terminated within `out_size`.
char* ServerTextToPlain(const char* text, size_t length, char* out, size_t out_size);
// The same for a text shown on one line, such as a player's name: line
// feeds become blanks too. `out` may be `text` itself.
char* ServerTextToPlainLine(const char* text, size_t length, char* out, size_t out_size);

#endif
