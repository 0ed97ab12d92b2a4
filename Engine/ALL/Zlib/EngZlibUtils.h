// The text chain: a buffer turned into a printable, URL-safe text and back.
//
// Writing: Blowfish (ECB over the complete 8-byte blocks, with the caller's
// key text), deflate in the zlib format at level 9, standard Base64, then
// '+' -> '-', '/' -> '.', '=' -> '_'. An optional prefix stands in front and
// is not converted. Reading takes the text without the prefix and undoes
// every step.
#ifndef ENGZLIBUTILS_H
#define ENGZLIBUTILS_H

#include "EngTypes.h"

// A new zero-terminated chain text (free it with EngFree), or null (logged).
// The data must be at least 8 bytes long and the key text at least 8
// characters. `flag` has no effect. `prefix_length` and `prefix` are both
// given or both absent (0 and null); the first `prefix_length` characters
// of `prefix` (which must have that many) are copied to the front. The data
// itself is not changed.
char* EngZlibEncryptCompressAndEncodeToBase64Data(const char* key_text, const void* data, EngUInt32 n, char flag,
                                                  euint prefix_length, const char* prefix);

// A new buffer holding the plain data followed by a zero byte, or null.
// `out_length` (optional) is set to 0 first and receives the data length.
// A text whose length is not a multiple of 4 gives null without a report.
char* EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(const char* key_text, const char* text,
                                                           EngUInt32* out_length);

// The character substitutions of the chain, in place up to the terminating
// zero; a null text is ignored.
void EngZlibConvertBase64CharsToUrlFriendlyChars(char* text);
void EngZlibConvertUrlFriendlyCharsToBase64Chars(char* text);

#endif
