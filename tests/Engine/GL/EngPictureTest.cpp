// Picture sets without a display: the ".ttx" file and its edge cases, saving
// and loading again, the editing operations, the textures a picture asks for,
// the tick maths at fixed clock steps and the blend-type table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngMisc.h"
#include "EngPicture.h"
#include "EngRandom.h"
#include "GraphicsTestSupport.h"

using testsupport::LogCount;
using testsupport::LogHas;

namespace {

// The ordered form keeps keys in the order they were added, so a dumped document lists them as the
// builders below wrote them. A braced list whose elements are all pairs starting with a string
// becomes an object, other lists become arrays; the builders rely on this.
typedef nlohmann::ordered_json J;

// A stage with every required key and a usable texture-coordinate set-up.
J BaseStage(double tex_num = 0) {
  // The texture number is a double so that a test can put a fraction such as 2.5 in the file.
  // Tests change single keys of the returned copy, which leaves other stages as they were.
  return J{{"TexNum", tex_num},
           {"Show", 1},
           {"Alpha Level", 1},
           {"Alpha Throb On", 0},
           {"Alpha Throb Min Level", 0},
           {"Alpha Throb Speed", 0.5},
           {"Alpha Throb Mult", 1},
           {"TC Default", 1},
           {"TC Tile", {1, 1}}};
}

// Only the required keys.
J RequiredOnlyStage() {
  // Show, TC Default and TC Tile are left out, so the loader has to fall back to its defaults for
  // them. The numbers differ from each other where they can, so that two swapped keys would show
  // up in the checks.
  return J{{"TexNum", 0},
           {"Alpha Level", 0.75},
           {"Alpha Throb On", 1},
           {"Alpha Throb Min Level", 0.25},
           {"Alpha Throb Speed", 2},
           {"Alpha Throb Mult", 3}};
}

// Names run from T0.png upwards, so a file name in a log or in the hook's list tells the texture
// index. The folder is left empty, which makes the picture's own path apply.
J Textures(int count) {
  J list = J::array();
  for (int i = 0; i < count; i++) list.push_back(J{{"Path", ""}, {"Filename", "T" + std::to_string(i) + ".png"}});
  return list;
}

// Takes a finished JSON array of stages and wraps it in a one-element list of sets. With the empty
// default name the loader makes up a name from the set's index.
J OneSetOf(const J& stages, const std::string& name = "") { return J::array({J{{"Name", name}, {"Stages", stages}}}); }
// (A list, never one J copied: {stage} alone would copy the stage.)
J OneSet(std::initializer_list<J> stages, const std::string& name = "") {
  J list = J::array();
  for (const J& s : stages) list.push_back(s);
  return OneSetOf(list, name);
}

// With the default of one texture, 0 is the only TexNum in range; a test that needs higher numbers
// must ask for more textures. The draw area equals the one a cleared picture has, so a test about
// the area has to replace it.
J Document(const J& sets, int textures = 1) {
  return J{{"Draw Area", {0, 0, 640, 480}}, {"Textures", Textures(textures)}, {"Sets", sets}};
}

// Fixture for the tests that need a picture, a folder for files and a readable log. It fixes the
// clock and the tick length, both global, so that results depend on the numbers in the test and
// not on real time.
class PictureTest : public GraphicsUnitTest {
 protected:
  void SetUp() override {
    GraphicsUnitTest::SetUp();
    // New sets take their stage start time from this clock, which is why the tests expect starts
    // at exactly 100.0.
    eng_main_current_time.store(100.0);
    // Despite its name the variable holds the seconds of one tick: with 0.1 here, Tick(1.0f)
    // advances the motions by 0.1 s.
    eng_main_frames_per_second = 0.1f;
    // The hook is global, so one left by another test would change which texture files are looked
    // for.
    EngPicture_SetTextureFileOverwriteCB(nullptr);
  }
  // Undoes the global settings before the base class takes down its own part, the reverse of
  // SetUp. The clock is not put back, since SetUp stores it anew for each test of this fixture.
  void TearDown() override {
    EngPicture_SetTextureFileOverwriteCB(nullptr);
    eng_main_frames_per_second = 1.0f / 60.0f;
    GraphicsUnitTest::TearDown();
  }

  // Writes the document as "<name>.ttx" in the test folder and loads it.
  char Load(EngPicture& picture, const J& document, const std::string& name = "pic") {
    // The 1 in the load call makes the loader add ".ttx" to the name, so the name goes in without
    // it while the file is written with it. The last argument, 0, lets a missing file be logged.
    Write(name + ".ttx", document.dump());
    return picture.LoadFromFile(dir.Path().c_str(), name.c_str(), 1, 0);
  }
  // Same as Load, but for raw text that a J could not hold, such as JSON cut off in the middle.
  char LoadText(EngPicture& picture, const std::string& text, const std::string& name = "pic") {
    Write(name + ".ttx", text);
    return picture.LoadFromFile(dir.Path().c_str(), name.c_str(), 1, 0);
  }

  // Goes through the checked lookups. The null test on the set keeps GetStage from being called
  // with null, which would add a "Bad parameters." message to the log. Callers use the result
  // without checking it, so they must ask only for stages that exist.
  static EngPictureStage* Stage(EngPicture& picture, int set, int stage) {
    EngPictureSet* s = picture.GetSet(set);
    return s ? picture.GetStage(s, stage) : nullptr;
  }

