// zlib buffer helpers and the URL-safe text chain (Blowfish, deflate,
// Base64, character substitutions).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngMisc.h"
#include "EngZlib.h"
#include "EngZlibUtils.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;

namespace {

// Each test runs with a fresh fixture: SetUp resets the debug state and points the log at a file
// in the test's own temporary directory. Tests can therefore compare NumLogged with 0 and search
// the log without seeing messages from an earlier test.
class ZlibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
  }
  int NumLogged() const { return DebugGetNumMessages(); }

  testsupport::TempDir dir_;
};

// Bytes that compress poorly: a simple linear congruential sequence.
std::string NoisyBytes(size_t n, unsigned seed = 12345) {
  // The unsigned arithmetic wraps modulo 2^32, so a given seed yields the same bytes on each run.
  // The top byte is taken because the low bits of such a sequence repeat after a few steps. Seed 0
  // gives the states 12345 and 3554416254, hence the bytes 0x00 and 0xd3.
  std::string out(n, '\0');
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    out[i] = static_cast<char>(seed >> 24);
  }
  return out;
}

// Passes the helper's verdict back through ok instead of asserting it, so tests can also probe for
// rooms that are too small. The length goes in as the room and comes back as the compressed size.
// A failure returns an empty string.
std::string Deflate(const std::string& in, int level, char gzip, unsigned room, char* ok) {
  // The extra byte keeps out.data() a real pointer when room is 0, so deflate itself meets the
  // lack of room instead of the null check.
  std::vector<char> out(room + 1);
  unsigned length = room;
  *ok = EngZlibDeflateData(in.data(), static_cast<unsigned>(in.size()), out.data(), &length, level, gzip);
  return *ok ? std::string(out.data(), length) : std::string();
}

// For input that must compress. The 32 bytes on top of compressBound cover the larger gzip
// wrapper: 18 bytes of header and trailer against 6 for zlib. EXPECT does not stop the test, so
// after a failure the caller goes on with an empty string.
std::string DeflateOk(const std::string& in, int level = -1, char gzip = 0) {
  char ok = 0;
  std::string out = Deflate(in, level, gzip, static_cast<unsigned>(compressBound(in.size()) + 32), &ok);
  EXPECT_EQ(1, ok);
  return out;
}

// ---- Deflate and inflate -----------------------------------------------------------------

TEST_F(ZlibTest, RoundTripsWithBothWrappersAndEveryLevel) {
  // The binary entry needs its explicit length, since a string built from the bare literal would
  // end at the first zero byte. The last two entries inflate to more than 1,024 bytes, so the
  // output buffer has to grow.
  const std::string inputs[] = {
      std::string("x"),
      std::string("ABCDEFGH"),
      std::string("\0\xff\0\xff\x80 binary", 11),
      std::string(3000, 'q'),
      NoisyBytes(100000),
  };
  for (char gzip : {0, 1}) {
    for (int level : {-1, 0, 1, 6, 9}) {
      for (const std::string& in : inputs) {
        SCOPED_TRACE("gzip " + std::to_string(gzip) + " level " + std::to_string(level) + " size " +
                     std::to_string(in.size()));
        std::string packed = DeflateOk(in, level, gzip);
        ASSERT_FALSE(packed.empty());
        if (gzip) {
          // The two wrappers are told apart by their first bytes: 0x1f 0x8b is the gzip signature,
          // and 0x78 is zlib's code for deflate with a 32 KB window. The level shows only in
          // zlib's second byte, so 0x78 holds for all five levels.
          EXPECT_EQ("\x1f\x8b", packed.substr(0, 2));
        } else {
          EXPECT_EQ(0x78, static_cast<unsigned char>(packed[0]));
        }
        // A value that fits none of the inputs, so a length that was not written would show.
        EngUInt32 length = 99;
        char* out = EngZlibInflateData(packed.data(), static_cast<unsigned>(packed.size()), &length, gzip);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(in.size(), length);
        EXPECT_EQ(in, std::string(out, length));
        EXPECT_EQ(0, out[length]) << "the data is followed by a zero byte";
        EngFree(out, 1, "Test");
      }
    }
  }
  EXPECT_EQ(0, NumLogged());
}

