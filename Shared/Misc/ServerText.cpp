/*
 * Turns raw bytes into terminated text in a caller's buffer, in two ways: the log form spells
 * control characters out as escapes, while the two plain forms share ToPlain and put blanks in
 * their place. Both stop at the given length, at a NUL or when the buffer is full.
 */
#include "ServerText.h"

#include <cstdio>
#include <cstring>

// Takes an unsigned char because a signed byte of 0x80 or more would be negative and count as
// control, spoiling UTF-8 text.
static bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

char* ServerTextForLog(const char* text, size_t length, size_t max_chars, char* out, size_t out_size) {
  if (!out || out_size == 0) return out;
  size_t at = 0;
  // Whole pieces only: an escape is never cut in two.
  auto put = [&](const char* piece) {
    size_t n = strlen(piece);
    if (at + n + 1 > out_size) return false;
    memcpy(out + at, piece, n);
    at += n;
    return true;
  };
  size_t i = 0;
  for (; text && i < length && text[i] && i < max_chars; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char piece[8];
    if (c == '\n') {
      snprintf(piece, sizeof(piece), "\\n");
    } else if (c == '\r') {
      snprintf(piece, sizeof(piece), "\\r");
    } else if (c == '\t') {
      snprintf(piece, sizeof(piece), "\\t");
    } else if (IsControl(c)) {
      snprintf(piece, sizeof(piece), "\\x%02X", c);
    } else {
      piece[0] = static_cast<char>(c);
      piece[1] = 0;
    }
    if (!put(piece)) break;
  }
  // For 128 characters the worst case is 128 * 4 + 4 + 1 = 517 bytes, so the mark still fits in
  // SERVER_TEXT_LOG_SIZE (520).
  if (text && i < length && text[i]) put(" ...");
  out[at] = 0;
  return out;
}

static char* ToPlain(const char* text, size_t length, char* out, size_t out_size, bool keep_line_feeds) {
  if (!out || out_size == 0) return out;
  size_t at = 0;
  for (size_t i = 0; text && i < length && text[i] && at + 1 < out_size; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // One byte is written for each byte read, so writing never overtakes reading and `out` may be
    // `text`.
    out[at++] = (IsControl(c) && !(keep_line_feeds && c == '\n')) ? ' ' : static_cast<char>(c);
  }
  out[at] = 0;
  return out;
}

char* ServerTextToPlain(const char* text, size_t length, char* out, size_t out_size) {
  return ToPlain(text, length, out, out_size, true);
}

char* ServerTextToPlainLine(const char* text, size_t length, char* out, size_t out_size) {
  return ToPlain(text, length, out, out_size, false);
}
