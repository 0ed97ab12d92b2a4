// AES-128 counter mode (buffers and encrypted files) and Blowfish.
//
// The AES vectors were made with openssl: the keystream is AES-128-ECB over
// counter blocks built little-endian (add 1 to byte 0, carry upward), which
// checks the counter order directly; where openssl's own counter mode
// (big-endian) must agree, it does.
#include <dirent.h>
#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Takes two digits at a time, so "3c1d" becomes the bytes 0x3c and 0x1d, and an odd last digit is
// dropped. std::stoi throws on a pair that does not start with a hex digit. The result is a
// std::string because the bytes may include zeros.
std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The reverse of Hex, so that a failed comparison prints readable digits. The bytes are read as
// unsigned: 0xa5 gives index 10 and then 5, while a signed char would shift to a negative index.
std::string ToHex(const void* data, size_t n) {
  static const char digits[] = "0123456789abcdef";
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  std::string out;
  for (size_t i = 0; i < n; i++) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The initialisation vector the next encryption uses, through the seam.
unsigned char next_iv[16];
// Counts calls to FixedIV only. SetUp sets it back to 0, so a test sees just its own requests.
int iv_requests = 0;
// Stands in for the random source and hands out next_iv. It copies as many bytes as the caller
// asks for, so size must not exceed the 16 that next_iv holds.
char FixedIV(unsigned char* buffer, size_t size) {
  iv_requests++;
  memcpy(buffer, next_iv, size);
  return 1;
}
// Reports failure and leaves the buffer unwritten, as a source that cannot deliver would.
char FailingIV(unsigned char*, size_t) { return 0; }

// The string must hold at least 16 bytes. The fixed source stays installed, giving the same vector
// on each call, until another source is set or TearDown runs.
void UseIV(const std::string& iv) {
  memcpy(next_iv, iv.data(), 16);
  EngEncryptionSetIVSource(FixedIV);
}

const char kKeyText[] = "Qk!7zR";  // 6 characters, then 10 zero bytes in the key

// 45 bytes: two whole blocks and a part.
std::string VectorData() {
  std::string data;
  // The bytes climb by 37 and wrap at 256: 11, 48, 85 and so on, with i = 7 giving 270, stored as
  // 14. The 45 bytes split into 16 + 16 + 13, so three counter blocks are used and the last only
  // in part.
  for (int i = 0; i < 45; i++) data += static_cast<char>((i * 37 + 11) & 0xff);
  return data;
}

// All hex text: iv is 32 digits, and encrypted is the 90 digits for the 45 bytes of VectorData
// under kKeyText. The vector is not part of encrypted, so the tests join the two to get the stored
// form.
struct AesVector {
  const char* name;
  const char* iv;
  const char* encrypted;
};
// The start values pick out the carries. In the second, ff 3a is followed by 00 3b; in the third,
// ff ff ff 10 is followed by 00 00 00 11. Other tests use entries 0 and 1 by index, and one
// expects exactly four entries, so adding or reordering needs care.
const AesVector kVectors[] = {
    {"plain counter", "3c1d0a55e2907b4f61c8d2f3a4b59607",
     "ce6b6c11b44af58691bebec413deb514b121d5eeed2e668781c38ef4d980f1de92fb02753758bc277992bf6bbd"},
    {"byte 0 carries into byte 1", "ff3a5c7e90b1d2f3041526374859607a",
     "fa2267f5e025e6a548e2368fe8048042cf472e8412299fe3a0eb84b8342c8e05f93fdae6d19dee51db3359a9aa"},
    {"carry across three bytes", "ffffff10203040506070809000a0b0c0",
     "5aa7815d5d36d620de95f3efe4edfe332fa927195ff1705d447e0980f318f09e97b455078e347c2aa73a0cfe29"},
    {"counter wraps to zero", "ffffffffffffffffffffffffffffffff",
     "bed7149fcbf70d5c89c0df21e09e0a5367b0f4fe4cd22a04b93ecb7960c639bce1abac1e4f4df89adca805b960"},
};

// Gives each test its own folder, a log inside it and a known key. The key and the vector source
// belong to the process and not to the fixture object, so they are set or restored around each
// test.
class EncryptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
    // Some tests set another key, and it would stay in force for the next one. Setting kKeyText
    // here keeps the vectors valid in whatever order the tests run.
    ASSERT_EQ(1, EngEncryptionInit(kKeyText));
    iv_requests = 0;
  }
  // Runs even when an ASSERT has ended the test early, so a fixed or failing source does not carry
  // over into the next test.
  void TearDown() override { EngEncryptionSetIVSource(nullptr); }

  // Leaves out the log that SetUp puts in the same folder. readdir promises no order, so the names
  // can be compared directly only while at most one file is expected; sort them before comparing
  // more.
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    DIR* d = opendir(dir_.Path().c_str());
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != ".." && name != "log.txt") names.push_back(name);
    }
    closedir(d);
    return names;
  }

  testsupport::TempDir dir_;
};