  // The tolerance suits values around 1. For pixel sizes in the hundreds it means an exact match,
  // because neighbouring floats near 640 are already about 0.00006 apart.
  static void ExpectArea(const Dimension& d, float x, float y, float w, float h) {
    EXPECT_NEAR(d.x, x, 1e-6);
    EXPECT_NEAR(d.y, y, 1e-6);
    EXPECT_NEAR(d.width, w, 1e-6);
    EXPECT_NEAR(d.height, h, 1e-6);
  }
  // The state expected after a failed load: no sets, no textures, and the default draw area
  // instead of that of an earlier file.
  static void ExpectEmpty(EngPicture& picture) {
    EXPECT_EQ(picture.GetNumSets(), 0);
    EXPECT_EQ(picture.GetNumTextures(), 0);
    ExpectArea(*picture.GetDrawArea(), 0, 0, 640, 480);
  }
};

// ---- The picture-set file ------------------------------------------------------------------------

struct LoadCase {
  // One row of the table in FileEdgeCases. Each text in logs must occur somewhere in the log,
  // though other messages may be there too. The check runs only when the load is expected to
  // succeed, so failing rows pass null.
  const char* what;
  J document;
  char ok;
  std::vector<std::string> logs;
  std::function<void(EngPicture&)> check;
};

// Builds a table of documents first and runs them all in the loop at the end. A new case needs
// only another row. Rows hold copies of their document, so changing a variable after push_back
// does not alter the rows already added.
TEST_F(PictureTest, FileEdgeCases) {
  J layered = J::array({BaseStage(), BaseStage()});
  std::vector<LoadCase> cases;

  // A missing Draw Area is logged but does not stop the load, and the absent Textures list does
  // not stop it either.
  cases.push_back({"empty sets load and leave the draw area at its default when missing",
                   J{{"Sets", J::array()}},
                   1,
                   {"json::Exception <Draw Area> <Object member not found: Draw Area>"},
                   [](EngPicture& p) {
                     EXPECT_EQ(p.GetNumSets(), 0);
                     ExpectArea(*p.GetDrawArea(), 0, 0, 640, 480);
                   }});

  {
    // One set with two stages stands against three layers, so the counts tell which list was read:
    // 1 set means Sets, 3 would mean Layers.
    J d = Document(OneSet({BaseStage(), BaseStage()}, "Front"));
    d["Draw Area"] = {10, 20, 300, 200};
    J layer = BaseStage();
    layer["Name"] = "Layer";
    d["Layers"] = J::array({layer, layer, layer});
    cases.push_back({"both Sets and Layers: only Sets is read", d, 1, {}, [](EngPicture& p) {
                       ASSERT_EQ(p.GetNumSets(), 1);
                       EXPECT_STREQ(p.GetSet(0)->name, "Front");
                       EXPECT_EQ(p.GetNumStages(p.GetSet(0)), 2);
                       ExpectArea(*p.GetDrawArea(), 10, 20, 300, 200);
                     }});
  }

  {
    // The first layer carries Alpha Times so that the check can tell ignored times from absent
    // ones: had they been read, set 0 would show 1, 2, 3, 4 in place of zeros.
    J first = BaseStage();
    first["Name"] = "";
    first["Alpha Times"] = {1, 2, 3, 4};
    J second = BaseStage();
    second["Name"] = "";
    J third = BaseStage();
    third["Name"] = "Back";
    J d = {{"Draw Area", {0, 0, 640, 480}}, {"Textures", Textures(1)}, {"Layers", J::array({first, second, third})}};
    cases.push_back({"layers only: one single-stage set each, no alpha times", d, 1, {}, [](EngPicture& p) {
                       ASSERT_EQ(p.GetNumSets(), 3);
                       // An empty layer name is replaced by "Layer" and the index, while a given
                       // name such as "Back" is kept.
                       EXPECT_STREQ(p.GetSet(0)->name, "Layer 0");
                       EXPECT_STREQ(p.GetSet(1)->name, "Layer 1");
                       EXPECT_STREQ(p.GetSet(2)->name, "Back");
                       for (int i = 0; i < 3; i++) {
                         EXPECT_EQ(p.GetNumStages(p.GetSet(i)), 1);
                         for (float t : p.GetSet(i)->stages[0].alpha.times) EXPECT_EQ(t, 0.0f);
                       }
                     }});
  }

  // The message holds "pic", the name given to the loader, and not "pic.ttx", the file that was
  // opened.
  cases.push_back({"neither Sets nor Layers fails with the name as passed",
                   J{{"Draw Area", {0, 0, 640, 480}}, {"Textures", Textures(1)}},
                   0,
                   {"Needed elements not found file [pic]"},
                   nullptr});

  {
    J stages = J::array();
    // With three textures the valid numbers are 0 to 2. 2.5 goes to 2, 1.5 to 1 and -0.5 to 0,
    // since halves move toward zero. 2.6 rounds to 3, which is out of range and becomes -1, as do
    // 7, -1 and -2.
    for (double t : {2.5, -0.5, 7.0, -2.0, -1.0, 1.5, 2.6, 0.4}) stages.push_back(BaseStage(t));
    cases.push_back({"TexNum rounds half toward zero; out of range becomes -1", Document(OneSetOf(stages), 3), 1, {},
                     [](EngPicture& p) {
                       const int expected[] = {2, 0, -1, -1, -1, 1, -1, 0};
                       for (int i = 0; i < 8; i++) EXPECT_EQ(Stage(p, 0, i)->tex_num, expected[i]) << i;
                     }});
  }

  {
    // 5 and -1 lie just outside the accepted range and 4 is its top value. The rotation keys are
    // there to show that reading goes on after the bad type: the third of the RotValues, 30, must
    // arrive as the speed.
    J a = BaseStage(), b = BaseStage(), c = BaseStage();
    a["Trans Type"] = 5;
    a["RotFlags"] = {1, 2};
    b["Trans Type"] = -1;
    b["RotValues"] = {10, 20, 30, 40};
    c["Trans Type"] = 4;
    cases.push_back({"a bad Trans Type is logged and becomes 0; the stage is still read",
                     Document(OneSet({a, b, c})),
                     1,
                     {"Invalid trans type 5.", "Invalid trans type -1."},
                     [](EngPicture& p) {
                       EXPECT_EQ(Stage(p, 0, 0)->pos.trans_type, 0);
                       EXPECT_EQ(Stage(p, 0, 0)->rot.on, 1);
                       EXPECT_EQ(Stage(p, 0, 0)->rot.type, 2);
                       EXPECT_EQ(Stage(p, 0, 1)->pos.trans_type, 0);
                       EXPECT_EQ(Stage(p, 0, 1)->rot.speed, 30.0f);
                       EXPECT_EQ(Stage(p, 0, 2)->pos.trans_type, 4);
                     }});
  }

  // Each required key is removed in turn, and only from the second stage, so a good first stage
  // must not be enough to let the load succeed or to leave half a picture behind.
  for (const char* key : {"TexNum", "Alpha Level", "Alpha Throb On", "Alpha Throb Min Level", "Alpha Throb Speed",
                          "Alpha Throb Mult"}) {
    J stage = BaseStage();
    stage.erase(key);
    cases.push_back({"a missing required key fails the whole load",
                     Document(OneSet({BaseStage(), stage})),
                     0,
                     {std::string("json::Exception <Object member not found: ") + key + ">"},
                     nullptr});
  }

  {
    // Wrong types in required places end the load just as missing keys do. The rows cover a text
    // for a number, a number for a stage, and the texture and set keys that have no default.
    J stage = BaseStage();
    stage["Alpha Throb Speed"] = "fast";
    cases.push_back(
        {"a required key of the wrong type", Document(OneSet({stage})), 0, {"json::Exception <Bad cast>"}, nullptr});
    cases.push_back({"a stage that is not an object", Document(OneSet({BaseStage(), 3})), 0,
                     {"json::Exception <Bad cast>"}, nullptr});
    cases.push_back({"a set without Stages", Document(J::array({J{{"Name", "x"}}})), 0,
                     {"json::Exception <Object member not found: Stages>"}, nullptr});
    cases.push_back({"a set without Name", Document(J::array({J{{"Stages", J::array({BaseStage()})}}})), 0,
                     {"json::Exception <Object member not found: Name>"}, nullptr});
    // The document is used for two rows with different texture lists. The first row already holds
    // its own copy when the list is replaced.
    J d = Document(OneSet({BaseStage()}));
    d["Textures"] = J::array({J{{"Path", ""}}});
    cases.push_back({"a texture without Filename", d, 0, {"json::Exception <Object member not found: Filename>"},
                     nullptr});
    d["Textures"] = J::array({J{{"Path", 5}, {"Filename", "a.png"}}});
    cases.push_back({"a texture Path that is not text", d, 0, {"json::Exception <Bad cast>"}, nullptr});
  }

  {
    J stage = BaseStage();
    // Unlike the six required keys, a missing Show is only logged and taken as 0, so the stage
    // loads but is not visible.
    stage.erase("Show");
    cases.push_back({"a stage without Show is hidden", Document(OneSet({stage})), 1,
                     {"json::Exception <Show> <Object member not found: Show>"},
                     [](EngPicture& p) { EXPECT_EQ(Stage(p, 0, 0)->alpha.show, 0); }});
  }

  // These defaults are not those of AddStage. A loaded stage that lacks the keys is hidden and has
  // speed factors and tile of 0, while a stage made by AddStage is shown and has 1 there. Only the
  // main area defaults to the full 0, 0, 1, 1 in both.
  cases.push_back(
      {"defaults of the helper-read keys (TC Tile 0, 0)", Document(OneSet({RequiredOnlyStage()})), 1,
       {"<Locks> <Object member not found: Locks>", "<TC Tile> <Object member not found: TC Tile>"},
       [](EngPicture& p) {
         const EngPictureStage* s = Stage(p, 0, 0);
         for (char lock : s->locks) EXPECT_EQ(lock, 0);
         ExpectArea(s->pos.main_area, 0, 0, 1, 1);
         EXPECT_EQ(s->pos.trans_type, 0);
         EXPECT_EQ(s->pos.trans_speed, 0.0f);
         EXPECT_EQ(s->pos.trans_speed_mult, 0.0f);
         ExpectArea(s->pos.end_area, 0, 0, 0, 0);
         ExpectArea(s->pos.random_area, 0, 0, 0, 0);
         EXPECT_EQ(s->rot.on, 0);
         EXPECT_EQ(s->rot.speed_mult, 0.0f);
         EXPECT_EQ(s->alpha.show, 0);
         EXPECT_EQ(s->alpha.blend_type, 0);
         for (float t : s->alpha.times) EXPECT_EQ(t, 0.0f);
         EXPECT_FLOAT_EQ(s->alpha.level, 0.75f);
         EXPECT_EQ(s->alpha.throb_on, 1);
         EXPECT_FLOAT_EQ(s->alpha.throb_min_level, 0.25f);
         EXPECT_FLOAT_EQ(s->alpha.throb_speed, 2.0f);
         EXPECT_FLOAT_EQ(s->alpha.throb_mult, 3.0f);
         EXPECT_EQ(s->tc.default_flag, 0);
         EXPECT_EQ(s->tc.tile.x, 0.0f);
         EXPECT_EQ(s->tc.tile.y, 0.0f);
         EXPECT_EQ(s->tc.move, 0);
         EXPECT_EQ(s->vars.tex_coords.right, 0.0f);
       }});

  {
    J stage = RequiredOnlyStage();
    // With the default flag on, the coordinates run from 0 to the tile size. The missing tile
    // counts as 0, 0, so right and bottom come out as 0 too.
    stage["TC Default"] = 1;
    cases.push_back({"TC Default without TC Tile gives the coordinates 0, 0, 0, 0", Document(OneSet({stage})), 1, {},
                     [](EngPicture& p) {
                       const TexCoords& c = Stage(p, 0, 0)->vars.tex_coords;
                       EXPECT_EQ(c.left, 0.0f);
                       EXPECT_EQ(c.top, 0.0f);
                       EXPECT_EQ(c.right, 0.0f);
                       EXPECT_EQ(c.bottom, 0.0f);
                     }});
  }

  {
    J stage = BaseStage();
    // Six values for four locks: the first four are stored and the rest dropped.
    stage["Locks"] = {1, 2, 3, 4, 5, 6};
    // Only x is given. It is taken as 0.5, and y, width and height keep their defaults 0, 1 and 1.
    stage["Main Area"] = J::array({0.5});
    stage["Trans Random Area"] = {0.1, 0.2, 0.3, 0.4};
    stage["TC TC"] = {0.1, 0.2, 0.3, 0.4};
    stage["TC Default"] = 0;
    // The show flag is stored in a char, so 300 wraps to 300 - 256 = 44, which still counts as
    // set.
    stage["Show"] = 300;
    // Numbers for char fields are cut toward zero and not rounded: 2.9 gives 2, and -0.7 gives 0,
    // which is a valid transition type. TexNum is treated differently, as it is rounded.
    stage["Alpha Blend Type"] = 2.9;
    stage["Trans Type"] = -0.7;
    stage["Unknown Key"] = {{"anything", 1}};
    cases.push_back({"longer and shorter arrays, numbers into chars, unknown keys", Document(OneSet({stage})), 1,
                     {"Error during parse."}, [](EngPicture& p) {
                       const EngPictureStage* s = Stage(p, 0, 0);
                       EXPECT_EQ(s->locks[0], 1);
                       EXPECT_EQ(s->locks[3], 4);
                       ExpectArea(s->pos.main_area, 0.5f, 0, 1, 1);
                       ExpectArea(s->pos.random_area, 0.1f, 0.2f, 0.3f, 0.4f);
                       EXPECT_FLOAT_EQ(s->vars.tex_coords.left, 0.1f);
                       EXPECT_FLOAT_EQ(s->vars.tex_coords.bottom, 0.4f);
                       EXPECT_EQ(s->alpha.show, 44);
                       EXPECT_EQ(s->alpha.blend_type, 2);
                       EXPECT_EQ(s->pos.trans_type, 0);
                     }});
  }

  {
    // The names are longer than their buffers. The kept lengths 31, 511 and 63 are one less than
    // 32, 512 and 64, which leaves room for the terminating zero. The second set has no name and
    // gets its index, giving "Set 1".
    J d = Document(J::array({J{{"Name", std::string(40, 'N')}, {"Stages", J::array({BaseStage()})}},
                             J{{"Name", ""}, {"Stages", J::array({BaseStage()})}}}));
    d["Textures"] = J::array({J{{"Path", std::string(600, 'p')}, {"Filename", std::string(100, 'f')}}});
    cases.push_back({"long texts are cut; an empty set name gives Set %d", d, 1, {}, [](EngPicture& p) {
                       EXPECT_EQ(std::string(p.GetSet(0)->name), std::string(31, 'N'));
                       EXPECT_STREQ(p.GetSet(1)->name, "Set 1");
                       EXPECT_EQ(std::string(p.GetTexture(0)->path), std::string(511, 'p'));
                       EXPECT_EQ(std::string(p.GetTexture(0)->filename), std::string(63, 'f'));
                       // Loading fills in names only; the texture itself stays null until
                       // CreateGraphics.
                       EXPECT_EQ(p.GetTexture(0)->texture, nullptr);
                     }});
  }

  {
    // A number and an object stand where lists are expected. Having the wrong kind of value for
    // Sets is not the same as having no Sets key, which fails the load.
    J d = {{"Draw Area", {0, 0, 640, 480}}, {"Textures", 5}, {"Sets", J::object()}};
    cases.push_back({"Textures and Sets that are not arrays count as empty", d, 1, {}, [](EngPicture& p) {
                       EXPECT_EQ(p.GetNumTextures(), 0);
                       EXPECT_EQ(p.GetNumSets(), 0);
                     }});
  }

  // Only the start of the message is checked, so this row fixes that an exception is reported but
  // not its wording.
  cases.push_back({"a top level that is not an object", J::array({1, 2}), 0, {"json::Exception <"}, nullptr});

  for (const LoadCase& c : cases) {
    // The rows share the same expectation lines, so the trace is what names the failing row in the
    // output.
    SCOPED_TRACE(c.what);
    DebugResetForTests();
    EngPicture picture;
    // A failed load also clears what an earlier load left.
    ASSERT_EQ(Load(picture, Document(OneSet({BaseStage(), BaseStage()})), "earlier"), 1);
    EXPECT_EQ(Load(picture, c.document), c.ok);
    for (const std::string& text : c.logs) EXPECT_TRUE(LogHas(text)) << text;
    // Checks read sets and stages straight away, so they must not run for rows where the load is
    // meant to fail and the picture is empty.
    if (c.ok && c.check) c.check(picture);
    if (!c.ok) ExpectEmpty(picture);
  }
}

// Covers how the folder, the name and the two flags combine. The first flag adds the extension:
// the file "plain" is found with 0, while with 1 the loader looks for "plain.ttx" and fails.
TEST_F(PictureTest, FileNamesAndMissingFiles) {
  EngPicture picture;
  Write("plain", Document(OneSet({BaseStage()})).dump());
  EXPECT_EQ(picture.LoadFromFile(dir.Path().c_str(), "plain", 0, 0), 1);
  EXPECT_STREQ(picture.GetPath(), dir.Path().c_str());

  EXPECT_EQ(picture.LoadFromFile(dir.Path().c_str(), "plain", 1, 0), 0);
  EXPECT_TRUE(LogHas("File not found <" + dir.Path() + "/plain.ttx>"));

  DebugResetForTests();
  // With the last argument at 1 a missing file still returns 0 but leaves no message, for callers
  // to whom the file is optional.
  EXPECT_EQ(picture.LoadFromFile(dir.Path().c_str(), "missing", 1, 1), 0);
  EXPECT_EQ(DebugGetNumMessages(), 0);

  // Without a path the name is taken as it is.
  EXPECT_EQ(picture.LoadFromFile(nullptr, dir.File("plain").c_str(), 0, 0), 1);

  // The cast gives both list elements the same type, which the loop needs. The picture still holds
  // the set loaded above when the empty name comes in, so ExpectEmpty also shows that a refused
  // name clears old contents.
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    DebugResetForTests();
    EXPECT_EQ(picture.LoadFromFile(dir.Path().c_str(), name, 1, 0), 0);
    EXPECT_TRUE(LogHas("No filename"));
    ExpectEmpty(picture);
  }

