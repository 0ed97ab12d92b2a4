// The asset generator run again, with the build's inputs, into a fresh
// folder: it makes the same files as the build did, byte for byte, and
// fails cleanly when an input is missing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

const std::string kDir = QUOBE_RESOURCES;

// The files the provenance file lists under the generator's heading.
std::vector<std::string> GeneratedFiles(const std::string& provenance) {
  std::vector<std::string> files;
  size_t at = provenance.find("asset generator (tools/assetgen)");
  if (at == std::string::npos) return files;
  std::istringstream lines(provenance.substr(at));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("- ", 0) != 0) continue;
    size_t colon = line.find(": ");
    if (colon != std::string::npos) files.push_back(line.substr(2, colon - 2));
  }
  return files;
}

TEST(AssetGen, MakesTheSameBytesAgain) {
  testsupport::TempDir out;
  std::string log;
  ASSERT_EQ(0, testsupport::RunProgram(ASSETGEN, "--out " + out.Path() + " " + ASSETGEN_ARGS, 0, 0, &log)) << log;
  std::string provenance = testsupport::ReadFile(out.File("PROVENANCE.txt"));
  EXPECT_EQ(testsupport::ReadFile(kDir + "/PROVENANCE.txt"), provenance);
  std::vector<std::string> files = GeneratedFiles(provenance);
  EXPECT_GT(files.size(), 80u);
  for (const std::string& f : files) {
    std::string again = testsupport::ReadFile(out.File(f));
    ASSERT_FALSE(again.empty()) << f;
    EXPECT_TRUE(again == testsupport::ReadFile(kDir + "/" + f)) << f << " differs from the build's";
  }
  // No work files are left behind.
  EXPECT_FALSE(testsupport::FileExists(out.File(".assetgen-sixth repeat.mp3.wav")));
  EXPECT_FALSE(testsupport::FileExists(out.File(".assetgen-GameOver.mp3.wav")));
}

TEST(AssetGen, RefusesAMissingFontOrAMissingArgument) {
  testsupport::TempDir out;
  std::string log;
  EXPECT_EQ(1, testsupport::RunProgram(ASSETGEN,
                                       "--out " + out.Path() + " " + ASSETGEN_ARGS + " --font " + out.File("none.ttf"),
                                       0, 0, &log));
  EXPECT_TRUE(testsupport::Has(log, "cannot read the font")) << log;
  EXPECT_EQ(2, testsupport::RunProgram(ASSETGEN, "--out " + out.Path(), 0, 0, &log));
  EXPECT_TRUE(testsupport::Has(log, "usage:")) << log;
}

}  // namespace