// zlib itself reads -1 as its default, level 6. The second header byte differs between the two,
// 0x9c for level 6 and 0xda for level 9, so equal output shows that the helper replaced the level
// before zlib saw it.
TEST_F(ZlibTest, NegativeLevelIsLevelNine) {
  std::string text;
  for (int i = 0; i < 200; i++) text += "level nine text " + std::to_string(i % 7);
  EXPECT_EQ(DeflateOk(text, 9), DeflateOk(text, -1));
  EXPECT_NE(DeflateOk(text, 1), DeflateOk(text, -1));
}

// The gzip argument is a strict choice, not a hint: an inflate that detected the wrapper by itself
// would return data here and fail the test. The length starts at 5 to show that a refusal sets it
// to 0.
TEST_F(ZlibTest, InflateAcceptsOnlyTheWrapperAskedFor) {
  std::string text = "wrapped in one wrapper only";
  std::string zlib_form = DeflateOk(text, 9, 0);
  std::string gzip_form = DeflateOk(text, 9, 1);
  EngUInt32 length = 5;
  EXPECT_EQ(nullptr, EngZlibInflateData(zlib_form.data(), static_cast<unsigned>(zlib_form.size()), &length, 1));
  EXPECT_EQ(0u, length);
  EXPECT_EQ(nullptr, EngZlibInflateData(gzip_form.data(), static_cast<unsigned>(gzip_form.size()), &length, 0));
  EXPECT_TRUE(LogHas("inflate() error -3 [incorrect header check]"));
}

TEST_F(ZlibTest, DeflateIntoTooLittleRoomFailsAndKeepsTheLength) {
  std::string in = NoisyBytes(500);
  struct Case {
    unsigned room;
    const char* text;
  };
  // The two rooms fail in different ways. With 100 bytes deflate starts and fills them before the
  // 500 noisy bytes are through; with 0 it cannot make progress and returns -5, zlib's buffer
  // error.
  const Case cases[] = {
      {100, "out buffer not big enough"},
      {0, "deflate() error -5"},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    std::vector<char> out(c.room + 1);
    unsigned length = c.room;
    EXPECT_EQ(0, EngZlibDeflateData(in.data(), 500, out.data(), &length, 9, 0)) << c.room;
    // On failure the length still holds the room passed in, not a partial compressed size.
    EXPECT_EQ(c.room, length);
    EXPECT_TRUE(LogHas(c.text)) << c.text;
  }
}

// Deflate's output does not depend on the room it is given once the room
// suffices: texts that fitted into 2 x n bytes are the same in the room of
// compressBound(n), which also fits the shortest inputs.
TEST_F(ZlibTest, OutputIsTheSameInAnyRoomThatSuffices) {
  // The two counters make sure that both outcomes occur; without them the comparison could be
  // skipped for each n and the test would still pass. For n = 1 the double room is 2 bytes, less
  // than the 6 that zlib's header and checksum take, so that size counts under only_bound.
  int both = 0, only_bound = 0;
  for (size_t n = 1; n <= 300; n++) {
    // A third of the sizes hold noise, which hardly shrinks, and the others a run of one letter,
    // which shrinks well once it is long enough.
    std::string in = (n % 3 == 0) ? NoisyBytes(n, static_cast<unsigned>(n)) : std::string(n, static_cast<char>('a' + n % 26));
    char ok_double = 0, ok_bound = 0;
    std::string in_double = Deflate(in, -1, 0, static_cast<unsigned>(2 * n), &ok_double);
    std::string in_bound = Deflate(in, -1, 0, static_cast<unsigned>(compressBound(n)), &ok_bound);
    ASSERT_EQ(1, ok_bound) << n;
    if (ok_double) {
      EXPECT_EQ(in_double, in_bound) << n;
      both++;
    } else {
      only_bound++;
    }
  }
  EXPECT_GT(both, 0);
  EXPECT_GT(only_bound, 0) << "some short inputs need more than 2 x n bytes";
}