  // A name that fills the whole buffer is cut, never overflowed.
  std::string huge(2000, 'x');
  // Only the first 200 characters are compared, so the test does not depend on where exactly the
  // long name is cut.
  EXPECT_EQ(picture.LoadFromFile(nullptr, huge.c_str(), 1, 0), 0);
  EXPECT_TRUE(LogHas("File not found <" + std::string(200, 'x')));

  // Not JSON at all.
  EXPECT_EQ(LoadText(picture, "{\"Sets\": [", "broken"), 0);
  ExpectEmpty(picture);
}

TEST_F(PictureTest, SetPathKeepsAtMost512Characters) {
  EngPicture picture;
  // One string at the limit and one just over it. The longer one is refused as a whole and the
  // former path stays, unlike the texture paths in a file, which are shortened.
  std::string p512(512, 'a'), p513(513, 'b');
  EXPECT_EQ(picture.SetPath(p512.c_str()), 1);
  EXPECT_EQ(picture.GetPath(), p512);
  EXPECT_EQ(picture.SetPath(p513.c_str()), 0);
  EXPECT_TRUE(LogHas("Path too long"));
  EXPECT_EQ(picture.GetPath(), p512);
  // The picture's own path handed back to it.
  EXPECT_EQ(picture.SetPath(picture.GetPath()), 1);
  EXPECT_EQ(picture.GetPath(), p512);
  EXPECT_EQ(picture.SetPath(""), 1);
  EXPECT_EQ(picture.GetPath(), nullptr);
  // A real path is set first so that the null that follows has something to clear. Null and the
  // empty string both lead to GetPath returning null.
  EXPECT_EQ(picture.SetPath("x"), 1);
  EXPECT_EQ(picture.SetPath(nullptr), 1);
  EXPECT_EQ(picture.GetPath(), nullptr);
}

// ---- Saving and loading again ------------------------------------------------------------------

static void ExpectSameStage(const EngPictureStage& a, const EngPictureStage& b) {
  // Compares every setting exactly, floats included, so the text written must be precise enough to
  // give back the same float. The run-time vars are not compared. A new saved field has to be
  // added here by hand, or its loss would go unnoticed.
  EXPECT_EQ(a.tex_num, b.tex_num);
  for (int i = 0; i < 4; i++) EXPECT_EQ(a.locks[i], b.locks[i]);
  // Pointers to the three areas let one loop compare them, in the same order on both sides.
  const Dimension* areas_a[3] = {&a.pos.main_area, &a.pos.end_area, &a.pos.random_area};
  const Dimension* areas_b[3] = {&b.pos.main_area, &b.pos.end_area, &b.pos.random_area};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(areas_a[i]->x, areas_b[i]->x);
    EXPECT_EQ(areas_a[i]->y, areas_b[i]->y);
    EXPECT_EQ(areas_a[i]->width, areas_b[i]->width);
    EXPECT_EQ(areas_a[i]->height, areas_b[i]->height);
  }
  EXPECT_EQ(a.pos.trans_type, b.pos.trans_type);
  EXPECT_EQ(a.pos.trans_speed, b.pos.trans_speed);
  EXPECT_EQ(a.pos.trans_speed_mult, b.pos.trans_speed_mult);
  EXPECT_EQ(a.rot.on, b.rot.on);
  EXPECT_EQ(a.rot.type, b.rot.type);
  EXPECT_EQ(a.rot.start, b.rot.start);
  EXPECT_EQ(a.rot.end, b.rot.end);
  EXPECT_EQ(a.rot.speed, b.rot.speed);
  EXPECT_EQ(a.rot.speed_mult, b.rot.speed_mult);
  EXPECT_EQ(a.alpha.show, b.alpha.show);
  for (int i = 0; i < 4; i++) EXPECT_EQ(a.alpha.times[i], b.alpha.times[i]);
  EXPECT_EQ(a.alpha.level, b.alpha.level);
  EXPECT_EQ(a.alpha.blend_type, b.alpha.blend_type);
  EXPECT_EQ(a.alpha.throb_on, b.alpha.throb_on);
  EXPECT_EQ(a.alpha.throb_min_level, b.alpha.throb_min_level);
  EXPECT_EQ(a.alpha.throb_speed, b.alpha.throb_speed);
  EXPECT_EQ(a.alpha.throb_mult, b.alpha.throb_mult);
  EXPECT_EQ(a.tc.default_flag, b.tc.default_flag);
  EXPECT_EQ(a.tc.coords.left, b.tc.coords.left);
  EXPECT_EQ(a.tc.coords.top, b.tc.coords.top);
  EXPECT_EQ(a.tc.coords.right, b.tc.coords.right);
  EXPECT_EQ(a.tc.coords.bottom, b.tc.coords.bottom);
  EXPECT_EQ(a.tc.tile.x, b.tc.tile.x);
  EXPECT_EQ(a.tc.tile.y, b.tc.tile.y);
  EXPECT_EQ(a.tc.move, b.tc.move);
  EXPECT_EQ(a.tc.speed.x, b.tc.speed.x);
  EXPECT_EQ(a.tc.speed.y, b.tc.speed.y);
}

