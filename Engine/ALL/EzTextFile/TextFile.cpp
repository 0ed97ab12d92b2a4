// Text files in several encodings: the data blocks, the conversions, the
// readers and writers of each encoding and the TextFile that owns them.
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "EngDebug.h"
#include "EngMisc.h"

// Reads and writes text files as 8-bit, UTF-8 or UTF-16 text, while callers see 8-bit strings.
// TextFile opens the file, picks one reader or writer by encoding, and passes each call on to it.
// Readers gather raw bytes up to a line end, widen them to UTF-16 units where the encoding needs
// it, then narrow them into the caller's line. Writers encode into a buffer that reaches the file
// when it fills or on Flush, Rewind and Close. Lines live in growable blocks whose hidden header
// holds a signature, capacity and length, so such pointers must go to free_block.
static const char* const TF_TAG = "TextFile";

// A programming error: the assertion names the condition and ends the
// program. Should the assertion come back (only the first one of a run
// ends it), the operation fails instead.
static void TextFileAssertFailed(const char* func, const char* condition) {
  // The condition passed is a constant 0, so this call reports a failure whenever it is reached;
  // the real test was made in TF_CHECK.
  DebugAssertAlt(0, func, "Assertion failed: %s", condition);
}
// Yields a bool, so a caller can test and bail out in one if. It has to be a macro: ENG_FUNC must
// expand in the calling function and #cond must capture the condition's source text for the log.
#define TF_CHECK(cond) ((cond) ? true : (TextFileAssertFailed(ENG_FUNC, #cond), false))

static_assert(sizeof(DataBlockHeader) == 12, "data block header is three 32-bit words");

// Largest length a block may be asked for: capacity and header must fit the
// 32-bit words.
static const size_t DB_MAX_LENGTH = 0xFFFFFFFFu - DB_GRANULE - sizeof(DataBlockHeader);

// ---- Data blocks --------------------------------------------------------------

// The header of a block; null (after the assertion) when it is damaged.
static DataBlockHeader* DataBlockGetHeader(const void* block) {
  // Callers hold a pointer to the data, and the header sits directly before it. The pointer must
  // therefore be the exact one alloc_block or copy_block returned, and not null; the public
  // functions test for null before coming here.
  DataBlockHeader* pb =
      reinterpret_cast<DataBlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(DataBlockHeader));
  if (!TF_CHECK(pb->signature == DB_SIG)) return nullptr;
  return pb;
}

// Makes a block, or resizes one when given an old pointer. Capacity is rounded up to whole
// granules, so length 1 takes one full granule and length 0 gives a header with no data room. The
// result may differ from the old pointer, which must then no longer be used.
void* alloc_block(void* block, size_t length) {
  // Tested before the rounding below, which could otherwise push the capacity past what the
  // header's 32-bit word can hold.
  if (length > DB_MAX_LENGTH) {
    DebugError(TF_TAG, "Data block too large (%zu bytes)", length);
    return nullptr;
  }
  size_t capacity = (length + DB_GRANULE - 1) / DB_GRANULE * DB_GRANULE;
  DataBlockHeader* pb;
  if (block) {
    pb = DataBlockGetHeader(block);
    if (!pb) return nullptr;
    // Enough room already: only the recorded length changes. A block never shrinks, which lets the
    // readers reuse one block for line after line with few allocations.
    if (pb->capacity >= capacity) {
      pb->length = static_cast<EngUInt32>(length);
      return block;
    }
    pb = static_cast<DataBlockHeader*>(EngRealloc(pb, capacity + sizeof(DataBlockHeader), TF_TAG));
  } else {
    pb = static_cast<DataBlockHeader*>(EngMalloc(capacity + sizeof(DataBlockHeader), TF_TAG, 0));
  }
  if (!pb) return nullptr;
  // Written after a realloc too, since capacity and length have changed and a fresh allocation has
  // no header yet.
  pb->signature = DB_SIG;
  pb->capacity = static_cast<EngUInt32>(capacity);
  pb->length = static_cast<EngUInt32>(length);
  return pb + 1;
}

// Null is accepted. A block whose signature does not match is left alone, because its true start
// cannot be relied on.
void free_block(void* block) {
  if (!block) return;
  DataBlockHeader* pb = DataBlockGetHeader(block);
  if (pb) EngFree(pb, 0, TF_TAG);
}

// Copies header and full capacity, not just the used length, so the copy has the same room to grow
// as the original and a valid signature of its own.
void* copy_block(const void* block) {
  if (!block) return nullptr;
  const DataBlockHeader* pb = DataBlockGetHeader(block);
  if (!pb) return nullptr;
  size_t total = pb->capacity + sizeof(DataBlockHeader);
  DataBlockHeader* copy = static_cast<DataBlockHeader*>(EngMalloc(total, TF_TAG, 0));
  if (!copy) return nullptr;
  memcpy(copy, pb, total);
  return copy + 1;
}

// This is the length last asked of alloc_block, which for text blocks includes the terminator and
// may include spare room. It is not the string length: linebuf_UtoA asks for 4 * length + 1 bytes
// whatever the text turns out to need.
size_t get_blocklen(const void* block) {
  if (!block) return 0;
  const DataBlockHeader* pb = DataBlockGetHeader(block);
  return pb ? pb->length : 0;
}

// The room the block can be resized to without being moved.
size_t get_buflen(const void* block) {
  if (!block) return 0;
  const DataBlockHeader* pb = DataBlockGetHeader(block);
  return pb ? pb->capacity : 0;
}

// Grows the block *block to `length` bytes; false (the old block kept) when
// memory runs out.
static bool TextFileGrowBlock(void** block, size_t length) {
  void* grown = alloc_block(*block, length);
  if (!grown) return false;
  *block = grown;
  return true;
}

