// The modules record and the picture-file hook: exact name matching, the
// game's answers, the extra callback, and the hook seen from a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngMisc.h"
#include "EngPicture.h"
#include "GraphicsTestSupport.h"
#include "Modules.h"

using testsupport::LogHas;

namespace {

// Callbacks are plain functions with no context argument, so what they record and what they answer
// lives at file level, and SetUp must reset it for each test.
std::vector<int> items_asked;
const char* item_answer = nullptr;

// Notes the query before answering, so a test can check both which item was asked for and how
// often. The answer is handed back as it stands, null included.
const char* ItemFilename(ModulesItem item) {
  items_asked.push_back(static_cast<int>(item));
  return item_answer;
}

struct ExtraCall {
  std::string folder, file;
  int size;
};
std::vector<ExtraCall> extra_calls;
char extra_result = 0;

// A null folder is stored as "(null)" because a std::string can't be built from a null pointer.
// The output is written only when the answer is 1, so a refusal leaves the caller's buffer as it
// was.
char ExtraHook(const char* folder, const char* file, char* out, int size) {
  extra_calls.push_back({folder ? folder : "(null)", file, size});
  if (extra_result) EngSafeStrcpy(out, "extra/answer.png", static_cast<size_t>(size));
  return extra_result;
}

class ModulesTest : public GraphicsUnitTest {
 protected:
  // The base runs first for a fresh log. The module's record and callbacks are globals that
  // outlive a test, so they are put back to the state before any setup.
  void SetUp() override {
    GraphicsUnitTest::SetUp();
    mwm_user_mod = UserModule{};
    mwm_get_item_filename_cb = nullptr;
    modules_extra_eng_pic_file_overwrite_cb = nullptr;
    items_asked.clear();
    extra_calls.clear();
    item_answer = nullptr;
    extra_result = 0;
  }
  // Takes the hook off the pictures too, so that pictures in later tests don't reach this file's
  // callbacks.
  void TearDown() override {
    EngPicture_SetTextureFileOverwriteCB(nullptr);
    mwm_get_item_filename_cb = nullptr;
    modules_extra_eng_pic_file_overwrite_cb = nullptr;
    GraphicsUnitTest::TearDown();
  }
  // Calls the hook with a buffer full of 'z', so an output the hook never wrote comes back as a
  // run of 'z' and not as an empty string. strnlen stops at the size, so a missing terminator
  // can't run the read past it.
  char Hook(const char* file, std::string* out, int size = 64) {
    std::vector<char> buffer(static_cast<size_t>(size) + 8, 'z');
    char result = ModulesEngPictureTextureFileOverwriteCB("folder", file, buffer.data(), size);
    *out = std::string(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(size)));
    return result;
  }
};

TEST_F(ModulesTest, SetupCopiesTheRecordAndStoresTheCallback) {
  UserModule record{};
  record.file_mode = 1;
  record.device_choice = 1;
  record.title_area[3] = 7.5f;
  EXPECT_EQ(mwm_user_mod.setup, 0);
  EXPECT_EQ(ModulesSetup(&record, ItemFilename), 1);
  EXPECT_EQ(record.setup, 0);
  EXPECT_EQ(mwm_user_mod.setup, 1);
  EXPECT_EQ(mwm_user_mod.file_mode, 1);
  EXPECT_EQ(mwm_user_mod.device_choice, 1);
  EXPECT_EQ(mwm_user_mod.title_area[3], 7.5f);
  EXPECT_EQ(mwm_get_item_filename_cb, ItemFilename);
  // A null record leaves the copy; a null callback is stored.
  EXPECT_EQ(ModulesSetup(nullptr, nullptr), 1);
  EXPECT_EQ(mwm_user_mod.file_mode, 1);
  EXPECT_EQ(mwm_get_item_filename_cb, nullptr);
}

TEST_F(ModulesTest, HookMatchesTheEngineNamesExactly) {
  std::string out;
  EXPECT_EQ(Hook("BrenkRing.png", &out), 0);
  EXPECT_TRUE(LogHas("CBs not setup"));

  ModulesSetup(nullptr, ItemFilename);
  item_answer = "Game/Ring.png";
  const std::vector<std::pair<const char*, int>> known = {
      {"BrenkRing.png", 10}, {"BkText.png", 11}, {"TexEffects1.png", 12}, {"Misc.png", 13}, {"MenuBg.jpg", 14}};
  for (const auto& k : known) {
    // Cleared for each name, so the comparison below proves exactly one query per call.
    items_asked.clear();
    EXPECT_EQ(Hook(k.first, &out), 1) << k.first;
    EXPECT_EQ(items_asked, std::vector<int>{k.second}) << k.first;
    EXPECT_EQ(out, "Game/Ring.png");
  }

  // Other letter case, other names, a path in front: unmatched.
  for (const char* name : {"brenkring.png", "BRENKRING.PNG", "BrenkRing.PNG", "BrenkRing.png ", "x/BrenkRing.png",
                           "MenuBg.jpeg", ""}) {
    // A fresh log for each name, so a message from an earlier round can't satisfy the check. The
    // angle brackets in the message make the trailing space and the empty name visible.
    DebugResetForTests();
    items_asked.clear();
    EXPECT_EQ(Hook(name, &out), 0) << name;
    EXPECT_TRUE(items_asked.empty()) << name;
    EXPECT_TRUE(LogHas(std::string("Unexpected file <") + name + ">")) << name;
  }

  // The answer is cut to the output's size.
  item_answer = "a-rather-long-file-name.png";
  // Size 8 leaves seven characters and the terminator: "a-rathe".
  EXPECT_EQ(Hook("Misc.png", &out, 8), 1);
  EXPECT_EQ(out, "a-rathe");
}

