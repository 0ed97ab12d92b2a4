// Textures without a display: decoding into memory with the channel rules,
// premultiplied colour, custom alpha, the kind by content, power-of-two
// conversion and the padding mark, image buffers as sources, the refusals of
// the upload that need no context, and the kind by file name.
#include <gtest/gtest.h>

#include <vector>

#include "BadInputs.h"
#include "EngMisc.h"
#include "EngTexture.h"
#include "EngTextureGL.h"
#include "EngTga.h"
#include "GraphicsTestSupport.h"
#include "ImageFixtures.h"

using testsupport::LogCount;
using testsupport::LogHas;

namespace {

using TextureLoad = GraphicsUnitTest;
using TextureLoadWithDevice = GraphicsUnitTestWithDevice;

// Without a device the loads below ask for no power-of-two conversion, so
// the images stay as decoded (marked for padding at upload).

// The image in memory of a texture.
struct Memory {
  int w = 0, h = 0, ow = 0, oh = 0, ch = 0;
  std::vector<unsigned char> px;
};
Memory InMemory(EngTexture& t) {
  Memory m;
  EXPECT_EQ(t.GetTexInMemoryInfo(&m.w, &m.h, &m.ow, &m.oh, &m.ch), 1);
  unsigned char* data = t.GetTexInMemoryData();
  if (data) m.px.assign(data, data + static_cast<size_t>(m.w) * m.h * m.ch);
  return m;
}

TEST_F(TextureLoad, AlphaPngIsPremultipliedOnlyWhenAlphaIsWanted) {
  imgfix::Pixels px = imgfix::Solid(2, 1, 4, 255, 0, 0, 128);
  imgfix::Put(px, 2, 4, 1, 0, {10, 20, 30, 255});
  std::string file = Write("alpha.png", imgfix::Png(2, 1, 4, px));
  EngTexture t;
  ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 1, 2, 0, nullptr), 1);
  Memory m = InMemory(t);
  EXPECT_EQ(m.ch, 4);
  EXPECT_EQ(m.px, (std::vector<unsigned char>{128, 0, 0, 128, 10, 20, 30, 255}));

  EngTexture plain;
  ASSERT_EQ(plain.LoadFromFileToMemory(file.c_str(), 0, 2, 0, nullptr), 1);
  m = InMemory(plain);
  EXPECT_EQ(m.ch, 3);
  EXPECT_EQ(m.px, (std::vector<unsigned char>{255, 0, 0, 10, 20, 30}));
  EXPECT_EQ(plain.IsTextureLoadedToMemory(), 1);
}

