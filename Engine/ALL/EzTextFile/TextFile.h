// Text files in several encodings: 8-bit "ANSI" (ISO-8859-1 bytes as they
// are), UTF-16 little-endian, UTF-16 big-endian and UTF-8. A file opened for
// reading finds its encoding from its byte-order mark and is read line by
// line; the caller always gets 8-bit text. Writing takes 8-bit text and
// stores it in the chosen encoding, with carriage return plus line feed as
// the line end unless TF_KEEP_LF is given.
//
// Also here: the growable "data blocks" that hold the lines, and a few
// string helpers.
//
// Results of the text-file operations: TF_OK (0) success, TF_EOF (-1) end of
// the file, TF_ERROR (-2) failure (logged).
//
// Main thread only: one TextFile must not be used by two threads at once,
// and the last-error string is a single global.
#ifndef TEXTFILE_H
#define TEXTFILE_H

#include <cstdarg>
#include <cstddef>

#include "EngFile.h"
#include "EngTypes.h"

// Open modes (second argument of TextFile::Open).
#define TF_READ 1
#define TF_WRITE 2   // an existing file is replaced
#define TF_APPEND 3  // an existing file keeps its content; text goes after it

// Encodings (low byte of the third argument of TextFile::Open). 0 means
// "find it from the byte-order mark" when reading and TF_ANSI when writing.
#define TF_DETECT 0
#define TF_ANSI 1
#define TF_UTF16LE 2
#define TF_UTF16BE 3
#define TF_UTF8 4
#define TF_ENCODING_MASK 0xFF

// Flag (other bits of the third argument of TextFile::Open): the writer
// stores line feeds as they are instead of as carriage return + line feed.
#define TF_KEEP_LF 0x100

// Results.
#define TF_OK 0
#define TF_EOF (-1)
#define TF_ERROR (-2)

// Buffer size used when 0 is given.
#define TF_DEFAULT_BUFFER_SIZE 4096

// ---- Data blocks --------------------------------------------------------------
// A heap block with a 12-byte header (signature "BDSG", capacity, length)
// in front of its data; it is always handled through the pointer to its data.
// The capacity is the requested length rounded up to a multiple of 1024.

#define DB_SIG 0x47534442u  // "BDSG" in memory order
#define DB_GRANULE 1024u

struct DataBlockHeader {
  EngUInt32 signature;
  EngUInt32 capacity;
  EngUInt32 length;
};

// Makes sure `block` (null: a new block) holds at least `length` data bytes
// and records `length` as its length. Returns the block's data pointer, which
// may differ from `block`. When memory runs out (or the length is too large)
// it logs the failure and returns null; the old block is then left as it was
// and stays the caller's to free.
void* alloc_block(void* block, size_t length);
// Releases a block (null is ignored).
void free_block(void* block);
// A copy of the whole block, header and every capacity byte; null for null or
// when memory runs out.
void* copy_block(const void* block);
// The length last requested; 0 for null.
size_t get_blocklen(const void* block);
// The capacity; 0 for null.
size_t get_buflen(const void* block);

// ---- Conversions between 8-bit and wide text -------------------------------------
// One element per code unit; a byte's value is its code point.

// 8-bit text (length -1: up to its terminating zero) to wide text in the block
// *wide_block (grown as needed, zero-terminated). Returns the number of
// elements, or -1 when memory runs out.
int linebuf_AtoU(const char* text, int length, wchar_t** wide_block);
// Wide text (length -1: up to its terminating zero) to 8-bit text in the
// block *block (zero-terminated). An element 0 to 255 gives that byte; an
// element above 255 has no 8-bit form and gives the first character of
// `unknown` ('?' when null or empty), a UTF-16 surrogate pair giving one such
// character; *flag (when given) is then set to 1. Returns the number of bytes,
// or -1 when memory runs out.
int linebuf_UtoA(const wchar_t* wide, int length, char** block, const char* unknown = nullptr,
                 char* flag = nullptr);

// ---- String helpers ---------------------------------------------------------------
// Every string returned below is a heap string; release it with EngFree.