// ---- Before the key is set ---------------------------------------------------------------

// Run in a fresh process (the key, once set, stays set for the run).
TEST(EncryptionNotSetUp, EveryAesOperationFails) {
  // In this style the child process starts the test program again and runs only this test, so no
  // other test has set a key in it. For the same reason this is a plain TEST: the fixture's SetUp
  // would set one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        char data[40] = "some data";
        bool ok = EngEncryptionEncrypt(data, 9) == nullptr && EngEncryptionDecrypt(data, 9) == 0 &&
                  EngEncryptionDecryptData(data, 40, nullptr) == nullptr;
        exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Encryption not setup");
}

// ---- Key text ----------------------------------------------------------------------------

TEST_F(EncryptionTest, KeyTextOfOneToSixteenCharacters) {
  struct Case {
    const char* key;
    char ok;
  };
  // Both sides of each limit: 16 characters pass and 17 do not, 1 passes and 0 does not. Null is
  // refused like the empty text.
  const Case cases[] = {{"K3y-Of-16-Chars!", 1}, {"K3y-Of-17-Chars!!", 0}, {"", 0}, {nullptr, 0}, {"x", 1}};
  for (const Case& c : cases) {
    // Without this, the message from a refused key would still be in the log when the next case is
    // checked.
    DebugClearLog(0);
    EXPECT_EQ(c.ok, EngEncryptionInit(c.key)) << (c.key ? c.key : "null");
    // Checks both directions: the message must appear for a refused key and must be absent for an
    // accepted one.
    EXPECT_EQ(!c.ok, LogHas("Invalid password")) << (c.key ? c.key : "null");
  }
  // A 16-character key text is the whole key (openssl vector).
  ASSERT_EQ(1, EngEncryptionInit("K3y-Of-16-Chars!"));
  // 16 bytes of vector, 16 of ciphertext and a '#'. Decryption works in place and moves the text
  // to the front, so the 16 characters land at 0 to 15 and the closing zero at 16. That is why 17
  // bytes are compared.
  std::string file = Hex("000102030405060708090a0b0c0d0e0f" "fe8883c9db6344485d3fab190dc5cfa0") + '#';
  ASSERT_EQ(1, EngEncryptionDecrypt(&file[0], 16));
  EXPECT_EQ(std::string("sixteen bytes..!") + '\0', file.substr(0, 17));
  // A refused key text leaves the key as it was.
  EXPECT_EQ(0, EngEncryptionInit("a key text that is far too long"));
  // The buffer has to be built again because the first decryption overwrote it. Getting the same
  // text back shows that the earlier 16-character key is still in use.
  file = Hex("000102030405060708090a0b0c0d0e0f" "fe8883c9db6344485d3fab190dc5cfa0") + '#';
  ASSERT_EQ(1, EngEncryptionDecrypt(&file[0], 16));
  EXPECT_EQ("sixteen bytes..!", file.substr(0, 16));
}

// Covers an accepted key of 15 characters, a refused one of 24 and a failing decryption. The
// search is for "Secret-Key", which both keys start with, so a shortened key in the log would be
// found too.
TEST_F(EncryptionTest, KeyIsNeverLogged) {
  EngEncryptionInit("Secret-Key-Text");
  EngEncryptionInit("Secret-Key-Text-Too-Long");
  char data[4] = "abc";
  EngEncryptionDecrypt(data, 0);
  // The refused key is reported, without its text.
  EXPECT_TRUE(LogHas("Invalid password")) << LogText();
  EXPECT_FALSE(LogHas("Secret-Key")) << LogText();
}