// Goes through a local void pointer because a T** cannot be passed as a void**. The caller's
// pointer is changed only on success, so after a failure it still names the old block.
template <typename T>
static bool TextFileGrow(T** block, size_t length) {
  void* b = *block;
  if (!TextFileGrowBlock(&b, length)) return false;
  *block = static_cast<T*>(b);
  return true;
}

// ---- Conversions ---------------------------------------------------------------

static unsigned char TextFileUnknownByte(const char* unknown) {
  return (unknown && unknown[0]) ? static_cast<unsigned char>(unknown[0]) : static_cast<unsigned char>('?');
}

// Widens each byte to the code of the same value, so byte 0xE9 becomes U+00E9. A negative length
// means up to the terminator, and null text gives an empty string. Returns the number of elements
// without the terminator, or -1 when there is no output pointer or no memory.
int linebuf_AtoU(const char* text, int length, wchar_t** wide_block) {
  if (!wide_block) return -1;
  if (!text) length = 0;
  if (length < 0) length = static_cast<int>(strlen(text));
  if (!TextFileGrow(wide_block, 4 * static_cast<size_t>(length) + 4)) return -1;
  wchar_t* out = *wide_block;
  // The cast to unsigned char comes first, since a signed char of 0xE9 would otherwise be
  // sign-extended to a huge value.
  for (int i = 0; i < length; i++) out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  out[length] = 0;
  return length;
}

// Narrows wide text to one byte per character: codes up to 0xFF keep their value, others become
// the first byte of unknown, or '?'. The flag is only ever set here, so the caller must clear it
// beforehand, as TextFile::ReadLine does. Called with null and 0 it simply leaves an empty string
// in the block.
int linebuf_UtoA(const wchar_t* wide, int length, char** block, const char* unknown, char* flag) {
  if (!block) return -1;
  if (!wide) length = 0;
  if (length < 0) length = static_cast<int>(wcslen(wide));
  if (!TextFileGrow(block, 4 * static_cast<size_t>(length) + 1)) return -1;
  char* out = *block;
  int n = 0;
  for (int i = 0; i < length; i++) {
    EngUInt32 c = static_cast<EngUInt32>(wide[i]);
    if (c <= 0xFF) {
      out[n++] = static_cast<char>(c);
      continue;
    }
    // No 8-bit form. A surrogate pair is one character.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
      // The pair D83D DE00 thus gives one replacement byte, not two. A high surrogate with no low
      // one after it is replaced alone, and the next element is handled by itself.
      EngUInt32 low = static_cast<EngUInt32>(wide[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) i++;
    }
    out[n++] = static_cast<char>(TextFileUnknownByte(unknown));
    if (flag) *flag = 1;
  }
  out[n] = 0;
  return n;
}

// Turns UTF-8 bytes into UTF-16 units held in wchar_t elements, returning their count or -1
// without memory. The lead byte decides how many bytes belong together, and each following byte
// adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
int TextFileDecodeUTF8(const unsigned char* bytes, size_t length, wchar_t** wide_block) {
  // At most one element per byte, a four-byte sequence giving two.
  if (!TextFileGrow(wide_block, (length + 1) * sizeof(wchar_t))) return -1;
  wchar_t* out = *wide_block;
  size_t n = 0;
  size_t i = 0;
  while (i < length) {
    EngUInt32 lead = bytes[i];
    EngUInt32 cp;
    size_t need;
    if (lead < 0x80) {
      cp = lead;
      need = 1;
    } else if (lead < 0xE0) {
      cp = lead & 0x1F;
      need = 2;
    } else if (lead < 0xF0) {
      cp = lead & 0x0F;
      need = 3;
    } else if (lead < 0xF8) {
      cp = lead & 0x07;
      need = 4;
    } else {
      // A byte from 0xF8 up starts no sequence, so it alone becomes the replacement character and
      // decoding resumes at the next byte.
      cp = 0xFFFD;
      need = 1;
    }
    if (i + need > length) {
      // Cut short by the end of the line.
      cp = 0xFFFD;
      i = length;
    } else {
      for (size_t k = 1; k < need; k++) cp = (cp << 6) | (bytes[i + k] & 0x3F);
      i += need;
    }
    if (cp > 0xFFFF) {
      // Four bytes can carry values up to 0x1FFFFF. The cap keeps the high half at or below
      // 0xDBFF, inside the surrogate range.
      if (cp > 0x10FFFF) cp = 0x10FFFF;
      // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same addition. For
      // 0x1F600 the shift gives 0x7D, so the high half is 0xD83D, and the low ten bits 0x200 give
      // 0xDE00.
      out[n++] = static_cast<wchar_t>(0xD7C0 + (cp >> 10));
      out[n++] = static_cast<wchar_t>(0xDC00 | (cp & 0x3FF));
    } else {
      out[n++] = static_cast<wchar_t>(cp);
    }
  }
  out[n] = 0;
  return static_cast<int>(n);
}

// ---- String helpers ---------------------------------------------------------------

char* copy_string(const char* text) {
  if (!text) text = "";
  size_t len = strlen(text);
  char* copy = static_cast<char*>(EngMalloc(len + 1, TF_TAG, 0));
  if (copy) memcpy(copy, text, len + 1);
  return copy;
}

// Unlike copy_string, which turns null into an empty string, this keeps null as null, so a setting
// can be cleared.
char* AtoA(const char* text) { return text ? copy_string(text) : nullptr; }

// Formats into a stack buffer and returns a heap copy that the caller frees with EngFree. Longer
// results are cut to DEBUG_FORMAT_BUFFER_SIZE - 1 characters. The argument list is used up by the
// call and cannot be formatted a second time.
char* vFormatPString(const char* format, va_list args) {
  if (!format) return nullptr;
  char buffer[DEBUG_FORMAT_BUFFER_SIZE];
  vsnprintf(buffer, sizeof(buffer), format, args);
  return copy_string(buffer);
}