// A copy; null gives a copy of the empty string.
char* copy_string(const char* text);
// A copy; null gives null.
char* AtoA(const char* text);
// A formatted string of at most 511 characters. Each call formats into a
// buffer of its own, so that any thread may use it.
char* FormatPString(const char* format, ...) ENG_PRINTF(1, 2);
char* vFormatPString(const char* format, va_list args);
// Formats the same way and logs the text as an error under "vLogError".
void LogError(const char* format, ...) ENG_PRINTF(1, 2);
void vLogError(const char* format, va_list args);
// The last error text (a copy of the text given; null clears it). The string
// returned stays valid until the next SetLastErrorString.
void SetLastErrorString(const char* text);
const char* GetLastErrorString();
// There is no system error text on this platform: a new empty string.
char* LookupSystemError(int code);

// ---- Readers -----------------------------------------------------------------
// One per encoding, each with its own buffer over the EngFile that the
// TextFile owns. The base class is the reader of an empty file: it reports
// the end at once.
class TextFile;

class TextFileReader {
 public:
  // `bufsize` 0 means TF_DEFAULT_BUFFER_SIZE; a negative size gives no buffer
  // (every read then fails).
  TextFileReader(const char* filename, EngFile* file, int bufsize);
  virtual ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next code unit of the file with carriage returns skipped; TF_EOF at
  // the end, TF_ERROR on a read error.
  virtual int ReadChar();
  // The next line, without its line end, as zero-terminated 8-bit text in the
  // data block *line (null at first; grown as needed; the caller frees it
  // with free_block). TF_OK, or TF_EOF once there is no line left.
  // `unknown` and `flag` are as for linebuf_UtoA.
  virtual int ReadLine(char** line, int conversion, const char* unknown, char* flag);

  // Forgets the buffered data (after the file was repositioned).
  void ResetBuffer();

 protected:
  // Refills the buffer once it is used up: TF_OK, TF_EOF or TF_ERROR.
  int FillBuffer();
  // Collects the raw bytes of the next line (line end left out) into the
  // byte block *raw; `unit` is 1 (bytes) or 2 (16-bit units), `big_endian`
  // tells the byte order of 16-bit units. TF_OK, TF_EOF, or TF_ERROR when
  // memory runs out.
  int CollectLine(int unit, bool big_endian, char** raw, size_t* raw_length);
  // The next unit with carriage returns skipped.
  int ReadUnit(int unit, bool big_endian);

  const char* filename;  // borrowed, for messages
  EngFile* file;         // borrowed from the TextFile
  int bufsize;
  unsigned char* buffer;
  int readpos;
  int bufcount;
  char eof;
  // A line ended at a carriage return because the buffered data held no line
  // feed: a line feed that follows directly belongs to that line end.
  char skip_lf;
};

class ANSI_TextFileReader : public TextFileReader {
 public:
  ANSI_TextFileReader(TextFile* owner, const char* filename, EngFile* file, int bufsize);
  int ReadChar() override;
  int ReadLine(char** line, int conversion, const char* unknown, char* flag) override;

 private:
  TextFile* owner;
};

class UTF8_TextFileReader : public TextFileReader {
 public:
  UTF8_TextFileReader(const char* filename, EngFile* file, int bufsize);
  ~UTF8_TextFileReader() override;
  int ReadChar() override;
  int ReadLine(char** line, int conversion, const char* unknown, char* flag) override;

 private:
  char* byteline;
  wchar_t* wideline;
};

class UTF16LE_TextFileReader : public TextFileReader {
 public:
  UTF16LE_TextFileReader(const char* filename, EngFile* file, int bufsize);
  ~UTF16LE_TextFileReader() override;
  int ReadChar() override;
  int ReadLine(char** line, int conversion, const char* unknown, char* flag) override;

 protected:
  int ReadUTF16Line(bool big_endian, char** line, const char* unknown, char* flag);
  char* rawline;
  wchar_t* wideline;
};

class UTF16BE_TextFileReader : public UTF16LE_TextFileReader {
 public:
  UTF16BE_TextFileReader(const char* filename, EngFile* file, int bufsize);
  int ReadChar() override;
  int ReadLine(char** line, int conversion, const char* unknown, char* flag) override;
};

// Decodes UTF-8 bytes into wide text in *wide_block (zero-terminated): lead
// bytes 00-7F one byte, 80-DF two, E0-EF three, F0-F7 four (continuation
// bytes are not checked), F8-FF U+FFFD; a sequence cut short by the end
// decodes to U+FFFD; code points above U+FFFF (limited to U+10FFFF) become a
// UTF-16 surrogate pair. Returns the number of elements, -1 when memory runs
// out.
int TextFileDecodeUTF8(const unsigned char* bytes, size_t length, wchar_t** wide_block);

