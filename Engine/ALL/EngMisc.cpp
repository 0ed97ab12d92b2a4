// Small helpers every module uses: tagged memory, bounded strings, string
// searches, four-character codes, colours and version texts.
//
// Memory failures are reported under the caller's tag (the tag stands where a
// function name stands in the log line); without a tag under this module's
// own signatures. Nothing here locks: the shared static result buffers belong
// to one thread at a time.
#include "EngMisc.h"

#include <atomic>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngMath.h"

// ---- Local helpers ----------------------------------------------------------

namespace {

// Supplies the allocation, text and colour helpers, which report most bad input to the debug log
// and answer null, 0 or -1 instead of stopping the program. Functions that build a new string of
// unknown length take it from EngMalloc, and the caller then owns the block and releases it with
// EngFree. Short conversions return a pointer to a static buffer instead, which the next call of
// the same function overwrites. The editors that work in place only shorten a string or keep its
// length, so they need no buffer size.
bool HasTag(const char* tag) { return tag && tag[0]; }

// A memory failure: under the caller's tag as "<name>: <text>"; without a
// tag under this module's `func`, as `untagged` when given, else as `text`.
void ReportMemoryFailure(const char* tag, const char* func, const char* name, const char* text,
                         const char* untagged = nullptr) {
  if (HasTag(tag))
    DebugError(tag, "%s: %s", name, text);
  else
    DebugErrorAlt(func, "%s", untagged ? untagged : text);
}

// ASCII-only case folding; bytes of 128 and more are left alone.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The terminator counts as a word end, so a match that closes the text passes; punctuation does
// not, so "cat," holds no whole word "cat".
inline bool EndsWord(char c) { return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The caller must make sure that search_len bytes remain in text, since neither comparison stops
// at a terminator.
bool MatchesAt(const char* text, const char* search, size_t search_len, bool ignore_case) {
  if (!ignore_case) return memcmp(text, search, search_len) == 0;
  for (size_t i = 0; i < search_len; i++) {
    if (AsciiLower(text[i]) != AsciiLower(search[i])) return false;
  }
  return true;
}

// The common search behind EngStrStr and EngStrIStr; `func` is the signature
// of the public function, under which bad parameters are reported.
const char* FindText(const char* text, const char* search, char whole_word, bool ignore_case, const char* func) {
  // A null pointer or an empty search text is a caller's mistake and is logged; an empty text is
  // ordinary input and simply has no match.
  if (!text || !search || !search[0]) {
    DebugErrorAlt(func, "Invalid parameters");
    return nullptr;
  }
  if (!text[0]) return nullptr;
  size_t text_len = strlen(text);
  size_t search_len = strlen(search);
  if (search_len > text_len) return nullptr;
  // The bound keeps each comparison inside the text, and text[pos + search_len] is at worst the
  // terminator. With "abcab" and "ab", pos runs from 0 to 3: a whole-word search refuses 0, where
  // 'c' follows, and returns text + 3.
  for (size_t pos = 0; pos + search_len <= text_len; pos++) {
    if (!MatchesAt(text + pos, search, search_len, ignore_case)) continue;
    // Only the byte after the match is tested; what stands before it plays no part. A refused
    // match does not end the search, as a later one may qualify.
    if (whole_word && !EndsWord(text[pos + search_len])) continue;
    return text + pos;
  }
  return nullptr;
}

}  // namespace

// ---- Memory -------------------------------------------------------------------

static std::atomic<int> eng_malloc_failures_for_tests{0};

// A negative count is stored as 0, which means that no failures are forced.
void EngMallocFailForTests(int count) { eng_malloc_failures_for_tests = count > 0 ? count : 0; }

// Returns a block the caller owns, or null after a report. With zero_fill 0 the contents are
// undefined, so the caller must write them before reading.
void* EngMalloc(size_t size, const char* tag, char zero_fill) {
  if (size == 0) {
    ReportMemoryFailure(tag, ENG_FUNC, "EngMalloc", "Zero size");
    return nullptr;
  }
  void* block = nullptr;
  // The plain load comes first so that normal runs do not touch the counter. The decrement tests
  // the old value: after a count of 2, two calls fail and the third allocates. If threads race
  // past the load, the counter can drop below 0, which again reads as no forced failure.
  if (eng_malloc_failures_for_tests.load(std::memory_order_relaxed) > 0 && eng_malloc_failures_for_tests-- > 0) {
    block = nullptr;
  } else {
    block = zero_fill ? calloc(1, size) : malloc(size);
  }
  if (!block) ReportMemoryFailure(tag, ENG_FUNC, "EngMalloc", "No memory", DebugGetStringFromErrorNumber('OMEM'));
  return block;
}

// On success the old pointer must no longer be used, as the block may have moved. Keep the result
// in a separate variable until it is tested, or a failure loses the only pointer to the old block.
void* EngRealloc(void* ptr, size_t size, const char* tag) {
  // Refused before realloc sees it, so a size of 0 does not release the block.
  if (size == 0) {
    ReportMemoryFailure(tag, ENG_FUNC, "EngRealloc", "Zero size");
    return nullptr;
  }
  if (!ptr) {
    ReportMemoryFailure(tag, ENG_FUNC, "EngRealloc", "No old memory pointer");
    return nullptr;
  }
  void* block = realloc(ptr, size);
  if (!block) {
    // The old block stays valid and stays the caller's.
    ReportMemoryFailure(tag, ENG_FUNC, "EngRealloc", "No memory", DebugGetStringFromErrorNumber('OMEM'));
  }
  return block;
}

// Takes blocks from EngMalloc, EngRealloc or the string builders here. Null is harmless, and is
// logged only when complain is set. The caller's pointer is not cleared.
void EngFree(void* ptr, char complain, const char* tag) {
  if (ptr) {
    free(ptr);
    return;
  }
  if (complain) ReportMemoryFailure(tag, ENG_FUNC, "EngFree", "Zero size");
}

char* EngMallocStringFromString(const char* src, char complain, const char* tag) {
  if (!src) {
    if (complain) DebugStandardError(ENG_FUNC, 'DNEX');
    return nullptr;
  }
  // An empty string is only remarked on; it is still copied, as a block holding just the
  // terminator.
  if (!src[0] && complain) DebugStandardError(ENG_FUNC, 'NVAL');
  // Asking for len + 1 makes room for the terminator and also keeps the size above 0, which
  // EngMalloc would refuse.
  size_t len = strlen(src);
  char* copy = static_cast<char*>(EngMalloc(len + 1, tag, 0));
  if (!copy) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return nullptr;
  }
  memcpy(copy, src, len + 1);
  return copy;
}

