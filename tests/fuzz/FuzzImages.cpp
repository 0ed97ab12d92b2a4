// Images and textures: a file through the texture loader's path to memory
// (the kind decided by the content, the JPEG reader or the loader of the
// other kinds, the alpha types, the power-of-two scaling), and through the
// two decoders directly with every channel count the engine asks for.
#include <cstdlib>
#include <string>

#include "BadInputs.h"
#include "EngImageLoader.h"
#include "EngJpeg.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngTexture.h"
#include "FuzzHarness.h"
#include "ImageFixtures.h"

static void MakeSeeds(const fuzz::Seeds& seeds) {
  imgfix::Pixels rgba = imgfix::Solid(5, 3, 4, 200, 100, 50, 128);
  imgfix::Put(rgba, 5, 4, 1, 1, {0, 255, 0, 255});
  imgfix::Pixels rgb = imgfix::Solid(5, 3, 3, 10, 20, 30);
  imgfix::Pixels grey = imgfix::Solid(4, 4, 1, 77);
  const unsigned char palette[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<int> indices;
  for (int i = 0; i < 12; i++) indices.push_back(i % 4);
  seeds.Write("rgba.png", imgfix::Png(5, 3, 4, rgba));
  seeds.Write("grey.png", imgfix::Png(4, 4, 1, grey));
  seeds.Write("rgb.bmp", imgfix::Bmp(5, 3, 3, rgb));
  seeds.Write("rgba.tga", imgfix::Tga(5, 3, 4, rgba));
  seeds.Write("rle.tga", imgfix::Tga(5, 3, 4, rgba, true));
  seeds.Write("four.gif", imgfix::Gif(4, 3, palette, indices));
  seeds.Write("rgb.jpg", imgfix::Jpeg(8, 8, 3, imgfix::Solid(8, 8, 3, 90, 60, 30)));
  seeds.Write("grey.jpg", imgfix::Jpeg(8, 8, 1, imgfix::Solid(8, 8, 1, 40)));
  int i = 0;
  for (const badinputs::ImageInput& input : badinputs::Images()) seeds.Write("bad-" + std::to_string(i++), input.bytes);
}

static void SetUp() {
  // Textures in memory without a device, as on the OpenGL device type.
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::WorkFile("input.img");
  if (!fuzz::WriteFile(path, data, size)) return 0;

  // The texture loader: with alpha from the file (scaled to powers of two),
  // with alpha from the brightness, and without alpha.
  const struct {
    char want_alpha, alpha_type, upscale;
  } loads[] = {{1, 2, 1}, {1, 4, 0}, {0, 0, 0}};
  for (const auto& load : loads) {
    EngTexture texture;
    texture.LoadFromFileToMemory(path.c_str(), load.want_alpha, load.alpha_type, load.upscale, nullptr);
    texture.Destroy();
  }

  // The decoders directly, with the file's own channels and with four.
  bool jpeg = EngImageLoaderIsJpegFile(path.c_str());
  for (int force : {0, 4}) {
    int w = 0, h = 0, channels = 0;
    unsigned char* image = jpeg ? EngTextureGL_JpegLoadTextureToData(path.c_str(), force, 4, &w, &h, &channels)
                                : SOIL_load_OGL_texture_to_memory(path.c_str(), force, SOIL_FLAG_MULTIPLY_ALPHA, &w,
                                                                  &h, &channels);
    if (image && (w <= 0 || h <= 0 || channels < 1 || channels > 4)) abort();
    EngFree(image, 0, "Fuzz");
  }
  return 0;
}
