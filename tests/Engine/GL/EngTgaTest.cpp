// The image buffer without a display: creation, the TGA bytes, the header
// reader, fills from texture pixels (scaling, mirror, flip, the alpha types
// and fades, the checks) and saves that fail.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "EngTga.h"
#include "GraphicsTestSupport.h"

using testsupport::LogHas;

namespace {

using Tga = GraphicsUnitTest;

// Copies the pixels out, so a snapshot taken before a call stays as it was and can be compared
// with the buffer afterwards. It reads GetSize() bytes from GetData(), so call it only while the
// buffer holds data.
std::vector<unsigned char> Bytes(const EngTga& t) {
  return std::vector<unsigned char>(t.GetData(), t.GetData() + t.GetSize());
}

// The 18 header bytes of a w x h file.
std::string Header(int w, int h) {
  std::string s(18, '\0');
  s[2] = 2;
  // Both sizes are 16-bit and stored low byte first: a width of 300 gives 44 here and 1 in the
  // next byte. Byte 17 stays zero, which in a TGA file means that the rows start at the bottom, as
  // the save test expects.
  s[12] = static_cast<char>(w & 255);
  s[13] = static_cast<char>(w >> 8);
  s[14] = static_cast<char>(h & 255);
  s[15] = static_cast<char>(h >> 8);
  s[16] = 32;
  return s;
}

TEST_F(Tga, CreateWithColourFillsBlueGreenRedAlpha) {
  EngTga t;
  ASSERT_EQ(t.CreateWithColour(64, 64, 32, 0, 0, 0, 1), 1);
  EXPECT_EQ(t.GetSize(), 16384);
  EXPECT_EQ(t.GetBitsPerPixel(), 32);
  std::vector<unsigned char> b = Bytes(t);
  for (size_t i = 0; i < b.size(); i += 4) {
    // The three bytes are added as ints, so the sum cannot wrap round and is 0 only when all three
    // colours are 0.
    ASSERT_EQ(b[i] + b[i + 1] + b[i + 2], 0);
    ASSERT_EQ(b[i + 3], 255);
  }
  // A buffer that holds data is not replaced: the second creation fails and logs. Destroy() must
  // come first, and after it the same object can be created again in another size.
  EXPECT_EQ(t.CreateWithColour(2, 2, 32, 1, 1, 1, 1), 0);
  EXPECT_TRUE(LogHas("Data already created"));
  t.Destroy();
  EXPECT_EQ(t.GetWidth(), 64);  // the numbers stay
  ASSERT_EQ(t.CreateWithColour(1, 1, 32, 0.2f, 0.4f, 0.6f, 0.8f), 1);
  // Each channel is its fraction of 255, stored blue first: 0.6 gives 153, 0.4 gives 102, 0.2
  // gives 51, and the alpha 0.8 gives 204. Four different values make any swap of channels show.
  EXPECT_EQ(Bytes(t), (std::vector<unsigned char>{153, 102, 51, 204}));
}

TEST_F(Tga, CreateRefusesBadAndOversizedBuffers) {
  // The large sizes aim at 32-bit arithmetic. 65536 x 65536 is 2^32, which would wrap to 0; 46341
  // x 46341 is 2147488281, just above INT_MAX; and INT_MAX x 1 is in range as a pixel count but
  // not once multiplied by 4 bytes.
  struct Case {
    int w, h, bits;
  } cases[] = {{0, 5, 32}, {5, 0, 32}, {-3, 5, 32}, {4, 4, 24}, {65536, 65536, 32}, {INT_MAX, 1, 32},
               {46341, 46341, 32}};
  for (const Case& c : cases) {
    // The log is reset in each round, so that the message looked for below must come from this
    // case and not from an earlier one.
    DebugResetForTests();
    EngTga t;
    EXPECT_EQ(t.CreateWithColour(c.w, c.h, c.bits, 0, 0, 0, 1), 0) << c.w << " x " << c.h;
    EXPECT_EQ(t.GetData(), nullptr);
    EXPECT_TRUE(LogHas("Invalid parameters"));
  }
}

TEST_F(Tga, SavedFileBytesAreExact) {
  EngTga t;
  ASSERT_EQ(t.CreateWithColour(2, 1, 32, 1, 0, 0, 1), 1);
  // The pixels start as 0, 0, 255, 255 (red). Bytes 4 to 7 are the right pixel, so setting its
  // blue and clearing its red leaves 255, 0, 0, 255.
  t.GetData()[4] = 255;  // right pixel blue
  t.GetData()[6] = 0;
  std::string file = dir.File("two.tga");
  ASSERT_EQ(t.SaveToFile(file.c_str()), 1);
  // The length 8 is needed: the literal begins with a zero byte, and without a length the string
  // would end there and be empty.
  std::string expected = Header(2, 1) + std::string("\x00\x00\xff\xff\xff\x00\x00\xff", 8);
  EXPECT_EQ(testsupport::ReadFile(file), expected);

  // Two rows: the second (bottom) row is written first.
  EngTga rows;
  ASSERT_EQ(rows.CreateWithColour(1, 2, 32, 0, 1, 0, 1), 1);
  // With a width of 1 a row is 4 bytes, so byte 4 begins the second row. The values 9, 8, 7, 6 all
  // differ, which checks the order of the bytes within the pixel as well as the order of the rows.
  rows.GetData()[4] = 9;
  rows.GetData()[5] = 8;
  rows.GetData()[6] = 7;
  rows.GetData()[7] = 6;
  file = dir.File("rows.tga");
  ASSERT_EQ(rows.SaveToFile(file.c_str()), 1);
  EXPECT_EQ(testsupport::ReadFile(file), Header(1, 2) + std::string("\x09\x08\x07\x06\x00\xff\x00\xff", 8));

  int w = 0, h = 0, bits = 0;
  EXPECT_EQ(rows.GetSizeFromFile(file.c_str(), &w, &h, &bits), 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(bits, 32);
  // Only the engine's own kind of header passes.
  std::string other = Header(4, 4);
  other[16] = 24;
  testsupport::WriteFile(dir.File("24.tga"), other);
  // The reader fails on a 24-bit file but still hands back the depth it read, so a caller has to
  // look at the return value and not at the outputs alone.
  EXPECT_EQ(rows.GetSizeFromFile(dir.File("24.tga").c_str(), &w, &h, &bits), 0);
  EXPECT_EQ(bits, 24);
  other = Header(4, 4);
  // Byte 0 of a TGA header is the length of an extra field between header and pixels. With 3
  // there, the pixels would no longer start at byte 18, and the reader refuses such a file.
  other[0] = 3;
  testsupport::WriteFile(dir.File("id.tga"), other);
  EXPECT_EQ(rows.GetSizeFromFile(dir.File("id.tga").c_str(), &w, &h, &bits), 0);
  EXPECT_TRUE(LogHas("Problems [0] loading file <" + dir.File("id.tga") + ">"));
  EXPECT_EQ(rows.GetSizeFromFile(dir.File("none.tga").c_str(), &w, &h, &bits), 0);
  EXPECT_TRUE(LogHas("Could not open file <" + dir.File("none.tga") + ">"));
}

TEST_F(Tga, SaveRefusals) {
  EngTga empty;
  EXPECT_EQ(empty.SaveToFile(""), 0);
  EXPECT_TRUE(LogHas("No filename"));
  EXPECT_EQ(empty.SaveToFile(dir.File("e.tga").c_str()), 0);
  EXPECT_TRUE(LogHas("Invalid parameters"));
  EngTga wide;
  // A width of 70000 is fine in memory but does not fit the header's 16-bit field, whose largest
  // value is 65535; cut to 16 bits it would read 4464. The save has to refuse it, and before a
  // file appears under the name.
  ASSERT_EQ(wide.CreateWithColour(70000, 1, 32, 0, 0, 0, 1), 1);
  EXPECT_EQ(wide.SaveToFile(dir.File("wide.tga").c_str()), 0);
  EXPECT_TRUE(LogHas("Invalid m_data passed in (filename=" + dir.File("wide.tga") + ")"));
  EXPECT_FALSE(testsupport::FileExists(dir.File("wide.tga")));
  EXPECT_EQ(empty.SaveToFileFromTexture(dir.File("t.tga").c_str(), nullptr), 0);
  EXPECT_TRUE(LogHas("Invalid texture passed in"));
}

// Writes beyond `limit` bytes fail (the signal they raise is ignored).
class FileSizeLimit {
 public:
  // Takes effect for the whole process until the object goes out of scope, so keep the block
  // around it small. The signal is ignored before the limit is lowered, because by default SIGXFSZ
  // ends the process; ignored, it lets the write return an error instead.
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    // Undone in the reverse order: the limit goes back first, so that no write can meet the low
    // limit with the old signal handling in place.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  void (*old_handler_)(int);
};

TEST_F(Tga, AFailedSaveLeavesNoFileAndKeepsTheOldOne) {
  EngTga t;
  ASSERT_EQ(t.CreateWithColour(64, 64, 32, 1, 1, 1, 1), 1);
  // No such folder.
  std::string nowhere = dir.File("no/such/folder/x.tga");
  EXPECT_EQ(t.SaveToFile(nowhere.c_str()), 0);
  EXPECT_TRUE(LogHas("Could not create file <" + nowhere + ">"));

  // A write that fails part-way: neither a part of the file nor the temporary
  // stays, and an older file under the name is untouched.
  std::string file = dir.File("roll.tga");
  testsupport::WriteFile(file, "older file");
  {
    // The whole file would be 18 + 16384 = 16402 bytes, about four times this limit, so the save
    // starts normally and fails among the pixels. The block ends before the checks, which then run
    // without the limit.
    FileSizeLimit limit(4096);
    EXPECT_EQ(t.SaveToFile(file.c_str()), 0);
  }
  EXPECT_TRUE(LogHas("Problems creating data [DP] in file <" + file + ">"));
  EXPECT_EQ(testsupport::ReadFile(file), "older file");
  std::string fresh = dir.File("fresh.tga");
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(t.SaveToFile(fresh.c_str()), 0);
  }
  EXPECT_FALSE(testsupport::FileExists(fresh));
  // No temporary file stays behind: the folder holds the older file and the log.
  std::set<std::string> names;
  // The iterator gives entries in no fixed order, hence the set. Comparing all the names also
  // shows that the failed save to "no/such/folder" created no folder on its way.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"log.txt", "roll.tga"}));
  // The same buffer and name work once the limit is gone, so a failed save does not harm the image
  // in memory.
  EXPECT_EQ(t.SaveToFile(fresh.c_str()), 1);
  EXPECT_EQ(testsupport::ReadFile(fresh).size(), 18u + 16384u);
}

// Texture pixels for the fills: w x h of 3 or 4 bytes, value from a function.
std::vector<unsigned char> TexturePixels(int w, int h, int bpp, unsigned char (*f)(int x, int y, int c)) {
  // The rows follow each other without padding, and channel 0 is red, unlike the image buffer,
  // where blue comes first. The cast makes the product a size_t from the start, so large sizes do
  // not overflow an int.
  std::vector<unsigned char> p(static_cast<size_t>(w) * h * bpp);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int c = 0; c < bpp; c++) p[(static_cast<size_t>(y) * w + x) * bpp + c] = f(x, y, c);
  return p;
}

