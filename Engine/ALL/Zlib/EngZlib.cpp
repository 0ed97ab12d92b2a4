/*
 * Compresses and expands whole memory blocks through zlib, in the zlib or the gzip format. Both
 * directions check the arguments and the library version, set up a z_stream on the stack, and end
 * it on every path after a successful init. Deflating makes one pass into a buffer of fixed size
 * owned by the caller. Inflating does not know the final size, so it grows a heap buffer of its
 * own and hands it to the caller. The gzip flag must match the one the data was packed with.
 */
#include "EngZlib.h"

#include <zlib.h>

#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"

#define ZLIB_INFLATE_STEP 1024
// Limits output by input size: 20 bytes in give a bound of 2000, so the room grows from 1024 to
// 2048 and no further. A stream that needs more is refused.
#define ZLIB_INFLATE_BOUND_FACTOR 100
// zlib's largest window, 15 bits, plus 16 to select the gzip wrapper.
#define ZLIB_GZIP_WINDOW_BITS 31
#define ZLIB_DEFAULT_MEMORY_LEVEL 8

static const char* const kZlibTag = "EngZlib";

// 1 when the zlib library in use can work with the data of the version the
// program was built against; a mismatch of the major version fails.
static char ZlibVersionOk(const char* func, const char* incompatible_fmt) {
  const char* library = zlibVersion();
  if (library[0] != ZLIB_VERSION[0]) {
    DebugErrorAlt(func, incompatible_fmt, library, ZLIB_VERSION);
    return 0;
  }
  // Differences behind an equal first character are only logged, and the work goes on.
  if (strcmp(library, ZLIB_VERSION) != 0) {
    DebugErrorAlt(func, "warning: different zlib version (%s vs %s)", library, ZLIB_VERSION);
  }
  return 1;
}

// out_length carries the room of out on entry and the packed size on success; a failure leaves it
// unchanged. A null input is accepted only with length 0.
char EngZlibDeflateData(const char* in, unsigned in_length, char* out, unsigned* out_length, int level,
                        char gzip) {
  if ((!in && in_length) || !out || !out_length) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (!ZlibVersionOk(ENG_FUNC, "incopatible zlib versions (%s vs %s)")) return 0;

  // Any negative level means best compression, so zlib's own default of -1 cannot be asked for.
  if (level < 0) level = 9;
  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  int result;
  if (gzip) {
    result = deflateInit2(&stream, level, Z_DEFLATED, ZLIB_GZIP_WINDOW_BITS, ZLIB_DEFAULT_MEMORY_LEVEL,
                          Z_DEFAULT_STRATEGY);
  } else {
    result = deflateInit(&stream, level);
  }
  if (result != Z_OK) {
    DebugErrorAlt(ENG_FUNC, "deflateInit() error %d", result);
    return 0;
  }

  unsigned room = *out_length;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  stream.avail_in = in_length;
  stream.next_out = reinterpret_cast<Bytef*>(out);
  stream.avail_out = room;

  char ok = 1;
  result = deflate(&stream, Z_FINISH);
  // With Z_FINISH, Z_OK means that the output filled up before the stream was complete.
  if (result == Z_OK) {
    DebugErrorAlt(ENG_FUNC, "out buffer not big enough");
    ok = 0;
  } else if (result != Z_STREAM_END) {
    DebugErrorAlt(ENG_FUNC, "deflate() error %d", result);
    ok = 0;
  } else if (stream.avail_in != 0) {
    DebugErrorAlt(ENG_FUNC, "deflate() internal error 1");
    ok = 0;
  }

  // The stream is always ended, so that zlib's state is released on failure too.
  result = deflateEnd(&stream);
  // deflateEnd also reports an error when a stream is dropped unfinished, so its result counts
  // only after success.
  if (ok && result != Z_OK) {
    DebugErrorAlt(ENG_FUNC, "deflateEnd() error: %d", result);
    ok = 0;
  }
  if (!ok) return 0;
  if (stream.total_out > room) {
    DebugErrorAlt(ENG_FUNC, "deflate() internal error 2");
    return 0;
  }
  *out_length = static_cast<unsigned>(stream.total_out);
  return 1;
}

// out_length may be null; otherwise it reads 0 after any failure. The caller owns the returned
// buffer.
char* EngZlibInflateData(const char* in, unsigned in_length, EngUInt32* out_length, char gzip) {
  if (out_length) *out_length = 0;
  if (!in || !in_length) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  if (!ZlibVersionOk(ENG_FUNC, "innormalatible zlib versions (%s vs %s)")) return nullptr;

  z_stream stream;
  memset(&stream, 0, sizeof(stream));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  stream.avail_in = in_length;
  int result = gzip ? inflateInit2(&stream, ZLIB_GZIP_WINDOW_BITS) : inflateInit(&stream);
  if (result != Z_OK) {
    DebugErrorAlt(ENG_FUNC, "inflateInit() error %d", result);
    return nullptr;
  }

  // The room for data, plus one byte kept for the terminating zero.
  unsigned long long room = ZLIB_INFLATE_STEP;
  const unsigned long long bound = static_cast<unsigned long long>(in_length) * ZLIB_INFLATE_BOUND_FACTOR;
  char* buffer = static_cast<char*>(EngMalloc(room + 1, kZlibTag, 0));
  if (!buffer) {
    inflateEnd(&stream);
    return nullptr;
  }

  for (;;) {
    // Worked out anew each round, because growing may have moved the buffer; total_out marks where
    // the last round stopped.
    stream.next_out = reinterpret_cast<Bytef*>(buffer + stream.total_out);
    stream.avail_out = static_cast<uInt>(room - stream.total_out);
    result = inflate(&stream, Z_FINISH);
    if (result != Z_BUF_ERROR) break;
    // "Buffer error" with output room to spare means the input ran out before
    // the end of the stream: more room cannot help, so the bound is reached
    // at once instead of after growing the buffer to it.
    if (room > bound || stream.avail_out != 0) {
      DebugErrorAlt(ENG_FUNC, "buffer overrun");
      EngFree(buffer, 0, kZlibTag);
      inflateEnd(&stream);
      return nullptr;
    }
    char* grown = static_cast<char*>(EngRealloc(buffer, room + ZLIB_INFLATE_STEP + 1, kZlibTag));
    if (!grown) {
      EngFree(buffer, 0, kZlibTag);
      inflateEnd(&stream);
      return nullptr;
    }
    buffer = grown;
    room += ZLIB_INFLATE_STEP;
  }

  char ok = 1;
  if (result != Z_STREAM_END) {
    if (result == Z_OK)
      DebugErrorAlt(ENG_FUNC, "out buffer not big enough");
    else
      DebugErrorAlt(ENG_FUNC, "inflate() error %d [%s]", result, stream.msg ? stream.msg : "");
    ok = 0;
  } else if (stream.avail_in != 0) {
    // Bytes left after the end of the stream make the whole call fail, so the input must be
    // exactly one stream.
    DebugErrorAlt(ENG_FUNC, "inflate() internal error 1");
    ok = 0;
  }
  uLong total = stream.total_out;
  result = inflateEnd(&stream);
  if (ok && result != Z_OK) {
    DebugErrorAlt(ENG_FUNC, "inflateEnd() error: %d", result);
    ok = 0;
  }
  if (!ok) {
    EngFree(buffer, 0, kZlibTag);
    return nullptr;
  }
  // total is at most room, so this lands in the extra byte at the latest. The zero is not counted
  // in out_length.
  buffer[total] = 0;
  if (out_length) *out_length = static_cast<EngUInt32>(total);
  return buffer;
}