char* FormatPString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = vFormatPString(format, args);
  va_end(args);
  return text;
}

void vLogError(const char* format, va_list args) {
  char* text = vFormatPString(format, args);
  if (!text) return;
  // The finished text goes in as an argument, so percent signs inside it are not taken as format
  // codes again.
  DebugError("vLogError", "%s", text);
  EngFree(text, 0, TF_TAG);
}

void LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vLogError(format, args);
  va_end(args);
}

static char* tf_last_error = nullptr;

void SetLastErrorString(const char* text) {
  // Copied before the old string is freed, so the pointer from GetLastErrorString may itself be
  // passed in. Any pointer obtained from there earlier is invalid after this call.
  char* copy = AtoA(text);
  EngFree(tf_last_error, 0, TF_TAG);
  tf_last_error = copy;
}

const char* GetLastErrorString() { return tf_last_error; }

char* LookupSystemError(int) { return copy_string(""); }

// ---- Readers -----------------------------------------------------------------

TextFileReader::TextFileReader(const char* filename_, EngFile* file_, int bufsize_)
    : filename(filename_),
      file(file_),
      bufsize(bufsize_ == 0 ? TF_DEFAULT_BUFFER_SIZE : bufsize_),
      buffer(nullptr),
      readpos(0),
      bufcount(0),
      eof(0),
      skip_lf(0) {
  if (bufsize > 0) buffer = static_cast<unsigned char*>(EngMalloc(static_cast<size_t>(bufsize), TF_TAG, 0));
}

TextFileReader::~TextFileReader() { EngFree(buffer, 0, TF_TAG); }

// The base versions report the end at once; TextFile uses a plain TextFileReader for an empty
// file.
int TextFileReader::ReadChar() { return TF_EOF; }

int TextFileReader::ReadLine(char**, int, const char*, char*) { return TF_EOF; }

// Needed after the file position is moved: bytes still buffered belong to the old place. A
// leftover skip_lf would swallow a line feed that starts the text.
void TextFileReader::ResetBuffer() {
  readpos = 0;
  bufcount = 0;
  eof = 0;
  skip_lf = 0;
}

// Does nothing while unread bytes remain, so the old contents are never overwritten early. The end
// of the file is remembered until ResetBuffer, but a read error is not, so a later call tries the
// file again.
int TextFileReader::FillBuffer() {
  if (readpos < bufcount) return TF_OK;
  if (eof) return TF_EOF;
  EngUInt32 got = 0;
  if (buffer && bufsize > 0) got = file->FRead(buffer, static_cast<EngUInt32>(bufsize));
  if (got == 0) {
    // Nothing read: the end of the file, or else a read error.
    if (file->IsAtEnd()) {
      eof = 1;
      return TF_EOF;
    }
    DebugError(TF_TAG, "FileReadError (%s)", filename);
    return TF_ERROR;
  }
  readpos = 0;
  bufcount = static_cast<int>(got);
  return TF_OK;
}

// Whether the unit at `pos` is `value` (a whole unit must be there).
static inline bool TextFileUnitIs(const unsigned char* buffer, int pos, int count, int unit, bool big_endian,
                                  unsigned value) {
  if (pos + unit > count) return false;
  if (unit == 1) return buffer[pos] == value;
  // Whole units are compared, not single bytes: in little-endian text 0A 00 is a line feed, while
  // 0A 01 is the character U+010A and must not end a line.
  unsigned u = big_endian ? (static_cast<unsigned>(buffer[pos]) << 8) | buffer[pos + 1]
                          : (static_cast<unsigned>(buffer[pos + 1]) << 8) | buffer[pos];
  return u == value;
}

// The first unit `value` in [from, count); -1 when there is none.
static int TextFileFindUnit(const unsigned char* buffer, int from, int count, int unit, bool big_endian,
                            unsigned value) {
  if (unit == 1) {
    const void* hit = memchr(buffer + from, static_cast<int>(value), static_cast<size_t>(count - from));
    return hit ? static_cast<int>(static_cast<const unsigned char*>(hit) - buffer) : -1;
  }
  // Steps by whole units, so the start must lie on a unit boundary or the halves of neighbouring
  // characters would be paired.
  for (int pos = from; pos + unit <= count; pos += unit)
    if (TextFileUnitIs(buffer, pos, count, unit, big_endian, value)) return pos;
  return -1;
}