// The textures come from a loaded file, and the rest is set through the editing calls. The second
// stage gets odd values in each group, so a dropped or swapped field would differ after the round
// trip.
TEST_F(PictureTest, SaveThenLoadGivesTheSamePicture) {
  EngPicture picture;
  ASSERT_EQ(Load(picture, Document(OneSet({BaseStage()}), 2), "textures"), 1);
  picture.SetDrawArea(12.5f, 30, 320.25f, 200);
  EngPictureSet* set = picture.GetSet(0);
  EngPictureStage* s = picture.AddStage(set);
  ASSERT_NE(s, nullptr);
  // Needs the second texture loaded above: with only one, the loader would turn the 1 into -1 and
  // the stages would no longer match.
  s->tex_num = 1;
  s->locks[0] = 1;
  s->locks[3] = 1;
  // The braces fill the fields in the order they are declared, so reordering the struct's fields
  // would change what is set here. Values such as 0.1 have no exact binary form and so test the
  // written precision.
  s->pos = EngPictureStagePos{{0.1f, 0.2f, 0.3f, 0.4f}, 3, 0.7f, 1.3f, {0.5f, 0.6f, 0.7f, 0.8f}, {0.01f, 0.02f, 0.9f, 0.95f}};
  s->rot = EngPictureStageRot{1, 4, 90.0f, 10.0f, 33.3f, 2.0f};
  s->alpha.show = 1;
  s->alpha.times[0] = 1.1f;
  s->alpha.times[1] = 2.2f;
  s->alpha.times[2] = 3.3f;
  s->alpha.times[3] = 44.4f;
  s->alpha.level = 0.3f;
  s->alpha.blend_type = 25;
  s->alpha.throb_on = 1;
  s->alpha.throb_min_level = 0.1f;
  s->alpha.throb_speed = 0.7f;
  s->alpha.throb_mult = 1.9f;
  s->tc = EngPictureStageTexCoords{0, {0.1f, 0.2f, 0.9f, 0.8f}, {2.0f, 3.0f}, 1, {0.25f, -0.5f}};
  EngPictureSet* second = picture.AddSet("Second");
  ASSERT_NE(second, nullptr);
  // A null name is treated like an empty one: the third set gets its index, 2, in its name.
  EngPictureSet* third = picture.AddSet(nullptr);
  EXPECT_STREQ(third->name, "Set 2");

  ASSERT_EQ(picture.SaveToFile(dir.Path().c_str(), "saved", 1), 1);
  std::string text = testsupport::ReadFile(dir.File("saved.ttx"));
  // The saved text is compact and its keys have a fixed order. Whole numbers appear without a
  // decimal point, as in [0,0,0,0], even for float fields.
  EXPECT_TRUE(testsupport::Has(text, "{\"Number\":0,\"Path\":\"\",\"Filename\":\"T0.png\"}")) << text;
  EXPECT_TRUE(testsupport::Has(text, "{\"Number\":1,\"TexNum\":1,\"Locks\":[1,0,0,1],\"Main Area\":")) << text;
  EXPECT_TRUE(testsupport::Has(text, "\"Trans Random Area\":[0,0,0,0]")) << text;
  EXPECT_LT(text.find("\"Draw Area\""), text.find("\"Textures\""));
  EXPECT_LT(text.find("\"Textures\""), text.find("\"Sets\""));

  EngPicture loaded;
  ASSERT_EQ(loaded.LoadFromFile(dir.Path().c_str(), "saved", 1, 0), 1);
  ExpectArea(*loaded.GetDrawArea(), 12.5f, 30, 320.25f, 200);
  ASSERT_EQ(loaded.GetNumTextures(), 2);
  EXPECT_STREQ(loaded.GetTexture(1)->filename, "T1.png");
  ASSERT_EQ(loaded.GetNumSets(), 3);
  // Counts are asserted before the stages are compared, because the inner loop reads the same
  // stage indices from both pictures.
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(loaded.GetSet(i)->name, picture.GetSet(i)->name);
    ASSERT_EQ(loaded.GetNumStages(loaded.GetSet(i)), picture.GetNumStages(picture.GetSet(i)));
    for (int j = 0; j < picture.GetNumStages(picture.GetSet(i)); j++)
      ExpectSameStage(*Stage(loaded, i, j), *Stage(picture, i, j));
  }

  // The old form is written in the new one.
  J layer = BaseStage();
  layer["Name"] = "";
  // A Layers document is loaded, saved and loaded again. The name made up at the first load is
  // written out, so it survives as "Layer 0".
  ASSERT_EQ(Load(picture, J{{"Layers", J::array({layer})}}, "old"), 1);
  ASSERT_EQ(picture.SaveToFile(dir.Path().c_str(), "old-saved", 1), 1);
  ASSERT_EQ(loaded.LoadFromFile(dir.Path().c_str(), "old-saved", 1, 0), 1);
  ASSERT_EQ(loaded.GetNumSets(), 1);
  EXPECT_STREQ(loaded.GetSet(0)->name, "Layer 0");

  EXPECT_EQ(picture.SaveToFile(dir.Path().c_str(), "", 1), 0);
  EXPECT_TRUE(LogHas("No filename"));
}

// ---- Editing and queries ------------------------------------------------------------------------