// ---- AES in memory -----------------------------------------------------------------------

TEST_F(EncryptionTest, EncryptMatchesOpensslVectors) {
  std::string data = VectorData();
  for (const AesVector& v : kVectors) {
    UseIV(Hex(v.iv));
    char* out = EngEncryptionEncrypt(data.data(), static_cast<EngUInt32>(data.size()));
    ASSERT_NE(out, nullptr) << v.name;
    // The returned buffer is the vector followed by the ciphertext, 16 + 45 = 61 bytes. Counter
    // mode adds no padding.
    EXPECT_EQ(std::string(v.iv) + v.encrypted, ToHex(out, data.size() + 16)) << v.name;
    // The caller owns the returned buffer and releases it with EngFree.
    EngFree(out, 1, "Test");
  }
  // One request for each of the four vectors: an encryption asks for its vector once and does not
  // reuse the previous one.
  EXPECT_EQ(4, iv_requests);
}

TEST_F(EncryptionTest, DecryptMatchesOpensslVectors) {
  std::string data = VectorData();
  for (const AesVector& v : kVectors) {
    std::string buffer = Hex(std::string(v.iv) + v.encrypted);
    // The length here is that of the plain text, 45, although the buffer must hold 61 bytes.
    // EngEncryptionDecryptData below takes the whole 61 instead and works out the 45 itself.
    ASSERT_EQ(1, EngEncryptionDecrypt(&buffer[0], 45)) << v.name;
    EXPECT_EQ(data, buffer.substr(0, 45)) << v.name;
    EXPECT_EQ(0, buffer[45]) << v.name << ": byte n is set to 0";

    std::string encrypted = Hex(std::string(v.iv) + v.encrypted);
    EngUInt32 length = 0;
    char* plain = EngEncryptionDecryptData(encrypted.data(), 61, &length);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(45u, length);
    EXPECT_EQ(data, std::string(plain, 45));
    EXPECT_EQ(0, plain[45]);
    EXPECT_EQ(Hex(std::string(v.iv) + v.encrypted), encrypted) << "the input is not changed";
    EngFree(plain, 1, "Test");
  }
}

// The counter is little-endian over the whole block: after ff 00 .. 00
// comes 00 01 00 .. 00 (a big-endian counter would give ff 00 .. 01), and
// after sixteen ff bytes comes the all-zero block.
TEST_F(EncryptionTest, CounterCountsLittleEndianOverTheWholeBlock) {
  // Replaces the key from SetUp, since the keystreams below were made with this one.
  ASSERT_EQ(1, EngEncryptionInit("abcdefghijklm"));
  struct Case {
    const char* iv;
    const char* keystream;  // AES-ECB of C(0), then of C(1)
  };
  const Case cases[] = {
      {"ff000000000000000000000000000000", "8d780177d47089667eefbbc058e96070ffc7c6a9bd5ac1192559054aa5479e22"},
      {"ffffffffffffffffffffffffffffffff", "07388d87f899d744de4c0d8f095631b0ad2bc80caa86c78d1f44bff1d1bb97db"},
  };
  for (const Case& c : cases) {
    UseIV(Hex(c.iv));
    // Counter mode XORs the data with the keystream, so zeros come out as the keystream itself. 32
    // bytes give two blocks, which is enough to see one counter step.
    std::string zeros(32, '\0');
    char* out = EngEncryptionEncrypt(zeros.data(), 32);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(c.iv) + c.keystream, ToHex(out, 48)) << c.iv;
    EngFree(out, 1, "Test");

    std::string file = Hex(std::string(c.iv) + c.keystream);
    ASSERT_EQ(1, EngEncryptionDecrypt(&file[0], 32));
    EXPECT_EQ(zeros, file.substr(0, 32));
  }
}