// Gathers the raw bytes of one line, without its line end, into *raw, across as many buffer fills
// as it takes. An empty line is TF_OK with length 0, and TF_EOF comes only when nothing was taken.
// A last line without a line end is still returned as a line.
int TextFileReader::CollectLine(int unit, bool big_endian, char** raw, size_t* raw_length) {
  *raw_length = 0;
  if (!TextFileGrow(raw, 1)) return TF_ERROR;
  (*raw)[0] = 0;
  bool took = false;
  for (;;) {
    if (readpos >= bufcount) {
      // End of the file or a read error (logged): the line so far.
      if (FillBuffer() != TF_OK) return took ? TF_OK : TF_EOF;
    }
    if (skip_lf) {
      // The line feed of a carriage return that ended the last line.
      skip_lf = 0;
      // Happens when a buffer ended between the two: after "a\r" the line "a" is returned, and the
      // "\n" at the start of the next fill is dropped here. If the file ends after it, no extra
      // empty line appears.
      if (TextFileUnitIs(buffer, readpos, bufcount, unit, big_endian, 0x0A)) {
        readpos += unit;
        continue;
      }
    }
    int end;
    int next;
    bool found = true;
    // A line feed in the buffered bytes takes precedence; a carriage return is looked for only
    // when there is none. For "a\r\nb" the feed is at 2, the end moves back to 1 and the next line
    // starts at 3.
    int lf = TextFileFindUnit(buffer, readpos, bufcount, unit, big_endian, 0x0A);
    if (lf >= 0) {
      end = lf;
      if (end - readpos >= unit && TextFileUnitIs(buffer, end - unit, bufcount, unit, big_endian, 0x0D)) end -= unit;
      next = lf + unit;
    } else {
      int cr = TextFileFindUnit(buffer, readpos, bufcount, unit, big_endian, 0x0D);
      if (cr >= 0) {
        end = cr;
        next = cr + unit;
        // The matching line feed, if there is one, can only come with a later fill, so it is left
        // for the next call to drop.
        skip_lf = 1;
      } else {
        end = bufcount;
        next = bufcount;
        found = false;
      }
    }
    size_t piece = static_cast<size_t>(end - readpos);
    if (piece > 0) {
      if (!TextFileGrow(raw, *raw_length + piece + 1)) {
        // The read position has not moved past the carriage return, so the flag set for it above
        // must not stay behind.
        skip_lf = 0;
        return TF_ERROR;
      }
      memcpy(*raw + *raw_length, buffer + readpos, piece);
      *raw_length += piece;
      (*raw)[*raw_length] = 0;
    }
    // Set even when the piece is empty, which is what tells a blank line from the end of the file.
    took = true;
    readpos = next;
    if (found) return TF_OK;
  }
}

// Returns the next 8-bit or 16-bit unit, or FillBuffer's result at the end or on an error.
// Carriage returns are dropped, so "\r\n" reads as a single '\n'. Units are not joined into
// characters: in UTF-8 text C3 A9 comes back in two calls.
int TextFileReader::ReadUnit(int unit, bool big_endian) {
  for (;;) {
    if (readpos >= bufcount) {
      int result = FillBuffer();
      if (result != TF_OK) return result;
    }
    int value;
    if (unit == 1 || readpos + 2 > bufcount) {
      // A byte (or the lone last byte of a file of 16-bit units).
      value = buffer[readpos];
      readpos += 1;
    } else {
      value = big_endian ? (buffer[readpos] << 8) | buffer[readpos + 1] : (buffer[readpos + 1] << 8) | buffer[readpos];
      readpos += 2;
    }
    if (skip_lf) {
      // The flag can be left over from a ReadLine, so line and character reads may be mixed
      // without seeing a stray line feed.
      skip_lf = 0;
      if (value == 0x0A) continue;
    }
    if (value == 0x0D) continue;
    return value;
  }
}

ANSI_TextFileReader::ANSI_TextFileReader(TextFile* owner_, const char* filename_, EngFile* file_, int bufsize_)
    : TextFileReader(filename_, file_, bufsize_), owner(owner_) {}

int ANSI_TextFileReader::ReadChar() { return ReadUnit(1, false); }

int ANSI_TextFileReader::ReadLine(char** line, int, const char*, char*) {
  // 8-bit lines are passed byte for byte (with or without pass-through).
  size_t length = 0;
  return CollectLine(1, false, line, &length);
}

UTF8_TextFileReader::UTF8_TextFileReader(const char* filename_, EngFile* file_, int bufsize_)
    : TextFileReader(filename_, file_, bufsize_), byteline(nullptr), wideline(nullptr) {}

UTF8_TextFileReader::~UTF8_TextFileReader() {
  free_block(byteline);
  free_block(wideline);
}

int UTF8_TextFileReader::ReadChar() { return ReadUnit(1, false); }

// Two steps with two scratch blocks: raw bytes into byteline, decoded units into wideline, then
// narrowed into the caller's line. Both blocks are kept between calls and freed by the destructor.
// Characters above 0xFF become the unknown character and set the flag.
int UTF8_TextFileReader::ReadLine(char** line, int, const char* unknown, char* flag) {
  // Empties the caller's line first, so that at the end of the file it holds an empty string
  // rather than the previous line.
  if (linebuf_UtoA(nullptr, 0, line) < 0) return TF_ERROR;
  size_t length = 0;
  int result = CollectLine(1, false, &byteline, &length);
  if (result != TF_OK) return result;
  int count = TextFileDecodeUTF8(reinterpret_cast<const unsigned char*>(byteline), length, &wideline);
  if (count < 0) return TF_ERROR;
  return linebuf_UtoA(wideline, count, line, unknown, flag) < 0 ? TF_ERROR : TF_OK;
}

UTF16LE_TextFileReader::UTF16LE_TextFileReader(const char* filename_, EngFile* file_, int bufsize_)
    : TextFileReader(filename_, file_, bufsize_), rawline(nullptr), wideline(nullptr) {
  int bufsize = bufsize_;
  // With an odd buffer size a full read would split a unit between two fills, and ReadUnit would
  // take its first byte for the lone last byte of the file.
  if (!TF_CHECK((bufsize & 1) == 0)) {
    // Only when the assertion came back: keep whole units in the buffer.
    if (this->bufsize > 0) {
      EngFree(buffer, 0, TF_TAG);
      this->bufsize = bufsize + 1;
      buffer = static_cast<unsigned char*>(EngMalloc(static_cast<size_t>(this->bufsize), TF_TAG, 0));
    }
  }
}

UTF16LE_TextFileReader::~UTF16LE_TextFileReader() {
  free_block(rawline);
  free_block(wideline);
}

int UTF16LE_TextFileReader::ReadChar() { return ReadUnit(2, false); }

int UTF16LE_TextFileReader::ReadLine(char** line, int, const char* unknown, char* flag) {
  return ReadUTF16Line(false, line, unknown, flag);
}