TEST_F(PictureTest, AddStageDefaultsAndEditing) {
  EngPicture picture;
  // AddSet also creates the first stage, so a new set has one stage without a call to AddStage.
  EngPictureSet* set = picture.AddSet("");
  ASSERT_NE(set, nullptr);
  EXPECT_STREQ(set->name, "Set 0");
  EXPECT_EQ(set->check_value, 'e');
  ASSERT_EQ(picture.GetNumStages(set), 1);
  const EngPictureStage& s = set->stages[0];
  EXPECT_EQ(s.check_value, 'f');
  EXPECT_EQ(s.tex_num, -1);
  ExpectArea(s.pos.main_area, 0, 0, 1, 1);
  EXPECT_EQ(s.rot.on, 0);
  EXPECT_EQ(s.rot.speed_mult, 1.0f);
  EXPECT_EQ(s.alpha.show, 1);
  EXPECT_EQ(s.alpha.times[2], 1.0f);
  EXPECT_EQ(s.alpha.level, 1.0f);
  EXPECT_EQ(s.alpha.throb_speed, 0.5f);
  EXPECT_EQ(s.alpha.throb_mult, 1.0f);
  EXPECT_EQ(s.tc.default_flag, 1);
  EXPECT_EQ(s.tc.coords.right, 1.0f);
  EXPECT_EQ(s.tc.tile.x, 1.0f);
  EXPECT_EQ(s.vars.tex_coords.right, 1.0f);
  EXPECT_EQ(s.vars.tex_coords.bottom, 1.0f);
  // Only the third alpha time is non-zero by default, so the whole stage lasts 1 s.
  EXPECT_EQ(s.vars.alpha.total_time, 1.0f);
  EXPECT_EQ(set->vars.current_stage, 0);
  EXPECT_EQ(set->vars.stage_start_time, 100.0);

  EXPECT_EQ(picture.AddStage(nullptr), nullptr);
  EXPECT_TRUE(LogHas("Internal error."));
  // The numbers mark the two added stages. After index 1 is removed, the stage with texture 2 must
  // have moved down to index 1, and index 2 is then out of range. The message gives the index and
  // the count.
  picture.AddStage(set)->tex_num = 1;
  picture.AddStage(set)->tex_num = 2;
  EXPECT_EQ(picture.RemoveStage(set, 1), 1);
  ASSERT_EQ(picture.GetNumStages(set), 2);
  EXPECT_EQ(set->stages[1].tex_num, 2);
  EXPECT_EQ(picture.RemoveStage(set, 2), 0);
  EXPECT_TRUE(LogHas("Invalid stage num 2 (2)"));

  // Changing the settings alone does not touch the coordinates in use; ResetTextureCoordinates
  // works them out again. With the default flag off it takes the stage's own, so top becomes 0.2.
  set->stages[0].tc.default_flag = 0;
  set->stages[0].tc.coords = TexCoords{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(picture.ResetTextureCoordinates(0, 0), 1);
  EXPECT_EQ(set->stages[0].vars.tex_coords.top, 0.2f);
  EXPECT_EQ(picture.ResetTextureCoordinates(0, 5), 0);
  EXPECT_TRUE(LogHas("Invalid stage num 5 (2)"));

  // FreeSet removes the stages but not the entry in the list: the set still has number 0, and
  // GetSet reports that it has no stages instead of calling the number invalid. Freeing it a
  // second time returns 0.
  EXPECT_EQ(picture.FreeSet(set), 1);
  EXPECT_EQ(picture.GetNumStages(set), 0);
  DebugResetForTests();
  EXPECT_EQ(picture.GetSet(0), nullptr);
  EXPECT_TRUE(LogHas("Set num 0 has no stages [0]"));
  EXPECT_EQ(picture.FreeSet(set), 0);
  EXPECT_TRUE(LogHas("No stages [0]."));
  // The code of 'x' is 120, the number in the message. The right value is put back afterwards,
  // because the picture still goes through its sets when it is destroyed.
  set->check_value = 'x';
  EXPECT_EQ(picture.IsSetOk(set, 1), 0);
  EXPECT_TRUE(LogHas("Check value is 120."));
  set->check_value = 'e';
}

TEST_F(PictureTest, QueriesReportBadArguments) {
  EngPicture picture;
  // Wrapping each call in a function that returns bool lets pointer and count queries share one
  // table.
  struct Query {
    std::function<bool()> call;
    const char* log;
  };
  std::vector<Query> empty_queries = {
      {[&] { return picture.GetSet(0) == nullptr; }, "Invalid set num 0 (0)"},
      {[&] { return picture.GetSetVars(-1) == nullptr; }, "Invalid set num -1 (0)"},
      {[&] { return picture.GetTexture(0) == nullptr; }, "No textures"},
      {[&] { return picture.GetNumStages(nullptr) == 0; }, "Bad parameters."},
      {[&] { return picture.GetStage(nullptr, 0) == nullptr; }, "Bad parameters."},
      {[&] { return picture.GetStageVars(nullptr, 0) == nullptr; }, "Bad parameters."},
  };
  for (const Query& q : empty_queries) {
    // Several rows expect the same "Bad parameters." text, so the log must be emptied for each
    // row, or an earlier message would satisfy a later one.
    DebugResetForTests();
    EXPECT_TRUE(q.call()) << q.log;
    EXPECT_TRUE(LogHas(q.log)) << q.log;
  }
  // Two textures and one stage make 2 and 1 the first invalid numbers. The number in brackets in
  // each message is the count.
  ASSERT_EQ(Load(picture, Document(OneSet({BaseStage()}), 2)), 1);
  EXPECT_EQ(picture.GetTexture(2), nullptr);
  EXPECT_TRUE(LogHas("Invalid tex num 2 (2)"));
  EXPECT_EQ(picture.GetStageVars(picture.GetSet(0), 1), nullptr);
  EXPECT_TRUE(LogHas("Invalid stage num 1 (1)"));
  // The result is the address of the stage's live variables, not a copy, so a caller can change
  // them through it.
  EXPECT_EQ(picture.GetStageVars(picture.GetSet(0), 0), &picture.GetSet(0)->stages[0].vars);
  picture.SetCurrentStageInSet(1, 0);
  EXPECT_TRUE(LogHas("Bad set num 1 (1)."));
  // The log is emptied so that the count below covers just the six calls that follow, each of
  // which must report once and return without touching the null pointers.
  DebugResetForTests();
  picture.DebugSetSkipLongTimes(3, 1);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EXPECT_EQ(picture.IsStageOk(picture.GetSet(0), nullptr), 0);
  picture.ResetStageVars(nullptr);
  picture.ResetStageTimeVars(nullptr, nullptr);
  picture.MoveToNextRandomPosition(nullptr, nullptr);
  picture.TickCalcStageTransArea(nullptr, nullptr, nullptr);
  EXPECT_EQ(LogCount("Bad parameters."), 6);
}

TEST_F(PictureTest, FreeingASetWithoutStagesIsReported) {
  {
    // The inner block ends the picture's life before the last check. The log was emptied after the
    // load and the tick adds nothing, so the final message must come from the picture's destructor
    // freeing set "a".
    EngPicture picture;
    ASSERT_EQ(Load(picture, Document(J::array({J{{"Name", "a"}, {"Stages", J::array()}},
                                              J{{"Name", "b"}, {"Stages", J::array({BaseStage()})}}}))),
              1);
    EXPECT_EQ(picture.GetNumSets(), 2);
    DebugResetForTests();
    // Drawing and ticking pass over it; only the lookup reports it.
    picture.Tick(1.0f);
    EXPECT_EQ(DebugGetNumMessages(), 0);
  }
  EXPECT_TRUE(LogHas("No stages [0]."));
}

// ---- Which textures are asked for ------------------------------------------------------------------

struct HookLog {
  // What the hook saw and what it should reply. The two lists grow together, one entry per call,
  // so equal indices belong to the same request.
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::string answer;
};
// Global because the hook is a plain function with no argument for data of its own. Tests assign a
// fresh HookLog before installing the hook, or they would see requests of an earlier test.
HookLog hook_log;

char RecordingHook(const char* folder, const char* file, char* out, int size) {
  hook_log.files.push_back(file);
  // A std::string must not be built from a null pointer, so a missing folder is recorded as a
  // readable marker.
  hook_log.folders.push_back(folder ? folder : "(null)");
  // Writes the prepared answer, at most size bytes, and returns 1. With the default empty answer
  // this means "handled, but no file", which the picture reports as an error.
  EngSafeStrcpy(out, hook_log.answer.c_str(), static_cast<size_t>(size));
  return 1;
}

TEST_F(PictureTest, OnlyTexturesOfShownStagesAreAskedFor) {
  // Textures: 0 shown by stage 0; 1 only by a hidden stage; 2 by a later
  // stage that is hidden itself but takes stage 0's show flag through its
  // alpha lock; 3 by a shown later stage locked to a hidden stage 0; 4 by a
  // shown stage of a second set; 5 by nothing.
  J shown0 = BaseStage(0);
  J hidden1 = BaseStage(1);
  hidden1["Show"] = 0;
  J locked2 = BaseStage(2);
  locked2["Show"] = 0;
  // The third lock is the alpha lock, which makes stage 0's alpha group, with its show flag, count
  // in place of the stage's own.
  locked2["Locks"] = {0, 0, 1, 0};
  J hidden_first = BaseStage(1);
  hidden_first["Show"] = 0;
  J locked3 = BaseStage(3);
  locked3["Locks"] = {0, 0, 1, 0};
  J doc = Document(J::array({J{{"Name", ""}, {"Stages", J::array({shown0, hidden1, locked2})}},
                             J{{"Name", ""}, {"Stages", J::array({hidden_first, locked3, BaseStage(4)})}},
                             J{{"Name", "empty"}, {"Stages", J::array()}}}),
                   6);
  // This texture names a folder of its own, which takes the place of the picture's path; the
  // others have none and use the path.
  doc["Textures"][4]["Path"] = "own/folder";
  EngPicture picture;
  ASSERT_EQ(Load(picture, doc), 1);

  hook_log = HookLog();
  EngPicture_SetTextureFileOverwriteCB(RecordingHook);
  DebugResetForTests();
  // The return value tells that textures failed, while AreGraphicsCreated below tells that the
  // attempt was made. The two can differ, so the second is no proof that textures exist.
  EXPECT_EQ(picture.CreateGraphics(), 0);
  EXPECT_EQ(hook_log.files, (std::vector<std::string>{"T0.png", "T2.png", "T4.png"}));
  EXPECT_EQ(hook_log.folders, (std::vector<std::string>{picture.GetPath(), picture.GetPath(), "own/folder"}));
  // The hook answered an empty name for each: every used texture fails, and
  // the graphics count as made.
  for (const char* f : {"No file returned for <T0.png>", "No file returned for <T2.png>",
                        "No file returned for <T4.png>"})
    EXPECT_TRUE(LogHas(f)) << f;
  // Six messages match the six textures: the empty third set is looked up again for each texture.
  EXPECT_EQ(LogCount("Set num 2 has no stages [0]"), 6);
  EXPECT_EQ(picture.AreGraphicsCreated(), 1);
  for (int t = 0; t < 6; t++) EXPECT_EQ(picture.GetTexture(t)->texture, nullptr);

  // Again: reported, and gone through once more.
  DebugResetForTests();
  // A second call without DestroyGraphics is reported but not refused, and it returns 0 again
  // because the same textures still fail.
  EXPECT_EQ(picture.CreateGraphics(), 0);
  EXPECT_TRUE(LogHas("Graphics already created (continuing...)"));
  picture.DestroyGraphics();
  EXPECT_EQ(picture.AreGraphicsCreated(), 0);

  // Without a hook the file names are built from the folders.
  EngPicture_SetTextureFileOverwriteCB(nullptr);
  DebugResetForTests();
  EXPECT_EQ(picture.CreateGraphics(), 0);
  EXPECT_TRUE(LogHas("File not found: <" + dir.Path() + "/T0.png>"));
  EXPECT_TRUE(LogHas("File not found: <own/folder/T4.png>"));
  // The names of unused textures must not occur in the log at all, which shows that they were not
  // even looked for.
  EXPECT_FALSE(LogHas("T1.png"));
  EXPECT_FALSE(LogHas("T5.png"));
}

TEST_F(PictureTest, TextureNamesWithoutFolders) {
  EngPicture picture;
  J doc = Document(OneSet({BaseStage(0), BaseStage(1)}), 2);
  // The second texture is used by a shown stage but has no file name, so it fails with its own
  // message before any file is searched.
  doc["Textures"][1]["Filename"] = "";
  Write("bare.ttx", doc.dump());
  ASSERT_EQ(picture.LoadFromFile(nullptr, dir.File("bare.ttx").c_str(), 0, 0), 1);
  EXPECT_EQ(picture.GetPath(), nullptr);
  EXPECT_EQ(picture.CreateGraphics(), 0);
  EXPECT_TRUE(LogHas("File not found: <T0.png>"));
  EXPECT_TRUE(LogHas("No texture filename"));

  // The hook is given a null folder when neither the texture nor the
  // picture has one.
  hook_log = HookLog();
  EngPicture_SetTextureFileOverwriteCB(RecordingHook);
  // The graphics are taken down first so that the next call starts afresh. The list below has one
  // entry, not two: the texture without a name does not reach the hook.
  picture.DestroyGraphics();
  picture.CreateGraphics();
  EXPECT_EQ(hook_log.folders, std::vector<std::string>{"(null)"});

  // A picture without textures has nothing to make.
  EngPicture none;
  // TexNum -1 means no texture and the list is empty, so nothing can fail and the result is 1.
  ASSERT_EQ(Load(none, Document(OneSet({BaseStage(-1)}), 0)), 1);
  EXPECT_EQ(none.CreateGraphics(), 1);
}

// ---- Tick maths at fixed clock steps ---------------------------------------------------------------

class PictureTickTest : public PictureTest {
 protected:
  // A picture of one set with `count` stages made by the editing calls.
  EngPictureSet* MakeSet(int count) {
    // AddSet already brings one stage, so the loop adds only count - 1 more. The result points
    // into the fixture's picture and is valid only while that lives.
    EngPictureSet* set = picture.AddSet("tick");
    for (int i = 1; i < count; i++) picture.AddStage(set);
    return set;
  }
  // Clock at `t` and one tick of dt 0.1 s.
  void TickAt(double t) {
    // The clock and the tick length are independent. The clock decides fades and stage changes,
    // the tick length decides how far motions go, so repeated calls with the same time still move,
    // rotate and throb but do not age the stage.
    eng_main_current_time.store(t);
    picture.Tick(1.0f);
  }
  EngPicture picture;
};

TEST_F(PictureTickTest, AlphaTimesAndTheirShortenedForms) {
  // The stage belongs to no picture; ResetStageTimeVars works only on the two structs it is given.
  // Times over 10 s shorten to 0.5 and those over 5 to 5, the rest stay. The sums are 20 + 8 + 4 +
  // 3 = 35 and 0.5 + 5 + 4 + 3 = 12.5.
  EngPictureStage stage{};
  const float times[4] = {20, 8, 4, 3};
  for (int i = 0; i < 4; i++) stage.alpha.times[i] = times[i];
  picture.ResetStageTimeVars(&stage.alpha, &stage.vars.alpha);
  const float expected[4] = {0.5f, 5, 4, 3};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(stage.vars.alpha.times[i], times[i]);
    EXPECT_EQ(stage.vars.alpha.short_times[i], expected[i]);
  }
  EXPECT_EQ(stage.vars.alpha.total_time, 35.0f);
  EXPECT_EQ(stage.vars.alpha.short_total_time, 12.5f);
  // 5 and 10 are the bounds of the middle band.
  const float bounds[4] = {5, 5.5f, 10, 10.5f};
  for (int i = 0; i < 4; i++) stage.alpha.times[i] = bounds[i];
  picture.ResetStageTimeVars(&stage.alpha, &stage.vars.alpha);
  EXPECT_EQ(stage.vars.alpha.short_times[0], 5.0f);
  EXPECT_EQ(stage.vars.alpha.short_times[1], 5.0f);
  EXPECT_EQ(stage.vars.alpha.short_times[2], 5.0f);
  EXPECT_EQ(stage.vars.alpha.short_times[3], 0.5f);
}