// No source is set here, so the system's own is used. Equal data must still give different
// vectors, as a repeated vector under one key would repeat the keystream.
TEST_F(EncryptionTest, EveryEncryptionGetsANewVector) {
  const char data[] = "the same data twice";
  char* a = EngEncryptionEncrypt(data, sizeof(data));
  char* b = EngEncryptionEncrypt(data, sizeof(data));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(0, memcmp(a, b, 16));
  for (char* encrypted : {a, b}) {
    // sizeof counts the closing zero, so 20 bytes are encrypted and the buffer is 36 long. After
    // decryption in place the text starts at the front and can be compared as a C string.
    ASSERT_EQ(1, EngEncryptionDecrypt(encrypted, sizeof(data)));
    EXPECT_STREQ(data, encrypted);
    EngFree(encrypted, 1, "Test");
  }
}

TEST_F(EncryptionTest, NoVectorNoEncryption) {
  EngEncryptionSetIVSource(FailingIV);
  const char data[] = "never written with a weak vector";
  EXPECT_EQ(nullptr, EngEncryptionEncrypt(data, sizeof(data)));
  EXPECT_TRUE(LogHas("Could not get an initialisation vector"));
  EXPECT_EQ(0, EngEncryptionEncryptAndWriteToFile(dir_.File("f.dat").c_str(), data, sizeof(data)));
  // The write must fail before anything is left on disk, be it the target or a temporary file.
  EXPECT_TRUE(FilesInDir().empty());
  // Null restores the system's source.
  EngEncryptionSetIVSource(nullptr);
  char* out = EngEncryptionEncrypt(data, sizeof(data));
  EXPECT_NE(out, nullptr);
  EngFree(out, 0, "Test");
}

TEST_F(EncryptionTest, InvalidDataIsRefused) {
  char buffer[32] = {};
  EXPECT_EQ(nullptr, EngEncryptionEncrypt(nullptr, 5));
  EXPECT_EQ(nullptr, EngEncryptionEncrypt(buffer, 0));
  EXPECT_EQ(0, EngEncryptionDecrypt(nullptr, 5));
  EXPECT_EQ(0, EngEncryptionDecrypt(buffer, 0));
  // Starts at a value the call would not produce, so the 0 checked below must have been written by
  // the refused call.
  EngUInt32 length = 9;
  // One byte less than a vector. 16 is the smallest size accepted, as the next test shows.
  EXPECT_EQ(nullptr, EngEncryptionDecryptData(buffer, 15, &length));
  EXPECT_EQ(0u, length);
  EXPECT_EQ(nullptr, EngEncryptionDecryptData(nullptr, 20, &length));
  EXPECT_TRUE(LogHas("Invalid data"));
}

// The vector alone (16 bytes) is the encrypted form of an empty record.
TEST_F(EncryptionTest, TheVectorAloneIsAnEmptyRecord) {
  char vector[16];
  memset(vector, 0xA5, sizeof(vector));
  EngUInt32 length = 9;
  char* plain = EngEncryptionDecryptData(vector, 16, &length);
  ASSERT_NE(plain, nullptr) << testsupport::LogText();
  EXPECT_EQ(0u, length);
  // Even an empty record comes back as a real buffer holding the closing zero. Callers can
  // therefore tell it from a failure, which gives null.
  EXPECT_EQ(0, plain[0]);
  EngFree(plain, 1, "Test");
  EXPECT_EQ(0, DebugGetNumMessages()) << testsupport::LogText();
}