TEST_F(Tga, FillScalesByNearestPixel) {
  // The source pixel's column in red, its row in green.
  auto coords = [](int x, int y, int c) -> unsigned char { return static_cast<unsigned char>(c == 0 ? x : c == 1 ? y : c == 2 ? 0 : 255); };
  std::vector<unsigned char> big = TexturePixels(128, 128, 4, coords);
  EngTga t;
  ASSERT_EQ(t.CreateWithColour(64, 64, 32, 0, 0, 0, 1), 1);
  ASSERT_EQ(t.FillFromTextureData_GL(big.data(), 128, 128, 32, 0, 0, 128, 128, 0, 0, 64, 64, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 1);
  // The offset + 2 picks red, which holds the source column. 128 columns go into 64, so the step
  // is 2 and column 63 reads source column 126; averaging neighbours would give other values.
  for (int x : {0, 1, 2, 31, 63}) EXPECT_EQ(t.GetData()[(5 * 64 + x) * 4 + 2], 2 * x);   // every second column
  for (int y : {0, 1, 40}) EXPECT_EQ(t.GetData()[(y * 64 + 3) * 4 + 1], 2 * y);         // every second row

  std::vector<unsigned char> small = TexturePixels(32, 32, 3, coords);
  ASSERT_EQ(t.FillFromTextureData_GL(small.data(), 32, 32, 24, 0, 0, 32, 32, 0, 0, 64, 64, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 1);
  // Here 32 columns fill 64, so x / 2 rounds down: columns 2 and 3 both read source column 1, and
  // 62 and 63 both read 31, the last one.
  for (int x : {0, 1, 2, 3, 62, 63}) EXPECT_EQ(t.GetData()[(7 * 64 + x) * 4 + 2], x / 2);  // each pixel twice
  EXPECT_EQ(t.GetData()[3], 255);  // 24-bit source: alpha 255

  // A source rectangle, mirrored and flipped within the whole texture.
  ASSERT_EQ(t.FillFromTextureData_GL(small.data(), 32, 32, 24, 4, 8, 2, 2, 0, 0, 2, 2, 1, 1, ENG_TGA_ALPHA_COPY, 1.0f), 1);
  // The mirror counts from the edge of the texture, not of the rectangle: column 4 of 32 becomes
  // 27 and column 5 becomes 26. Mirrored within the rectangle, the first pixel would be 5.
  EXPECT_EQ(t.GetData()[2], 31 - 4);  // column 4 counted from the other end
  EXPECT_EQ(t.GetData()[1], 31 - 8);  // row 8 counted from the other end
  EXPECT_EQ(t.GetData()[4 + 2], 31 - 5);
}

// One fill of a single pixel. The type is a plain number, cast to EngTgaAlphaType at the call, and
// the expected values are the bytes left in the buffer.
struct AlphaCase {
  int type;
  float fade;
  int src_alpha;  // -1: 24-bit source
  int expect_alpha;
  int expect_red;
};

TEST_F(Tga, FillAlphaTypesAndFades) {
  // Source pixel: red 200, green 100, blue 50; destination: red 0, green 0,
  // blue 0, alpha 255 (so blends keep alpha 255) or 128.
  const AlphaCase cases[] = {
      {0, 1.0f, 200, 255, 200},  {1, 1.0f, 200, 255, 200},  {2, 1.0f, 200, 200, 200},
      {2, 1.0f, -1, 255, 200},   {3, 1.0f, 200, 55, 200},   {3, 1.0f, -1, 0, 200},
      // Blends: red = 200 x a / 255 over black.
      {4, 0.5f, 200, 255, 200 * 100 / 255},  {4, -1.0f, 200, 255, 200 * 55 / 255},
      {4, 1.0f, 200, 255, 200 * 200 / 255},  {4, 0.5f, -1, 255, 200 * 127 / 255},
      {4, -1.0f, -1, 255, 0},                {4, 1.0f, -1, 255, 200},
      {10, 1.0f, 255, 255, 200 * 200 / 255}, {10, 0.5f, -1, 255, 200 * 100 / 255},
      {11, 1.0f, 255, 255, 200 * 205 / 255}, {4, 1.0f, 0, 255, 0},
  };
  // The expected bytes follow from whole-number division. Type 4 with fade 0.5 turns alpha 200
  // into 100, so red is 200 x 100 / 255 = 78. A fade of -1 inverts the alpha: 255 - 200 = 55 gives
  // 43, and a 24-bit source, taken as 255, gives 0. Types 10 and 11 blend by 200 and 205 although
  // the source alpha is 255.
  for (const AlphaCase& c : cases) {
    EngTga t;
    ASSERT_EQ(t.CreateWithColour(1, 1, 32, 0, 0, 0, 1), 1);
    // The vector has four bytes even for a 24-bit source, where the last is 0 and must not be used
    // as alpha: the type 2 case expects 255 there.
    std::vector<unsigned char> src = {200, 100, 50, static_cast<unsigned char>(c.src_alpha < 0 ? 0 : c.src_alpha)};
    int bits = c.src_alpha < 0 ? 24 : 32;
    ASSERT_EQ(t.FillFromTextureData_GL(src.data(), 1, 1, bits, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0,
                                       static_cast<EngTgaAlphaType>(c.type), c.fade),
              1);
    EXPECT_EQ(t.GetData()[3], c.expect_alpha) << "type " << c.type << " fade " << c.fade << " sA " << c.src_alpha;
    EXPECT_EQ(t.GetData()[2], c.expect_red) << "type " << c.type << " fade " << c.fade << " sA " << c.src_alpha;
  }
  // A destination with alpha 0 keeps it; one of 128 grows by a x Ad.
  EngTga t;
  ASSERT_EQ(t.CreateWithColour(2, 1, 32, 0, 0, 0, 0), 1);
  // Byte 7 is the right pixel's alpha. The single source pixel is stretched over both, so they
  // differ only in their own alpha: 0 stays 0, while 128 + 255 x 128 / 255 would be 256 and ends
  // at 255.
  t.GetData()[7] = 128;
  std::vector<unsigned char> src = {200, 100, 50, 255};
  ASSERT_EQ(t.FillFromTextureData_GL(src.data(), 1, 1, 32, 0, 0, 1, 1, 0, 0, 2, 1, 0, 0, ENG_TGA_ALPHA_BLEND, 1.0f), 1);
  EXPECT_EQ(t.GetData()[3], 0);
  EXPECT_EQ(t.GetData()[7], 255);
  EXPECT_EQ(t.GetData()[6], 200);
}

TEST_F(Tga, FillChecksComeBeforeAnyPixelIsCopied) {
  std::vector<unsigned char> src(16 * 16 * 4, 77);
  struct Case {
    int sx, sy, sw, sh, dx, dy, dw, dh, bits;
    const char* message;
  } cases[] = {
      {0, 0, 0, 4, 0, 0, 4, 4, 32, "Invalid parameters"},
      {0, 0, 4, 4, 0, 0, 4, -1, 32, "Invalid parameters"},
      {0, 0, 4, 4, 0, 0, 9, 8, 32, "Invalid sizes"},   // one pixel beyond the buffer
      {0, 0, 4, 4, 4, 0, 5, 8, 32, "Invalid sizes"},
      {13, 0, 4, 4, 0, 0, 4, 4, 32, "Invalid sizes"},  // beyond the texture
      {-1, 0, 4, 4, 0, 0, 4, 4, 32, "Invalid sizes"},  // negative origins
      {0, 0, 4, 4, 0, -2, 4, 4, 32, "Invalid sizes"},
      {0, 0, 4, 4, 0, 0, 4, 4, 16, "Unsupported bpp: 16"},
  };
  // The bad sizes pass the edge by one: 4 + 5 = 9 in a buffer 8 wide, 13 + 4 = 17 in a texture 16
  // wide. The source is all 77 and the buffer black, so a single copied pixel would show in the
  // comparison with the snapshot.
  for (const Case& c : cases) {
    DebugResetForTests();
    EngTga t;
    ASSERT_EQ(t.CreateWithColour(8, 8, 32, 0, 0, 0, 1), 1);
    std::vector<unsigned char> before = Bytes(t);
    EXPECT_EQ(t.FillFromTextureData_GL(src.data(), 16, 16, c.bits, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh, 0,
                                       0, ENG_TGA_ALPHA_COPY, 1.0f),
              0);
    EXPECT_TRUE(LogHas(c.message)) << c.message;
    EXPECT_EQ(Bytes(t), before);
  }
  EngTga t;
  ASSERT_EQ(t.CreateWithColour(8, 8, 32, 0, 0, 0, 1), 1);
  EXPECT_EQ(t.FillFromTextureData_GL(nullptr, 16, 16, 32, 0, 0, 4, 4, 0, 0, 4, 4, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 0);
  EXPECT_TRUE(LogHas("No texture data"));
  EXPECT_EQ(t.FillFromTextureData_GL(src.data(), 0, 16, 32, 0, 0, 4, 4, 0, 0, 4, 4, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 0);
  EXPECT_TRUE(LogHas("Invalid texture dimensions"));
  EngTga empty;
  EXPECT_EQ(empty.FillFromTextureData_GL(src.data(), 16, 16, 32, 0, 0, 4, 4, 0, 0, 4, 4, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 0);
  EXPECT_TRUE(LogHas("Invalid data"));
  // Without a texture, or with another device type, nothing happens.
  EXPECT_EQ(t.FillFromTexture(0, 0, -1, -1, nullptr, 0, 0, -1, -1, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 0);
  EXPECT_TRUE(LogHas("Invalid texture"));
  // Changed last, because the call above needs the device type of the fixture to reach its
  // message. With no device the same call returns 0 without logging, which the message count
  // proves.
  eng_main_device_type = ENG_DEVICE_TYPE_NONE;
  DebugResetForTests();
  EXPECT_EQ(t.FillFromTexture(0, 0, -1, -1, nullptr, 0, 0, -1, -1, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f), 0);
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(Tga, WritesIntoATextureOnlyWithDataAndAnUploadedTexture) {
  EngTga empty, t;
  ASSERT_EQ(t.CreateWithColour(8, 8, 32, 0, 0, 0, 1), 1);
  unsigned char buffer[8 * 8 * 4] = {};
  // The buffer's data are looked at before the texture.
  EXPECT_EQ(empty.FillTexture_GL(nullptr), 0);
  EXPECT_TRUE(LogHas("Invalid parameters"));
  // A check that a text is absent also passes when its wording does not match the engine's. The
  // checks below find the same text after a null texture, so change them together.
  EXPECT_FALSE(LogHas("Invalid texure"));
  DebugResetForTests();
  EXPECT_EQ(t.FillTexture_GL(nullptr), 0);
  EXPECT_TRUE(LogHas("Invalid texure"));
  DebugResetForTests();
  EXPECT_EQ(t.UpdateTexCharBufferFromGlTexture_GL(nullptr, buffer), 0);
  EXPECT_TRUE(LogHas("Invalid texure"));
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(Tga, CopiesBetweenBuffers) {
  EngTga a, b, c;
  ASSERT_EQ(a.CreateWithColour(3, 2, 32, 0.2f, 0.4f, 0.6f, 1.0f), 1);
  // The second argument chooses the way: 1 creates the buffer and needs an object without data, so
  // repeating it on b fails; 0 copies into an existing buffer, which must have the size of the
  // source, so 2 x 2 cannot take 3 x 2.
  ASSERT_EQ(b.CreateFromOtherTga(&a, 1), 1);
  EXPECT_EQ(Bytes(b), Bytes(a));
  EXPECT_EQ(b.CreateFromOtherTga(&a, 1), 0);
  EXPECT_TRUE(LogHas("Invalid parameters [1]"));
  ASSERT_EQ(c.CreateWithColour(3, 2, 32, 0, 0, 0, 0), 1);
  ASSERT_EQ(c.CreateFromOtherTga(&a, 0), 1);
  EXPECT_EQ(Bytes(c), Bytes(a));
  EngTga d;
  ASSERT_EQ(d.CreateWithColour(2, 2, 32, 0, 0, 0, 0), 1);
  EXPECT_EQ(d.CreateFromOtherTga(&a, 0), 0);
  EXPECT_TRUE(LogHas("Invalid parameters [2]"));
  EngTga tiny, e;
  ASSERT_EQ(tiny.CreateWithColour(1, 5, 32, 0, 0, 0, 0), 1);
  // CreateWithColour accepts 1 x 5, but copying such a buffer into a new one is refused, so not
  // every image that can be created can be copied.
  EXPECT_EQ(e.CreateFromOtherTga(&tiny, 1), 0);
}

}  // namespace