TEST_F(TextureLoad, CustomAlphaFromBrightnessForImagesWithoutAlpha) {
  imgfix::Pixels px = imgfix::Solid(3, 1, 3, 40, 10, 20);
  imgfix::Put(px, 3, 3, 1, 0, {20, 31, 0});
  imgfix::Put(px, 3, 3, 2, 0, {64, 0, 0});
  std::string file = Write("plain.png", imgfix::Png(3, 1, 3, px));
  struct Case {
    char type;
    std::vector<unsigned char> alphas;
  } cases[] = {{4, {64, 0, 255}}, {2, {255, 255, 255}}, {9, {255, 255, 255}}, {0, {255, 255, 255}},
               {1, {0, 0, 0}},    {3, {40, 31, 64}},    {6, {245, 255, 255}}};
  for (const Case& c : cases) {
    EngTexture t;
    ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 1, c.type, 0, nullptr), 1);
    Memory m = InMemory(t);
    ASSERT_EQ(m.ch, 4);
    EXPECT_EQ(std::vector<unsigned char>({m.px[3], m.px[7], m.px[11]}), c.alphas) << "type " << int(c.type);
    EXPECT_EQ(m.px[0], 40);  // colour as in the file
  }
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(TextureLoad, TheContentDecidesTheKindNotTheName) {
  std::string jpeg_as_png = Write("photo.png", imgfix::Jpeg(8, 4, 3, imgfix::Solid(8, 4, 3, 250, 5, 5)));
  std::string png_as_jpg = Write("picture.jpg", imgfix::Png(8, 4, 3, imgfix::Solid(8, 4, 3, 5, 250, 5)));
  std::string grey_as_png = Write("grey.png", imgfix::Jpeg(8, 4, 1, imgfix::Solid(8, 4, 1, 99)));
  EngTexture a, b, c, d;
  // Every loader name reads the content the same way.
  ASSERT_EQ(a.LoadFromFileToMemory(jpeg_as_png.c_str(), 0, 0, 0, nullptr), 1);
  Memory m = InMemory(a);
  EXPECT_EQ(m.ch, 3);
  EXPECT_NEAR(m.px[0], 250, 3);
  ASSERT_EQ(b.LoadFromFileToMemoryUsingExt(png_as_jpg.c_str(), 0, 0, ENG_TEXTURE_FILE_EXT_JPG), 1);
  EXPECT_NEAR(InMemory(b).px[1], 250, 3);  // converted to 256 x 256 without a device
  // A grey JPEG never loads without the luminance option, whatever its name.
  EXPECT_EQ(c.LoadFromFileToMemory(grey_as_png.c_str(), 0, 0, 0, nullptr), 0);
  EXPECT_TRUE(LogHas("Converting channels not supported for [ 1 to 3 ] <" + grey_as_png + ">"));
  EXPECT_EQ(d.LoadFromFileToMemory(grey_as_png.c_str(), 1, 2, 0, nullptr), 0);
  EXPECT_TRUE(LogHas("Converting channels not supported for [ 1 to 4 ]"));
  EXPECT_TRUE(LogHas("Load failed <"));
  EXPECT_EQ(d.IsTextureLoadedToMemory(), 0);
}

TEST_F(TextureLoad, JpegWithAlphaTypeGetsItsAlphaFromTheJpegReader) {
  std::string file = Write("dark.jpg", imgfix::Jpeg(4, 4, 3, imgfix::Solid(4, 4, 3, 12, 8, 4)));
  EngTexture t;
  ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 1, 4, 0, nullptr), 1);
  Memory m = InMemory(t);
  ASSERT_EQ(m.ch, 4);
  EXPECT_EQ(m.px[3], 0);  // dark: transparent
  EXPECT_EQ(DebugGetNumMessages(), 0);
}

