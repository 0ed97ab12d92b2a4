// Dimming and lights without a display: the level overlay, the facade rule,
// the light records after the reset's call.
#include <gtest/gtest.h>

#include "EngDim.h"
#include "EngLights.h"
#include "GraphicsTestSupport.h"

namespace {

using DimLights = GraphicsUnitTest;

// Setting a level also switches the dimming on, while switching it off keeps the level: 0.25 can
// still be read afterwards. The test turns dimming off first, so it doesn't depend on the state it
// finds.
TEST_F(DimLights, LevelOverlay) {
  EngDimTurnOff();
  EXPECT_EQ(EngDimIsOn(), 0);
  EngDimSetLevel(0.25f);
  EXPECT_EQ(EngDimIsOn(), 1);
  EXPECT_EQ(EngDimGetLevel(), 0.25f);
  // Without a device nothing is drawn.
  EngDimDo();
  EngDimDarkenScreen(0.5f);
  EngDimDeleteGraphics();
  EngDimTurnOff();
  EXPECT_EQ(EngDimIsOn(), 0);
  EXPECT_EQ(EngDimGetLevel(), 0.25f);
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(DimLights, AnotherDeviceTypeDoesNothing) {
  EngDimSetLevel(0.5f);
  // The 0.5 stored under the GL type is hidden, not lost: the getters answer 0 for another type,
  // and the calls that would switch off or set 0.75 are ignored. Going back to GL shows 0.5 again.
  eng_main_device_type = ENG_DEVICE_TYPE_NONE;
  EXPECT_EQ(EngDimIsOn(), 0);
  EXPECT_EQ(EngDimGetLevel(), 0.0f);
  EngDimTurnOff();
  EngDimSetLevel(0.75f);
  EngLightsInit();
  EXPECT_EQ(EngLightsGetLightSystem(), 0);
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
  EXPECT_EQ(EngDimIsOn(), 1);
  EXPECT_EQ(EngDimGetLevel(), 0.5f);
  // The dimming state is global, so it is left switched off.
  EngDimTurnOff();
}

TEST_F(DimLights, InitPutsTheLightRecordsToTheirDefaults) {
  // Values unlike the defaults, so the reset has to overwrite them.
  elgl_light_system = 3;
  elgl_directional_light.pos[1] = 42;
  elgl_point_lights[1].attenuation[0] = 7;
  elgl_use_local_specular_view_model = 1;
  EngLightsInit();
  EXPECT_EQ(EngLightsGetLightSystem(), 0);
  const _EngLightsDirectionalInfo& d = elgl_directional_light;
  // In OpenGL a fourth component of 0 makes a light directional, while the point lights below use
  // 1.
  EXPECT_EQ(std::vector<float>(d.pos, d.pos + 4), std::vector<float>({0, 1, 5, 0}));
  EXPECT_EQ(std::vector<float>(d.diffuse, d.diffuse + 4), std::vector<float>({0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(std::vector<float>(d.ambient, d.ambient + 4), std::vector<float>({0, 0, 0, 1}));
  EXPECT_EQ(std::vector<float>(d.specular, d.specular + 4), std::vector<float>({0, 0, 0, 1}));
  for (int i = 0; i < 2; i++) {
    const _EngLightsPointInfo& p = elgl_point_lights[i];
    // Light 0 sits at x 0 and light 1 at x -10. The product for light 0 is negative zero, which
    // compares equal to 0.
    EXPECT_EQ(std::vector<float>(p.pos, p.pos + 4), std::vector<float>({-10.0f * i, 10, 10, 1}));
    EXPECT_EQ(std::vector<float>(p.attenuation, p.attenuation + 3), std::vector<float>({1, 0, 0}));
    EXPECT_EQ(p.diffuse[2], 0.8f);
    EXPECT_EQ(p.specular_same_as_main, 0);
  }
  // The local-viewer setting is not the reset's to change.
  EXPECT_EQ(elgl_use_local_specular_view_model, 1);
  // Since the reset leaves this setting alone, the test puts it back itself.
  elgl_use_local_specular_view_model = 0;
}

}  // namespace