void EngZeroMemory(void* ptr, size_t size) {
  if (!ptr || size == 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  memset(ptr, 0, size);
}

// The two ranges may overlap, because memmove is used rather than memcpy.
void EngCopyMemory(void* dst, const void* src, size_t size) {
  if (!dst || !src || size == 0) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  memmove(dst, src, size);
}

// ---- Strings ------------------------------------------------------------------

ENG_CHAR* EngSafeStrcpy(ENG_CHAR* dst, const ENG_CHAR* src, size_t size) {
  if (!dst) {
    DebugErrorAlt(ENG_FUNC, "No string");
    return nullptr;
  }
  // A buffer of no bytes has no room even for the terminator: leave it alone.
  if (size == 0) return dst;
  // At most size - 1 characters are taken. With size 4 and "abcdef", len stops at 3 and the result
  // is "abc"; a null source leaves len at 0 and empties the buffer.
  size_t len = 0;
  if (src) {
    while (len < size - 1 && src[len]) len++;
    memmove(dst, src, len);
  }
  // Clears the whole rest of the buffer, not just one byte. Since len is at most size - 1, at
  // least one zero is written, and that is the terminator.
  memset(dst + len, 0, size - len);
  return dst;
}

const ENG_CHAR* EngStrStr(const ENG_CHAR* text, const ENG_CHAR* search, char whole_word) {
  return FindText(text, search, whole_word, false, ENG_FUNC);
}

// Removing const is sound here because the match points into the writable text the caller passed.
ENG_CHAR* EngStrStr(ENG_CHAR* text, const ENG_CHAR* search, char whole_word) {
  return const_cast<ENG_CHAR*>(FindText(text, search, whole_word, false, ENG_FUNC));
}

const ENG_CHAR* EngStrIStr(const ENG_CHAR* text, const ENG_CHAR* search, char whole_word) {
  return FindText(text, search, whole_word, true, ENG_FUNC);
}

ENG_CHAR* EngStrIStr(ENG_CHAR* text, const ENG_CHAR* search, char whole_word) {
  return const_cast<ENG_CHAR*>(FindText(text, search, whole_word, true, ENG_FUNC));
}

const char* EngReturnSafeString(const char* s) { return s ? s : "(none)"; }

// Answers only -1, 0 or 1. A null on either side gives -1, even when both are null, so it cannot
// be told from "less". Bytes are compared unsigned, which sorts those of 128 and more after ASCII.
int EngAnsiStrnicmp(const char* a, const char* b, size_t n) {
  if (!a || !b) return -1;
  for (size_t i = 0; i < n; i++) {
    unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
    unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca < cb) return -1;
    if (ca > cb) return 1;
    // Both strings ended together, so nothing behind the terminators is read.
    if (ca == 0) break;
  }
  return 0;
}