TEST_F(TextureLoad, RefusalsLeaveNothingInMemory) {
  std::string png = Write("a.png", imgfix::Png(2, 2, 3, imgfix::Solid(2, 2, 3, 1)));
  std::string junk = Write("junk.png", "not an image, just text");
  EngTexture t;
  EXPECT_EQ(t.LoadFromFileToMemory(dir.File("missing.png").c_str(), 0, 0, 1, nullptr), 0);
  EXPECT_TRUE(LogHas("File does not exist <" + dir.File("missing.png") + ">"));
  EXPECT_EQ(t.LoadFromFileToMemory(nullptr, 0, 0, 1, nullptr), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EngTga tga;
  ASSERT_EQ(tga.CreateWithColour(2, 2, 32, 1, 0, 0, 1), 1);
  DebugResetForTests();
  EXPECT_EQ(t.LoadFromFileToMemory(png.c_str(), 1, 2, 1, &tga), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EXPECT_EQ(t.LoadFromFileToMemory(junk.c_str(), 0, 0, 1, nullptr), 0);
  EXPECT_TRUE(LogHas("Load failed <"));
  EXPECT_EQ(t.IsTextureLoadedToMemory(), 0);
  // Inputs that once crashed or ran away in the decoders.
  for (const badinputs::ImageInput& input : badinputs::Images()) {
    DebugClearLog(0);
    std::string bad = Write("bad.png", input.bytes);
    EXPECT_EQ(t.LoadFromFileToMemory(bad.c_str(), 1, 2, 1, nullptr), 0) << input.name;
    EXPECT_TRUE(LogHas("Load failed <")) << input.name;
    EXPECT_EQ(t.IsTextureLoadedToMemory(), 0);
  }
  EXPECT_EQ(t.GetTexInMemoryData(), nullptr);
  EXPECT_TRUE(LogHas("Does not exist."));

  // Good, then bad: the old image goes with a message, nothing stays.
  ASSERT_EQ(t.LoadFromFileToMemory(png.c_str(), 0, 0, 1, nullptr), 1);
  DebugResetForTests();
  EXPECT_EQ(t.LoadFromFileToMemory(junk.c_str(), 0, 0, 1, nullptr), 0);
  EXPECT_TRUE(LogHas("Memory already setup - continuing..."));
  EXPECT_EQ(t.IsTextureLoadedToMemory(), 0);
  EXPECT_EQ(t.IsOk(), 0);

  // An unknown alpha type with wanted alpha: every pixel's alpha is 0 and
  // the type is reported.
  ASSERT_EQ(t.LoadFromFileToMemory(png.c_str(), 1, 42, 1, nullptr), 1);
  EXPECT_EQ(InMemory(t).px[3], 0);
  EXPECT_TRUE(LogHas("Unknown alpha type 42"));
}

TEST_F(TextureLoad, ImageBufferSourceSwapsRedAndBlue) {
  EngTga tga;
  ASSERT_EQ(tga.CreateWithColour(3, 2, 32, 1.0f, 0.5f, 0.0f, 0.25f), 1);
  EngTexture t;
  ASSERT_EQ(t.LoadFromFileToMemory(nullptr, 1, 9, 0, &tga), 1);
  Memory m = InMemory(t);
  EXPECT_EQ(m.w, 3);
  EXPECT_EQ(m.h, 2);
  EXPECT_EQ(m.ch, 4);
  EXPECT_EQ(std::vector<unsigned char>(m.px.begin(), m.px.begin() + 4), (std::vector<unsigned char>{255, 127, 0, 63}));
  EngTexture u;
  EXPECT_EQ(u.LoadFromFileToMemory(nullptr, 0, 2, 0, &tga), 0);
  EXPECT_EQ(u.LoadFromFileToMemory(nullptr, 1, 4, 0, &tga), 0);
  EXPECT_EQ(LogCount("Not supported for non-alpha textures yet."), 2);
  EngTga empty;
  EXPECT_EQ(u.LoadFromFileToMemory(nullptr, 1, 2, 0, &empty), 0);
  EXPECT_TRUE(LogHas("Bad tga data."));
}

TEST_F(TextureLoad, UploadRefusalsThatNeedNoContext) {
  std::string file = Write("a.png", imgfix::Png(100, 50, 3, imgfix::Solid(100, 50, 3, 1, 2, 3)));
  EngTexture t;
  EXPECT_EQ(t.LoadFromTextureInMemory(nullptr), 0);
  EXPECT_TRUE(LogHas("No texture in memory"));
  // Without a device and without conversion the image must be padded, which
  // only an upload with an `out` rectangle does.
  ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, 0, nullptr), 1);
  EXPECT_EQ(t.IsTextureLoadedToMemoryAndReadyToBeLoaded(), 0);
  EXPECT_EQ(t.LoadFromTextureInMemory(nullptr), 0);
  EXPECT_TRUE(LogHas("Image was not converted to power of two"));
  // Without an OpenGL context nothing is uploaded, and the image stays.
  TexCoords out;
  EXPECT_EQ(t.LoadFromTextureInMemory(&out), 0);
  EXPECT_TRUE(LogHas("OpenGL not ready"));
  EXPECT_EQ(t.IsTextureLoadedToMemory(), 1);
  EXPECT_EQ(t.IsOk(), 0);
  // The whole load frees the image again when the upload fails.
  t.Destroy();
  EXPECT_EQ(t.LoadFromFile(file.c_str(), 0, 0), 0);
  EXPECT_EQ(t.IsTextureLoadedToMemory(), 0);
  EXPECT_EQ(t.IsOk(), 0);
}

