// Standard Base64 of RFC 4648 ("=" padding, no line breaks).
#ifndef BASE64_H
#define BASE64_H

class Base64 {
 public:
  // A new coder; the caller deletes it when done. The coder has no state.
  static Base64* getInstance();

  // 4 x ceil(n / 3): the exact number of characters Encode writes for n
  // bytes (0 for n below 1 or too large to encode).
  static int getEncodeLength(int n);
  // floor(3 x n / 4): the room a decoding of n characters may need.
  static int getDecodeLength(int n);
  // 0 when n is a multiple of 3, else 3 - (n mod 3).
  int getNumberOfPaddingChars(int n) const;

  // Writes getEncodeLength(n) characters to `out`, without a terminating
  // zero. Nothing happens for a null `in` or `out`, or n below 1.
  void Encode(const char* in, int n, char* out) const;
  // Decodes n characters into `out` (room: getDecodeLength(n)); `out_length`
  // receives the number of bytes written. When n is not a multiple of 4
  // nothing is decoded and `out_length` keeps its value. A character outside
  // the alphabet counts as 0.
  void Decode(const char* in, int n, char* out, int& out_length) const;
  void Decode(const char* in, int n, char* out) const;

  // The 64 characters of the alphabet followed by the padding character.
  static const char BASE64_TABLE[66];
  // The value of every byte: 0-63 for the alphabet, 64 for "=", 0 for
  // every other byte.
  static unsigned char BASE64_RTABLE[256];
  // Fills BASE64_RTABLE; runs once before the program starts.
  static bool create_map();

 private:
  static const bool map_created;
};

#endif
