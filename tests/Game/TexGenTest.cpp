// The roll-frame cache: 350 frame files cut from the picture sheets cell by
// cell with the mask's alpha, in the data folder; files that are missing or
// damaged are made again, good ones are kept, and a failed write leaves
// nothing behind. The sheets here are made by the test with every pixel
// telling its sheet, cell and place; one run uses the game's own pictures.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "EngTga.h"
#include "GameSideFixture.h"
#include "TestSupport.h"
#include "TexGen.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// A pixel of sheet `s` at (x, y): red names the cell and the sheet's low
// bits, green the column and the sheet's high bit, blue the row.
unsigned char SheetRed(int s, int x, int y) { return static_cast<unsigned char>((y / 64 * 8 + x / 64) * 4 + (s & 3)); }
unsigned char SheetGreen(int s, int x) { return static_cast<unsigned char>(x % 64 * 3 + (s >> 2)); }
unsigned char SheetBlue(int y) { return static_cast<unsigned char>(y % 64 * 3 + 10); }
unsigned char MaskAlpha(int x, int y) { return static_cast<unsigned char>((x * 5 + y * 11) & 0xff); }

class RollCache : public GameSideTest {
 protected:
  void SetUp() override {
    GameSideTest::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof(cwd_)), nullptr);
    ASSERT_EQ(chdir(resources_.Path().c_str()), 0);
    rolls_ = data_folder_ + "/Rolls";
  }
  void TearDown() override {
    ASSERT_EQ(chdir(cwd_), 0);
    GameSideTest::TearDown();
  }

  // Sheets 00..05 (under their .jpg names; the loader goes by content) and
  // the mask, made by the test.
  static void MakeTestPictures() {
    for (int s = 0; s < 6; s++) {
      EngTga sheet(512, 512, 32, 0, 0, 0, 1);
      unsigned char* p = sheet.GetData();
      for (int y = 0; y < 512; y++)
        for (int x = 0; x < 512; x++, p += 4) {
          p[0] = SheetBlue(y);
          p[1] = SheetGreen(s, x);
          p[2] = SheetRed(s, x, y);
          p[3] = 255;
        }
      char name[16];
      snprintf(name, sizeof(name), "%02d.jpg", s);
      ASSERT_EQ(sheet.SaveToFile(name), 1);
    }
    EngTga mask(64, 64, 32, 0, 0, 0, 1);
    unsigned char* p = mask.GetData();
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++, p += 4) {
        p[0] = p[1] = p[2] = 200;
        p[3] = MaskAlpha(x, y);
      }
    ASSERT_EQ(mask.SaveToFile("RollAlpha64.tga"), 1);
  }

  std::string Frame(int colour, int frame) const {
    char name[32];
    snprintf(name, sizeof(name), "/Roll_%02d_%02d.tga", colour, frame);
    return rolls_ + name;
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    DIR* dir = opendir(rolls_.c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
    return names;
  }

  testsupport::TempDir resources_;
  char cwd_[1024];
  std::string rolls_;
};