TEST_F(TextureLoad, WithoutADeviceConvertedImagesBecome256Square) {
  std::string file = Write("a.png", imgfix::Png(300, 20, 3, imgfix::Solid(300, 20, 3, 255, 255, 255)));
  EngTexture t;
  ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, 1, nullptr), 1);
  EXPECT_TRUE(LogHas("GL not setup"));
  Memory m = InMemory(t);
  EXPECT_EQ(m.w, 256);
  EXPECT_EQ(m.h, 256);
  EXPECT_EQ(m.ow, 300);
  EXPECT_EQ(m.oh, 20);
  EXPECT_EQ(t.IsTextureLoadedToMemoryAndReadyToBeLoaded(), 1);
}

TEST_F(TextureLoadWithDevice, PowerOfTwoConversionScalesAndKeepsTheDecodedSize) {
  // A uniform 255 loses one step in each pass that scales: 254 when one
  // side changes, 253 when both do.
  struct Case {
    int w, h, loading_limit, upscale;
    int expect_w, expect_h;
    char padding;
    int value;
  } cases[] = {
      {300, 200, 0, 1, 256, 256, 0, 253},
      {363, 100, 0, 1, 512, 128, 0, 253},
      {256, 200, 0, 1, 256, 256, 0, 254},
      {100, 64, 0, 1, 128, 64, 0, 254},
      {100, 50, 0, 0, 100, 50, 1, 255},    // small enough: padded at upload
      {300, 20, 200, 0, 200, 16, 0, 253},  // over the loading limit: converted
  };
  for (const Case& c : cases) {
    gl->max_texture_size_for_loading = c.loading_limit;
    std::string file = Write("u.png", imgfix::Png(c.w, c.h, 3, imgfix::Solid(c.w, c.h, 3, 255, 255, 255)));
    EngTexture t;
    ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, static_cast<char>(c.upscale), nullptr), 1);
    Memory m = InMemory(t);
    EXPECT_EQ(m.w, c.expect_w) << c.w << " x " << c.h;
    EXPECT_EQ(m.h, c.expect_h) << c.w << " x " << c.h;
    EXPECT_EQ(m.ow, c.w);
    EXPECT_EQ(m.oh, c.h);
    EXPECT_EQ(t.IsTextureLoadedToMemoryAndReadyToBeLoaded(), c.padding ? 0 : 1);
    EXPECT_EQ(m.px[0], c.value) << c.w << " x " << c.h;
    EXPECT_EQ(m.px[m.px.size() - 1], c.value) << c.w << " x " << c.h;
  }
  // Every device after start-up uploads any size as it is.
  gl->power_of_two_textures = 0;
  std::string file = Write("n.png", imgfix::Png(300, 200, 3, imgfix::Solid(300, 200, 3, 255, 255, 255)));
  EngTexture t;
  ASSERT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, 1, nullptr), 1);
  Memory m = InMemory(t);
  EXPECT_EQ(m.w, 300);
  EXPECT_EQ(m.px[0], 255);
}

