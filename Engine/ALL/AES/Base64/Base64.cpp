/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Encode picks characters
 * from BASE64_TABLE, and Decode goes the other way through BASE64_RTABLE, which is derived from
 * the first table during static initialisation. Neither allocates: the caller sizes the output
 * with the two length functions.
 */
#include "Base64.h"

#include <climits>
#include <cstring>

const char Base64::BASE64_TABLE[66] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
unsigned char Base64::BASE64_RTABLE[256];
// This initialiser exists for its side effect: it makes create_map run. BASE64_TABLE is a constant
// already in place by then.
const bool Base64::map_created = Base64::create_map();

#define BASE64_PAD_INDEX 64

bool Base64::create_map() {
  memset(BASE64_RTABLE, 0, sizeof(BASE64_RTABLE));
  // The bound is inclusive so that "=" gets its value 64 too.
  for (int i = 0; i <= BASE64_PAD_INDEX; i++) {
    BASE64_RTABLE[static_cast<unsigned char>(BASE64_TABLE[i])] = static_cast<unsigned char>(i);
  }
  return true;
}

Base64* Base64::getInstance() { return new Base64(); }

int Base64::getEncodeLength(int n) {
  // The upper limit keeps the result within an int: n = 1610612733 gives 2147483644.
  if (n < 1 || n > INT_MAX / 4 * 3) return 0;
  return (n + 2) / 3 * 4;
}

int Base64::getDecodeLength(int n) {
  if (n < 1) return 0;
  // Whole groups and remainder are scaled apart, so 3 x n cannot overflow. For n = 7: 3 + 9 / 4 =
  // 5.
  return n / 4 * 3 + n % 4 * 3 / 4;
}

int Base64::getNumberOfPaddingChars(int n) const {
  int rest = n % 3;
  return rest == 0 ? 0 : 3 - rest;
}

void Base64::Encode(const char* in, int n, char* out) const {
  if (!in || !out || getEncodeLength(n) == 0) return;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in);
  int i = 0;
  for (; i + 3 <= n; i += 3) {
    unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
    *out++ = BASE64_TABLE[b0 >> 2];
    *out++ = BASE64_TABLE[((b0 & 3) << 4) | (b1 >> 4)];
    *out++ = BASE64_TABLE[((b1 & 15) << 2) | (b2 >> 6)];
    *out++ = BASE64_TABLE[b2 & 63];
  }
  int rest = n - i;
  // One byte left: "M" (77) gives indexes 19 and 16, hence "TQ==".
  if (rest == 1) {
    unsigned b0 = bytes[i];
    *out++ = BASE64_TABLE[b0 >> 2];
    *out++ = BASE64_TABLE[(b0 & 3) << 4];
    *out++ = BASE64_TABLE[BASE64_PAD_INDEX];
    *out++ = BASE64_TABLE[BASE64_PAD_INDEX];
  } else if (rest == 2) {
    unsigned b0 = bytes[i], b1 = bytes[i + 1];
    *out++ = BASE64_TABLE[b0 >> 2];
    *out++ = BASE64_TABLE[((b0 & 3) << 4) | (b1 >> 4)];
    *out++ = BASE64_TABLE[(b1 & 15) << 2];
    *out++ = BASE64_TABLE[BASE64_PAD_INDEX];
  }
}

void Base64::Decode(const char* in, int n, char* out, int& out_length) const {
  if (n < 0 || n % 4 != 0) return;
  if (n == 0 || !in || !out) {
    out_length = 0;
    return;
  }
  const char pad = BASE64_TABLE[BASE64_PAD_INDEX];
  int written = 0;
  for (int i = 0; i < n; i += 4) {
    // Bytes are looked up as unsigned, so that 8-bit text never leaves the table.
    unsigned v0 = BASE64_RTABLE[static_cast<unsigned char>(in[i])];
    unsigned v1 = BASE64_RTABLE[static_cast<unsigned char>(in[i + 1])];
    unsigned v2 = BASE64_RTABLE[static_cast<unsigned char>(in[i + 2])];
    unsigned v3 = BASE64_RTABLE[static_cast<unsigned char>(in[i + 3])];
    int count = 3;
    // Only the last group may be shortened by padding; "TQ==" yields one byte, "TWE=" two.
    if (i + 4 == n) {
      if (in[i + 2] == pad)
        count = 1;
      else if (in[i + 3] == pad)
        count = 2;
    }
    out[written++] = static_cast<char>((v0 << 2) | (v1 >> 4));
    if (count > 1) out[written++] = static_cast<char>(((v1 & 15) << 4) | (v2 >> 2));
    if (count > 2) out[written++] = static_cast<char>(((v2 & 3) << 6) | v3);
  }
  out_length = written;
}

void Base64::Decode(const char* in, int n, char* out) const {
  int ignored = 0;
  Decode(in, n, out, ignored);
}
