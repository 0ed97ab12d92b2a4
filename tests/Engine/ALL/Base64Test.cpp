// Base64 of RFC 4648.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Base64.h"

namespace {

// Encodes through a buffer that has four '#' characters behind the length getEncodeLength
// promises. The check on those four catches a write past the promised length, and the result is
// returned without them.
std::string Encode(const std::string& in) {
  std::unique_ptr<Base64> coder(Base64::getInstance());
  std::string out(Base64::getEncodeLength(static_cast<int>(in.size())) + 4, '#');
  coder->Encode(in.data(), static_cast<int>(in.size()), &out[0]);
  // Exactly getEncodeLength characters are written, nothing behind them.
  EXPECT_EQ("####", out.substr(out.size() - 4));
  return out.substr(0, out.size() - 4);
}

// The length starts at -1, so a Decode that never sets it is told apart from one that decodes to
// an empty text: the first gives "<nothing>", the second "". The buffer follows getDecodeLength,
// which can exceed the real result: "Zg==" gets room for 3 bytes and yields 1.
std::string Decode(const std::string& in, int* length_out = nullptr) {
  Base64 coder;
  std::string out(Base64::getDecodeLength(static_cast<int>(in.size())) + 4, '#');
  int length = -1;
  coder.Decode(in.data(), static_cast<int>(in.size()), &out[0], length);
  if (length_out) *length_out = length;
  if (length < 0) return "<nothing>";
  return out.substr(0, length);
}

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  const Case cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.encoded, Encode(c.plain)) << c.plain;
    EXPECT_EQ(c.plain, Decode(c.encoded)) << c.encoded;
  }
}

TEST(Base64, EightBitBytesEncodeAsUnsigned) {
  // The 24 bits of ff fe fd split into 63, 63, 59 and 61, which are '/', '/', '7' and '9'. A
  // sign-extended char would spoil these groups.
  EXPECT_EQ("//79", Encode("\xff\xfe\xfd"));
  EXPECT_EQ("gA==", Encode("\x80"));
  std::string all;
  for (int i = 0; i < 256; i++) all += static_cast<char>(i);
  // 256 bytes make 85 whole groups of three and one of a single byte: 86 groups of 4 characters
  // are 344.
  EXPECT_EQ(344u, Encode(all).size());
  EXPECT_EQ(all, Decode(Encode(all)));
}

TEST(Base64, Lengths) {
  struct Case {
    int n, encode, decode, padding;
  };
  // Encoding rounds up to whole groups and decoding rounds down: 100 bytes give 34 groups or 136
  // characters, and 100 characters give 75 bytes. Padding fills the last group of three, so 100,
  // one above 99, needs 2.
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 4, 0, 2}, {2, 4, 1, 1}, {3, 4, 2, 0}, {4, 8, 3, 2}, {8, 12, 6, 1}, {100, 136, 75, 2},
  };
  Base64 coder;
  for (const Case& c : cases) {
    EXPECT_EQ(c.encode, Base64::getEncodeLength(c.n)) << c.n;
    EXPECT_EQ(c.decode, Base64::getDecodeLength(c.n)) << c.n;
    EXPECT_EQ(c.padding, coder.getNumberOfPaddingChars(c.n)) << c.n;
  }
  EXPECT_EQ(0, Base64::getEncodeLength(-3));
  EXPECT_EQ(0, Base64::getEncodeLength(2147483647)) << "too large to encode in an int";
  // Multiplying by 3 before dividing by 4 would not fit in an int here; the exact value
  // 1610612733.75 is cut to 1610612733.
  EXPECT_EQ(1610612733, Base64::getDecodeLength(2147483645)) << "no overflow";
}

TEST(Base64, EncodeIgnoresNothingToEncode) {
  Base64 coder;
  char out[8] = "#######";
  coder.Encode(nullptr, 3, out);
  coder.Encode("abc", 0, out);
  coder.Encode("abc", -1, out);
  EXPECT_STREQ("#######", out);
}

TEST(Base64, DecodeNeedsWholeGroupsOfFour) {
  Base64 coder;
  char out[16];
  for (const char* text : {"Zm9", "Zm9vY", "Zm9vYm", "Zm9vYmF"}) {
    // An arbitrary mark: a refused text must leave it as it is.
    int length = 77;
    coder.Decode(text, static_cast<int>(std::string(text).size()), out, length);
    EXPECT_EQ(77, length) << text << ": the length keeps its value";
  }
  // An empty text is zero whole groups, so it is accepted and the length is set to 0.
  int length = 77;
  coder.Decode("", 0, out, length);
  EXPECT_EQ(0, length);
}

// Bytes outside the alphabet, 8-bit ones included, count as 0 ('A').
TEST(Base64, CharactersOutsideTheAlphabetCountAsZero) {
  struct Case {
    std::string text;
    std::string same_as;
  };
  const Case cases[] = {
      {"Zm9\xc3", "Zm9A"},
      {"\x80\x80\x80\x80", "AAAA"},
      {"\xff\xfe\xfd\xfc", "AAAA"},
      {"Zm*v", "ZmAv"},
      {"Zm9v\xe9g==", "Zm9vAg=="},
      {std::string("Zm\0v", 4), "ZmAv"},
  };
  // Each text is compared with a twin that has 'A' in place of the foreign bytes, so the test
  // needs no decoded bytes of its own.
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.same_as), Decode(c.text)) << c.same_as;
  }
  int length = 0;
  EXPECT_EQ(std::string(3, '\0'), Decode("\x80\x80\x80\x80", &length));
  EXPECT_EQ(3, length);
}

TEST(Base64, ReverseTableCoversEveryByte) {
  for (int i = 0; i < 256; i++) {
    // The search covers 65 entries, the 64 digits and the padding sign behind them, so '=' maps to
    // 64. A byte that is not found maps to 0, the same value as 'A'.
    const char* found = static_cast<const char*>(memchr(Base64::BASE64_TABLE, i, 65));
    int expected = found && i != 0 ? static_cast<int>(found - Base64::BASE64_TABLE) : 0;
    EXPECT_EQ(expected, Base64::BASE64_RTABLE[i]) << i;
  }
  EXPECT_EQ(64, Base64::BASE64_RTABLE[static_cast<unsigned char>('=')]);
}

}  // namespace