TEST_F(TextureLoadWithDevice, LuminanceOptionKeepsSingleChannelsAndReloadsOthers) {
  gl->power_of_two_textures = 0;
  EXPECT_EQ(EngTextureGL_GetTypeFromNumChannels(1), -1);
  EXPECT_TRUE(LogHas("Invalid num channels 1"));
  eng_main_device = &device;
  gl->SupportLuminanceOnlyTextures(1);
  EXPECT_EQ(EngTextureGL_GetTypeFromNumChannels(1), GL_LUMINANCE);
  EXPECT_EQ(EngTextureGL_GetTypeFromNumChannels(2), GL_LUMINANCE_ALPHA);
  EXPECT_EQ(EngTextureGL_GetTypeFromNumChannels(5), -1);

  std::string grey = Write("grey.jpg", imgfix::Jpeg(8, 4, 1, imgfix::Solid(8, 4, 1, 99)));
  std::string grey_png = Write("grey.png", imgfix::Png(8, 4, 1, imgfix::Solid(8, 4, 1, 42)));
  std::string grey_alpha = Write("ga.png", imgfix::Png(2, 1, 2, imgfix::Pixels{200, 128, 10, 255}));
  EngTexture a, b, c, d;
  ASSERT_EQ(a.LoadFromFileToMemory(grey.c_str(), 0, 0, 1, nullptr), 1);
  EXPECT_EQ(InMemory(a).ch, 1);
  ASSERT_EQ(b.LoadFromFileToMemory(grey_png.c_str(), 0, 0, 1, nullptr), 1);
  EXPECT_EQ(InMemory(b).ch, 1);
  EXPECT_EQ(InMemory(b).px[0], 42);
  // Alpha wanted: four channels from the loader, premultiplied.
  ASSERT_EQ(c.LoadFromFileToMemory(grey_alpha.c_str(), 1, 2, 1, nullptr), 1);
  Memory m = InMemory(c);
  EXPECT_EQ(m.ch, 4);
  EXPECT_EQ(std::vector<unsigned char>(m.px.begin(), m.px.begin() + 4), (std::vector<unsigned char>{100, 100, 100, 128}));
  // Two channels without alpha wanted: decoded again as RGB.
  EXPECT_EQ(DebugGetNumMessages(), 2);
  ASSERT_EQ(d.LoadFromFileToMemory(grey_alpha.c_str(), 0, 0, 1, nullptr), 1);
  EXPECT_TRUE(LogHas("Unsupported num channels <2>. Loading again..."));
  m = InMemory(d);
  EXPECT_EQ(m.ch, 3);
  EXPECT_EQ(m.px[0], 200);  // three channels are never premultiplied
  gl->SupportLuminanceOnlyTextures(0);
  eng_main_device = nullptr;
}

TEST_F(TextureLoad, EmptyImagesShrinkingAndFastPadding) {
  EngTexture t;
  int w = 100, h = 50;
  ASSERT_EQ(t.LoadEmptyTextureToMemory(&w, &h, 0), 1);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 64);
  Memory m = InMemory(t);
  EXPECT_EQ(m.ch, 3);
  EXPECT_EQ(m.px, std::vector<unsigned char>(128 * 64 * 3, 0));
  int bad = 0;
  EXPECT_EQ(t.LoadEmptyTextureToMemory(&bad, &h, 1), 0);
  EXPECT_TRUE(LogHas("Invalid parameters."));

  // 4 x 2 to 2 x 1: the average of two horizontal averages, each truncated.
  imgfix::Pixels px = imgfix::Solid(4, 2, 3, 0);
  imgfix::Put(px, 4, 3, 0, 0, {1, 255, 10});
  imgfix::Put(px, 4, 3, 1, 0, {2, 255, 20});
  imgfix::Put(px, 4, 3, 0, 1, {4, 0, 30});
  imgfix::Put(px, 4, 3, 1, 1, {9, 1, 40});
  std::string file = Write("s.png", imgfix::Png(4, 2, 3, px));
  EngTexture s;
  ASSERT_EQ(s.LoadFromFileToMemory(file.c_str(), 0, 0, 0, nullptr), 1);
  ASSERT_EQ(s.ShrinkDataInMemoryToHalfSize_GL(), 1);
  m = InMemory(s);
  EXPECT_EQ(m.w, 2);
  EXPECT_EQ(m.h, 1);
  EXPECT_EQ(std::vector<unsigned char>(m.px.begin(), m.px.begin() + 3), (std::vector<unsigned char>{3, 127, 25}));
  EXPECT_EQ(s.ShrinkDataInMemoryToHalfSize_GL(), 0);  // one row left
  EXPECT_TRUE(LogHas("Internal error."));

  // Without a device the image is marked for padding; the fast upscale pads
  // it into the top-left corner.
  file = Write("p.png", imgfix::Png(100, 50, 3, imgfix::Solid(100, 50, 3, 7, 8, 9)));
  EngTexture p;
  ASSERT_EQ(p.LoadFromFileToMemory(file.c_str(), 0, 0, 0, nullptr), 1);
  TexCoords out = {};
  ASSERT_EQ(p.UpscaleImageDataInMemoryToNearestPowerOfTwoFast_GL(&out), 1);
  EXPECT_FLOAT_EQ(out.right, 100.0f / 128.0f);
  EXPECT_FLOAT_EQ(out.bottom, 50.0f / 64.0f);
  m = InMemory(p);
  EXPECT_EQ(m.w, 128);
  EXPECT_EQ(m.px[(49 * 128 + 99) * 3], 7);
  EXPECT_EQ(p.IsTextureLoadedToMemoryAndReadyToBeLoaded(), 1);
  ASSERT_EQ(p.UpscaleImageDataInMemoryToNearestPowerOfTwoFast_GL(&out), 1);
  EXPECT_FLOAT_EQ(out.right, 1.0f);
}