// Serves both byte orders; the big-endian class differs only in the flag it passes.
int UTF16LE_TextFileReader::ReadUTF16Line(bool big_endian, char** line, const char* unknown, char* flag) {
  if (linebuf_UtoA(nullptr, 0, line) < 0) return TF_ERROR;
  size_t length = 0;
  int result = CollectLine(2, big_endian, &rawline, &length);
  if (result != TF_OK) return result;
  // Rounded up so that an odd byte still gets an element: 5 bytes make 3 units, the third of them
  // 0xFFFD.
  size_t units = (length + 1) / 2;
  if (!TextFileGrow(&wideline, (units + 1) * sizeof(wchar_t))) return TF_ERROR;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(rawline);
  for (size_t i = 0; i < units; i++) {
    if (2 * i + 1 >= length) {
      // A lone last byte is no whole unit.
      wideline[i] = 0xFFFD;
    } else {
      unsigned hi = big_endian ? b[2 * i] : b[2 * i + 1];
      unsigned lo = big_endian ? b[2 * i + 1] : b[2 * i];
      wideline[i] = static_cast<wchar_t>((hi << 8) | lo);
    }
  }
  wideline[units] = 0;
  return linebuf_UtoA(wideline, static_cast<int>(units), line, unknown, flag) < 0 ? TF_ERROR : TF_OK;
}

UTF16BE_TextFileReader::UTF16BE_TextFileReader(const char* filename_, EngFile* file_, int bufsize_)
    : UTF16LE_TextFileReader(filename_, file_, bufsize_) {}

int UTF16BE_TextFileReader::ReadChar() { return ReadUnit(2, true); }

int UTF16BE_TextFileReader::ReadLine(char** line, int, const char* unknown, char* flag) {
  return ReadUTF16Line(true, line, unknown, flag);
}

// ---- Writers -----------------------------------------------------------------

TextFileWriter::TextFileWriter(const char* filename_, EngFile* file_, int bufsize_)
    : filename(filename_),
      file(file_),
      bufsize(bufsize_ > 0 ? bufsize_ : TF_DEFAULT_BUFFER_SIZE),
      buffer(nullptr),
      bufcount(0) {
  buffer = static_cast<unsigned char*>(EngMalloc(static_cast<size_t>(bufsize), TF_TAG, 0));
}

TextFileWriter::~TextFileWriter() { EngFree(buffer, 0, TF_TAG); }

int TextFileWriter::WriteBOM() { return TF_OK; }

// After a short write the rest moves to the front: with 10 bytes buffered and 6 written, 4 remain
// and the next Flush tries just those.
int TextFileWriter::Flush() {
  if (bufcount == 0) return TF_OK;
  size_t wrote = file->FWrite(buffer, static_cast<EngUInt32>(bufcount));
  if (wrote < static_cast<size_t>(bufcount)) {
    // Keep what did not go, so that nothing is written twice or lost.
    memmove(buffer, buffer + wrote, static_cast<size_t>(bufcount) - wrote);
    bufcount -= static_cast<int>(wrote);
    DebugError(TF_TAG, "FileWriteError (%s)", filename);
    return TF_ERROR;
  }
  bufcount = 0;
  return TF_OK;
}

// Every writer's output passes through here. On an error part of the given bytes may already be
// buffered or written, so the caller cannot tell how far the text got.
int TextFileWriter::PutBytes(const unsigned char* bytes, size_t count) {
  if (!buffer) {
    // No buffer could be had: straight to the file.
    if (count > 0 && file->FWrite(bytes, static_cast<EngUInt32>(count)) < count) {
      DebugError(TF_TAG, "FileWriteError (%s)", filename);
      return TF_ERROR;
    }
    return TF_OK;
  }
  while (count > 0) {
    // The buffer can already be full on entry when an earlier flush failed; without this test
    // there would be no room and the loop would not advance.
    if (bufcount >= bufsize) {
      int result = Flush();
      if (result != TF_OK) return result;
    }
    size_t room = static_cast<size_t>(bufsize - bufcount);
    size_t take = count < room ? count : room;
    memcpy(buffer + bufcount, bytes, take);
    bufcount += static_cast<int>(take);
    bytes += take;
    count -= take;
    if (bufcount >= bufsize) {
      int result = Flush();
      if (result != TF_OK) return result;
    }
  }
  return TF_OK;
}

// A character argument as a code point: -128 to -1 are the signed bytes of
// 8-bit text; other negative values have no form (returned as 0xFFFFFFFF).
static EngUInt32 TextFileCodePoint(int character) {
  // For example, -23, the signed form of byte 0xE9, gives 0xE9. The 0xFFFFFFFF result lies above
  // every range tested by the writers, so it takes their unknown-character path.
  if (character >= 0) return static_cast<EngUInt32>(character);
  if (character >= -128) return static_cast<EngUInt32>(character) & 0xFF;
  return 0xFFFFFFFFu;
}

static void TextFileSetFlag(char* flag) {
  if (flag) *flag = 1;
}

int ANSI_TextFileWriter::WriteChar(int character, int, const char* unknown, char* flag) {
  EngUInt32 c = TextFileCodePoint(character);
  unsigned char byte;
  if (c <= 0xFF) {
    byte = static_cast<unsigned char>(c);
  } else {
    byte = TextFileUnknownByte(unknown);
    TextFileSetFlag(flag);
  }
  return PutBytes(&byte, 1);
}

int ANSI_TextFileWriter::WriteString(const char* text, int length, int, const char*, char*) {
  if (!text || length <= 0) return TF_OK;
  return PutBytes(reinterpret_cast<const unsigned char*>(text), static_cast<size_t>(length));
}