TEST_F(ModulesTest, NullAnswerGivesAnEmptyNameAndOne) {
  ModulesSetup(nullptr, ItemFilename);
  item_answer = nullptr;
  std::string out = "unchanged";
  EXPECT_EQ(Hook("BkText.png", &out), 1);
  // An empty result means the hook wrote a terminator at the front; an untouched buffer would give
  // 64 times 'z'.
  EXPECT_EQ(out, "");
}

TEST_F(ModulesTest, ExtraCallbackOnlyOnAMismatch) {
  ModulesSetup(nullptr, ItemFilename);
  item_answer = "mine.png";
  ModulesSetEngPictureTextureFileOverwriteCB(ExtraHook);
  // A null extra never clears the stored one.
  ModulesSetEngPictureTextureFileOverwriteCB(nullptr);
  EXPECT_EQ(modules_extra_eng_pic_file_overwrite_cb, ExtraHook);

  std::string out;
  EXPECT_EQ(Hook("TexEffects1.png", &out), 1);
  EXPECT_TRUE(extra_calls.empty());
  EXPECT_EQ(out, "mine.png");

  extra_result = 1;
  EXPECT_EQ(Hook("Other.png", &out, 40), 1);
  ASSERT_EQ(extra_calls.size(), 1u);
  EXPECT_EQ(extra_calls[0].folder, "folder");
  EXPECT_EQ(extra_calls[0].file, "Other.png");
  EXPECT_EQ(extra_calls[0].size, 40);
  EXPECT_EQ(out, "extra/answer.png");
  // The extra callback answered 1, so the name counts as handled and isn't logged.
  EXPECT_FALSE(LogHas("Unexpected file"));

  extra_result = 0;
  EXPECT_EQ(Hook("brenkring.png", &out), 0);
  // Two calls in all, counting the one for Other.png: the extra is asked again, and its 0 lets the
  // name go on to the log.
  EXPECT_EQ(extra_calls.size(), 2u);
  EXPECT_TRUE(LogHas("Unexpected file <brenkring.png>"));
}

// Through a picture: the hook is installed for all pictures, a null answer
// fails the texture, and an unmatched name fails it too.
TEST_F(ModulesTest, PicturesAskTheHookForTheirTextures) {
  ModulesSetup(nullptr, ItemFilename);
  item_answer = nullptr;
  ModulesSetEngPictureTextureFileOverwriteCB(nullptr);
  Write("p.ttx",
        R"({"Textures":[{"Path":"","Filename":"BrenkRing.png"},{"Path":"","Filename":"brenkring.png"}],
            "Sets":[{"Name":"","Stages":[
              {"TexNum":0,"Show":1,"Alpha Level":1,"Alpha Throb On":0,"Alpha Throb Min Level":0,
               "Alpha Throb Speed":0.5,"Alpha Throb Mult":1},
              {"TexNum":1,"Show":1,"Alpha Level":1,"Alpha Throb On":0,"Alpha Throb Min Level":0,
               "Alpha Throb Speed":0.5,"Alpha Throb Mult":1}]}]})");
  EngPicture picture;
  ASSERT_EQ(picture.LoadFromFile(dir.Path().c_str(), "p", 1, 0), 1);
  EXPECT_EQ(picture.CreateGraphics(), 0);
  // Only the first name matches, so the second never reaches ItemFilename. Its messages below also
  // show that the first failure doesn't stop the second texture from being tried.
  EXPECT_EQ(items_asked, std::vector<int>{10});
  EXPECT_TRUE(LogHas("No file returned for <BrenkRing.png>"));
  EXPECT_TRUE(LogHas("Unexpected file <brenkring.png>"));
  EXPECT_TRUE(LogHas("No file returned for <brenkring.png>"));
  // Still 1 although CreateGraphics returned 0, so this flag doesn't tell whether the textures
  // loaded.
  EXPECT_EQ(picture.AreGraphicsCreated(), 1);
}

}  // namespace