TEST_F(TextureLoad, FacadeDoesNothingForAnotherDeviceType) {
  std::string file = Write("a.png", imgfix::Png(2, 2, 3, imgfix::Solid(2, 2, 3, 1)));
  eng_main_device_type = ENG_DEVICE_TYPE_NONE;
  EngTexture t;
  EXPECT_EQ(t.gl, nullptr);
  EXPECT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, 1, nullptr), 0);
  EXPECT_EQ(t.gl, nullptr);
  EXPECT_EQ(t.IsOk(), 0);
  EXPECT_EQ(t.GetTCs(), nullptr);
  t.PositionRatioed(static_cast<const Dimension*>(nullptr));
  t.Draw();
  EXPECT_EQ(DebugGetNumMessages(), 0);
  // Made later, once the device type is OpenGL.
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
  EXPECT_EQ(t.LoadFromFileToMemory(file.c_str(), 0, 0, 1, nullptr), 1);
  EXPECT_NE(t.gl, nullptr);

  EngTexture named("x", 1);
  EXPECT_TRUE(LogHas("Cannot set name if not contstructing."));
  EXPECT_EQ(named.gl, nullptr);
  EXPECT_EQ(named.Construct(nullptr), 1);
  EXPECT_NE(named.gl, nullptr);
}