// Memory running out is reported as such and gives no buffer.
TEST_F(EncryptionTest, AllocationFailuresAreReportedAsOutOfMemory) {
  const char data[] = "a record";
  // 9 bytes of data and 16 of vector. The values do not matter, because there is no checksum to
  // fail: any 25 bytes decrypt to something.
  std::vector<char> encrypted(sizeof(data) + 16, 1);
  struct Case {
    const char* name;
    // The lambdas capture by reference and change nothing they capture, so the same call can be
    // made twice, first without memory and then with it.
    std::function<char*()> call;
    const char* func;
  };
  const Case cases[] = {
      {"encrypt", [&] { return EngEncryptionEncrypt(data, sizeof(data)); }, "( EngEncryptionEncrypt )"},
      {"decrypt a copy",
       [&] { return EngEncryptionDecryptData(encrypted.data(), static_cast<EngUInt32>(encrypted.size()), nullptr); },
       "( EngEncryptionDecryptData )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugClearLog(0);
    EngMallocFailForTests(1);
    EXPECT_EQ(nullptr, c.call());
    // Switched back on straight after the call, so that the checks and the second attempt are not
    // affected by the simulated shortage.
    EngMallocFailForTests(0);
    EXPECT_TRUE(LogHas(std::string(c.func) + "    Out of memory.")) << testsupport::LogText();
    // With memory again it works.
    char* out = c.call();
    EXPECT_NE(out, nullptr);
    EngFree(out, 0, "Test");
  }
}

// ---- Encrypted files ---------------------------------------------------------------------

TEST_F(EncryptionTest, FileHoldsTheVectorAndTheData) {
  std::string path = dir_.File("Player.dat");
  std::string data = VectorData();
  UseIV(Hex(kVectors[1].iv));
  ASSERT_EQ(1, EngEncryptionEncryptAndWriteToFile(path.c_str(), data.data(), 45));
  // The file is exactly vector and ciphertext, with no header or trailer, which makes it 61 bytes.
  EXPECT_EQ(Hex(std::string(kVectors[1].iv) + kVectors[1].encrypted), testsupport::ReadFile(path));
  // The size passed is that of the plain data: 45 matches a file of 61. The match is exact, so 44
  // and 46 both fail.
  EXPECT_EQ(1, EngEncryptionCheckEncryptedFileSizeOk(path.c_str(), 45));
  EXPECT_EQ(0, EngEncryptionCheckEncryptedFileSizeOk(path.c_str(), 44));
  EXPECT_EQ(0, EngEncryptionCheckEncryptedFileSizeOk(path.c_str(), 46));

  std::string out(45, '?');
  ASSERT_EQ(1, EngEncryptionReadFromFileAndDecrypt(path.c_str(), &out[0], 45));
  EXPECT_EQ(data, out);
  EXPECT_EQ(std::vector<std::string>{"Player.dat"}, FilesInDir()) << "no temporary file is left";
}

TEST_F(EncryptionTest, RewritingReplacesTheOldFile) {
  std::string path = dir_.File("Player.dat");
  // The second record is shorter on purpose. If the old file were written over without being cut,
  // it would stay at 216 bytes instead of 120 + 16 = 136.
  std::string first(200, 'a'), second(120, 'b');
  ASSERT_EQ(1, EngEncryptionEncryptAndWriteToFile(path.c_str(), first.data(), 200));
  ASSERT_EQ(1, EngEncryptionEncryptAndWriteToFile(path.c_str(), second.data(), 120));
  EXPECT_EQ(136u, testsupport::ReadFile(path).size());
  std::string out(120, '?');
  ASSERT_EQ(1, EngEncryptionReadFromFileAndDecrypt(path.c_str(), &out[0], 120));
  EXPECT_EQ(second, out);
  EXPECT_EQ(std::vector<std::string>{"Player.dat"}, FilesInDir());
}

TEST_F(EncryptionTest, AFailedWriteKeepsThePreviousCopy) {
  std::string path = dir_.File("Player.dat");
  std::string data(64, 'p');
  ASSERT_EQ(1, EngEncryptionEncryptAndWriteToFile(path.c_str(), data.data(), 64));
  // Kept as raw bytes, so the later comparison shows that the stored file, vector included, was
  // not touched.
  std::string before = testsupport::ReadFile(path);
  EngEncryptionSetIVSource(FailingIV);
  std::string other(64, 'q');
  EXPECT_EQ(0, EngEncryptionEncryptAndWriteToFile(path.c_str(), other.data(), 64));
  EXPECT_EQ(before, testsupport::ReadFile(path));
  // A folder that does not exist: nothing is created.
  EngEncryptionSetIVSource(nullptr);
  EXPECT_EQ(0, EngEncryptionEncryptAndWriteToFile(dir_.File("missing/Player.dat").c_str(), data.data(), 64));
  EXPECT_EQ(std::vector<std::string>{"Player.dat"}, FilesInDir());
}

// A file one byte shorter or longer than n + 16 is refused and the caller's
// buffer keeps its contents.
TEST_F(EncryptionTest, FilesOfAnotherSizeAreRefused) {
  std::string data = VectorData();
  std::string good = Hex(std::string(kVectors[0].iv) + kVectors[0].encrypted);
  struct Case {
    const char* name;
    std::string contents;
  };
  // Reading 45 bytes needs a file of exactly 61. These are 60, 62, 16 and 0 bytes long.
  const Case cases[] = {
      {"one byte short", good.substr(0, good.size() - 1)},
      {"one byte extra", good + "x"},
      {"only the vector", good.substr(0, 16)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    DebugClearLog(0);
    std::string path = dir_.File("bad.dat");
    testsupport::WriteFile(path, c.contents);
    // The filler shows whether a refused read wrote anything into the caller's buffer.
    std::string out(45, '?');
    EXPECT_EQ(0, EngEncryptionReadFromFileAndDecrypt(path.c_str(), &out[0], 45)) << c.name;
    EXPECT_EQ(std::string(45, '?'), out) << c.name;
    EXPECT_TRUE(LogHas("( EERFD )    Bad size in file <" + path + ">")) << c.name << "\n" << LogText();
    EXPECT_EQ(0, EngEncryptionCheckEncryptedFileSizeOk(path.c_str(), 45)) << c.name;
  }
  // The right size reads.
  std::string path = dir_.File("good.dat");
  testsupport::WriteFile(path, good);
  std::string out(45, '?');
  EXPECT_EQ(1, EngEncryptionReadFromFileAndDecrypt(path.c_str(), &out[0], 45));
  EXPECT_EQ(data, out);
}

TEST_F(EncryptionTest, FileReadArgumentsAndMissingFiles) {
  char out[8] = "keep";
  EXPECT_EQ(0, EngEncryptionReadFromFileAndDecrypt(nullptr, out, 4));
  EXPECT_EQ(0, EngEncryptionReadFromFileAndDecrypt("", out, 4));
  EXPECT_EQ(0, EngEncryptionReadFromFileAndDecrypt(dir_.File("x").c_str(), nullptr, 4));
  EXPECT_EQ(0, EngEncryptionReadFromFileAndDecrypt(dir_.File("x").c_str(), out, 0));
  EXPECT_EQ(0, DebugGetNumMessages()) << "bad arguments give 0 without a report";

  // A valid path with no file behind it, unlike the bad arguments above. The buffer must still
  // come back unchanged.
  std::string missing = dir_.File("missing.dat");
  EXPECT_EQ(0, EngEncryptionReadFromFileAndDecrypt(missing.c_str(), out, 4));
  EXPECT_EQ(0, EngEncryptionCheckEncryptedFileSizeOk(missing.c_str(), 4));
  EXPECT_STREQ("keep", out);
  EXPECT_EQ(0, EngEncryptionEncryptAndWriteToFile("", out, 4));
  EXPECT_EQ(0, EngEncryptionEncryptAndWriteToFile(nullptr, out, 4));
}

TEST_F(EncryptionTest, OpenFileForms) {
  std::string path = dir_.File("open.dat");
  // 204803 bytes make 12800 whole blocks and 3 bytes over, so the lowest counter byte wraps many
  // times.
  std::string data(200 * 1024 + 3, '\0');
  // i * 131 alone would repeat every 256 bytes. The i >> 9 term shifts the pattern by one every
  // 512 bytes, so neighbouring stretches that were swapped or repeated would show up.
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<char>(i * 131 + (i >> 9));
  {
    EngFile file;
    ASSERT_EQ(1, file.OpenForWriting(path.c_str(), 0));
    ASSERT_EQ(1, EngEncryptionEncryptAndWriteToOpenFile(&file, data.data(), static_cast<EngUInt32>(data.size())));
    // Closed explicitly so that the result is checked, and before the path is opened again for
    // reading.
    ASSERT_EQ(1, file.Close());
  }
  EXPECT_EQ(data.size() + 16, testsupport::ReadFile(path).size());
  {
    EngFile file;
    ASSERT_EQ(1, file.OpenForReading(path.c_str(), 0, 1));
    // The size checks come before the read on the same open file, so they must leave it at a
    // position from which the whole record can still be read.
    EXPECT_EQ(1, EngEncryptionCheckOpenEncryptedFileSizeOk(&file, static_cast<EngUInt32>(data.size())));
    EXPECT_EQ(0, EngEncryptionCheckOpenEncryptedFileSizeOk(&file, static_cast<EngUInt32>(data.size() - 1)));
    std::string out(data.size(), '?');
    ASSERT_EQ(1, EngEncryptionReadFromOpenFileAndDecrypt(&file, &out[0], static_cast<EngUInt32>(data.size())));
    EXPECT_EQ(data, out);
    // At the end of the file nothing more can be read, and `out` stays as it was.
    std::string more(8, '?');
    EXPECT_EQ(0, EngEncryptionReadFromOpenFileAndDecrypt(&file, &more[0], 8));
    EXPECT_EQ(std::string(8, '?'), more);
  }
  // The named-file reader reads what the open-file writer wrote.
  std::string out(data.size(), '?');
  ASSERT_EQ(1, EngEncryptionReadFromFileAndDecrypt(path.c_str(), &out[0], static_cast<EngUInt32>(data.size())));
  EXPECT_EQ(data, out);

  // Never opened, so the write has nowhere to go and must return 0.
  EngFile closed;
  char buffer[16] = {};
  EXPECT_EQ(0, EngEncryptionEncryptAndWriteToOpenFile(&closed, buffer, 16));
  EXPECT_EQ(0, EngEncryptionReadFromOpenFileAndDecrypt(nullptr, buffer, 16));
  EXPECT_EQ(0, EngEncryptionCheckOpenEncryptedFileSizeOk(nullptr, 16));
}

// ---- Blowfish ----------------------------------------------------------------------------

// Eric Young's published test vectors (8-byte keys).
TEST(Blowfish, PublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
      {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
      {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
      {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
      {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
      {"7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
  };
  for (const Case& c : cases) {
    std::string key = Hex(c.key);
    std::string plain = Hex(c.plain);
    BlowFishCtx ctx;
    BlowFishInit(&ctx, reinterpret_cast<const unsigned char*>(key.data()), 8);
    // The first 8 hex digits form the left half and the last 8 the right, high digit first:
    // "0123456789abcdef" gives 0x01234567 and 0x89abcdef.
    EngUInt32 left = static_cast<EngUInt32>(std::stoul(std::string(c.plain).substr(0, 8), nullptr, 16));
    EngUInt32 right = static_cast<EngUInt32>(std::stoul(std::string(c.plain).substr(8), nullptr, 16));
    BlowFishEncrypt(&ctx, &left, &right);
    // 16 hex digits and the closing zero. %08x keeps leading zeros, which the result 0aceab0f...
    // needs.
    char result[17];
    snprintf(result, sizeof(result), "%08x%08x", left, right);
    EXPECT_STREQ(c.cipher, result) << c.key;
    // Works on the pair that was just encrypted, so getting the plain text back checks the inverse
    // with the same key schedule.
    BlowFishDecrypt(&ctx, &left, &right);
    snprintf(result, sizeof(result), "%08x%08x", left, right);
    EXPECT_STREQ(c.plain, result) << c.key;
  }
}

// Adds nothing to the fixture; it puts these tests in a suite of their own while they still get
// the log that the refusal test reads.
class BlowfishBufferTest : public EncryptionTest {};

TEST_F(BlowfishBufferTest, WholeBlocksInEcbWithTheTailKept) {
  struct Case {
    const char* key;
    std::string plain;
    std::string encrypted;
  };
  // openssl bf-ecb (a key of 8 characters given to it twice: the key
  // schedule takes the key bytes cyclically).
  const Case cases[] = {
      {"abcdefghijklmnop", "BLOWFISH", Hex("d0c2d029eb474542")},
      {"Sesame-0", "Hello, World!", Hex("0a8ef4a071d1ed4f") + "orld!"},
      {"Sesame-0", "ABCDEFGHABCDEFGH12345678", Hex("9846c0cc74754147" "9846c0cc74754147" "09e289f0299e75ad")},
  };
  for (const Case& c : cases) {
    std::string data = c.plain;
    ASSERT_EQ(1, EngEncryptionEncryptDataUsingBlowfishEncryption(c.key, &data[0], static_cast<EngUInt32>(data.size())));
    EXPECT_EQ(ToHex(c.encrypted.data(), c.encrypted.size()), ToHex(data.data(), data.size())) << c.plain;
    ASSERT_EQ(1, EngEncryptionDecryptDataUsingBlowfishEncryption(c.key, &data[0], static_cast<EngUInt32>(data.size())));
    EXPECT_EQ(c.plain, data);

    // data is plain text again after the decryption above, so the second pair of functions starts
    // from the same input.
    ASSERT_EQ(1, EngEncryptionEncryptDataUsingBlowfishEncryptionNew(c.key, &data[0], static_cast<EngUInt32>(data.size())));
    EXPECT_EQ(c.encrypted, data) << "the twin gives the same result";
    ASSERT_EQ(1, EngEncryptionDecryptDataUsingBlowfishEncryptionNew(c.key, &data[0], static_cast<EngUInt32>(data.size())));
    EXPECT_EQ(c.plain, data);
  }
}

TEST_F(BlowfishBufferTest, KeyBytesBeyondSeventyTwoAreNotUsed) {
  std::string key72(72, 'k');
  // Runs from 'A' to 'r' and then starts over. There is no zero byte in it, so c_str() passes on
  // all 72 characters.
  for (int i = 0; i < 72; i++) key72[i] = static_cast<char>('A' + i % 50);
  std::string a = "sixteen bytes!!!", b = a, c = a;
  EngEncryptionEncryptDataUsingBlowfishEncryption(key72.c_str(), &a[0], 16);
  EngEncryptionEncryptDataUsingBlowfishEncryption((key72 + "more key text").c_str(), &b[0], 16);
  // With 71 bytes the key starts again one place early: the 72nd byte used is 'A' instead of 'V'.
  // The different result shows that byte 72 still counts, while the equal a and b show that later
  // ones do not.
  EngEncryptionEncryptDataUsingBlowfishEncryption(key72.substr(0, 71).c_str(), &c[0], 16);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(BlowfishBufferTest, ShortDataOrKeyIsRefusedUntouched) {
  struct Case {
    const char* name;
    const char* key;
    EngUInt32 n;
    bool null_data;
    const char* text;
  };
  // 7 is one below the limit for data and for key; the test above succeeds with 8 of each. The
  // null cases use a valid length, so only the pointer can be the reason for the refusal.
  const Case cases[] = {
      {"seven bytes", "Sesame-0", 7, false, "Invalid data (must be at least 8 bytes long)."},
      {"no data", "Sesame-0", 16, true, "Invalid data (must be at least 8 bytes long)."},
      {"seven-character key", "Sesame-", 16, false, "Invalid key."},
      {"no key", nullptr, 16, false, "Invalid key."},
  };
  for (const Case& c : cases) {
    // Puts each bad input through all four functions, since each must refuse it and name itself in
    // the log.
    for (int form = 0; form < 4; form++) {
      DebugClearLog(0);
      char data[17] = "untouched data!!";
      void* target = c.null_data ? nullptr : data;
      // Starts as success, so the 0 expected below has to come from the call.
      char result = 1;
      const char* name = "";
      switch (form) {
        case 0:
          result = EngEncryptionEncryptDataUsingBlowfishEncryption(c.key, target, c.n);
          name = "( EngEncryptionEncryptDataUsingBlowfishEncryption )";
          break;
        case 1:
          result = EngEncryptionDecryptDataUsingBlowfishEncryption(c.key, target, c.n);
          name = "( EngEncryptionDecryptDataUsingBlowfishEncryption )";
          break;
        case 2:
          result = EngEncryptionEncryptDataUsingBlowfishEncryptionNew(c.key, target, c.n);
          name = "( EngEncryptionEncryptDataUsingBlowfishEncryptionNew )";
          break;
        default:
          result = EngEncryptionDecryptDataUsingBlowfishEncryptionNew(c.key, target, c.n);
          name = "( EngEncryptionDecryptDataUsingBlowfishEncryptionNew )";
          break;
      }
      EXPECT_EQ(0, result) << c.name << " " << form;
      EXPECT_STREQ("untouched data!!", data) << c.name << " " << form;
      EXPECT_TRUE(LogHas(std::string(name) + "    " + c.text)) << c.name << " " << form << "\n" << LogText();
    }
  }
}

}  // namespace