int UTF8_TextFileWriter::WriteChar(int character, int, const char* unknown, char* flag) {
  EngUInt32 c = TextFileCodePoint(character);
  if (c > 0x10FFFF) {
    // The replacement is then encoded like any other code, so a byte of 0x80 or more still comes
    // out as valid two-byte UTF-8.
    c = TextFileUnknownByte(unknown);
    TextFileSetFlag(flag);
  }
  unsigned char out[4];
  size_t n;
  if (c <= 0x7F) {
    out[0] = static_cast<unsigned char>(c);
    n = 1;
  } else if (c <= 0x7FF) {
    // Each form puts the top bits in the lead byte and six bits in each byte after it: 0xE9 gives
    // C3 A9, and 0x20AC gives E2 82 AC in the branch below.
    out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    n = 2;
  } else if (c <= 0xFFFF) {
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    n = 3;
  } else {
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    n = 4;
  }
  return PutBytes(out, n);
}

// Treats each byte as a character code of the same value, the reverse of what the reader hands
// out. Text already in UTF-8 would be encoded twice: C3 A9 would be written as C3 83 C2 A9.
int UTF8_TextFileWriter::WriteString(const char* text, int length, int, const char*, char*) {
  if (!text || length <= 0) return TF_OK;
  for (int i = 0; i < length; i++) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    unsigned char out[2];
    size_t n = 1;
    if (b < 0x80) {
      out[0] = b;
    } else {
      out[0] = static_cast<unsigned char>(0xC0 | (b >> 6));
      out[1] = static_cast<unsigned char>(0x80 | (b & 0x3F));
      n = 2;
    }
    int result = PutBytes(out, n);
    if (result != TF_OK) return result;
  }
  return TF_OK;
}

int UTF8_TextFileWriter::WriteBOM() {
  static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
  return PutBytes(bom, sizeof(bom));
}

UTF16LE_TextFileWriter::UTF16LE_TextFileWriter(const char* filename_, EngFile* file_, int bufsize_, bool big_endian_)
    : TextFileWriter(filename_, file_, bufsize_), big_endian(big_endian_) {}

// The one place where byte order matters. Characters, strings and the mark all pass through it,
// which is why the big-endian writer needs only a constructor.
int UTF16LE_TextFileWriter::PutUnit(unsigned unit) {
  unsigned char out[2];
  unsigned char lo = static_cast<unsigned char>(unit & 0xFF);
  unsigned char hi = static_cast<unsigned char>((unit >> 8) & 0xFF);
  out[0] = big_endian ? hi : lo;
  out[1] = big_endian ? lo : hi;
  return PutBytes(out, 2);
}

int UTF16LE_TextFileWriter::WriteChar(int character, int, const char* unknown, char* flag) {
  EngUInt32 c = TextFileCodePoint(character);
  if (c > 0x10FFFF) {
    c = TextFileUnknownByte(unknown);
    TextFileSetFlag(flag);
  }
  if (c <= 0xFFFF) return PutUnit(c);
  int result = PutUnit(0xD7C0 + (c >> 10));
  if (result != TF_OK) return result;
  return PutUnit(0xDC00 | (c & 0x3FF));
}

int UTF16LE_TextFileWriter::WriteString(const char* text, int length, int, const char*, char*) {
  if (!text || length <= 0) return TF_OK;
  for (int i = 0; i < length; i++) {
    int result = PutUnit(static_cast<unsigned char>(text[i]));
    if (result != TF_OK) return result;
  }
  return TF_OK;
}

// Comes out as FF FE or FE FF depending on the byte order, the two patterns CreateFileReader looks
// for.
int UTF16LE_TextFileWriter::WriteBOM() { return PutUnit(0xFEFF); }

UTF16BE_TextFileWriter::UTF16BE_TextFileWriter(const char* filename_, EngFile* file_, int bufsize_)
    : UTF16LE_TextFileWriter(filename_, file_, bufsize_, true) {}

// ---- TextFile -----------------------------------------------------------------

TextFile::TextFile()
    : filename(nullptr),
      filemode(0),
      encoding(0),
      flags(0),
      ansi_passthru(0),
      bufsize(0),
      file(),
      reader(nullptr),
      writer(nullptr),
      bom_pending(0),
      conversion(0),
      unknown_char(nullptr),
      data_start(0) {}

// Close's result is lost here, so a caller who must know that the last text was written has to
// call Close itself.
TextFile::~TextFile() {
  Close();
  EngFree(unknown_char, 0, TF_TAG);
  unknown_char = nullptr;
}