TEST_F(TextureLoad, DrawSettingsWithoutUpload) {
  EngTexture t;
  ASSERT_NE(t.gl, nullptr);
  EngTextureGL* b = t.gl;
  // A null rectangle is ignored; the others are stored as given.
  t.PositionRatioed(1, 2, 3, 4);
  t.PositionRatioed(static_cast<const Dimension*>(nullptr));
  EXPECT_EQ(b->draw_x, 1.0f);
  EXPECT_EQ(b->draw_height, 4.0f);
  Dimension d = {5, 6, 7, 8};
  t.PositionRatioed(&d);
  EXPECT_EQ(b->draw_y, 6.0f);
  // Pure rectangles need an area; the float form reports the first 20 times.
  for (int i = 0; i < 25; i++) t.PositionPure(1, 1, 0, 5);
  EXPECT_EQ(LogCount("Invalid sizes"), 20);
  EXPECT_EQ(b->draw_x, 5.0f);
  t.PositionPure(10, 20, 30, 40);
  EXPECT_EQ(b->draw_width, 30.0f);

  t.SetAlphaLevel(0.5f);
  EXPECT_EQ(b->colour_set, 1);
  EXPECT_EQ(b->colour.r + b->colour.g + b->colour.b, 3.0f);
  EXPECT_EQ(b->colour.a, 0.5f);
  t.SetColour(0, 1, 0, 1);
  t.SetAlphaLevel(0.5f);
  EXPECT_EQ(b->colour.r, 0.0f);
  EXPECT_EQ(b->colour.g, 1.0f);
  EXPECT_EQ(b->colour.a, 0.5f);
  t.SetColour(static_cast<const ColourRGBA*>(nullptr));
  EXPECT_EQ(b->colour.g, 1.0f);
  t.RestoreColour();
  EXPECT_EQ(b->colour_set, 0);
  EXPECT_EQ(b->colour.r, 1.0f);

  // Corner numbers clockwise from the top left, kept in vertex order.
  for (const ColourRGBA& c : b->corner_colours) EXPECT_EQ(c.a + c.r, 1.0f);
  t.SetCornerColour(0, 1, 0, 0, 1);
  t.SetCornerColour(1, 0, 1, 0, 1);
  t.SetCornerColour(2, 0, 0, 1, 1);
  t.SetCornerColour(3, static_cast<const ColourRGBA*>(nullptr));
  EXPECT_EQ(b->corner_colours_on, 1);
  EXPECT_EQ(b->corner_colours[2].r, 1.0f);  // top left
  EXPECT_EQ(b->corner_colours[3].g, 1.0f);  // top right
  EXPECT_EQ(b->corner_colours[1].b, 1.0f);  // bottom right
  EXPECT_EQ(b->corner_colours[0].r + b->corner_colours[0].g, 2.0f);  // bottom left, white

  TexCoords tc = {0.1f, 0.2f, 0.3f, 0.4f};
  t.SetTextureCoordinates(&tc);
  EXPECT_EQ(t.AreFullTexCoordinatesSet(), 0);
  EXPECT_EQ(t.GetTexCoordinates()->bottom, 0.4f);
  float l, top, r, bottom;
  EXPECT_EQ(t.GetTCs(&l, &top, &r, nullptr), 1);
  EXPECT_EQ(top, 0.2f);
  (void)bottom;
  t.Set3dDrawDir(3);
  EXPECT_EQ(t.Get3dDrawDir(), 3);
}

TEST_F(TextureLoad, KindByFileName) {
  struct Case {
    const char* name;
    _EngTextureFileExt expected;
  } cases[] = {
      {"PIC.JPEG", ENG_TEXTURE_FILE_EXT_JPG}, {"a.jpg", ENG_TEXTURE_FILE_EXT_JPG},
      {"a.bmp", ENG_TEXTURE_FILE_EXT_BMP},    {"x.TGA", ENG_TEXTURE_FILE_EXT_TGA},
      {"y.Png", ENG_TEXTURE_FILE_EXT_PNG},    {"z.gif", ENG_TEXTURE_FILE_EXT_GIF},
      {"a.dat", ENG_TEXTURE_FILE_EXT_GIF},    {"abc", ENG_TEXTURE_FILE_EXT_UNKNOWN},
      {"photo", ENG_TEXTURE_FILE_EXT_UNKNOWN}, {"a.tiff", ENG_TEXTURE_FILE_EXT_UNKNOWN},
      {".png", ENG_TEXTURE_FILE_EXT_PNG},     {"a.pngx", ENG_TEXTURE_FILE_EXT_UNKNOWN},
  };
  for (const Case& c : cases) EXPECT_EQ(EngTexture_GetFileExt(c.name, ENG_TEXTURE_FILE_EXT_GIF), c.expected) << c.name;
  EXPECT_EQ(EngTexture_GetFileExt(nullptr, ENG_TEXTURE_FILE_EXT_PNG), ENG_TEXTURE_FILE_EXT_UNKNOWN);
}

}  // namespace