TEST_F(PictureTickTest, FadeTimeline) {
  EngPictureSetVars set_vars = {0, 100.0, 0};
  EngPictureStageAlpha alpha{};
  // These times give a rise over 1 s, a hold until 3 s, a fall until 4 s and a last second at
  // zero, 5 s in all. At 3.5 s the fall is half done, so the factor is 0.5.
  const float times[4] = {1, 1, 2, 1};
  for (int i = 0; i < 4; i++) alpha.times[i] = times[i];
  EngPictureStageAlphaVars vars{};
  picture.ResetStageTimeVars(&alpha, &vars);
  const std::vector<std::pair<double, float>> steps = {{0.0, 0.0f}, {0.25, 0.25f}, {0.5, 0.5f}, {1.0, 1.0f},
                                                       {2.0, 1.0f}, {3.0, 1.0f},   {3.5, 0.5f}, {3.75, 0.25f},
                                                       {4.0, 0.0f}, {4.5, 0.0f},   {4.99, 0.0f}};
  for (const auto& s : steps) EXPECT_NEAR(EngPictureGetFadeFactor(&set_vars, &vars, 100.0 + s.first), s.second, 1e-5) << s.first;
  // A late clock never gives a negative factor.
  EXPECT_EQ(EngPictureGetFadeFactor(&set_vars, &vars, 99.0), 0.0f);
  // The stage now ends after 4 s, so 4.5 lies past its end and must give 0 and not a value below
  // it.
  alpha.times[3] = 0;
  picture.ResetStageTimeVars(&alpha, &vars);
  EXPECT_EQ(EngPictureGetFadeFactor(&set_vars, &vars, 100.0 + 4.5), 0.0f);

  // The shortened times while the set skips long times: 20 -> 0.5 s fade-in.
  alpha.times[0] = 20;
  picture.ResetStageTimeVars(&alpha, &vars);
  set_vars.skip_long_times = 1;
  // A quarter second into a rise of 0.5 s gives 0.5. With the flag off again the same moment lies
  // in a rise of 20 s and gives only 0.0125.
  EXPECT_NEAR(EngPictureGetFadeFactor(&set_vars, &vars, 100.25), 0.5f, 1e-5);
  set_vars.skip_long_times = 0;
  EXPECT_NEAR(EngPictureGetFadeFactor(&set_vars, &vars, 100.25), 0.25f / 20.0f, 1e-5);
}