TEST_F(RollCache, EveryFrameIsItsSheetCellWithTheMasksAlpha) {
  MakeTestPictures();
  ASSERT_EQ(TexGenDo(), 1) << LogText();
  EXPECT_STREQ(TexGenGetFilename(3, 7), Frame(3, 7).c_str());
  EXPECT_EQ(FolderEntries().size(), 350u);
  for (int c = 0; c < 10; c++) {
    for (int f = 0; f < 35; f++) {
      SCOPED_TRACE("colour " + std::to_string(c) + " frame " + std::to_string(f));
      std::string bytes = testsupport::ReadFile(Frame(c, f));
      ASSERT_EQ(bytes.size(), 16402u);
      const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
      // Uncompressed true colour, 64 x 64, 32 bits, the first row stored is
      // the bottom one.
      const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 32, 0};
      ASSERT_EQ(std::string(bytes, 0, 18), std::string(reinterpret_cast<const char*>(header), 18));
      const int k = 35 * c + f;
      const int sheet = k / 64, cell = k % 64;
      const int cx = cell % 8 * 64, cy = cell / 8 * 64;
      for (int y = 0; y < 64; y += 9) {
        for (int x = 0; x < 64; x += 7) {
          const unsigned char* p = b + 18 + ((63 - y) * 64 + x) * 4;
          ASSERT_EQ(p[2], SheetRed(sheet, cx + x, cy + y)) << x << "," << y;
          ASSERT_EQ(p[1], SheetGreen(sheet, cx + x)) << x << "," << y;
          ASSERT_EQ(p[0], SheetBlue(cy + y)) << x << "," << y;
          ASSERT_EQ(p[3], MaskAlpha(x, y)) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(RollCache, MissingAndDamagedFilesAreMadeAgainAndGoodOnesKept) {
  MakeTestPictures();
  ASSERT_EQ(TexGenDo(), 1) << LogText();
  const std::string first = testsupport::ReadFile(Frame(0, 0));
  const std::string middle = testsupport::ReadFile(Frame(4, 20));
  const std::string last = testsupport::ReadFile(Frame(9, 34));
  const std::string bad_header = testsupport::ReadFile(Frame(6, 6));
  // Missing, truncated, of the wrong kind, and one good file with a pixel
  // changed (which must stay as it is).
  unlink(Frame(0, 0).c_str());
  unlink(Frame(9, 34).c_str());
  testsupport::WriteFile(Frame(4, 20), middle.substr(0, 9000));
  std::string wrong_kind = bad_header;
  wrong_kind[2] = 10;
  testsupport::WriteFile(Frame(6, 6), wrong_kind);
  std::string changed = testsupport::ReadFile(Frame(2, 2));
  changed[100] = static_cast<char>(changed[100] ^ 0x55);
  testsupport::WriteFile(Frame(2, 2), changed);

  ASSERT_EQ(TexGenDo(), 1) << LogText();
  EXPECT_EQ(testsupport::ReadFile(Frame(0, 0)), first);
  EXPECT_EQ(testsupport::ReadFile(Frame(4, 20)), middle);
  EXPECT_EQ(testsupport::ReadFile(Frame(9, 34)), last);
  EXPECT_EQ(testsupport::ReadFile(Frame(6, 6)), bad_header);
  EXPECT_EQ(testsupport::ReadFile(Frame(2, 2)), changed) << "a good file is never made again";
  EXPECT_EQ(FolderEntries().size(), 350u);
}

TEST_F(RollCache, FailuresStopAndLeaveNothingHalfMade) {
  // No mask: nothing is made.
  MakeTestPictures();
  unlink("RollAlpha64.tga");
  EXPECT_EQ(TexGenDo(), 0);
  EXPECT_TRUE(LogHas("Could not load ball alpha texture")) << LogText();
  EXPECT_TRUE(FolderEntries().empty());

  // A mask without alpha is no mask.
  ResetLog();
  testsupport::WriteFile("RollAlpha64.tga", testsupport::ReadFile(std::string(QUOBE_RESOURCES_DIR) + "/Bottom.jpg"));
  EXPECT_EQ(TexGenDo(), 0);
  EXPECT_TRUE(LogHas("Could not load ball alpha texture")) << LogText();

  // A missing sheet stops at its first frame, keeping the frames before.
  ResetLog();
  MakeTestPictures();
  unlink("02.jpg");
  EXPECT_EQ(TexGenDo(), 0);
  EXPECT_TRUE(LogHas("Could not load roll sheet <02.jpg>")) << LogText();
  EXPECT_EQ(FolderEntries().size(), 128u) << "the cells of sheets 00 and 01";

  // A frame that cannot be written leaves no file (nor a temporary one).
  ResetLog();
  MakeTestPictures();
  testsupport::RemoveTree(rolls_);
  ASSERT_EQ(mkdir(rolls_.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(Frame(0, 0).c_str(), 0700), 0);
  EXPECT_EQ(TexGenDo(), 0);
  EXPECT_TRUE(LogHas("Could not save roll texture")) << LogText();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Roll_00_00.tga"});
}

TEST_F(RollCache, TheGamesOwnPicturesMakeRoundBalls) {
  for (const char* name : {"00.jpg", "01.jpg", "02.jpg", "03.jpg", "04.jpg", "05.jpg", "RollAlpha64.tga"}) {
    testsupport::WriteFile(name, testsupport::ReadFile(std::string(QUOBE_RESOURCES_DIR) + "/" + name));
  }
  ASSERT_EQ(TexGenDo(), 1) << LogText();
  EXPECT_EQ(FolderEntries().size(), 350u);
  for (int c = 0; c < 10; c++) {
    EXPECT_EQ(TexGenIsFrameFileGood(Frame(c, 17).c_str()), 1);
    std::string bytes = testsupport::ReadFile(Frame(c, 17));
    auto alpha = [&](int x, int y) { return static_cast<unsigned char>(bytes[18 + ((63 - y) * 64 + x) * 4 + 3]); };
    EXPECT_EQ(alpha(0, 0), 0) << "a corner is clear";
    EXPECT_EQ(alpha(32, 32), 255) << "the middle is solid";
  }
}

}  // namespace