char EngMiscIsCharAlphaNumeric(char c, char space, char dot, char comma, char minus) {
  if (c >= '0' && c <= '9') return 1;
  if (c >= 'A' && c <= 'Z') return 1;
  if (c >= 'a' && c <= 'z') return 1;
  if (space && c == ' ') return 1;
  if (dot && c == '.') return 1;
  if (comma && c == ',') return 1;
  if (minus && c == '-') return 1;
  return 0;
}

// An empty string answers 0, not 1, so a caller need not test for missing text separately.
char EngMiscIsStringAlphaNumeric(const char* s, char space, char dot, char comma, char minus) {
  if (!s || !s[0]) return 0;
  for (; *s; s++) {
    if (!EngMiscIsCharAlphaNumeric(*s, space, dot, comma, minus)) return 0;
  }
  return 1;
}

// The answer 1 means that there was a string to work on, not that something was removed; 0 is for
// null or empty input.
char EngMiscRemoveAnyCarriageReturnsFromEndOfString(char* s) {
  if (!s || !s[0]) return 0;
  size_t len = strlen(s);
  while (len > 0 && (s[len - 1] == '\r' || s[len - 1] == '\n')) s[--len] = 0;
  return 1;
}

char EngMiscRemoveAnySpacesFromStartOrEndOfString(char* s) {
  if (!s || !s[0]) return 0;
  // The end is trimmed first, so len is final before the text is shifted. A string of blanks only
  // is already empty by then, and the search for its start does not run.
  size_t len = strlen(s);
  while (len > 0 && (s[len - 1] == ' ' || s[len - 1] == '\t')) s[--len] = 0;
  size_t start = 0;
  while (start < len && (s[start] == ' ' || s[start] == '\t')) start++;
  // The extra 1 carries the terminator along: for "  ab", len is 4 and start is 2, so 3 bytes
  // move.
  if (start > 0) memmove(s, s + start, len - start + 1);
  return 1;
}

// Unlike EngStrIStr, this logs nothing for bad parameters and has no whole-word test.
const char* EngMiscStrIStr(const char* text, const char* search) {
  if (!text || !search || !search[0]) return nullptr;
  size_t text_len = strlen(text);
  size_t search_len = strlen(search);
  for (size_t pos = 0; pos + search_len <= text_len; pos++) {
    size_t i = 0;
    while (i < search_len && AsciiUpper(text[pos + i]) == AsciiUpper(search[i])) i++;
    if (i == search_len) return text + pos;
  }
  return nullptr;
}

