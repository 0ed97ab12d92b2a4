// Image decoding without a display: the alpha types, the power-of-two sizes,
// the two-pass scaler, the JPEG reader and the loader of every other kind,
// with damaged and truncated files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BadInputs.h"
#include "EngImageLoader.h"
#include "EngImageScale.h"
#include "EngJpeg.h"
#include "EngMisc.h"
#include "GraphicsTestSupport.h"
#include "ImageFixtures.h"

using testsupport::LogCount;
using testsupport::LogHas;

namespace {

using ImageDecode = GraphicsUnitTest;
using ImageDecodeWithDevice = GraphicsUnitTestWithDevice;

// ---- Alpha from brightness ------------------------------------------------------------

struct AlphaCase {
  // The fields are int so that a failure message prints them as numbers; the loop casts them to
  // char and unsigned char at the call.
  int type;
  int r, g, b;
  int alpha;
};

// The rows pin where each ramp starts and ends. They fit type 4 as (brightest channel - 32) * 8,
// so 40 gives 64, 63 gives 248, 32 gives 0 and 64 is already 255. Type 8 fits (255 - darkest
// channel) * 8, so 250 gives 40 and 224 gives 248, while 223 is back at full 255.
TEST_F(ImageDecode, AlphaTypesFollowTheirTable) {
  const AlphaCase cases[] = {
      {0, 10, 20, 30, 255},   {1, 200, 200, 200, 0},
      {3, 10, 200, 200, 200}, {3, 0, 0, 0, 0},
      {4, 40, 10, 20, 64},    {4, 20, 31, 0, 0},
      {4, 64, 0, 0, 255},     {4, 32, 0, 0, 0},
      {4, 63, 0, 0, 248},     {5, 0, 0, 0, 0},
      {5, 31, 5, 5, 248},     {5, 32, 0, 0, 255},
      {6, 10, 200, 200, 245}, {6, 255, 255, 255, 0},
      {7, 191, 255, 255, 255}, {7, 192, 255, 255, 248},
      {7, 223, 230, 240, 0},  {7, 224, 255, 255, 0},
      {8, 223, 255, 255, 255}, {8, 224, 255, 255, 248},
      {8, 255, 255, 255, 0},  {8, 250, 252, 251, 40},
  };
  // Both sides of a threshold stand in the table, such as 31 and 32 for type 5 or 191 and 192 for
  // type 7, so a comparison that is off by one shows up here.
  for (const AlphaCase& c : cases) {
    EXPECT_EQ(EngTexture_GetPixelAlphaFromBrightness(static_cast<char>(c.type), static_cast<unsigned char>(c.r),
                                                     static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)),
              c.alpha)
        << "type " << c.type << " (" << c.r << ", " << c.g << ", " << c.b << ")";
  }
  // None of the types in the table may log anything; type 2 is left out because it does log, as
  // the next test shows.
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

// Refused types return alpha 0 on each call, but their messages stop after a fixed number: 25
// calls with type 2 log 20 times, 8 calls with type 12 log 5 times.
TEST_F(ImageDecode, FileAlphaAndUnknownTypesAreRefusedWithLimitedMessages) {
  for (int i = 0; i < 25; i++) EXPECT_EQ(EngTexture_GetPixelAlphaFromBrightness(2, 255, 255, 255), 0);
  EXPECT_EQ(LogCount("Alpha from file specified"), 20);
  for (int i = 0; i < 8; i++) EXPECT_EQ(EngTexture_GetPixelAlphaFromBrightness(12, 255, 255, 255), 0);
  EXPECT_EQ(LogCount("Unknown alpha type 12"), 5);
  // The shorter text counts the same five messages again, so no other unknown type has been
  // reported.
  EXPECT_EQ(LogCount("Unknown alpha type"), 5);
}

// ---- Power-of-two sizes -------------------------------------------------------------------

TEST_F(ImageDecode, PowerOfTwoWithoutADeviceIs256) {
  // Starting from 0 proves that the fallback writes both outputs. 1000 and 3 both become 256, so
  // the sizes asked for play no part in it.
  int pw = 0, ph = 0;
  EngTextureGetClosestPowerOf2_GL(1000, 3, &pw, &ph);
  EXPECT_EQ(pw, 256);
  EXPECT_EQ(ph, 256);
  EXPECT_TRUE(LogHas("GL not setup"));
}

// Nearest is measured by ratio, not by difference: 362 / 256 is 1.4141 and 512 / 362 is 1.4144, so
// 362 goes down to 256, while 363 is just past the middle and goes up to 512. 2000 would be
// nearest to 2048 but ends at 1024.
TEST_F(ImageDecodeWithDevice, PowerOfTwoIsNearestInRatioAndCappedByTheLimits) {
  struct Case {
    // A loading limit of 0 sets no limit. Otherwise it acts on the size asked for, not on the
    // rounded result: with limit 200, a size of 300 becomes 200 itself, which is no power of two,
    // while a size of 200 is not over the limit and still rounds up to 256.
    int size, loading_limit, expected;
  } cases[] = {
      {300, 0, 256}, {200, 0, 256}, {100, 0, 128}, {362, 0, 256}, {363, 0, 512}, {1, 0, 1},
      {2000, 0, 1024}, {1024, 0, 1024}, {300, 200, 200}, {100, 200, 128}, {200, 200, 256}, {300, 2048, 256},
  };
  for (const Case& c : cases) {
    // The limit is kept in the shared gl state, so each case sets its own, and the last one (2048)
    // still holds for the call after the loop.
    gl->max_texture_size_for_loading = c.loading_limit;
    int pw = 0, ph = 0;
    EngTextureGetClosestPowerOf2_GL(c.size, c.size, &pw, &ph);
    EXPECT_EQ(pw, c.expected) << c.size << " with loading limit " << c.loading_limit;
    EXPECT_EQ(ph, c.expected) << c.size << " with loading limit " << c.loading_limit;
  }
  // Only the sizes asked for are given.
  int ph = -7;
  // A null output pointer is allowed and skips that side. The start value -7 cannot be a result,
  // so 128 must have been written by this call.
  EngTextureGetClosestPowerOf2_GL(300, 100, nullptr, &ph);
  EXPECT_EQ(ph, 128);
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

// ---- The scaler -------------------------------------------------------------------------------

std::vector<unsigned char> ScaleRow(const std::vector<unsigned char>& src, unsigned bpp, unsigned dst_w) {
  // The width follows from the byte count, so src must hold whole pixels: 6 bytes at 3 bytes per
  // pixel make a row of 2.
  unsigned src_w = static_cast<unsigned>(src.size()) / bpp;
  // The 0xAA filling makes a byte that the scaler leaves unwritten stand out in the comparison.
  std::vector<unsigned char> dst(static_cast<size_t>(dst_w) * bpp, 0xAA);
  C2PassScale<CBilinearFilter> scaler;
  // Scale takes a non-const source, hence the cast. Source and target are both one row high, so
  // only the width changes, and each row pitch is exactly width * bpp. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value.
  EXPECT_NE(scaler.Scale(const_cast<unsigned char*>(src.data()), bpp, src_w, src_w * bpp, 1, dst.data(), dst_w,
                         dst_w * bpp, 1, 0),
            nullptr);
  return dst;
}

// These exact bytes hold the scaler to its rounding. A full 255 comes out as 254 and a 10 as 9
// after a scaling pass, while 0 stays 0; a change to the weights that alters this will fail here.
TEST_F(ImageDecode, ScalerWeightsLoseOneStepWhereverAPassScales) {
  EXPECT_EQ(ScaleRow({255, 255, 255}, 1, 4), (std::vector<unsigned char>{254, 254, 254, 254}));
  EXPECT_EQ(ScaleRow({0, 255}, 1, 4), (std::vector<unsigned char>{0, 127, 254, 254}));
  // Channels are scaled apart from each other.
  EXPECT_EQ(ScaleRow({0, 255, 10, 255, 0, 10}, 3, 4),
            (std::vector<unsigned char>{0, 254, 9, 127, 127, 9, 254, 0, 9, 254, 0, 9}));
  // A shrink by a large factor uses long runs of weights: a uniform row keeps
  // its value (less the one step).
  std::vector<unsigned char> wide(1000, 200);
  // Going from 1000 to 7 pixels, each result gathers about 143 source pixels, so an error that
  // grew with the number of weights would pull the value well below 199.
  std::vector<unsigned char> narrow = ScaleRow(wide, 1, 7);
  for (unsigned char v : narrow) EXPECT_EQ(v, 199);
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(ImageDecode, ScalerCopiesEqualSizesAndInvertsRows) {
  // 2 x 3 image of 1 byte per pixel, rows 4 bytes apart in the source.
  unsigned char src[12] = {1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0};
  // The target rows are packed 2 bytes apart while the source rows are 4 apart, so any padding
  // zero in the result means that the source pitch was ignored.
  unsigned char dst[6] = {};
  C2PassScale<CBilinearFilter> scaler;
  // On success the scaler returns the target pointer it was given, so the caller's buffer is the
  // one filled.
  ASSERT_EQ(scaler.Scale(src, 1, 2, 4, 3, dst, 2, 2, 3, 0), dst);
  EXPECT_EQ(std::vector<unsigned char>(dst, dst + 6), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
  // Inverted: rows bottom up (a scaling pass, so 255 would lose a step).
  ASSERT_EQ(scaler.Scale(src, 1, 2, 4, 3, dst, 2, 2, 3, 1), dst);
  // The source rows {1,2}, {3,4}, {5,6} come out last row first and each value one lower, which
  // gives 4,5 then 2,3 then 0,1. The plain copy above keeps its values exact.
  EXPECT_EQ(std::vector<unsigned char>(dst, dst + 6), (std::vector<unsigned char>{4, 5, 2, 3, 0, 1}));
}

// A refused pixel size and an abort by the progress callback both end in a null result, but only
// the first is checked for a log message.
TEST_F(ImageDecode, ScalerRefusesWidePixelsAndStopsWhenAborted) {
  unsigned char src[20] = {};
  unsigned char dst[40] = {};
  C2PassScale<CBilinearFilter> scaler;
  // The buffers do fit the request (4 * 5 = 20 and 8 * 5 = 40 bytes), so the refusal can only come
  // from the 5 bytes per pixel.
  EXPECT_EQ(scaler.Scale(src, 5, 4, 20, 1, dst, 8, 40, 1, 0), nullptr);
  EXPECT_TRUE(LogHas("size of pixel is too big"));

  // A lambda without captures can still reach a static local, which is why the list is static. It
  // outlives the test body, so it is cleared in case the test is run again in the same process.
  static std::vector<int> seen;
  seen.clear();
  C2PassScale<CBilinearFilter> watched([](signed char percent) -> char {
    seen.push_back(percent);
    return 1;
  });
  // Going from 4 x 4 to 8 x 8 changes both width and height, so both passes have work to report.
  unsigned char s2[4 * 4] = {};
  unsigned char d2[8 * 8] = {};
  EXPECT_EQ(watched.Scale(s2, 1, 4, 4, 4, d2, 8, 8, 8, 0), d2);
  ASSERT_FALSE(seen.empty());
  // Progress starts at 0, never goes back, and its last report lies from 50 to 99; 100 is not
  // reported.
  EXPECT_EQ(seen.front(), 0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen.back(), 100);
  EXPECT_GE(seen.back(), 50);

  // Returning 0 asks the scaler to stop. The sizes match the watched run, whose reports reach at
  // least 50, so the threshold of 25 is sure to be met.
  C2PassScale<CBilinearFilter> aborting([](signed char percent) -> char { return percent < 25 ? 1 : 0; });
  EXPECT_EQ(aborting.Scale(s2, 1, 4, 4, 4, d2, 8, 8, 8, 0), nullptr);
  EXPECT_EQ(aborting.aborted, 1);
}

// ---- The JPEG reader ------------------------------------------------------------------------------

class JpegReader : public ImageDecode {
 protected:
  // The helper writes under one fixed name, so a test has one colour picture at a time; the grey
  // helper uses another name, and the two can exist side by side.
  std::string Colour(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    return Write("colour.jpg", imgfix::Jpeg(w, h, 3, imgfix::Solid(w, h, 3, r, g, b)));
  }
  std::string Grey(int w, int h, unsigned char v) {
    return Write("grey.jpg", imgfix::Jpeg(w, h, 1, imgfix::Solid(w, h, 1, v)));
  }
};

TEST_F(JpegReader, ReadsHeaderAndPixels) {
  std::string file = Colour(24, 16, 200, 100, 50);
  unsigned w = 0, h = 0, comps = 0;
  ASSERT_EQ(EngJpegGetFileInfo(file.c_str(), &w, &h, &comps), 1);
  EXPECT_EQ(w, 24u);
  EXPECT_EQ(h, 16u);
  EXPECT_EQ(comps, 3u);
  unsigned char* px = EngJpegReadFileToBuffer(file.c_str(), &w, &h);
  ASSERT_NE(px, nullptr);
  // JPEG is lossy, so each channel may be off by up to 2. The buffer holds 3 bytes per pixel
  // without row padding, as the i * 3 index relies on.
  for (int i = 0; i < 24 * 16; i++) {
    EXPECT_NEAR(px[i * 3 + 0], 200, 2);
    EXPECT_NEAR(px[i * 3 + 1], 100, 2);
    EXPECT_NEAR(px[i * 3 + 2], 50, 2);
  }
  // The caller owns the returned pixels and gives them back through EngFree.
  EngFree(px, 0, "test");
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

// Here type 2 gives opaque alpha without a message, unlike a direct call of the brightness
// function, which returns 0 and logs. A JPEG has no alpha of its own to read.
TEST_F(JpegReader, ThreeComponentsAsFourChannelsWithComputedAlpha) {
  std::string file = Colour(8, 8, 40, 10, 20);
  struct Case {
    char type;
    int alpha;  // -1: from the decoded colour's brightness
  } cases[] = {{0, 255}, {2, 255}, {9, 255}, {1, 0}, {4, -1}, {3, -1}, {6, -1}};
  for (const Case& c : cases) {
    int w = 0, h = 0, ch = 0;
    unsigned char* px = EngTextureGL_JpegLoadTextureToData(file.c_str(), 4, c.type, &w, &h, &ch);
    ASSERT_NE(px, nullptr) << int(c.type);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(ch, 4);
    EXPECT_NEAR(px[0], 40, 2);
    EXPECT_NEAR(px[1], 10, 2);
    EXPECT_NEAR(px[2], 20, 2);
    // The expected alpha is worked out from the decoded pixel, not from the colour written. For
    // type 4 one step of red moves alpha by 8 (40 gives 64, 41 gives 72), so a small decoding
    // error would break a fixed number.
    int expected = c.alpha >= 0 ? c.alpha : EngTexture_GetPixelAlphaFromBrightness(c.type, px[0], px[1], px[2]);
    EXPECT_EQ(px[3], expected) << "type " << int(c.type);
    EngFree(px, 0, "test");
  }
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

// Force 0 keeps the channels of the file, and a forced count equal to the file's is accepted. Of
// the conversions, only 3 to 4 works, as the test above shows; 1 to 4 and 3 to 1 are refused.
TEST_F(JpegReader, ChannelRulesOfTheTextureLoadersJpegPath) {
  std::string grey = Grey(8, 8, 77);
  std::string colour = Colour(8, 8, 1, 2, 3);
  int w, h, ch = 0;
  unsigned char* px = EngTextureGL_JpegLoadTextureToData(grey.c_str(), 0, 0, &w, &h, &ch);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(ch, 1);
  EXPECT_NEAR(px[0], 77, 1);
  EngFree(px, 0, "test");
  px = EngTextureGL_JpegLoadTextureToData(colour.c_str(), 3, 0, &w, &h, &ch);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(ch, 3);
  EngFree(px, 0, "test");

  EXPECT_EQ(EngTextureGL_JpegLoadTextureToData(grey.c_str(), 4, 0, &w, &h, &ch), nullptr);
  EXPECT_TRUE(LogHas("Converting channels not supported for [ 1 to 4 ] <" + grey + ">"));
  EXPECT_EQ(EngTextureGL_JpegLoadTextureToData(colour.c_str(), 1, 0, &w, &h, &ch), nullptr);
  EXPECT_TRUE(LogHas("Converting channels not supported for [ 3 to 1 ]"));
  // These counts are refused for their own value, with a different message from the one for a pair
  // that cannot be converted.
  for (int force : {2, 5, -1}) {
    EXPECT_EQ(EngTextureGL_JpegLoadTextureToData(colour.c_str(), force, 0, &w, &h, &ch), nullptr);
    EXPECT_TRUE(LogHas("Force channels " + std::to_string(force) + " not supported <" + colour + ">"));
  }
  // The reader below the texture loader makes its own check for one-component files, with its own
  // message.
  EXPECT_EQ(EngJpegReadFileToBufferWithAlpha(grey.c_str(), 4, nullptr, nullptr), nullptr);
  EXPECT_TRUE(LogHas("Not supported (yet) for jpegs with 1 components"));
  EXPECT_EQ(EngTextureGL_JpegLoadTextureToData(nullptr, 0, 0, &w, &h, &ch), nullptr);
}

TEST_F(JpegReader, AHugeDeclaredSizeIsRefusedBeforeAllocating) {
  // The file is a sound 8 x 8 picture with only the declared size replaced, so the size is the
  // sole reason for refusal. At 3 bytes per pixel, 65500 x 65500 would need 12,870,750,000 bytes,
  // more than 32 bits can count.
  std::string small = imgfix::Jpeg(8, 8, 3, imgfix::Solid(8, 8, 3, 9, 9, 9));
  std::string file = Write("huge.jpg", imgfix::JpegWithDeclaredSize(small, 65500, 65500));
  unsigned w = 0, h = 0, comps = 0;
  // Reading the header alone still succeeds and reports the declared size; the limit is applied by
  // the functions that read pixels.
  ASSERT_EQ(EngJpegGetFileInfo(file.c_str(), &w, &h, &comps), 1);
  EXPECT_EQ(w, 65500u);
  int iw, ih, ch;
  EXPECT_EQ(EngTextureGL_JpegLoadTextureToData(file.c_str(), 3, 0, &iw, &ih, &ch), nullptr);
  EXPECT_TRUE(LogHas("Invalid JPEG size [65500,65500] in <" + file + ">"));
  // Clearing the log makes sure that the next check finds the message of the second reader and not
  // the one left by the first.
  DebugResetForTests();
  EXPECT_EQ(EngJpegReadFileToBuffer(file.c_str(), &w, &h), nullptr);
  EXPECT_TRUE(LogHas("Invalid JPEG size [65500,65500]"));
  // One side too long is enough.
  file = Write("long.jpg", imgfix::JpegWithDeclaredSize(small, 40000, 2));
  // 40000 x 2 is only 80,000 pixels, so it is the length of one side that is tested here, not the
  // area.
  EXPECT_EQ(EngJpegReadFileToBufferWithAlpha(file.c_str(), 4, &w, &h), nullptr);
  EXPECT_TRUE(LogHas("Invalid JPEG size [40000,2]"));
}

// The loop reaching its next file is part of the test: an error in one picture must come back as a
// null result and not end the process.
TEST_F(JpegReader, DamagedFilesFailTheReadAndTheProcessGoesOn) {
  std::string good = imgfix::Jpeg(64, 64, 3, imgfix::Solid(64, 64, 3, 120, 30, 200), 90);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut-in-header.jpg", good.substr(0, 40)},
      {"cut-in-data.jpg", good.substr(0, good.size() * 2 / 3)},
      {"only-marker.jpg", std::string("\xFF\xD8", 2)},
      {"junk.jpg", std::string("\xFF\xD8\xFF\xE0 this is not a picture at all")},
  };
  for (const Case& c : cases) {
    // Each file needs a fresh log. Both readers run before the message is looked for, so it shows
    // that at least one of them logged it.
    DebugResetForTests();
    std::string file = Write(c.name, c.bytes);
    unsigned w, h;
    int iw, ih, ch;
    EXPECT_EQ(EngJpegReadFileToBuffer(file.c_str(), &w, &h), nullptr) << c.name;
    EXPECT_EQ(EngTextureGL_JpegLoadTextureToData(file.c_str(), 4, 4, &iw, &ih, &ch), nullptr) << c.name;
    EXPECT_TRUE(LogHas("Bad JPEG file <" + file + ">")) << c.name;
  }
  DebugResetForTests();
  unsigned w, h, comps;
  // A file that cannot be opened is reported apart from a damaged one, and the result is 0.
  EXPECT_EQ(EngJpegGetFileInfo(dir.File("missing.jpg").c_str(), &w, &h, &comps), 0);
  EXPECT_TRUE(LogHas("Cannot open file " + dir.File("missing.jpg")));
}

// The test ignores case and looks at the end of the name only. It needs a dot and something before
// it, so ".jpg" and "jpeg" both fail.
TEST_F(JpegReader, ExtensionTest) {
  struct Case {
    const char* name;
    char expected;
  } cases[] = {{"a.jpg", 1}, {"A.JPG", 1}, {"x.Jpeg", 1}, {".jpg", 0}, {"a.jpgx", 0},
               {"photo", 0}, {"a.png", 0}, {"pic.jpeg", 1}, {"jpeg", 0}};
  for (const Case& c : cases) EXPECT_EQ(EngJpegDoesFileHaveJpegExtension(c.name), c.expected) << c.name;
  EXPECT_EQ(EngJpegDoesFileHaveJpegExtension(nullptr), 0);
}

// ---- The loader of the other kinds ---------------------------------------------------------------------

TEST_F(ImageDecode, PremultipliesTwoAndFourChannelImages) {
  imgfix::Pixels px = imgfix::Solid(4, 1, 4, 0, 0, 0, 0);
  imgfix::Put(px, 4, 4, 0, 0, {255, 0, 0, 128});
  imgfix::Put(px, 4, 4, 1, 0, {255, 200, 7, 255});
  imgfix::Put(px, 4, 4, 2, 0, {255, 255, 255, 0});
  imgfix::Put(px, 4, 4, 3, 0, {100, 50, 25, 64});
  std::string file = Write("alpha.png", imgfix::Png(4, 1, 4, px));
  int w = 0, h = 0, ch = 0;
  unsigned char* img = SOIL_load_OGL_texture_to_memory(file.c_str(), 0, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
  ASSERT_NE(img, nullptr) << SOIL_last_result();
  EXPECT_EQ(ch, 4);
  std::vector<unsigned char> got(img, img + 16);
  EXPECT_EQ(got, (std::vector<unsigned char>{128, 0, 0, 128, 255, 200, 7, 255, 0, 0, 0, 0, 25, 13, 6, 64}));
  EngFree(img, 0, "test");
  // Without the flag the colours stay.
  img = SOIL_load_OGL_texture_to_memory(file.c_str(), 0, 0, &w, &h, &ch);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img[0], 255);
  EngFree(img, 0, "test");

  // Two channels are grey and alpha: 200 * 128 / 255 is 100.4 and gives 100, and the opaque second
  // pixel stays as it is.
  imgfix::Pixels la = {200, 128, 255, 255};
  file = Write("la.png", imgfix::Png(2, 1, 2, la));
  img = SOIL_load_OGL_texture_to_memory(file.c_str(), 0, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(ch, 2);
  EXPECT_EQ(std::vector<unsigned char>(img, img + 4), (std::vector<unsigned char>{100, 128, 255, 255}));
  EngFree(img, 0, "test");
}

TEST_F(ImageDecode, ForcedChannelsAreReportedAndDirectLoadingIsRefused) {
  std::string file = Write("rgb.png", imgfix::Png(3, 2, 3, imgfix::Solid(3, 2, 3, 10, 20, 30)));
  // The reported count is that of the returned buffer, not of the file, so callers can index the
  // pixels with it. Only force 0 reports the file's own 3.
  for (int force = 0; force <= 4; force++) {
    int w = 0, h = 0, ch = 0;
    unsigned char* img = SOIL_load_OGL_texture_to_memory(file.c_str(), force, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(ch, force == 0 ? 3 : force);
    if (force == 4) {
      // The file has no alpha, so the added channel is opaque, and the multiply flag then leaves
      // the colours alone.
      EXPECT_EQ(img[3], 255);
    }
    EngFree(img, 0, "test");
  }
  int w, h, ch;
  EXPECT_EQ(SOIL_load_OGL_texture_to_memory(file.c_str(), 0, SOIL_FLAG_DDS_LOAD_DIRECT, &w, &h, &ch), nullptr);
  EXPECT_STREQ(SOIL_last_result(),
               "SOIL_load_OGL_texture_to_memory(): SOIL_FLAG_DDS_LOAD_DIRECT not supported");
}

TEST_F(ImageDecode, DecodesGifBmpAndTgaTopRowFirst) {
  // One colour per row makes a picture that is upside down differ from the expected one; BMP
  // files, for one, usually store the bottom row first.
  const unsigned char palette[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<int> indices;
  for (int i = 0; i < 6 * 4; i++) indices.push_back(i / 6);  // one colour per row
  imgfix::Pixels rows = imgfix::Solid(6, 4, 4, 0);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 6; x++)
      imgfix::Put(rows, 6, 4, x, y, {palette[y][0], palette[y][1], palette[y][2], 255});
  // The BMP is built without alpha, so this drops each fourth byte. Forcing 4 channels on loading
  // brings back 255, and one expected buffer serves for each format.
  imgfix::Pixels rgb(6 * 4 * 3);
  for (int i = 0; i < 24; i++)
    for (int c = 0; c < 3; c++) rgb[i * 3 + c] = rows[i * 4 + c];
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"rows.gif", imgfix::Gif(6, 4, palette, indices)},
      {"rows.bmp", imgfix::Bmp(6, 4, 3, rgb)},
      {"rows.tga", imgfix::Tga(6, 4, 4, rows)},
      {"rows-rle.tga", imgfix::Tga(6, 4, 4, rows, true)},
  };
  for (const Case& c : cases) {
    std::string file = Write(c.name, c.bytes);
    int w = 0, h = 0, ch = 0;
    unsigned char* img = SOIL_load_OGL_texture_to_memory(file.c_str(), 4, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
    ASSERT_NE(img, nullptr) << c.name << ": " << SOIL_last_result();
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // 96 is 6 * 4 pixels of 4 bytes.
    EXPECT_EQ(std::vector<unsigned char>(img, img + 96), rows) << c.name;
    EngFree(img, 0, "test");
  }
}

TEST_F(ImageDecode, TruncatedAndJunkFilesFailWithAReason) {
  imgfix::Pixels px = imgfix::Solid(32, 32, 4, 90, 80, 70, 255);
  for (int i = 0; i < 32 * 32; i++) px[i * 4] = static_cast<unsigned char>(i * 7);  // not too compressible
  const unsigned char palette[4][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  std::vector<int> indices;
  for (int i = 0; i < 32 * 32; i++) indices.push_back(i % 4);
  imgfix::Pixels rgb = imgfix::Solid(32, 32, 3, 1, 2, 3);
  // PNG and GIF files end in bytes after the picture (the end chunk's check
  // sum, the trailer), so their cuts start before those.
  struct Kind {
    // Bytes at the end that the decoder can do without. Losing only those would still load, so the
    // smallest cut takes them and one byte more: 5 bytes for the PNG, 1 for the TGA.
    const char* name;
    std::string whole;
    size_t after_picture;
  } kinds[] = {
      {"png", imgfix::Png(32, 32, 4, px), 4},
      {"gif", imgfix::Gif(32, 32, palette, indices), 1},
      {"tga", imgfix::Tga(32, 32, 4, px), 0},
      {"rle.tga", imgfix::Tga(32, 32, 4, px, true), 0},
      {"bmp", imgfix::Bmp(32, 32, 3, rgb), 0},
  };
  for (const Kind& k : kinds) {
    // The whole file has to load first; only then does a failure below prove anything about the
    // cut.
    std::string whole = Write(std::string("whole.") + k.name, k.whole);
    int w, h, ch;
    unsigned char* img = SOIL_load_OGL_texture_to_memory(whole.c_str(), 4, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
    ASSERT_NE(img, nullptr) << k.name << ": " << SOIL_last_result();
    EngFree(img, 0, "test");
    for (size_t cut : {k.whole.size() - k.after_picture - 1, k.whole.size() * 3 / 4, k.whole.size() / 2,
                       static_cast<size_t>(20)}) {
      std::string file = Write(std::string("cut.") + k.name, k.whole.substr(0, cut));
      EXPECT_EQ(SOIL_load_OGL_texture_to_memory(file.c_str(), 4, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch), nullptr)
          << k.name << " cut to " << cut << " of " << k.whole.size();
      EXPECT_STRNE(SOIL_last_result(), "") << k.name << " cut to " << cut;
    }
  }
  int w, h, ch;
  std::string junk = Write("junk.png", "these bytes are no picture of any kind");
  EXPECT_EQ(SOIL_load_OGL_texture_to_memory(junk.c_str(), 0, 0, &w, &h, &ch), nullptr);
  std::string empty = Write("empty.png", "");
  EXPECT_EQ(SOIL_load_OGL_texture_to_memory(empty.c_str(), 0, 0, &w, &h, &ch), nullptr);
  EXPECT_EQ(SOIL_load_OGL_texture_to_memory(dir.File("missing.png").c_str(), 0, 0, &w, &h, &ch), nullptr);
}

// Inputs that once crashed or ran away in the decoders: refused with a
// reason before anything is decoded, and quickly. A PNM picture that the
// image library could read is no image kind of the engine's either.
TEST_F(ImageDecode, BadInputsAreRefusedWithAReason) {
  std::vector<badinputs::ImageInput> inputs = badinputs::Images();
  // The PNM picture is complete, with 2 * 2 * 3 = 12 bytes of pixels, so it is refused for its
  // kind and not for missing data.
  inputs.push_back({"a good PNM picture", std::string("P6 2 2 255\n") + std::string(12, '\x40'), 0});
  for (const badinputs::ImageInput& input : inputs) {
    SCOPED_TRACE(input.name);
    std::string file = Write("bad.img", input.bytes);
    int w = -1, h = -1, ch = -1;
    unsigned char* img =
        SOIL_load_OGL_texture_to_memory(file.c_str(), input.force_channels, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
    EXPECT_EQ(img, nullptr);
    // The checks above do not stop the test, so a picture that was wrongly returned is still
    // released here.
    EngFree(img, 0, "test");
    EXPECT_STRNE(SOIL_last_result(), "");
    // The failure must replace the text that an earlier successful load may have left behind.
    EXPECT_STRNE(SOIL_last_result(), "Image loaded");
    // The outputs start at -1 each, so a sum of -3 shows that a refused file leaves the caller's
    // variables alone.
    EXPECT_EQ(w + h + ch, -3) << "outputs untouched";
    EXPECT_EQ(EngImageLoaderIsJpegFile(file.c_str()), 0);
  }
  // Which check refuses the headers: the pixel limit, or the bytes.
  struct Reason {
    std::string bytes;
    const char* reason;
  };
  // The two sizes lie on either side of the pixel limit: 16384 * 16384 is 268,435,456 pixels and
  // is refused for size, while 8000 * 8000 is 64,000,000, passes that check and then fails because
  // the file holds too few bytes for it.
  const Reason reasons[] = {
      {badinputs::BmpHeaderOnly(16384, 16384), "Image too large"},
      {badinputs::TgaHeaderOnly(16384, 16384), "Image too large"},
      {badinputs::GifHeaderOnly(16384, 16384), "Image too large"},
      {badinputs::BmpHeaderOnly(8000, 8000), "Image data ends early (truncated file)"},
      {badinputs::TgaHeaderOnly(8000, 8000), "Image data ends early (truncated file)"},
      {badinputs::GifHeaderOnly(8000, 8000), "Image data ends early (truncated file)"},
      {badinputs::PngHugeChunk(), "Image data ends early (truncated file)"},
      {badinputs::BmpUnknownCompression(), "Image data ends early (truncated file)"},
  };
  for (const Reason& r : reasons) {
    int w, h, ch;
    std::string file = Write("header.img", r.bytes);
    EXPECT_EQ(SOIL_load_OGL_texture_to_memory(file.c_str(), 4, 0, &w, &h, &ch), nullptr);
    EXPECT_STREQ(SOIL_last_result(), r.reason);
  }
  // The same headers with small sizes are fine pictures.
  for (const std::string& bytes : {badinputs::GifHeaderOnly(2, 1), badinputs::TgaHeaderOnly(1, 1) + "abcd",
                                   badinputs::BmpHeaderOnly(1, 1) + std::string(4, '\x20')}) {
    // Loading these shows that the refusals above came from the size or the missing data, not from
    // a header the decoder cannot read. The TGA and BMP get four bytes of pixel data added; the
    // GIF needs none.
    int w = 0, h = 0, ch = 0;
    std::string file = Write("small.img", bytes);
    unsigned char* img = SOIL_load_OGL_texture_to_memory(file.c_str(), 4, 0, &w, &h, &ch);
    EXPECT_NE(img, nullptr) << SOIL_last_result();
    EngFree(img, 0, "test");
  }
}

// The answer rests on the first two bytes, FF D8: a file with just those counts as a JPEG, and a
// PNG named picture.jpg does not.
TEST_F(ImageDecode, JpegContentTestLooksAtBytesNotNames) {
  std::string jpeg = imgfix::Jpeg(8, 8, 3, imgfix::Solid(8, 8, 3, 1, 2, 3));
  EXPECT_EQ(EngImageLoaderIsJpegFile(Write("photo.png", jpeg).c_str()), 1);
  // The start-of-image marker must open the file, as the JPEG reader wants.
  EXPECT_EQ(EngImageLoaderIsJpegFile(Write("filled.jpg", "\xFF\xFF" + jpeg).c_str()), 0);
  EXPECT_EQ(EngImageLoaderIsJpegFile(Write("marker.jpg", "\xFF\xD8").c_str()), 1);
  EXPECT_EQ(EngImageLoaderIsJpegFile(Write("picture.jpg", imgfix::Png(2, 2, 3, imgfix::Solid(2, 2, 3, 1))).c_str()),
            0);
  // A file too short for the marker, a missing file and a null name each give a plain 0.
  EXPECT_EQ(EngImageLoaderIsJpegFile(Write("tiny.jpg", "\xFF").c_str()), 0);
  EXPECT_EQ(EngImageLoaderIsJpegFile(dir.File("missing.jpg").c_str()), 0);
  EXPECT_EQ(EngImageLoaderIsJpegFile(nullptr), 0);
}

}  // namespace
