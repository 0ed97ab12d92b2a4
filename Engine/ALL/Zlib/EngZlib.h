// One-shot deflate and inflate of whole memory buffers over zlib, with the
// zlib wrapper (RFC 1950) or the gzip wrapper (RFC 1952).
#ifndef ENGZLIB_H
#define ENGZLIB_H

#include "EngTypes.h"

// Compresses `in_length` bytes of `in` into `out`. `out_length` gives the
// room in `out` and receives the compressed length. A negative `level` means
// 9. `gzip` 1 writes the gzip wrapper, 0 the zlib wrapper. 1 on success; 0
// (logged) when the room is too small or zlib fails. zlib's compressBound()
// gives the room that always suffices for the zlib wrapper.
char EngZlibDeflateData(const char* in, unsigned in_length, char* out, unsigned* out_length, int level,
                        char gzip);

// Expands a compressed buffer. Returns a new buffer (free it with EngFree)
// holding the data followed by one zero byte, or null (logged). The buffer
// grows in steps of 1,024 bytes up to 100 times the input length; data that
// would need more is refused ("buffer overrun"). `out_length` (optional) is
// set to 0 first and receives the data length. `gzip` 1 accepts only the gzip
// wrapper, 0 only the zlib wrapper.
char* EngZlibInflateData(const char* in, unsigned in_length, EngUInt32* out_length, char gzip);

#endif