const char* EngMiscMatchStringInString(const char* text, const char* search, char after) {
  if (!search || !search[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  if (!text || !text[0]) return nullptr;
  const char* found = strstr(text, search);
  if (!found) return nullptr;
  // With after set, the result may point at the terminator, when the match closes the text; that
  // is an empty string, not null.
  return after ? found + strlen(search) : found;
}

char* EngMiscGetStringInBetweenStrings(const char* text, const char* start, const char* end) {
  if (!start || !start[0] || !end || !end[0]) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  if (!text || !text[0]) return nullptr;
  const char* from = strstr(text, start);
  if (!from) return nullptr;
  from += strlen(start);
  // An end text that closes the whole string counts.
  const char* to = strstr(from, end);
  if (!to) return nullptr;
  // The end text is looked for behind the start text only, so the length cannot be negative.
  // "a[bc]d" with "[" and "]" gives "bc"; when the two adjoin, the result is an allocated empty
  // string.
  size_t len = static_cast<size_t>(to - from);
  char* result = static_cast<char*>(EngMalloc(len + 1, "EngMiscGetStringInBetweenStrings", 0));
  if (!result) return nullptr;
  memcpy(result, from, len);
  result[len] = 0;
  return result;
}

// The terminator is not searched, so looking for character 0 gives -1.
int EngMiscGetFirstOccurenceOfCharacterInString(const char* s, char c) {
  if (!s || !s[0]) return -1;
  for (int i = 0; s[i]; i++) {
    if (s[i] == c) return i;
  }
  return -1;
}

char EngMiscRemoveFirstOccurenceOfStringFromString(char* text, const char* remove, const char* add) {
  if (!text || !remove || !remove[0]) return 0;
  char* found = strstr(text, remove);
  if (!found) return 0;
  size_t remove_len = strlen(remove);
  size_t add_len = add ? strlen(add) : 0;
  // A longer replacement might not fit the caller's buffer, whose size is unknown here. It is
  // logged and left out, but the found text is still removed and the answer is still 1.
  if (add_len > remove_len) {
    DebugErrorAlt(ENG_FUNC, "str_to_add too long.");
    add_len = 0;
  }
  // Writing the replacement before the rest moves is possible because it is no longer than the
  // removed text and so cannot touch the rest.
  if (add_len) memcpy(found, add, add_len);
  char* rest = found + remove_len;
  // The ranges overlap, hence memmove; the extra byte is the terminator.
  memmove(found + add_len, rest, strlen(rest) + 1);
  return 1;
}

ENG_CHAR* EngMiscGetStringAfterReplacingStringInStringOnce(const ENG_CHAR* text, const ENG_CHAR* find,
                                                           const ENG_CHAR* replace, char case_sensitive,
                                                           char whole_word) {
  if (!text || !find || !find[0] || !replace) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  if (!text[0]) return nullptr;
  const ENG_CHAR* found = case_sensitive ? EngStrStr(text, find, whole_word) : EngStrIStr(text, find, whole_word);
  // No match gives null, not a copy, so the caller must go on with its own text.
  if (!found) return nullptr;
  size_t before = static_cast<size_t>(found - text);
  size_t find_len = strlen(find);
  size_t replace_len = strlen(replace);
  size_t after = strlen(found + find_len);
  // "a-b" with "-" replaced by "+++" gives 1 + 3 + 1 = 5 characters, and 6 bytes are requested.
  // The original text is not changed.
  size_t total = before + replace_len + after;
  ENG_CHAR* result =
      static_cast<ENG_CHAR*>(EngMalloc(total + 1, "EngMiscGetStringAfterReplacingStringInStringOnce", 0));
  if (!result) return nullptr;
  memcpy(result, text, before);
  memcpy(result + before, replace, replace_len);
  // Copying after + 1 bytes brings the terminator of the source along.
  memcpy(result + before + replace_len, found + find_len, after + 1);
  return result;
}

void EngMiscMakeStringUpperCase(char* s) {
  if (!s) return;
  for (; *s; s++) *s = AsciiUpper(*s);
}

const char* EngMiscGetStringFromInt32(int value) {
  // The longest value, -2147483648, takes 11 characters and the terminator, so 16 bytes are
  // enough.
  static char buffer[16];
  snprintf(buffer, sizeof(buffer), "%d", value);
  return buffer;
}

const char* EngMiscGetVersionAsString(float version) {
  // Worked in single precision throughout: 2.42f must come out as "2.42",
  // which it would not in double precision.
  static char buffer[24];
  // Finds the nearest version with two decimals. If that is exactly the given one, it is printed
  // alone; otherwise the third decimal follows after another dot, so 1.234f becomes "1.23.4".
  float rounded = static_cast<float>(EngMathRound(version * 100.0f)) / 100.0f;
  if (rounded == version) {
    snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(version));
  } else {
    int third = EngMathRound((version - rounded) * 1000.0f);
    snprintf(buffer, sizeof(buffer), "%.2f.%d", static_cast<double>(rounded), third);
  }
  return buffer;
}

char EngMiscIsFilenamePicture(const char* name) {
  if (!name) return 0;
  size_t len = strlen(name);
  if (len < 4) return 0;
  const char* dot = strrchr(name, '.');
  // A name that is nothing but an extension, such as ".jpg", is not a picture.
  if (!dot || dot == name) return 0;
  const char* ext = dot + 1;
  if (strlen(ext) < 3) return 0;
  static const char* const kinds[] = {"jpg", "jpeg", "tga", "bmp"};
  for (const char* kind : kinds) {
    // The lengths must agree as well, because the comparison stops after the length of the kind
    // and would otherwise accept "jpgx".
    if (strlen(ext) == strlen(kind) && EngAnsiStrnicmp(ext, kind, strlen(kind)) == 0) return 1;
  }
  return 0;
}

char EngMiscIsEmailAddressValid(const char* address, int max_length) {
  if (!address) return 0;
  size_t len = strlen(address);
  if (len < 3) return 0;
  // max_length is a buffer size that includes the terminator: 10 admits at most 9 characters. Zero
  // or less means no limit.
  if (max_length > 0 && len >= static_cast<size_t>(max_length)) return 0;
  int at_count = 0;
  size_t at_pos = 0;
  for (size_t i = 0; i < len; i++) {
    // Plain char is signed: bytes of 128 and more are negative and refused
    // with the blanks and control characters.
    if (address[i] < 33) return 0;
    if (address[i] == '@') {
      at_count++;
      at_pos = i;
    }
  }
  if (at_count != 1) return 0;
  if (at_pos == 0 || at_pos + 1 >= len) return 0;
  if (!strchr(address + at_pos + 1, '.')) return 0;
  return 1;
}

char EngMiscFormatUsersName(const char* login, char* buffer, int size) {
  if (!login || !buffer || size < 1) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // Emptied first, so a failure leaves an empty string. For the same reason login must not be the
  // same memory as buffer: it would be cut before it is measured.
  buffer[0] = 0;
  size_t length = strlen(login);
  char ascii = 1;
  char has_capital = 0;
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(login[i]);
    if (c >= 0x80) ascii = 0;
    if (c >= 'A' && c <= 'Z') has_capital = 1;
  }
  // The name is refused rather than shortened; a size of 8 holds at most 7 letters.
  if (!ascii || length + 1 > static_cast<size_t>(size)) {
    DebugErrorAlt(ENG_FUNC, "CFStringGetCString() failed.");
    return 0;
  }
  memcpy(buffer, login, length + 1);
  // A name written all in small letters gets a capital first letter.
  if (!has_capital && buffer[0] >= 'a' && buffer[0] <= 'z') buffer[0] = static_cast<char>(buffer[0] - 'a' + 'A');
  return 1;
}