TEST_F(PictureTickTest, StageChanges) {
  // All alpha times 0: a change at every tick, cycling.
  EngPictureSet* set = MakeSet(3);
  for (EngPictureStage& s : set->stages) {
    // Clears the one default time that is not 0. ResetStageVars must follow, since the running
    // code uses the times and totals held in vars, not the edited settings.
    s.alpha.times[2] = 0;
    picture.ResetStageVars(&s);
  }
  std::vector<int> seen;
  for (int i = 0; i < 4; i++) {
    TickAt(100.0);
    seen.push_back(set->vars.current_stage);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

  // Times 1, 1, 2, 1: the next stage starts 5 s after the start, and its
  // start is the time of that tick, not start + 5.
  EngPicture timed;
  EngPictureSet* t = timed.AddSet("timed");
  timed.AddStage(t);
  for (EngPictureStage& s : t->stages) {
    const float times[4] = {1, 1, 2, 1};
    for (int i = 0; i < 4; i++) s.alpha.times[i] = times[i];
    timed.ResetStageVars(&s);
  }
  t->vars.stage_start_time = 100.0;
  for (double now : {100.0, 102.0, 104.99}) {
    eng_main_current_time.store(now);
    timed.Tick(1.0f);
    EXPECT_EQ(t->vars.current_stage, 0) << now;
  }
  // 105.3 is 5.3 s after the start. The extra 0.3 s is not carried over: the new stage begins at
  // 105.3 and so runs its full length.
  eng_main_current_time.store(105.3);
  timed.Tick(1.0f);
  EXPECT_EQ(t->vars.current_stage, 1);
  EXPECT_EQ(t->vars.stage_start_time, 105.3);

  // A later stage with its alpha lock is timed by stage 0.
  t->stages[1].alpha.times[2] = 100;
  timed.ResetStageVars(&t->stages[1]);
  t->stages[1].locks[ENG_PICTURE_LOCK_ALPHA] = 1;
  eng_main_current_time.store(110.3);
  timed.Tick(1.0f);
  EXPECT_EQ(t->vars.current_stage, 0);

  // Skipping long times: stage 0's hold of 30 s takes 0.5 s, 3.5 s in all.
  t->stages[0].alpha.times[2] = 30;
  timed.DebugSetSkipLongTimes(-1, 1);
  EXPECT_EQ(t->vars.stage_start_time, 110.3);
  eng_main_current_time.store(110.3 + 3.4);
  timed.Tick(1.0f);
  EXPECT_EQ(t->vars.current_stage, 0);
  eng_main_current_time.store(110.3 + 3.5);
  timed.Tick(1.0f);
  EXPECT_EQ(t->vars.current_stage, 1);

  // A single stage never changes.
  eng_main_current_time.store(100.0);
  EngPicture single;
  EngPictureSet* one = single.AddSet("one");
  one->stages[0].alpha.times[2] = 0;
  single.ResetStageVars(&one->stages[0]);
  eng_main_current_time.store(500.0);
  single.Tick(1.0f);
  EXPECT_EQ(one->vars.current_stage, 0);
  EXPECT_EQ(one->vars.stage_start_time, 100.0);

  // An out-of-range current stage is passed over.
  single.SetCurrentStageInSet(0, 7);
  single.Tick(1.0f);
  EXPECT_EQ(one->vars.current_stage, 7);
}

TEST_F(PictureTickTest, Transitions) {
  EngPictureSet* set = MakeSet(1);
  EngPictureStage& s = set->stages[0];
  s.alpha.times[2] = 1000;
  s.pos.main_area = Dimension{0, 0, 1, 1};
  // Chosen so that each part of the area changes with the phase f: x is f, y is f / 2, the width
  // is 1 - f and the height is 1 - f / 2. The helper below uses these formulas.
  s.pos.end_area = Dimension{1, 0.5f, 0, 0.5f};
  s.pos.trans_speed = 1.5f;
  s.pos.trans_speed_mult = 2.0f;  // 0.3 per tick of 0.1 s
  auto expect_area_at = [&](float f) {
    ExpectArea(s.vars.pos.current_area, f, 0.5f * f, 1 - f, 1 - 0.5f * f);
  };

  // Type 1: a ramp that starts again.
  s.pos.trans_type = 1;
  // 0.9 + 0.3 = 1.2, which wraps to 0.2. The overshoot is kept, so the speed stays even across the
  // restart.
  s.vars.pos.phase = 0.9f;
  TickAt(100.0);
  EXPECT_NEAR(s.vars.pos.phase, 0.2f, 1e-6);
  expect_area_at(s.vars.pos.phase);

  // Type 2: stops at 1 and turns back.
  s.pos.trans_type = 2;
  // Here 1.2 is cut to exactly 1 and the direction turns, so the next tick gives 0.7. From 0.2 the
  // downward step would reach -0.1, which is cut to 0 and turns the direction again.
  s.vars.pos.phase = 0.9f;
  TickAt(100.0);
  EXPECT_EQ(s.vars.pos.phase, 1.0f);
  EXPECT_EQ(s.vars.pos.direction, -1);
  expect_area_at(1.0f);
  TickAt(100.0);
  EXPECT_NEAR(s.vars.pos.phase, 0.7f, 1e-6);
  s.vars.pos.phase = 0.2f;
  TickAt(100.0);
  EXPECT_EQ(s.vars.pos.phase, 0.0f);
  EXPECT_EQ(s.vars.pos.direction, 1);

  // Type 3: as type 2, with the area eased.
  s.pos.trans_type = 3;
  // The upward direction is left over from the type 2 steps above, so the order of these blocks
  // matters. Phase 0.3 eases to about 0.206, slower at the ends than a straight ramp.
  s.vars.pos.phase = 0.0f;
  TickAt(100.0);
  EXPECT_NEAR(s.vars.pos.phase, 0.3f, 1e-6);
  float eased = std::sin((2 * 0.3f - 1) * 3.14159265f / 2) * 0.5f + 0.5f;
  EXPECT_NEAR(EngPictureEase(0.3f), eased, 1e-6);
  EXPECT_NEAR(s.vars.pos.current_area.x, eased, 1e-5);
  EXPECT_EQ(EngPictureEase(0), 0.0f);
  EXPECT_EQ(EngPictureEase(1), 1.0f);
  EXPECT_EQ(EngPictureEase(0.5f), 0.5f);

  // Type 0: the main area, nothing moves.
  s.pos.trans_type = 0;
  s.vars.pos.phase = 0.4f;
  // Values that no transition here could produce. They must survive the tick, which shows that
  // type 0 does not write the current area.
  s.vars.pos.current_area = Dimension{9, 9, 9, 9};
  TickAt(100.0);
  EXPECT_EQ(s.vars.pos.phase, 0.4f);
  ExpectArea(s.vars.pos.current_area, 9, 9, 9, 9);
}

TEST_F(PictureTickTest, ThrobAndRandomPositions) {
  EngPictureSet* set = MakeSet(1);
  EngPictureStage& s = set->stages[0];
  s.alpha.throb_on = 1;
  s.alpha.level = 0.8f;
  s.alpha.throb_min_level = 0.2f;
  s.alpha.throb_speed = 2.0f;
  s.alpha.throb_mult = 1.5f;
  s.pos.trans_type = 4;
  s.pos.main_area = Dimension{0, 0, 0.2f, 0.1f};
  s.pos.end_area = Dimension{0, 0, 0.4f, 0.3f};
  s.pos.random_area = Dimension{0.1f, 0.2f, 0.5f, 0.4f};
  // Also picks the first random target, which the first pass of the loop reads before any tick has
  // run.
  picture.ResetStageVars(&s);
  for (int i = 0; i < 200; i++) {
    // The values are saved first because the tick changes all three, while the area it computes
    // still depends on the old level and the old target.
    float phase = s.vars.alpha.throb_phase;
    float level_before = s.vars.alpha.throb_level;
    float target_before = s.vars.pos.target_x;
    TickAt(100.0);
    // The pulse of the engine's throb wave, scaled between the levels.
    float expected_phase = phase;
    float v = EngMiscThrobEffect(&expected_phase, 2.0f * 0.1f * 1.5f, nullptr);
    EXPECT_NEAR(s.vars.alpha.throb_level, 0.6f * v + 0.2f, 1e-5);
    // The area follows the level from before this tick's throb step.
    EXPECT_NEAR(s.vars.pos.current_area.width, 0.2f + 0.2f * level_before, 1e-5);
    EXPECT_NEAR(s.vars.pos.current_area.height, 0.1f + 0.2f * level_before, 1e-5);
    // At a random place inside the random area.
    EXPECT_EQ(s.vars.pos.current_area.x, target_before);
    EXPECT_GE(s.vars.pos.target_x, 0.1f);
    // The main area's width of 0.2 is held back from the random area's 0.5, so x lies between 0.1
    // and 0.4. In the same way y lies between 0.2 and 0.5. The places are random, so only these
    // limits can be checked.
    EXPECT_LE(s.vars.pos.target_x, 0.1f + 0.5f - 0.2f);
    EXPECT_GE(s.vars.pos.target_y, 0.2f);
    EXPECT_LE(s.vars.pos.target_y, 0.2f + 0.4f - 0.1f);
  }
}

TEST_F(PictureTickTest, Rotations) {
  EngPictureSet* set = MakeSet(1);
  EngPictureStage& s = set->stages[0];
  s.rot.on = 1;
  s.rot.speed = 10.0f;
  s.rot.speed_mult = 2.0f;  // 2 degrees per tick of 0.1 s

  // Type 2: wraps at 360.
  s.rot.type = 2;
  s.vars.rot.angle = 359.0f;
  TickAt(100.0);
  EXPECT_NEAR(s.vars.rot.angle, 1.0f, 1e-4);

  // Type 1: from 0 to 90, then back to 0.
  s.rot.type = 1;
  s.rot.start = 0;
  s.rot.end = 90;
  // 88 + 2 reaches the end angle of 90, and the angle goes straight to the start instead of
  // staying at 90 for a tick.
  s.vars.rot.angle = 88.0f;
  TickAt(100.0);
  EXPECT_EQ(s.vars.rot.angle, 0.0f);

  // Type 3 with start 90 and end 10 swings between 10 and 90.
  s.rot.type = 3;
  s.rot.start = 90;
  s.rot.end = 10;
  picture.ResetStageVars(&s);
  // The starting values lie outside the possible angles, so the first tick replaces both. 200
  // ticks of 2 degrees cover 400 degrees, or five passes over the 80 degrees, so both ends are
  // reached; they are hit exactly because the angle is clamped there.
  float low = 1000, high = -1000;
  for (int i = 0; i < 200; i++) {
    TickAt(100.0);
    low = std::fmin(low, s.vars.rot.angle);
    high = std::fmax(high, s.vars.rot.angle);
  }
  EXPECT_EQ(low, 10.0f);
  EXPECT_EQ(high, 90.0f);
  // With start equal to end there is no turning point.
  s.rot.end = 90;
  picture.ResetStageVars(&s);
  // ResetStageVars puts the angle at the start, 90, and five steps of 2 degrees take it to 100:
  // with no range to swing in, the rotation just runs on.
  for (int i = 0; i < 5; i++) TickAt(100.0);
  EXPECT_NEAR(s.vars.rot.angle, 100.0f, 1e-4);

  // Type 4: an eased swing between the smaller and the larger angle.
  s.rot.type = 4;
  s.rot.start = 50;
  s.rot.end = 10;
  picture.ResetStageVars(&s);
  s.vars.rot.phase = 0;
  TickAt(100.0);
  // The step in degrees is divided by the size of the swing: 2 / 40 = 0.05 of a phase per tick.
  EXPECT_NEAR(s.vars.rot.phase, 2.0f / 40.0f, 1e-6);
  EXPECT_NEAR(s.vars.rot.angle, 10 + EngPictureEase(0.05f) * 40, 1e-4);
  s.vars.rot.phase = 0.99f;
  TickAt(100.0);
  // Not clamped: the phase passes 1 and only the direction turns.
  EXPECT_NEAR(s.vars.rot.phase, 1.04f, 1e-6);
  EXPECT_EQ(s.vars.rot.direction, -1);
  TickAt(100.0);
  EXPECT_NEAR(s.vars.rot.phase, 0.99f, 1e-6);
  // With equal angles the swing is 0 and the phase step would divide by it, so the angle must be
  // set directly to 50.
  s.rot.end = 50;
  TickAt(100.0);
  EXPECT_EQ(s.vars.rot.angle, 50.0f);

  // Type 0: the start angle; off: nothing moves.
  s.rot.type = 0;
  s.rot.start = 33;
  TickAt(100.0);
  EXPECT_EQ(s.vars.rot.angle, 33.0f);
  s.rot.on = 0;
  // Type 2 would turn the angle if rotation were on, so an unchanged 33 shows that the switch is
  // tested before the type.
  s.rot.type = 2;
  TickAt(100.0);
  EXPECT_EQ(s.vars.rot.angle, 33.0f);
}

TEST_F(PictureTickTest, TextureCoordinateScrolling) {
  EngPictureSet* set = MakeSet(1);
  EngPictureStage& s = set->stages[0];
  s.tc.default_flag = 1;
  s.tc.tile = Vector2d{2, 1};
  s.tc.move = 1;
  // One axis moves up and the other down, so the loop tests wrapping at both ends of the range 0
  // to 1. The far edge must follow at a fixed distance, the tile size of 2 and 1.
  s.tc.speed = Vector2d{1.7f, -0.9f};
  picture.ResetStageVars(&s);
  for (int i = 0; i < 100; i++) {
    TickAt(100.0);
    const TexCoords& c = s.vars.tex_coords;
    ASSERT_GE(c.left, 0.0f) << i;
    ASSERT_LT(c.left, 1.0f) << i;
    ASSERT_FLOAT_EQ(c.right, c.left + 2.0f) << i;
    ASSERT_GE(c.top, 0.0f) << i;
    ASSERT_LT(c.top, 1.0f) << i;
    ASSERT_FLOAT_EQ(c.bottom, c.top + 1.0f) << i;
  }
  // First step: 1.7 x 0.1 x 2 = 0.34 to the right.
  picture.ResetStageVars(&s);
  TickAt(100.0);
  EXPECT_NEAR(s.vars.tex_coords.left, 0.34f, 1e-6);
  // The step is -0.9 x 0.1 x 1 = -0.09, which falls below 0 and wraps to 0.91.
  EXPECT_NEAR(s.vars.tex_coords.top, 1.0f - 0.09f, 1e-6);

  // Without the default flag: within the stage's coordinates, back to them
  // once past their right edge.
  // Steps of 1 x 0.125 s x tile 1 = 0.125 (all exact).
  eng_main_frames_per_second = 0.125f;
  s.tc.default_flag = 0;
  s.tc.coords = TexCoords{0.25f, 0.125f, 0.75f, 0.5f};
  s.tc.tile = Vector2d{1, 1};
  s.tc.speed = Vector2d{1.0f, 0.0f};
  picture.ResetStageVars(&s);
  TickAt(100.0);
  EXPECT_EQ(s.vars.tex_coords.left, 0.375f);
  EXPECT_EQ(s.vars.tex_coords.right, 0.875f);
  EXPECT_EQ(s.vars.tex_coords.top, 0.125f);
  EXPECT_EQ(s.vars.tex_coords.bottom, 0.5f);
  // Left goes 0.375, 0.5, 0.625, 0.75. At 0.75 it equals the right edge of the coordinates but is
  // not past it, so it stays; the next step to 0.875 sends it back to 0.25.
  for (int i = 0; i < 3; i++) TickAt(100.0);
  EXPECT_EQ(s.vars.tex_coords.left, 0.75f);
  TickAt(100.0);
  EXPECT_EQ(s.vars.tex_coords.left, 0.25f);
  EXPECT_EQ(s.vars.tex_coords.right, 0.75f);
  // A tile of 2 stretches the width to twice the coordinates' width.
  s.tc.tile = Vector2d{2, 1};
  picture.ResetStageVars(&s);
  // The tile also scales the step: 1 x 0.125 x 2 = 0.25 moves left to 0.5. The width is 0.5 x 2 =
  // 1, so right is 1.5.
  TickAt(100.0);
  EXPECT_EQ(s.vars.tex_coords.left, 0.5f);
  EXPECT_EQ(s.vars.tex_coords.right, 1.5f);
}

TEST_F(PictureTickTest, LockedGroupsComeFromStageZero) {
  EngPictureSet* set = MakeSet(2);
  EngPictureStage& first = set->stages[0];
  EngPictureStage& later = set->stages[1];
  // Both stages get the same settings, so any difference in their variables comes from the lock
  // and from which stage is current.
  for (EngPictureStage* s : {&first, &later}) {
    s->alpha.times[2] = 1000;
    s->pos.trans_type = 1;
    s->pos.trans_speed = 1;
    s->pos.trans_speed_mult = 1;
    s->pos.end_area = Dimension{1, 1, 0, 0};
    s->rot.on = 1;
    s->rot.type = 2;
    s->rot.speed = 10;
    s->rot.speed_mult = 1;
    picture.ResetStageVars(s);
  }
  later.locks[ENG_PICTURE_LOCK_AREA] = 1;
  // Without this stage 0 would be current, and its variables would move whether or not the lock
  // works.
  picture.SetCurrentStageInSet(0, 1);
  TickAt(100.0);
  // Stage 1 moves stage 0's position variables and its own rotation.
  EXPECT_NEAR(first.vars.pos.phase, 0.1f, 1e-6);
  EXPECT_EQ(later.vars.pos.phase, 0.0f);
  EXPECT_EQ(first.vars.rot.angle, 0.0f);
  EXPECT_NEAR(later.vars.rot.angle, 1.0f, 1e-6);

  EngPictureStageGroups g;
  // Addresses are compared, not values, because the two stages hold equal settings. The groups
  // point at live data, and a locked group takes its settings and its variables from the same
  // stage.
  ASSERT_EQ(picture.GetStageGroups(set, 1, &g), 1);
  EXPECT_EQ(g.pos, &first.pos);
  EXPECT_EQ(g.rot, &later.rot);
  later.locks[ENG_PICTURE_LOCK_ROTATION] = 1;
  later.locks[ENG_PICTURE_LOCK_ALPHA] = 1;
  later.locks[ENG_PICTURE_LOCK_TEX_COORDS] = 1;
  ASSERT_EQ(picture.GetStageGroups(set, 1, &g), 1);
  EXPECT_EQ(g.rot_vars, &first.vars.rot);
  EXPECT_EQ(g.alpha_vars, &first.vars.alpha);
  EXPECT_EQ(g.tc_vars, &first.vars.tex_coords);
  // Stage 0, and a set of one stage, use their own groups whatever the locks.
  first.locks[ENG_PICTURE_LOCK_AREA] = 1;
  ASSERT_EQ(picture.GetStageGroups(set, 0, &g), 1);
  EXPECT_EQ(g.pos, &first.pos);
  // The set has two stages, so 2 is the first invalid number and the call returns 0.
  EXPECT_EQ(picture.GetStageGroups(set, 2, &g), 0);
}

// ---- Blend types ---------------------------------------------------------------------------------------

TEST_F(PictureTest, BlendTypeTable) {
  const int sa = EDEV_BLEND_SRC_ALPHA, ida = EDEV_BLEND_INV_DEST_ALPHA;
  // Types 1 to 10 use source alpha as the source factor, later ones the inverse of destination
  // alpha. Types 11 to 19 repeat the destination factors of 1 to 9. From 21 up to 127, the largest
  // signed char, the destination factor is zero.
  const std::map<int, std::pair<int, int>> table = {
      {1, {sa, EDEV_BLEND_INV_SRC_ALPHA}},       {2, {sa, EDEV_BLEND_SRC_ALPHA}},
      {3, {sa, EDEV_BLEND_ONE}},                 {4, {sa, EDEV_BLEND_SRC_COLOUR}},
      {5, {sa, EDEV_BLEND_INV_SRC_COLOUR}},      {6, {sa, EDEV_BLEND_DEST_COLOUR}},
      {7, {sa, EDEV_BLEND_INV_DEST_COLOUR}},     {8, {sa, EDEV_BLEND_DEST_ALPHA}},
      {9, {sa, EDEV_BLEND_INV_DEST_ALPHA}},      {10, {sa, EDEV_BLEND_SRC_ALPHA_SATURATE}},
      {11, {ida, EDEV_BLEND_INV_SRC_ALPHA}},     {12, {ida, EDEV_BLEND_SRC_ALPHA}},
      {13, {ida, EDEV_BLEND_ONE}},               {14, {ida, EDEV_BLEND_SRC_COLOUR}},
      {15, {ida, EDEV_BLEND_INV_SRC_COLOUR}},    {16, {ida, EDEV_BLEND_DEST_COLOUR}},
      {17, {ida, EDEV_BLEND_INV_DEST_COLOUR}},   {18, {ida, EDEV_BLEND_DEST_ALPHA}},
      {19, {ida, EDEV_BLEND_INV_DEST_ALPHA}},    {21, {ida, EDEV_BLEND_ZERO}},
      {25, {ida, EDEV_BLEND_ZERO}},              {127, {ida, EDEV_BLEND_ZERO}},
  };
  for (const auto& row : table) {
    // The outputs start at -1, which is not a factor in the table, so a call that returns 1
    // without writing them would be caught.
    int src = -1, dest = -1;
    EXPECT_EQ(EngPictureGetBlendFactors(row.first, &src, &dest), 1) << row.first;
    EXPECT_EQ(src, row.second.first) << row.first;
    EXPECT_EQ(dest, row.second.second) << row.first;
  }
  // 0, the negative numbers and 20, the gap between the two runs of the table, are refused. The
  // source factor must then be left untouched, so a caller's own value stays in place.
  for (int type : {0, -1, -128, 20}) {
    int src = -1, dest = -1;
    EXPECT_EQ(EngPictureGetBlendFactors(type, &src, &dest), 0) << type;
    EXPECT_EQ(src, -1);
  }
}

}  // namespace