// Closes any file still open, then opens the new one and creates its reader or writer. For
// reading, encoding 0 means detect it from the mark and TF_ANSI means skip that test; other values
// are refused. For writing, 0 means TF_ANSI.
int TextFile::Open(const char* name, int mode, int flags_, int bufsize_) {
  if (filemode) Close();
  if (!name || !name[0]) {
    DebugError(TF_TAG, "OpenFileError (%s)", "");
    return TF_ERROR;
  }
  int encoding = flags_ & TF_ENCODING_MASK;
  // The EngFile reports its own open failure as well.
  if (mode == TF_READ) {
    if (!TF_CHECK(encoding == 0 || encoding == TF_ANSI)) return TF_ERROR;
    if (!file.OpenForReading(name, 1, 1)) {
      DebugError(TF_TAG, "OpenFileError (%s)", name);
      return TF_ERROR;
    }
  } else if (mode == TF_WRITE || mode == TF_APPEND) {
    if (encoding == 0) encoding = TF_ANSI;
    if (encoding > TF_UTF8) {
      DebugError(TF_TAG, "Unknown encoding %d for (%s)", encoding, name);
      return TF_ERROR;
    }
    char opened = mode == TF_WRITE ? file.CreateForWriting(name, 1) : file.OpenForAppending(name, 1);
    if (!opened) {
      DebugError(TF_TAG, "OpenFileError (%s): cannot open the file for writing", name);
      return TF_ERROR;
    }
  } else {
    DebugError(TF_TAG, "Unknown open mode %d for (%s)", mode, name);
    return TF_ERROR;
  }

  filename = copy_string(name);
  if (!filename) {
    // Closed directly because filemode is still 0, and TextFile::Close does nothing in that state.
    file.Close();
    return TF_ERROR;
  }
  // From here on Close can undo everything, and the later failure paths rely on it.
  filemode = mode;
  this->encoding = encoding;
  flags = flags_;
  bufsize = bufsize_;
  ansi_passthru = 0;
  data_start = 0;

  if (mode == TF_READ) {
    int result = CreateFileReader();
    if (result != TF_OK) Close();
    return result;
  }

  // The mark is only noted here and written with the first text, so a file opened and closed
  // without a write stays empty.
  bom_pending = 1;
  if (mode == TF_APPEND) {
    // The text goes after what the file holds; a file with data has its
    // mark (if any) already.
    if (!file.MoveToEnd()) {
      DebugError(TF_TAG, "OpenFileError (%s): cannot move to the end of the file", name);
      Close();
      return TF_ERROR;
    }
    if (file.GetPosition() > 0) bom_pending = 0;
  }
  switch (this->encoding) {
    case TF_UTF16LE:
      writer = new (std::nothrow) UTF16LE_TextFileWriter(filename, &file, bufsize);
      break;
    case TF_UTF16BE:
      writer = new (std::nothrow) UTF16BE_TextFileWriter(filename, &file, bufsize);
      break;
    case TF_UTF8:
      writer = new (std::nothrow) UTF8_TextFileWriter(filename, &file, bufsize);
      break;
    default:
      writer = new (std::nothrow) ANSI_TextFileWriter(filename, &file, bufsize);
      break;
  }
  if (!writer) {
    DebugError(TF_TAG, "EngMalloc: No memory");
    Close();
    return TF_ERROR;
  }
  return TF_OK;
}

// One byte of the mark test: the byte, -1 at the end of the file, -2 on a
// read error (logged).
static int TextFileReadMarkByte(EngFile* file, const char* filename) {
  unsigned char byte;
  if (file->FRead(&byte, 1) == 1) return byte;
  if (file->IsAtEnd()) return -1;
  DebugError(TF_TAG, "FileReadError (1byte: %s)", filename);
  return -2;
}

// Reads up to three bytes straight from the file to find a mark. When one is found the file
// already stands after it, so the reader starts at the text, and data_start records that place for
// Rewind. On failure nothing is undone here; Open calls Close.
int TextFile::CreateFileReader() {
  if (encoding == TF_ANSI) {
    reader = new (std::nothrow) ANSI_TextFileReader(this, filename, &file, bufsize);
  } else {
    int c0 = TextFileReadMarkByte(&file, filename);
    if (c0 == -2) return TF_ERROR;
    int found = -1;  // encoding found from a mark; 0 for an empty file
    if (c0 == -1) {
      found = 0;
    } else if (c0 == 0xEF || c0 == 0xFE || c0 == 0xFF) {
      int c1 = TextFileReadMarkByte(&file, filename);
      if (c1 == -2) return TF_ERROR;
      if (c0 == 0xEF && c1 == 0xBB) {
        int c2 = TextFileReadMarkByte(&file, filename);
        if (c2 == -2) return TF_ERROR;
        // An incomplete mark, such as EF BB 41, leaves found at -1, and the file is read from its
        // start as 8-bit text.
        if (c2 == 0xBF) found = TF_UTF8;
      } else if (c0 == 0xFE && c1 == 0xFF) {
        found = TF_UTF16BE;
      } else if (c0 == 0xFF && c1 == 0xFE) {
        found = TF_UTF16LE;
      }
    }
    switch (found) {
      case 0:
        // An empty file: a reader that reports the end at once.
        reader = new (std::nothrow) TextFileReader(filename, &file, bufsize);
        break;
      case TF_UTF8:
        encoding = TF_UTF8;
        data_start = 3;
        reader = new (std::nothrow) UTF8_TextFileReader(filename, &file, bufsize);
        break;
      case TF_UTF16BE:
        encoding = TF_UTF16BE;
        data_start = 2;
        reader = new (std::nothrow) UTF16BE_TextFileReader(filename, &file, bufsize);
        break;
      case TF_UTF16LE:
        encoding = TF_UTF16LE;
        data_start = 2;
        reader = new (std::nothrow) UTF16LE_TextFileReader(filename, &file, bufsize);
        break;
      default:
        // No mark: the bytes looked at are text.
        if (!file.Rewind()) {
          DebugError(TF_TAG, "FileReadError (%s)", filename);
          return TF_ERROR;
        }
        encoding = TF_ANSI;
        reader = new (std::nothrow) ANSI_TextFileReader(this, filename, &file, bufsize);
        break;
    }
  }
  if (!reader) {
    DebugError(TF_TAG, "EngMalloc: No memory");
    return TF_ERROR;
  }
  return TF_OK;
}

// Replaces the contents of *line, which must be null or a block from alloc_block, since it is
// resized in place. The same pointer can be passed for each line, and the caller releases it with
// free_block. For UTF-8 and UTF-16 files the flag tells whether characters were replaced.
int TextFile::ReadLine(char* flag, char** line) {
  if (!TF_CHECK(this->filemode == TF_READ)) return TF_ERROR;
  if (flag) *flag = 0;
  if (!line) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return TF_ERROR;
  }
  return reader->ReadLine(line, conversion, unknown_char, flag);
}

