// Inputs that once crashed, overflowed, hung or allocated without bound in
// the engine's loaders (found by fuzzing them). Each loader's table test
// refuses them with a message, and the fuzz harnesses replay them with their
// seeds. Made in code: no binary files in the tree.
#ifndef BAD_INPUTS_H
#define BAD_INPUTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace badinputs {

struct Input {
  const char* name;
  std::string bytes;
};

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}

// ---- Images ----

// JPEG content after more than 4 KiB of 0xFF fill bytes, with a Huffman
// table whose counts add up to more than 256.
inline std::string JpegAfterFillBytes() {
  std::string s(4100, '\xff');
  s += std::string("\xff\xd8\xff\xc4\xff\xda\x00", 7);
  for (int i = 0; i < 16; i++) s += static_cast<char>(i % 2 ? 0x86 : 0x8c);
  s += std::string(64, '\x01');
  return s;
}

// A PNM picture of 16-bit samples without its pixels (read with forced
// channels), and a PNM header whose number does not fit an int.
inline std::string PnmSixteenBitWithoutPixels() { return "P5 1 7\n555"; }
inline std::string PnmHugeHeaderNumber() { return "P5666660000000"; }

// Headers declaring a w x h picture with (next to) nothing after them: a
// 54-byte 24-bit BMP, an 18-byte 32-bit TGA and a 35-byte GIF.
inline std::string BmpHeaderOnly(uint32_t w, uint32_t h) {
  std::string s = "BM";
  Put32(s, 54);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, w);
  Put32(s, h);
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  return s;
}
inline std::string TgaHeaderOnly(uint32_t w, uint32_t h) {
  std::string s(12, '\0');
  s[2] = 2;  // true colour, uncompressed
  Put16(s, w);
  Put16(s, h);
  s += static_cast<char>(32);
  s += static_cast<char>(0x28);
  return s;
}
inline std::string GifHeaderOnly(uint32_t w, uint32_t h) {
  std::string s = "GIF89a";
  Put16(s, w);
  Put16(s, h);
  s += std::string("\x80\x00\x00", 3);  // a global palette of 2 entries
  s += std::string("\x00\x00\x00\xff\xff\xff", 6);
  s += ',';
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, w);
  Put16(s, h);
  s += '\0';
  s += std::string("\x02\x02\x4c\x01\x00\x3b", 6);  // two codes, then the end
  return s;
}

// A 5 x 3 PNG whose second chunk declares 1.5 GB of data in a file of 84
// bytes (the decoder would grow its buffer to the declared length).
inline std::string PngHugeChunk() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc5, 0xf8, 0x5b,
      0x36, 0x00, 0x1b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x5e, 0x63, 0x3c, 0x91, 0x62, 0xd4, 0xc0, 0x80, 0x06,
      0x98, 0x40, 0x7c, 0x8b, 0xd9, 0xe7, 0xea, 0x91, 0xc5, 0xb1, 0xaa, 0x04, 0x00, 0xe0, 0x5f, 0x05, 0xe1,
      0x21, 0x17, 0x5b, 0x98, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A 54-byte 24-bit BMP header of 8000 x 8000 whose compression field is
// no kind the decoder knows (-6 as a signed number).
inline std::string BmpUnknownCompression() {
  std::string s = BmpHeaderOnly(8000, 8000);
  s[30] = '\xfa';
  s[31] = s[32] = s[33] = '\xff';
  return s;
}

// Every image input, with the channels it is loaded with.
struct ImageInput {
  const char* name;
  std::string bytes;
  int force_channels;
};
inline std::vector<ImageInput> Images() {
  return {
      {"JPEG after 4 KiB of fill bytes", JpegAfterFillBytes(), 4},
      {"PNM of 16-bit samples without pixels", PnmSixteenBitWithoutPixels(), 4},
      {"PNM with a huge header number", PnmHugeHeaderNumber(), 0},
      {"54-byte BMP of 16384 x 16384", BmpHeaderOnly(16384, 16384), 4},
      {"18-byte TGA of 16384 x 16384", TgaHeaderOnly(16384, 16384), 4},
      {"35-byte GIF of 16384 x 16384", GifHeaderOnly(16384, 16384), 4},
      {"54-byte BMP of 8000 x 8000", BmpHeaderOnly(8000, 8000), 4},
      {"18-byte TGA of 8000 x 8000", TgaHeaderOnly(8000, 8000), 4},
      {"35-byte GIF of 8000 x 8000", GifHeaderOnly(8000, 8000), 4},
      {"84-byte PNG with a chunk of 1.5 GB", PngHugeChunk(), 4},
      {"54-byte BMP of an unknown compression", BmpUnknownCompression(), 4},
  };
}

// ---- WAV files ----

// A 16-bit PCM WAV header with the given rate and data size field, followed
// by `data`.
inline std::string WavWith(uint32_t rate, uint32_t data_size, const std::string& data) {
  std::string s = "RIFF";
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, rate);
  Put32(s, rate * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, data_size);
  return s + data;
}
inline std::vector<Input> Wavs() {
  return {
      {"rate above INT_MAX", WavWith(0x80000000u, 64, std::string(64, '\x10'))},
      {"rate 0", WavWith(0, 64, std::string(64, '\x10'))},
      {"48 bytes with a 4 GiB data chunk", WavWith(22050, 0xFFFFFFF0u, std::string(4, '\x10'))},
      {"data chunk longer than the file", WavWith(22050, 1000, std::string(100, '\x10'))},
  };
}

// ---- JSON ----

inline std::vector<Input> Jsons() {
  return {
      {"raw control character", std::string("{\"a\":\"\x01\"}")},
      {"raw U+0000", std::string("{\"a\":\"x\0y\"}", 11)},
      {"nested 60000 deep", "{\"a\":" + std::string(60000, '[') + std::string(60000, ']') + "}"},
  };
}

}  // namespace badinputs

#endif
