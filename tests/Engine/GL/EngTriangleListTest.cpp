// Triangle lists without a display: the arrays of each type, the storage
// order of the setters, the defaults, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "EngTriangleList.h"
#include "GraphicsTestSupport.h"

using testsupport::LogHas;

namespace {

using TriangleList = GraphicsUnitTest;

// Both numbers count floats, not corners or triangles. A triangle takes 9 floats of positions or
// normals, 6 of texture coordinates and 12 of colours, so triangle 1 starts at 9, 6 or 12.
std::vector<float> Range(const float* p, size_t from, size_t n) { return std::vector<float>(p + from, p + from + n); }

TEST_F(TriangleList, EachTypeHasItsArraysAndDefaults) {
  struct Case {
    EngTriangleListType type;
    bool normals, tex, colours;
  } cases[] = {
      {ENG_TRIANGLE_LIST_POS, false, false, false},         {ENG_TRIANGLE_LIST_POS_TEX, false, true, false},
      {ENG_TRIANGLE_LIST_POS_NORM_TEX, true, true, false},  {ENG_TRIANGLE_LIST_POS_NORM_COL, true, false, true},
      {ENG_TRIANGLE_LIST_POS_TEX_COL, false, true, true},   {ENG_TRIANGLE_LIST_POS_NORM_TEX_COL, true, true, true},
      {ENG_TRIANGLE_LIST_POS_COL, false, false, true},
  };
  // The defaults are read from the last of the three triangles, at 2 x 9 = 18, 2 x 6 = 12 and 2 x
  // 12 = 24, which shows that they are filled in up to the end of each array.
  for (const Case& c : cases) {
    EngTriangleList list;
    EXPECT_EQ(list.IsCreated(), 0);
    ASSERT_EQ(list.Create(c.type, nullptr, 3), 1);
    EXPECT_EQ(list.IsCreated(), 1);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_NE(list.GetPositions(), nullptr);
    EXPECT_EQ(list.GetNormals() != nullptr, c.normals) << c.type;
    EXPECT_EQ(list.GetTexCoords() != nullptr, c.tex) << c.type;
    EXPECT_EQ(list.GetColours() != nullptr, c.colours) << c.type;
    // Normals given as (0, 0, -1) are stored with z negated; coordinates
    // (0, 1); colours white.
    if (c.normals) {
      EXPECT_EQ(Range(list.GetNormals(), 18, 9), std::vector<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}));
    }
    if (c.tex) {
      EXPECT_EQ(Range(list.GetTexCoords(), 12, 6), std::vector<float>({0, 1, 0, 1, 0, 1}));
    }
    if (c.colours) {
      EXPECT_EQ(Range(list.GetColours(), 24, 12), std::vector<float>(12, 1.0f));
    }
  }
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(TriangleList, PositionsAndNormalsAreStoredFirstThirdSecond) {
  EngTriangleList list;
  ASSERT_EQ(list.Create(ENG_TRIANGLE_LIST_POS_NORM_TEX, nullptr, 2), 1);
  // Corners two and three change places in storage, which reverses the direction in which the
  // triangle is wound. Whoever reads or writes the arrays directly has to use the stored order.
  list.SetPositions(1, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(Range(list.GetPositions(), 9, 9), std::vector<float>({1, 2, 3, 7, 8, 9, 4, 5, 6}));
  Vector3d a = {1, 0, 0}, b = {0, 1, 0}, c = {0, 0, 1};
  list.SetPositionsP(0, &a, &b, &c);
  EXPECT_EQ(Range(list.GetPositions(), 0, 9), std::vector<float>({1, 0, 0, 0, 0, 1, 0, 1, 0}));
  list.SetNormalsP(0, &a, &b, &c);
  // Negating a z of 0 gives -0.0f, which compares equal to 0.0f, so only the corner with z = 1
  // really tests the sign.
  EXPECT_EQ(Range(list.GetNormals(), 0, 9), std::vector<float>({1, 0, -0.0f, 0, 0, -1, 0, 1, -0.0f}));
  list.SetNormals(1, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(Range(list.GetNormals(), 9, 9), std::vector<float>({1, 2, -3, 7, 8, -9, 4, 5, -6}));
  // Texture coordinates in the order given.
  list.SetTextureCoordinates(1, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
  // These pairs are not reordered as the positions are: the second pair lands beside the corner
  // given third. A caller has to pass them in the stored order.
  EXPECT_EQ(Range(list.GetTexCoords(), 6, 6), std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
  // From the virtual screen.
  list.SetPositionsRatioed(0, 0, 0, 0.5f, 640, 480, 0.25f, 320, 240, 0);
  // The virtual screen is 640 x 480 with y downwards: x becomes x / 320 - 1 and y becomes 1 - y /
  // 240, so (640, 480) gives (1, -1) and the middle (0, 0). The depths pass unchanged, and the
  // corners are stored first, third, second here too.
  EXPECT_EQ(Range(list.GetPositions(), 0, 9), std::vector<float>({-1, 1, 0.5f, 0, 0, 0, 1, -1, 0.25f}));
}

TEST_F(TriangleList, ColoursAndTheirRefusals) {
  EngTriangleList list;
  ASSERT_EQ(list.Create(ENG_TRIANGLE_LIST_POS_COL, nullptr, 2), 1);
  list.SetColour(0, 0.1f, 0.2f, 0.3f, 0.4f);
  // Offset 8 is the third corner, so this shows that the colour reaches beyond the first one.
  EXPECT_EQ(Range(list.GetColours(), 8, 4), std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f}));
  list.SetColour(0, 0.5f, -0.1f, 0, 1);
  EXPECT_TRUE(LogHas("Invalid values"));
  // One component out of range rejects the whole call: the red of 0.5 was valid, yet the old 0.1
  // stays.
  EXPECT_EQ(list.GetColours()[0], 0.1f);
  list.SetVertexColour(1, 2, 0, 0, 1, 1);
  // Triangle 1 starts at 12 and its corner 2 at 8 more, so the corner number is used as the stored
  // place, without the swap that positions get. The next check shows that corner 0 keeps its
  // white.
  EXPECT_EQ(Range(list.GetColours(), 12 + 8, 4), std::vector<float>({0, 0, 1, 1}));
  EXPECT_EQ(list.GetColours()[12], 1.0f);
  list.SetVertexColour(1, 3, 0, 0, 0, 0);
  EXPECT_TRUE(LogHas("Invalid vertex num 3"));
  list.SetVertexColour(1, 0, static_cast<ColourRGBA*>(nullptr));
  EXPECT_TRUE(LogHas("No colour specified"));
  ColourRGBA grey = {0.5f, 0.5f, 0.5f, 1};
  list.SetColour(1, &grey);
  EXPECT_EQ(list.GetColours()[12], 0.5f);
  // A null colour means white here, while SetVertexColour logs it as an error. The cast selects
  // the overload that takes a pointer.
  list.SetColour(1, static_cast<ColourRGBA*>(nullptr));
  EXPECT_EQ(list.GetColours()[12], 1.0f);

  DebugResetForTests();
  // Triangles count from 0, so 2 is the first number outside a list of two.
  list.SetPositions(2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(LogHas("Invalid Triangle 2 (num=2)"));
  // Arrays the type lacks, and lists not created, change nothing quietly.
  DebugResetForTests();
  list.SetNormals(0, 1, 1, 1, 1, 1, 1, 1, 1, 1);
  list.SetTextureCoordinates(0, 1, 1, 1, 1, 1, 1);
  EngTriangleList empty;
  empty.SetColour(0, 1, 1, 1, 1);
  empty.SetupAndDraw();
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(TriangleList, CreateRefusalsAndRecreation) {
  EngTriangleList list;
  EXPECT_EQ(list.Create(ENG_TRIANGLE_LIST_POS, nullptr, 0), 0);
  EXPECT_TRUE(LogHas("Invalid num triangles"));
  ASSERT_EQ(list.Create(ENG_TRIANGLE_LIST_POS_COL, nullptr, 4), 1);
  // Unlike the image buffer, a list that exists is replaced and not refused. The warning is
  // logged, but the new type and count hold and the old colour array is gone.
  ASSERT_EQ(list.Create(ENG_TRIANGLE_LIST_POS_NORM_TEX, nullptr, 1), 1);
  EXPECT_TRUE(LogHas("Warning - Already created"));
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetColours(), nullptr);
  EXPECT_NE(list.GetNormals(), nullptr);
  EXPECT_EQ(list.PrepareToAlterData(), 1);
  list.Destroy();
  EXPECT_EQ(list.IsCreated(), 0);
  EXPECT_EQ(list.GetPositions(), nullptr);

  // Without a device type, creation fails and leaves the list empty. This stays at the end because
  // the creations above need the fixture's device type.
  eng_main_device_type = ENG_DEVICE_TYPE_NONE;
  EXPECT_EQ(list.Create(ENG_TRIANGLE_LIST_POS, nullptr, 3), 0);
  EXPECT_EQ(list.IsCreated(), 0);
  EXPECT_EQ(list.PrepareToAlterData(), 0);
}

}  // namespace