// The inflated buffer grows by 1,024 bytes while the room stays within 100
// times the compressed length; data that expands further is refused.
TEST_F(ZlibTest, InflateIsBoundedByOneHundredTimesTheInput) {
  int fitted = 0, refused = 0;
  for (size_t n : {500, 1000, 1500, 2000, 2500, 5000, 20000, 100000}) {
    std::string in(n, '\0');
    std::string packed = DeflateOk(in);
    // The number of 1,024-byte steps needed, rounded up. For n = 5000 that is 5, so four full
    // steps, 4,096 bytes, must pass the check, which takes a packed size of at least 41. For n =
    // 100000 it is 98 steps and at least 994 packed bytes, far more than deflate needs for zeros.
    // For n = 500 the left side is 0 and the data fits whatever its packed size.
    size_t rounds = (n + 1023) / 1024;  // none of these sizes is a multiple of 1,024
    // Room is checked after every round that ran out of room.
    bool fits = (rounds - 1) * 1024 <= 100 * packed.size();
    DebugClearLog(0);
    EngUInt32 length = 7;
    char* out = EngZlibInflateData(packed.data(), static_cast<unsigned>(packed.size()), &length, 0);
    SCOPED_TRACE("size " + std::to_string(n) + " packed " + std::to_string(packed.size()));
    if (fits) {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(n, length);
      EXPECT_EQ(in, std::string(out, length));
      EngFree(out, 1, "Test");
      fitted++;
    } else {
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(0u, length);
      EXPECT_TRUE(LogHas("buffer overrun"));
      refused++;
    }
  }
  // Both sides of the bound occur above.
  EXPECT_GT(fitted, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(ZlibTest, DamagedStreamsAreRefused) {
  std::string text = NoisyBytes(4000);
  std::string packed = DeflateOk(text);
  struct Case {
    const char* name;
    std::string in;
    const char* text;
  };
  std::string corrupt = packed;
  // Bytes 10 and 11 lie behind the two header bytes, so the header check still passes and the
  // damage has to be found in the body or by the checksum.
  corrupt[10] ^= 0x55;
  corrupt[11] ^= 0x55;
  // Input that ends early is reported with the same text as data that expands too far. Cutting 2
  // of the 4 checksum bytes leaves the whole body in place, yet the stream is refused. The bad
  // header fails because 0x1234 is not a multiple of 31, as zlib requires. Bytes left over after a
  // complete stream are an error too, so callers must pass its exact length.
  const Case cases[] = {
      {"truncated", packed.substr(0, packed.size() / 2), "buffer overrun"},
      {"without checksum", packed.substr(0, packed.size() - 2), "buffer overrun"},
      {"bad header", "\x12\x34" + packed.substr(2), "inflate() error -3 [incorrect header check]"},
      {"trailing bytes", packed + "extra", "inflate() internal error 1"},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    EngUInt32 length = 3;
    EXPECT_EQ(nullptr, EngZlibInflateData(c.in.data(), static_cast<unsigned>(c.in.size()), &length, 0)) << c.name;
    EXPECT_EQ(0u, length) << c.name;
    EXPECT_TRUE(LogHas(c.text)) << c.name;
  }
  // A corrupted body is refused one way or another, never returned as data.
  EngUInt32 length = 3;
  // Kept out of the table because the message depends on where decoding stumbles; only the refusal
  // is checked.
  char* out = EngZlibInflateData(corrupt.data(), static_cast<unsigned>(corrupt.size()), &length, 0);
  EXPECT_EQ(nullptr, out);
  EngFree(out, 0, "Test");
}

TEST_F(ZlibTest, BadArgumentsAreRefused) {
  char out[64];
  unsigned length = sizeof(out);
  EXPECT_EQ(0, EngZlibDeflateData(nullptr, 5, out, &length, 9, 0));
  EXPECT_EQ(0, EngZlibDeflateData("abc", 3, nullptr, &length, 9, 0));
  EXPECT_EQ(0, EngZlibDeflateData("abc", 3, out, nullptr, 9, 0));
  EngUInt32 size = 1;
  EXPECT_EQ(nullptr, EngZlibInflateData(nullptr, 5, &size, 0));
  EXPECT_EQ(0u, size);
  // Here the length pointer is null as well, so the refusal must not try to store the 0 that the
  // call above stores.
  EXPECT_EQ(nullptr, EngZlibInflateData("abc", 0, nullptr, 0));
  EXPECT_TRUE(LogHas("Bad parameters."));
}

// ---- The text chain ----------------------------------------------------------------------

const char kChainKey[] = "Chain-Key-16char";

// Made independently: Blowfish with openssl, zlib level 9 and Base64 with
// another implementation, then the three substitutions.
const char kChainData[] = "{\"score\":1204,\"name\":\"Zo\xe9\"}";  // 27 bytes + the terminator = 28
// The 52 characters stand for 37 bytes of zlib data; the two closing underscores are Base64
// padding.
const char kChainText[] = "eNqrUitQefjvBleE8dyyObv.5ku-vO4-lZFtyUulWgYAyHwNPw__";

// Pins the format itself. A round trip would still pass if writer and reader changed in the same
// way, but texts made earlier could then no longer be read.
TEST_F(ZlibTest, ChainMatchesAnIndependentlyMadeText) {
  char* text = EngZlibEncryptCompressAndEncodeToBase64Data(kChainKey, kChainData, 28, 0, 0, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(kChainText, text);
  EngFree(text, 1, "Test");

  EngUInt32 length = 0;
  char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(kChainKey, kChainText, &length);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(28u, length);
  EXPECT_EQ(0, memcmp(plain, kChainData, 28));
  EngFree(plain, 1, "Test");
  EXPECT_EQ(0, NumLogged());
}

TEST_F(ZlibTest, ChainRoundTripsInUrlSafeCharacters) {
  const std::string keys[] = {"Eight-ch", "a rather longer key text of 40 characters"};
  // 8 is the shortest length the chain takes. The sizes from 9 to 13 do not fill whole 8-byte
  // Blowfish blocks, and the original length must still come back exactly.
  const size_t sizes[] = {8, 9, 10, 11, 12, 13, 16, 100, 1000, 4096};
  for (const std::string& key : keys) {
    for (size_t n : sizes) {
      SCOPED_TRACE("key " + key + " size " + std::to_string(n));
      std::string data = NoisyBytes(n, static_cast<unsigned>(n * 7 + key.size()));
      std::string before = data;
      char* text = EngZlibEncryptCompressAndEncodeToBase64Data(key.c_str(), data.data(), static_cast<EngUInt32>(n),
                                                               1, 0, nullptr);
      ASSERT_NE(text, nullptr);
      // The Blowfish helper encrypts in place, so the chain has to work on a copy.
      EXPECT_EQ(before, data) << "the caller's data is not changed";
      std::string chain(text);
      // Padding is kept, with an underscore for each equals sign. The reader depends on it, as it
      // refuses a 15-character text.
      EXPECT_EQ(0u, chain.size() % 4);
      EXPECT_EQ(std::string::npos, chain.find_first_not_of(
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._"));
      EngUInt32 length = 0;
      char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(key.c_str(), text, &length);
      ASSERT_NE(plain, nullptr);
      EXPECT_EQ(n, length);
      EXPECT_EQ(data, std::string(plain, length));
      EXPECT_EQ(0, plain[length]);
      EngFree(plain, 1, "Test");
      EngFree(text, 1, "Test");
    }
  }
  EXPECT_EQ(0, NumLogged());
}

// Some short records (8 bytes of Blowfish output with many high bytes)
// deflate to more than 2 x n bytes; the chain gives deflate all the room it
// may need, so these records go through too.
TEST_F(ZlibTest, ChainTakesShortDataThatDeflatesToMoreThanTwiceItsSize) {
  const char key[] = "Eight-ch";
  int found = 0;
  // Repeats the chain's first step by hand and looks for records whose deflated form does not fit
  // into 16 bytes. With fixed codes, 8 bytes without repeats take 74 bits, plus one for each byte
  // of 144 or more. Six such bytes give 80 bits, or 16 bytes with header and checksum; seven give
  // 17.
  for (unsigned seed = 0; seed < 2000 && found < 5; seed++) {
    std::string data = NoisyBytes(8, seed);
    std::string encrypted = data;
    ASSERT_EQ(1, EngEncryptionEncryptDataUsingBlowfishEncryption(key, &encrypted[0], 8));
    char ok = 1;
    Deflate(encrypted, 9, 0, 16, &ok);
    if (ok) continue;
    found++;
    // The failed probe above has logged an error, which would upset the count of 0 checked below.
    DebugClearLog(0);
    char* text = EngZlibEncryptCompressAndEncodeToBase64Data(key, data.data(), 8, 0, 0, nullptr);
    ASSERT_NE(text, nullptr) << seed;
    EngUInt32 length = 0;
    char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(key, text, &length);
    ASSERT_NE(plain, nullptr) << seed;
    EXPECT_EQ(data, std::string(plain, length));
    EngFree(plain, 1, "Test");
    EngFree(text, 1, "Test");
    EXPECT_EQ(0, NumLogged()) << seed;
  }
  EXPECT_EQ(5, found) << "records that need more than 2 x n bytes exist";
}

TEST_F(ZlibTest, ChainPrefixStandsInFrontUnconverted) {
  char* plain_text = EngZlibEncryptCompressAndEncodeToBase64Data(kChainKey, kChainData, 28, 0, 0, nullptr);
  // Only the first 3 characters of the prefix count. The plus sign among them survives, which
  // shows that the prefix is added after the substitutions.
  char* text = EngZlibEncryptCompressAndEncodeToBase64Data(kChainKey, kChainData, 28, 0, 3, "v1+/=ignored");
  ASSERT_NE(plain_text, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string("v1+") + plain_text, text);
  EngFree(text, 1, "Test");
  EngFree(plain_text, 1, "Test");
}

TEST_F(ZlibTest, ChainWriterRefusals) {
  char data[16] = "0123456789abcde";
  struct Case {
    const char* name;
    const char* key;
    const void* data;
    EngUInt32 n;
    euint prefix_length;
    const char* prefix;
    const char* text;
  };
  // Prefix and prefix length must be given together, and the prefix must be at least as long as
  // stated. Data and key each need 8 bytes or more. The expected texts have to match the engine's
  // messages letter for letter.
  const Case cases[] = {
      {"no key", nullptr, data, 16, 0, nullptr, "No cipher"},
      {"no data", kChainKey, nullptr, 16, 0, nullptr, "No data."},
      {"empty data", kChainKey, data, 0, 0, nullptr, "No data."},
      {"length without prefix", kChainKey, data, 16, 4, nullptr, "Bad parameters."},
      {"prefix without length", kChainKey, data, 16, 0, "pre", "Bad parameters."},
      {"prefix shorter than its length", kChainKey, data, 16, 5, "ab", "Bad parameters."},
      {"seven bytes", kChainKey, data, 7, 0, nullptr, "Could not encrpyt data."},
      {"seven-character key", "1234567", data, 16, 0, nullptr, "Could not encrpyt data."},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    EXPECT_EQ(nullptr, EngZlibEncryptCompressAndEncodeToBase64Data(c.key, c.data, c.n, 0, c.prefix_length, c.prefix))
        << c.name;
    EXPECT_TRUE(LogHas(c.text)) << c.name;
  }
  EXPECT_STREQ("0123456789abcde", data);
}

TEST_F(ZlibTest, ChainReaderRefusals) {
  struct Case {
    const char* name;
    const char* key;
    const char* text;
    const char* logged;  // null: nothing is logged
  };
  // The cases fail at successive stages: arguments, Base64, inflate, Blowfish. QUJDREVGR0g_ is
  // valid Base64 for ABCDEFGH, which has no zlib header. A text of 15 characters is refused
  // silently while a single character logs a message, and both behaviours are fixed here.
  const Case cases[] = {
      {"no key", nullptr, kChainText, "No cipher"},
      {"no text", kChainKey, nullptr, "No data."},
      {"empty text", kChainKey, "", "No data."},
      {"length not a multiple of 4", kChainKey, "eNqrUitQefjvBle", nullptr},
      {"one character", kChainKey, "e", "No decoded data."},
      {"not a zlib stream", kChainKey, "QUJDREVGR0g_", "Could not inflate data."},
      // zlib data of "short": five bytes cannot be Blowfish data.
      {"data under 8 bytes", kChainKey, "eNorzsgvKgEABokCMQ__", "Could not decrpyt data."},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    EngUInt32 length = 42;
    EXPECT_EQ(nullptr, EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(c.key, c.text, &length)) << c.name;
    EXPECT_EQ(0u, length) << c.name;
    if (c.logged) {
      EXPECT_TRUE(LogHas(c.logged)) << c.name;
    } else {
      EXPECT_EQ(0, NumLogged()) << c.name;
    }
  }
}

// The input already holds the three URL characters. The first conversion leaves them alone, but
// the way back turns them into Base64 characters too, so d-e.f_g ends as d+e/f=g. The pair is
// reversible only for text without them, as plain Base64 is. Both work in place and accept null.
TEST_F(ZlibTest, UrlFriendlySubstitutions) {
  char text[] = "a+b/c=d-e.f_g";
  EngZlibConvertBase64CharsToUrlFriendlyChars(text);
  EXPECT_STREQ("a-b.c_d-e.f_g", text);
  EngZlibConvertUrlFriendlyCharsToBase64Chars(text);
  EXPECT_STREQ("a+b/c=d+e/f=g", text);
  EngZlibConvertBase64CharsToUrlFriendlyChars(nullptr);
  EngZlibConvertUrlFriendlyCharsToBase64Chars(nullptr);
}

}  // namespace
