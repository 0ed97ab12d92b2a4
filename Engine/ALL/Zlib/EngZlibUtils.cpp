/*
 * Turns a memory buffer into encrypted, compressed text that needs no URL escaping, and back. The
 * writer encrypts a private copy, deflates it, encodes it as Base64 behind the optional prefix and
 * then swaps three characters; the reader runs the inverse steps in reverse order. Encryption has
 * to come before compression in one direction and after inflation in the other, or the two sides
 * no longer match. No state is kept between calls, and each stage's buffer is freed as soon as the
 * next stage has its result.
 */
#include "EngZlibUtils.h"

#include <zlib.h>

#include <climits>
#include <cstring>

#include "Base64.h"
#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngMisc.h"
#include "EngZlib.h"

static const char* const kChainTag = "EngZlibChain";

// None of the three replacements belongs to the standard Base64 alphabet, so the swap can be
// undone without loss: "a+b/cQ==" becomes "a-b.cQ__".
void EngZlibConvertBase64CharsToUrlFriendlyChars(char* text) {
  if (!text) return;
  for (; *text; text++) {
    if (*text == '+')
      *text = '-';
    else if (*text == '/')
      *text = '.';
    else if (*text == '=')
      *text = '_';
  }
}

void EngZlibConvertUrlFriendlyCharsToBase64Chars(char* text) {
  if (!text) return;
  for (; *text; text++) {
    if (*text == '-')
      *text = '+';
    else if (*text == '.')
      *text = '/';
    else if (*text == '_')
      *text = '=';
  }
}

char* EngZlibEncryptCompressAndEncodeToBase64Data(const char* key_text, const void* data, EngUInt32 n, char,
                                                  euint prefix_length, const char* prefix) {
  if (!key_text) {
    DebugErrorAlt(ENG_FUNC, "No cipher");
    return nullptr;
  }
  if (!data || n == 0) {
    DebugErrorAlt(ENG_FUNC, "No data.");
    return nullptr;
  }
  // The prefix must hold at least as many characters as it claims.
  if ((prefix_length != 0) != (prefix != nullptr) || (prefix && strnlen(prefix, prefix_length) < prefix_length)) {
    // Reached too when only one of the pair is given, such as length 5 with a null prefix, or
    // length 0 with "ab".
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }

  // The encryption works in place, so it gets a copy and the caller's const data stays as it was.
  char* copy = static_cast<char*>(EngMalloc(static_cast<size_t>(n) + 1, kChainTag, 0));
  if (!copy) return nullptr;
  memcpy(copy, data, n);
  copy[n] = 0;
  if (!EngEncryptionEncryptDataUsingBlowfishEncryption(key_text, copy, n)) {
    DebugErrorAlt(ENG_FUNC, "Could not encrpyt data.");
    EngFree(copy, 0, kChainTag);
    return nullptr;
  }

  // Room for the worst case of deflate, so that no input is too short to
  // compress.
  unsigned long bound = compressBound(n);
  // An unsigned long can be wider than unsigned, so a larger bound is capped here instead of
  // wrapping to a small number.
  unsigned room = bound > UINT_MAX ? UINT_MAX : static_cast<unsigned>(bound);
  char* compressed = static_cast<char*>(EngMalloc(room, kChainTag, 0));
  if (!compressed) {
    EngFree(copy, 0, kChainTag);
    return nullptr;
  }
  unsigned compressed_length = room;
  // `compressed_length` goes in as the room and comes back as the length used. The last 0 picks
  // the zlib wrapper, which the reader's inflate call must match.
  char ok = EngZlibDeflateData(copy, n, compressed, &compressed_length, -1, 0);
  EngFree(copy, 0, kChainTag);
  if (!ok) {
    DebugErrorAlt(ENG_FUNC, "Could not delfate data.");
    EngFree(compressed, 0, kChainTag);
    return nullptr;
  }

  int encoded_length = compressed_length > INT_MAX ? 0 : Base64::getEncodeLength(static_cast<int>(compressed_length));
  if (encoded_length == 0) {
    DebugErrorAlt(ENG_FUNC, "No encoded data.");
    EngFree(compressed, 0, kChainTag);
    return nullptr;
  }
  size_t total = static_cast<size_t>(prefix_length) + static_cast<size_t>(encoded_length) + 1;
  char* text = static_cast<char*>(EngMalloc(total, kChainTag, 0));
  if (!text) {
    EngFree(compressed, 0, kChainTag);
    return nullptr;
  }
  if (prefix_length) memcpy(text, prefix, prefix_length);
  Base64 coder;
  coder.Encode(compressed, static_cast<int>(compressed_length), text + prefix_length);
  // The zero has to be written before the swap below, which runs until it meets one. A prefix of 3
  // and 16 encoded characters give a total of 20, with the zero at index 19.
  text[total - 1] = 0;
  EngZlibConvertBase64CharsToUrlFriendlyChars(text + prefix_length);
  EngFree(compressed, 0, kChainTag);
  return text;
}

char* EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(const char* key_text, const char* text,
                                                           EngUInt32* out_length) {
  if (out_length) *out_length = 0;
  if (!key_text) {
    DebugErrorAlt(ENG_FUNC, "No cipher");
    return nullptr;
  }
  if (!text || !text[0]) {
    DebugErrorAlt(ENG_FUNC, "No data.");
    return nullptr;
  }
  size_t length = strlen(text);
  // The Base64 calls take int lengths, so a longer text is refused before the casts below.
  if (length > INT_MAX) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return nullptr;
  }
  char* copy = static_cast<char*>(EngMalloc(length + 1, kChainTag, 0));
  if (!copy) return nullptr;
  memcpy(copy, text, length + 1);
  EngZlibConvertUrlFriendlyCharsToBase64Chars(copy);

  int room = Base64::getDecodeLength(static_cast<int>(length));
  if (room == 0) {
    DebugErrorAlt(ENG_FUNC, "No decoded data.");
    EngFree(copy, 0, kChainTag);
    return nullptr;
  }
  char* decoded = static_cast<char*>(EngMalloc(static_cast<size_t>(room) + 1, kChainTag, 0));
  if (!decoded) {
    EngFree(copy, 0, kChainTag);
    return nullptr;
  }
  int decoded_length = 0;
  Base64 coder;
  coder.Decode(copy, static_cast<int>(length), decoded, decoded_length);
  EngFree(copy, 0, kChainTag);
  if (decoded_length <= 0) {
    // Not a Base64 text (its length is not a multiple of 4): nothing to report.
    EngFree(decoded, 0, kChainTag);
    return nullptr;
  }

  EngUInt32 plain_length = 0;
  char* plain = EngZlibInflateData(decoded, static_cast<unsigned>(decoded_length), &plain_length, 0);
  EngFree(decoded, 0, kChainTag);
  if (!plain) {
    DebugErrorAlt(ENG_FUNC, "Could not inflate data.");
    return nullptr;
  }
  if (!EngEncryptionDecryptDataUsingBlowfishEncryption(key_text, plain, plain_length)) {
    DebugErrorAlt(ENG_FUNC, "Could not decrpyt data.");
    EngFree(plain, 0, kChainTag);
    return nullptr;
  }
  // Set only on full success, so a caller sees length 0 after each failure.
  if (out_length) *out_length = plain_length;
  return plain;
}