char EngMiscGetDefaultUsersName(char* buffer, int size) {
  if (!buffer || size < 1) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  buffer[0] = 0;
  // sysconf may answer -1 when the system sets no limit; a fixed starting size serves then.
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  size_t room = suggested > 0 ? static_cast<size_t>(suggested) : 16384;
  std::vector<char> scratch(room);
  struct passwd entry;
  struct passwd* found = nullptr;
  int err = getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found);
  // ERANGE means that the scratch space was too small. It is doubled until it reaches 1 MiB, so
  // 16384 bytes allow six more attempts. The data pointer is fetched anew each time because
  // resizing may move it.
  while (err == ERANGE && scratch.size() < (1u << 20)) {
    scratch.resize(scratch.size() * 2);
    err = getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found);
  }
  // A user without an entry gives err 0 with a null result, so both must be tested.
  if (err != 0 || !found || !found->pw_name) {
    DebugErrorAlt(ENG_FUNC, "Unable to get session dictionary.");
    return 0;
  }
  // pw_name points into scratch, so the name has to be copied out before this function returns.
  return EngMiscFormatUsersName(found->pw_name, buffer, size);
}

// A buffer, when given, must hold at least 14 bytes for the fixed text and its terminator,
// whatever the value of bits.
void EngMiscShowBinary(EngUInt32 value, int bits, char* buffer) {
  (void)value;
  (void)bits;
  DebugErrorAlt(ENG_FUNC, "Not supported on unix systems yet");
  if (buffer) strcpy(buffer, "Not Supported");
}