// ---- Writers -----------------------------------------------------------------
// Every writer collects bytes in its buffer and writes it to the file when it
// is full, on Flush and when the file is closed.
class TextFileWriter {
 public:
  // `bufsize` 0 (or less) means TF_DEFAULT_BUFFER_SIZE.
  TextFileWriter(const char* filename, EngFile* file, int bufsize);
  virtual ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // One character. A value from -128 to -1 is taken as the 8-bit character
  // of that signed byte. A character that the encoding cannot hold is written
  // as the first character of `unknown` ('?' when null or empty) and *flag
  // (when given) is set to 1.
  virtual int WriteChar(int character, int conversion, const char* unknown, char* flag) = 0;
  // `length` bytes of 8-bit text.
  virtual int WriteString(const char* text, int length, int conversion, const char* unknown, char* flag) = 0;
  // The byte-order mark of the encoding (none for the base class).
  virtual int WriteBOM();
  // Writes the buffered bytes to the file: TF_OK or TF_ERROR.
  int Flush();

 protected:
  int PutBytes(const unsigned char* bytes, size_t count);

  const char* filename;  // borrowed, for messages
  EngFile* file;         // borrowed from the TextFile
  int bufsize;
  unsigned char* buffer;
  int bufcount;
};

class ANSI_TextFileWriter : public TextFileWriter {
 public:
  using TextFileWriter::TextFileWriter;
  int WriteChar(int character, int conversion, const char* unknown, char* flag) override;
  int WriteString(const char* text, int length, int conversion, const char* unknown, char* flag) override;
};

class UTF8_TextFileWriter : public TextFileWriter {
 public:
  using TextFileWriter::TextFileWriter;
  int WriteChar(int character, int conversion, const char* unknown, char* flag) override;
  int WriteString(const char* text, int length, int conversion, const char* unknown, char* flag) override;
  int WriteBOM() override;
};

class UTF16LE_TextFileWriter : public TextFileWriter {
 public:
  UTF16LE_TextFileWriter(const char* filename, EngFile* file, int bufsize, bool big_endian = false);
  int WriteChar(int character, int conversion, const char* unknown, char* flag) override;
  int WriteString(const char* text, int length, int conversion, const char* unknown, char* flag) override;
  int WriteBOM() override;

 private:
  int PutUnit(unsigned unit);
  bool big_endian;
};

class UTF16BE_TextFileWriter : public UTF16LE_TextFileWriter {
 public:
  UTF16BE_TextFileWriter(const char* filename, EngFile* file, int bufsize);
};

// ---- The text file -------------------------------------------------------------
class TextFile {
 public:
  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens `name` with mode TF_READ, TF_WRITE or TF_APPEND. `flags` holds the
  // encoding in its low byte (reading: TF_DETECT or TF_ANSI only) and
  // TF_KEEP_LF; `bufsize` 0 means TF_DEFAULT_BUFFER_SIZE. A file still open
  // is closed first. TF_OK or TF_ERROR (logged).
  int Open(const char* name, int mode, int flags, int bufsize);
  // Reading. *flag (when given) is cleared first and set to 1 when a
  // character had no 8-bit form. See TextFileReader::ReadLine for `line`.
  int ReadLine(char* flag, char** line);
  int ReadChar();
  // Writing. The byte-order mark goes first, before the first text.
  int WriteString(char* flag, const char* text);
  int WriteChar(char* flag, int character);
  int FormatString(char* flag, const char* format, ...) ENG_PRINTF(3, 4);
  int vFormatString(char* flag, const char* format, va_list args);
  int Flush();
  // Flushes (writing), closes; TF_OK when nothing failed or nothing was open.
  int Close();
  // Back to the first line (after the byte-order mark).
  int Rewind();
  // The text that stands for a character without an 8-bit (or encoded) form;
  // null clears it ('?' is then used).
  void SetUnknownChar(const char* text);
  void SetAnsiPassThru(char on);

  int GetMode() const { return filemode; }
  // The encoding given, or after detection the encoding found (0 for an
  // empty file).
  int GetEncoding() const { return encoding; }

 private:
  int CreateFileReader();
  int WriteMarkIfPending();

  char* filename;
  int filemode;
  int encoding;
  int flags;
  char ansi_passthru;
  int bufsize;
  EngFile file;  // opened in text mode
  TextFileReader* reader;
  TextFileWriter* writer;
  char bom_pending;
  int conversion;
  char* unknown_char;
  // Offset of the first text byte (after a byte-order mark), for Rewind.
  long data_start;
};

#endif