int TextFile::ReadChar() {
  if (!TF_CHECK(this->filemode == TF_READ)) return TF_ERROR;
  return reader->ReadChar();
}

int TextFile::WriteMarkIfPending() {
  if (!bom_pending) return TF_OK;
  int result = writer->WriteBOM();
  if (result != TF_OK) return result;
  // Cleared only after success, so a failed mark is tried again before any later text.
  bom_pending = 0;
  // A mark is pending only in an empty file: the text starts after it.
  data_start = encoding == TF_UTF8 ? 3 : (encoding == TF_UTF16LE || encoding == TF_UTF16BE) ? 2 : 0;
  return TF_OK;
}

// Writes the text with each '\n' turned into "\r\n", unless TF_KEEP_LF is set: "a\nb" goes out as
// "a", "\r\n", "b". A '\r' already in the text is written as it stands. Needs a write or append
// mode, both of which must compare greater than TF_READ.
int TextFile::WriteString(char* flag, const char* text) {
  if (!TF_CHECK(this->filemode > TF_READ)) return TF_ERROR;
  if (flag) *flag = 0;
  // Done before the test for empty text, so writing an empty string is enough to put the mark in a
  // new file.
  int result = WriteMarkIfPending();
  if (result != TF_OK) return result;
  if (!text || !text[0]) return TF_OK;
  if (flags & TF_KEEP_LF)
    return writer->WriteString(text, static_cast<int>(strlen(text)), conversion, unknown_char, flag);
  const char* part = text;
  for (;;) {
    const char* lf = strchr(part, '\n');
    if (!lf) break;
    result = writer->WriteString(part, static_cast<int>(lf - part), conversion, unknown_char, flag);
    if (result != TF_OK) return result;
    result = writer->WriteString("\r\n", 2, conversion, unknown_char, flag);
    if (result != TF_OK) return result;
    part = lf + 1;
  }
  return writer->WriteString(part, static_cast<int>(strlen(part)), conversion, unknown_char, flag);
}

int TextFile::WriteChar(char* flag, int character) {
  if (!TF_CHECK(this->filemode > TF_READ)) return TF_ERROR;
  if (flag) *flag = 0;
  int result = WriteMarkIfPending();
  if (result != TF_OK) return result;
  // Sent through WriteString so that a single line feed gets the same line-end treatment as one
  // inside a string.
  if (character == '\n') return WriteString(flag, "\n");
  return writer->WriteChar(character, conversion, unknown_char, flag);
}

// The text is formatted by vFormatPString first, so its length limit applies to what one call can
// write. A null format gives TF_ERROR.
int TextFile::vFormatString(char* flag, const char* format, va_list args) {
  char* text = vFormatPString(format, args);
  if (!text) return TF_ERROR;
  int result = WriteString(flag, text);
  EngFree(text, 0, TF_TAG);
  return result;
}

int TextFile::FormatString(char* flag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vFormatString(flag, format, args);
  va_end(args);
  return result;
}

// Two levels in order: the writer's buffer goes to the EngFile, then the EngFile is flushed. A
// file open for reading, or none at all, counts as success.
int TextFile::Flush() {
  if (filemode <= TF_READ) return TF_OK;
  int result = writer->Flush();
  if (result != TF_OK) return result;
  if (!file.Flush()) {
    DebugError(TF_TAG, "FileWriteError (%s)", filename);
    return TF_ERROR;
  }
  return TF_OK;
}

// Releases everything even when a step fails, and returns the first failure. Closing twice does no
// harm. The unknown character is kept for the next Open.
int TextFile::Close() {
  if (!filemode) return TF_OK;
  int result = TF_OK;
  // Must come before the file is closed and the writer deleted, because the writer's destructor
  // frees its buffer without writing it.
  if (writer) result = writer->Flush();
  if (!file.Close() && filemode > TF_READ && result == TF_OK) {
    // The last bytes did not reach the disk.
    DebugError(TF_TAG, "FileWriteError (%s)", filename);
    result = TF_ERROR;
  }
  filemode = 0;
  delete reader;
  reader = nullptr;
  delete writer;
  writer = nullptr;
  // Freed after the reader and writer, which hold this same pointer for their error messages.
  EngFree(filename, 0, TF_TAG);
  filename = nullptr;
  bom_pending = 0;
  return result;
}

int TextFile::Rewind() {
  bool ok = filemode != 0 && file.IsOpen();
  // Buffered text belongs at the old position, so it has to be written before the file is moved.
  if (ok && writer && writer->Flush() != TF_OK) ok = false;
  // Goes back to the start of the text, not of the file: position 3 after a UTF-8 mark, 2 after a
  // UTF-16 one, so the mark is not read as text.
  if (ok && !(data_start == 0 ? file.Rewind() : file.MoveToPosition(static_cast<EngUInt32>(data_start)))) ok = false;
  if (!ok) {
    DebugError("TextFile::Rewind", "Error rewinding file");
    return TF_ERROR;
  }
  if (reader) reader->ResetBuffer();
  return TF_OK;
}

// Only the first byte of the text is used as the replacement; null or an empty string brings back
// '?'. It may be set whether or not a file is open.
void TextFile::SetUnknownChar(const char* text) {
  char* copy = AtoA(text);
  EngFree(unknown_char, 0, TF_TAG);
  unknown_char = copy;
}

void TextFile::SetAnsiPassThru(char on) {
  if (!TF_CHECK(this->filemode == TF_READ)) return;
  // Switching on needs an 8-bit file, whether asked for or detected; switching off is accepted for
  // any encoding. Open resets the setting, so it has to be made again for each file.
  if (on && !TF_CHECK(this->encoding == TF_ANSI)) return;
  ansi_passthru = on;
}