// ---- Four-character codes and colours ---------------------------------------

const char* EngGetFourCharIDAsString(euint id) {
  static char buffer[5];
  // The highest byte comes first: 0x4F4D454D gives "OMEM". A zero byte within the code ends the
  // text early for string functions.
  buffer[0] = static_cast<char>((id >> 24) & 0xFF);
  buffer[1] = static_cast<char>((id >> 16) & 0xFF);
  buffer[2] = static_cast<char>((id >> 8) & 0xFF);
  buffer[3] = static_cast<char>(id & 0xFF);
  buffer[4] = 0;
  return buffer;
}

// Answers 0 for null or for a length other than 4; four non-zero bytes cannot give 0, so the
// answer is unambiguous.
euint EngGetFourCharStringAsID(const char* text) {
  if (!text) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (strlen(text) != 4) {
    DebugErrorAlt(ENG_FUNC, "Bad 4-char string [%s]", text);
    return 0;
  }
  // Every byte unsigned, so that any code converts back exactly.
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
  return (static_cast<euint>(b[0]) << 24) | (static_cast<euint>(b[1]) << 16) | (static_cast<euint>(b[2]) << 8) |
         static_cast<euint>(b[3]);
}

void EngSetColourRGB(ColourRGB* c, float r, float g, float b) {
  if (!c) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  c->r = r;
  c->g = g;
  c->b = b;
}

const ColourRGBA eng_bad_colour = {1.0f, 0.2824f, 0.2353f, 0.9f};

void EngSetColourRGBA(ColourRGBA* c, float r, float g, float b, float a) {
  if (!c) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  c->r = r;
  c->g = g;
  c->b = b;
  c->a = a;
}

void EngMiscDesaturateColour(ColourRGB* c, float amount) {
  // The range test is negated as a whole so that a NaN amount, for which both comparisons are
  // false, is refused too.
  if (!c || !(amount >= 0.0f && amount <= 1.0f)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  // The smallest value is kept in a local, so changing one channel does not shift the goal of the
  // others. (1.0, 0.5, 0.2) with amount 0.5 becomes (0.6, 0.35, 0.2); amount 1 gives a grey of the
  // smallest value.
  float lowest = c->r < c->g ? c->r : c->g;
  if (c->b < lowest) lowest = c->b;
  c->r += (lowest - c->r) * amount;
  c->g += (lowest - c->g) * amount;
  c->b += (lowest - c->b) * amount;
}

const ColourRGB* EngMiscHexColourToRGB(unsigned rgb) {
  static ColourRGB colour;
  // Each byte is scaled from 0..255 to 0..1, so 0xFF8000 gives 1.0, about 0.502 and 0.0. Bits
  // above the lowest 24 are ignored. Copy the record if it must outlast the next call.
  colour.r = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
  colour.g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
  colour.b = static_cast<float>(rgb & 0xFF) / 255.0f;
  return &colour;
}
