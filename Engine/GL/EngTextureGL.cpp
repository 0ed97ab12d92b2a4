// The OpenGL back end of textures: from a file (or an image buffer) to an
// image in memory, from memory to an OpenGL texture, read-back, write-back,
// the alpha copy, and drawing the texture as a quad.
#include "EngTextureGL.h"

#include <cmath>
#include <cstring>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngFile.h"
#include "EngImageLoader.h"
#include "EngImageScale.h"
#include "EngJpeg.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngTga.h"
#include "EngWindow.h"

// ---- Helpers ------------------------------------------------------------------------------

static int etgl_invalid_sizes_messages = 0;

void EngTextureGL_ResetMessageCountsForTests() {
  etgl_invalid_sizes_messages = 0;
  EngTexture_ResetAlphaMessageCountsForTests();
}

// The device's luminance option: single- and two-channel textures allowed.
static char EngTextureGLLuminanceOn() {
  return eng_main_device && eng_main_device->AreLuminanceOnlyTexturesSupported_GL() ? 1 : 0;
}

// Gives one value that serves both as internal format and as pixel format. One and two channels
// work only with the device's luminance option. Failure is -1, which no OpenGL format equals, so
// callers test for a negative result before they bind anything.
int EngTextureGL_GetTypeFromNumChannels(int channels) {
  switch (channels) {
    case 3:
      return GL_RGB;
    case 4:
      return GL_RGBA;
    case 1:
      if (EngTextureGLLuminanceOn()) return GL_LUMINANCE;
      break;
    case 2:
      if (EngTextureGLLuminanceOn()) return GL_LUMINANCE_ALPHA;
      break;
    default:
      break;
  }
  DebugErrorAlt(ENG_FUNC, "Invalid num channels %d", channels);
  return -1;
}

// The two buffers must be different ones: red is written before the old red is read, so working in
// place would lose it. The byte count must be a multiple of 4.
void EngTextureGL_SwapRedAndBlue(const unsigned char* src, unsigned char* dst, size_t bytes) {
  for (size_t i = 0; i < bytes; i += 4) {
    dst[i + 0] = src[i + 2];
    dst[i + 1] = src[i + 1];
    dst[i + 2] = src[i + 0];
    dst[i + 3] = src[i + 3];
  }
}

// The size limit of the device for loading images.
static int EngTextureGLSizeLimit() {
  int limit = eng_main_device_gl->max_texture_size;
  int loading = eng_main_device_gl->max_texture_size_for_loading;
  // A loading limit of 0 means there is no separate one; otherwise the smaller of the two limits
  // counts. The callers check that eng_main_device_gl exists before they come here.
  if (loading != 0 && loading < limit) limit = loading;
  return limit;
}

// Rounds to the nearest power on a logarithmic scale, not to the next one up: 90 gives 64 and 91
// gives 128. A size above the limit returns the limit itself, which is a power of two only if the
// device's value is one.
static int EngTextureGLNearestPowerOf2(int size, int limit) {
  if (limit < size) return limit;
  if (size < 1) return 1;
  return static_cast<int>(pow(2.0, floor(log(static_cast<double>(size)) / log(2.0) + 0.5)));
}

void EngTextureGetClosestPowerOf2_GL(int w, int h, int* pw, int* ph) {
  // Without a device there is no limit to work with, so both sizes come out as 256 whatever was
  // asked.
  if (!eng_main_device_gl) {
    DebugErrorAlt(ENG_FUNC, "GL not setup");
    if (pw) *pw = 256;
    if (ph) *ph = 256;
    return;
  }
  int limit = EngTextureGLSizeLimit();
  if (pw) *pw = EngTextureGLNearestPowerOf2(w, limit);
  if (ph) *ph = EngTextureGLNearestPowerOf2(h, limit);
}

// ---- Construction ---------------------------------------------------------------------------

EngTextureGL::EngTextureGL(EngTexture* owner_in)
    : owner(owner_in),
      created(0),
      draw_x(0),
      draw_y(0),
      draw_width(0),
      draw_height(0),
      width(0),
      height(0),
      orig_width(0),
      orig_height(0),
      full_coords_set(0),
      tex_coords{0, 0, 0, 0},
      channels(0),
      colour_set(0),
      colour{1, 1, 1, 1},
      draw_3d(0),
      axis(0),
      corner_a{0, 0, 0},
      corner_b{0, 0, 0},
      draw_dir_3d(0),
      normal_set(0),
      normal{0, 0, 1},
      corner_colours_on(0),
      readback_allocated(0),
      readback_data(nullptr),
      in_memory(0),
      image_width(0),
      image_height(0),
      image_orig_width(0),
      image_orig_height(0),
      image_channels(0),
      needs_padding(0),
      image_data(nullptr),
      keep_image_once(0),
      gl_width(0),
      gl_height(0),
      gl_orig_width(0),
      gl_orig_height(0),
      gl_channels(0),
      gl_name(0),
      gl_created(0) {
  // Corners start as opaque black but have no effect until SetCornerColour turns them on. From
  // then on a corner that was not set draws black.
  for (ColourRGBA& c : corner_colours) c = ColourRGBA{0, 0, 0, 1};
}

EngTextureGL::~EngTextureGL() { Destroy(); }

// Only forgets the record. The OpenGL texture must have been deleted before, or its name is lost.
void EngTextureGL::ClearGLRecord() {
  gl_width = gl_height = 0;
  gl_orig_width = gl_orig_height = 0;
  gl_channels = 0;
  gl_name = 0;
  gl_created = 0;
}

// ---- Loading ----------------------------------------------------------------------------------

// The second half of the loaders: the image in memory (halved first when
// asked) uploaded; when that fails, the image and the texture are dropped.
static char EngTextureGLUploadImageInMemory(EngTextureGL* t, char shrink) {
  // Halving must come before the upload, which normally frees the image. A failure of either step
  // also drops the image in memory, so the loaders leave nothing behind and can be called again.
  if ((shrink && !t->ShrinkDataInMemoryToHalfSize()) || !t->LoadFromTextureInMemory(nullptr)) {
    t->FreeTextureInMemory();
    t->DestroyAllExceptTextureInMemory();
    return 0;
  }
  return 1;
}

char EngTextureGL::LoadFromFile(const char* file, char want_alpha, char alpha_type) {
  if (created) {
    DebugErrorAlt(ENG_FUNC, "Texture already created [filename:%s]", EngReturnSafeString(file));
    return 0;
  }
  // Asks for scaling to a power of two at once, which leaves needs_padding at 0. The upload that
  // follows passes no place for texture coordinates and would refuse an image that still needs
  // padding.
  if (!LoadFromFileToMemory(file, want_alpha, alpha_type, 1, nullptr)) return 0;
  return EngTextureGLUploadImageInMemory(this, 0);
}

char EngTextureGL::LoadFromTgaData(EngTga* tga, char want_alpha, char alpha_type) {
  if (created) {
    DebugErrorAlt(ENG_FUNC, "Texture already created");
    return 0;
  }
  if (!LoadFromFileToMemory(nullptr, want_alpha, alpha_type, 1, tga)) return 0;
  return EngTextureGLUploadImageInMemory(this, 0);
}

char EngTextureGL::LoadFromFileAndShrinkToHalfSize(const char* file, char want_alpha, char alpha_type) {
  if (created) {
    DebugErrorAlt(ENG_FUNC, "Texture already created [filename:%s]", EngReturnSafeString(file));
    return 0;
  }
  if (!LoadFromFileToMemory(file, want_alpha, alpha_type, 1, nullptr)) return 0;
  return EngTextureGLUploadImageInMemory(this, 1);
}

// Reads a picture from a file or a tga object into image_data, which this object then owns. No
// texture is made here. When upscale is 0, an image that has to become a power of two may be left
// as it is and marked with needs_padding.
char EngTextureGL::LoadFromFileToMemory(const char* file, char want_alpha, char alpha_type, char upscale,
                                        EngTga* tga) {
  if (in_memory) {
    DebugErrorAlt(ENG_FUNC, "Memory already setup - continuing...");
    FreeTextureInMemory();
  }
  if (!owner) return 0;
  // Exactly one of the two sources must be given.
  if ((file && tga) || (!file && !tga)) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  if (file && !EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist <%s>", file);
    EngMainNoteFileNotLoaded(file);
    return 0;
  }
  char luminance = EngTextureGLLuminanceOn();
  // The channel count to ask for: 4 with alpha, 3 without. With the luminance option 0 lets the
  // loader keep the file's own count.
  int requested = want_alpha ? 4 : (luminance ? 0 : 3);
  unsigned char* data = nullptr;
  int w = 0, h = 0, ch = 0;
  char custom_alpha = 0;

  if (tga) {
    // The tga path copies alpha as it stands, so it takes only types 2 and 9, the two for which
    // the file path leaves the loaded alpha unchanged as well.
    if (!want_alpha || requested != 4 || (alpha_type != 2 && alpha_type != 9)) {
      DebugErrorAlt(ENG_FUNC, "Not supported for non-alpha textures yet.");
      return 0;
    }
    const unsigned char* src = tga->GetData();
    // The copy below reads GetSize() bytes, while later steps trust width and height, so the two
    // must agree exactly. The product is formed in 64 bits because it could overflow an int.
    if (!src || tga->GetWidth() <= 0 || tga->GetHeight() <= 0 || tga->GetSize() <= 0 ||
        static_cast<EngInt64>(tga->GetSize()) !=
            static_cast<EngInt64>(tga->GetWidth()) * static_cast<EngInt64>(tga->GetHeight()) * 4) {
      DebugErrorAlt(ENG_FUNC, "Bad tga data.");
      return 0;
    }
    size_t bytes = static_cast<size_t>(tga->GetSize());
    data = static_cast<unsigned char*>(EngMalloc(bytes, "LoadFromFileToMemory", 0));
    if (!data) {
      DebugStandardError(ENG_FUNC, 'OMEM');
      return 0;
    }
    EngTextureGL_SwapRedAndBlue(src, data, bytes);
    w = tga->GetWidth();
    h = tga->GetHeight();
    ch = 4;
  } else {
    // The content decides the kind, never the name.
    char is_jpeg = 0;
    EngFile f;
    // If the file cannot be opened here, is_jpeg stays 0 and the general loader below gets its
    // turn and reports the failure.
    if (f.OpenForReading(file, 0, 0)) {
      unsigned char head[ENG_IMAGE_JPEG_TEST_BYTES];
      EngUInt32 n = f.FRead(head, sizeof(head));
      f.Close();
      is_jpeg = EngImageLoaderIsJpegData(head, n);
    }
    if (is_jpeg) {
      // The JPEG loader receives alpha_type itself, so custom_alpha stays 0 and the alpha is not
      // worked out a second time below.
      data = EngTextureGL_JpegLoadTextureToData(file, requested, alpha_type, &w, &h, &ch);
    } else {
      data = SOIL_load_OGL_texture_to_memory(file, requested, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
      custom_alpha = want_alpha && alpha_type != 2 && alpha_type != 9;
    }
    if (!data) {
      DebugErrorAlt(ENG_FUNC, "Load failed <%s>", SOIL_last_result());
      EngMainNoteFileNotLoaded(file);
      return 0;
    }
    // With the luminance option on, a two-channel picture is not kept as such: it is thrown away
    // and loaded again with 4 channels if alpha is wanted, else with 3.
    if (luminance && ch != 1 && ch != 3 && ch != 4) {
      DebugErrorAlt(ENG_FUNC, "Unsupported num channels <%d>. Loading again...", ch);
      EngFree(data, 0, "LoadFromFileToMemory");
      data = SOIL_load_OGL_texture_to_memory(file, want_alpha ? 4 : 3, SOIL_FLAG_MULTIPLY_ALPHA, &w, &h, &ch);
      if (!data) {
        DebugErrorAlt(ENG_FUNC, "Second load failed <%s>", SOIL_last_result());
        EngMainNoteFileNotLoaded(file);
        return 0;
      }
    }
  }

  // Without the luminance option only 3 and 4 channels can be uploaded. Wanted alpha needs a count
  // that has an alpha channel.
  bool channels_ok;
  if (luminance) {
    channels_ok = ch >= 1 && ch <= 4 && (!want_alpha || ch == 2 || ch == 4);
  } else {
    channels_ok = (ch == 3 || ch == 4) && (!want_alpha || ch == 4);
  }
  if (!channels_ok) {
    EngFree(data, 0, "LoadFromFileToMemory");
    DebugErrorAlt(ENG_FUNC, "Invalid num channels <%d> returned.", ch);
    return 0;
  }
  // Replaces the alpha of every pixel: type 0 gives 255, type 1 gives 0, and the others derive it
  // from the pixel's red, green and blue. The colours were already multiplied by the file's alpha
  // during loading and are not changed here.
  if (custom_alpha) {
    if (ch != 4) {
      EngFree(data, 0, "LoadFromFileToMemory");
      DebugErrorAlt(ENG_FUNC, "Custom alpha [%d] with num channels [%d] not supported (yet)", alpha_type, ch);
      return 0;
    }
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    unsigned char* p = data;
    for (size_t i = 0; i < count; i++, p += 4) {
      if (alpha_type == 0) {
        p[3] = 255;
      } else if (alpha_type == 1) {
        p[3] = 0;
      } else {
        p[3] = EngTexture_GetPixelAlphaFromBrightness(alpha_type, p[0], p[1], p[2]);
      }
    }
  }

  // From here the object owns the buffer and FreeTextureInMemory releases it. The orig sizes keep
  // the picture's own size through the scaling below.
  image_data = data;
  image_width = image_orig_width = w;
  image_height = image_orig_height = h;
  image_channels = ch;

  // Scaling or padding is needed when the device takes only powers of two, and also while there is
  // no device yet, since its abilities are unknown.
  if (!eng_main_device_gl || eng_main_device_gl->power_of_two_textures) {
    if (upscale) {
      UpscaleImageDataInMemoryToNearestPowerOfTwo(0);
      needs_padding = 0;
    } else if (!eng_main_device_gl) {
      needs_padding = 1;
    } else {
      int limit = EngTextureGLSizeLimit();
      // Padding only makes an image larger, so one that is already over the device's limit has to
      // be scaled down now instead of being marked.
      if (w > limit || h > limit) {
        UpscaleImageDataInMemoryToNearestPowerOfTwo(0);
        needs_padding = 0;
      } else {
        needs_padding = 1;
      }
    }
  } else {
    needs_padding = 0;
  }
  in_memory = 1;
  return 1;
}

// Resamples the image to the nearest power of two in each direction, which may also shrink it: 90
// wide becomes 64. The picture fills the whole result, so texture coordinates keep their meaning.
// image_orig_width and image_orig_height are not touched.
char EngTextureGL::UpscaleImageDataInMemoryToNearestPowerOfTwo(char invert) {
  if (!image_data || image_width <= 0 || image_height <= 0 || image_channels <= 0) {
    DebugErrorAlt(ENG_FUNC, "Data in memory not setup");
    return 0;
  }
  int pw = 0, ph = 0;
  EngTextureGetClosestPowerOf2_GL(image_width, image_height, &pw, &ph);
  // No scaling is needed, so a wanted inversion has to be done separately; otherwise the scaler
  // does it on the way.
  if (pw == image_width && ph == image_height) {
    if (invert) InvertImageDataInMemory();
    return 1;
  }
  size_t bytes = static_cast<size_t>(pw) * static_cast<size_t>(image_channels) * static_cast<size_t>(ph);
  unsigned char* scaled =
      static_cast<unsigned char*>(EngMalloc(bytes, "UpscaleImageDataInMemoryToNearestPowerOfTwo", 0));
  if (!scaled) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  C2PassScale<CBilinearFilter> scaler;
  unsigned bpp = static_cast<unsigned>(image_channels);
  // The new buffer replaces the old one only after success. On failure the image in memory stays
  // as it was.
  if (!scaler.Scale(image_data, bpp, static_cast<unsigned>(image_width), static_cast<unsigned>(image_width) * bpp,
                    static_cast<unsigned>(image_height), scaled, static_cast<unsigned>(pw),
                    static_cast<unsigned>(pw) * bpp, static_cast<unsigned>(ph), invert)) {
    EngFree(scaled, 0, "UpscaleImageDataInMemoryToNearestPowerOfTwo");
    DebugErrorAlt(ENG_FUNC, "Could not scale [%d x %d] to [%d x %d]", image_width, image_height, pw, ph);
    return 0;
  }
  EngFree(image_data, 0, "UpscaleImageDataInMemoryToNearestPowerOfTwo");
  image_data = scaled;
  image_width = pw;
  image_height = ph;
  needs_padding = 0;
  return 1;
}

// Places the image unscaled in the top left of a larger zeroed buffer, which costs a copy instead
// of a resampling. The caller must draw with the coordinates in out, or the padding shows.
char EngTextureGL::UpscaleImageDataInMemoryToNearestPowerOfTwoFast(TexCoords* out) {
  if (!in_memory || !image_data) {
    DebugErrorAlt(ENG_FUNC, "No texture in memory");
    return 0;
  }
  if (!out) {
    DebugErrorAlt(ENG_FUNC, "Parameter error");
    return 0;
  }
  // An image without need for padding is left alone, and the coordinates span all of it.
  if (!needs_padding) {
    *out = TexCoords{0, 0, 1, 1};
    return 1;
  }
  int pw = static_cast<int>(EngMathGetClosestPowerOf2Max(static_cast<unsigned>(image_width)));
  int ph = static_cast<int>(EngMathGetClosestPowerOf2Max(static_cast<unsigned>(image_height)));
  size_t row = static_cast<size_t>(image_width) * image_channels;
  size_t new_row = static_cast<size_t>(pw) * image_channels;
  unsigned char* data = static_cast<unsigned char*>(
      EngMalloc(new_row * static_cast<size_t>(ph), "UpscaleImageDataInMemoryToNearestPowerOfTwoFast", 1));
  if (!data) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  // Both new sizes must be at least the old ones, or these copies would run past the buffer. A 100
  // x 50 image in 128 x 64 gives right and bottom coordinates of 0.78125.
  for (int y = 0; y < image_height; y++) memcpy(data + y * new_row, image_data + y * row, row);
  *out = TexCoords{0, 0, static_cast<float>(image_width) / pw, static_cast<float>(image_height) / ph};
  EngFree(image_data, 0, "UpscaleImageDataInMemoryToNearestPowerOfTwoFast");
  image_data = data;
  image_width = pw;
  image_height = ph;
  needs_padding = 0;
  return 1;
}

// Averages each block of 2 x 2 pixels into one. image_orig_width and image_orig_height keep the
// size before halving, and the upload passes them on to the texture. A power of two from 2 upwards
// stays a power of two, so needs_padding remains right.
char EngTextureGL::ShrinkDataInMemoryToHalfSize() {
  if (!in_memory || !image_data) {
    DebugErrorAlt(ENG_FUNC, "No texture in memory");
    return 0;
  }
  if (image_channels != 3 && image_channels != 4) {
    DebugErrorAlt(ENG_FUNC, "Not supported for %d channels.", image_channels);
    return 0;
  }
  if (image_width < 2 || image_height < 2) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  // An odd last column or row is dropped: 5 x 5 becomes 2 x 2.
  int nw = image_width / 2, nh = image_height / 2, ch = image_channels;
  unsigned char* data = static_cast<unsigned char*>(
      EngMalloc(static_cast<size_t>(nw) * nh * ch, "ShrinkDataInMemoryToHalfSize", 0));
  if (!data) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  size_t row = static_cast<size_t>(image_width) * ch;
  for (int y = 0; y < nh; y++) {
    const unsigned char* top = image_data + static_cast<size_t>(2 * y) * row;
    const unsigned char* bottom = top + row;
    unsigned char* out = data + static_cast<size_t>(y) * nw * ch;
    for (int x = 0; x < nw; x++) {
      for (int c = 0; c < ch; c++) {
        int a = top[(2 * x) * ch + c], b = top[(2 * x + 1) * ch + c];
        int d = bottom[(2 * x) * ch + c], e = bottom[(2 * x + 1) * ch + c];
        // Each division rounds down, so the result can be a little darker than the true mean: 0, 1
        // over 1, 2 gives (0 + 1) / 2 = 0, where the mean is 1.
        out[x * ch + c] = static_cast<unsigned char>(((a + b) / 2 + (d + e) / 2) / 2);
      }
    }
  }
  EngFree(image_data, 0, "ShrinkDataInMemoryToHalfSize");
  image_data = data;
  image_width = nw;
  image_height = nh;
  return 1;
}

// Turns the image upside down in place by swapping rows from both ends; with an odd height the
// middle row stays. Each call is reported through DebugErrorAlt first, even one that succeeds.
char EngTextureGL::InvertImageDataInMemory() {
  DebugErrorAlt(ENG_FUNC, "Still being called");
  if (!image_data || image_width <= 0 || image_height <= 0 || image_channels <= 0) {
    DebugErrorAlt(ENG_FUNC, "Data in memory not setup");
    return 0;
  }
  size_t row = static_cast<size_t>(image_width) * image_channels;
  for (int y = 0; y < image_height / 2; y++) {
    unsigned char* a = image_data + static_cast<size_t>(y) * row;
    unsigned char* b = image_data + static_cast<size_t>(image_height - 1 - y) * row;
    for (size_t i = 0; i < row; i++) {
      unsigned char t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
  return 1;
}

// Makes a zeroed image of 4 or 3 channels. The sizes are both input and output: they come back as
// powers of two, and the orig sizes take these values too, not the ones asked for. They are
// already changed if the allocation then fails.
char EngTextureGL::LoadEmptyTextureToMemory(int* w, int* h, char alpha) {
  if (in_memory) {
    DebugErrorAlt(ENG_FUNC, "Memory already setup - continuing...");
    FreeTextureInMemory();
  }
  if (!w || !h || *w <= 0 || *h <= 0) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters.");
    return 0;
  }
  if (!owner) return 0;
  int pw = static_cast<int>(EngMathGetClosestPowerOf2Max(static_cast<unsigned>(*w)));
  int ph = static_cast<int>(EngMathGetClosestPowerOf2Max(static_cast<unsigned>(*h)));
  if (pw <= 0 || ph <= 0) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters.");
    return 0;
  }
  *w = pw;
  *h = ph;
  int ch = alpha ? 4 : 3;
  unsigned char* data = static_cast<unsigned char*>(
      EngMalloc(static_cast<size_t>(pw) * static_cast<size_t>(ph) * ch, "LoadEmptyTextureToMemory", 1));
  if (!data) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  image_data = data;
  image_width = image_orig_width = pw;
  image_height = image_orig_height = ph;
  image_channels = ch;
  in_memory = 1;
  return 1;
}

char EngTextureGL::CreateEmptyTexture(int* w, int* h, char alpha) {
  if (created) {
    DebugErrorAlt(ENG_FUNC, "Texture already created");
    return 0;
  }
  // The caller's sizes may be enlarged here, so it must use the returned values to work out which
  // part of the texture it fills.
  if (!LoadEmptyTextureToMemory(w, h, alpha)) return 0;
  return LoadFromTextureInMemory(nullptr);
}

// Clears the buffer and the flag but not the image sizes, so those mean nothing while in_memory is
// 0. GetTexInMemoryInfo checks the flag for that reason.
void EngTextureGL::FreeTextureInMemory() {
  if (image_data) EngFree(image_data, 0, "FreeTextureInMemory");
  image_data = nullptr;
  in_memory = 0;
}

char EngTextureGL::GetTexInMemoryInfo(int* w, int* h, int* ow, int* oh, int* ch) {
  if (!in_memory) {
    DebugStandardError(ENG_FUNC, 'DNEX');
    return 0;
  }
  if (w) *w = image_width;
  if (h) *h = image_height;
  if (ow) *ow = image_orig_width;
  if (oh) *oh = image_orig_height;
  if (ch) *ch = image_channels;
  return 1;
}

// The buffer still belongs to the object. The pointer goes stale when the image is freed, scaled,
// padded or halved, and also after an upload that does not keep the image.
unsigned char* EngTextureGL::GetTexInMemoryData() {
  if (!in_memory) {
    DebugStandardError(ENG_FUNC, 'DNEX');
    return nullptr;
  }
  if (!image_data) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return nullptr;
  }
  return image_data;
}

// ---- Upload ------------------------------------------------------------------------------------

char EngTextureGL::LoadFromTextureInMemory(TexCoords* out) {
  // The wish to keep the image holds for one call only. It is cleared before the checks, so an
  // upload that fails uses it up as well.
  char keep = keep_image_once;
  keep_image_once = 0;
  if (!in_memory || !image_data) {
    DebugErrorAlt(ENG_FUNC, "No texture in memory");
    return 0;
  }
  // A padded texture shows the picture in only part of its area. Without out the caller could not
  // learn which part, so the upload is refused.
  if (!out && needs_padding) {
    DebugErrorAlt(ENG_FUNC, "Image was not converted to power of two");
    return 0;
  }
  // Without a context there is nothing to upload into: a texture name would
  // be a lie.
  if (!eng_gl_3d_setup) {
    DebugErrorAlt(ENG_FUNC, "OpenGL not ready");
    return 0;
  }
  // Deletes the old texture first; otherwise glGenTextures would overwrite its name and nothing
  // could release it.
  if (gl_created) {
    DebugInfoAlt(ENG_FUNC, "Texture already created. Continuing...");
    ImageRelease();
  }
  int format = EngTextureGL_GetTypeFromNumChannels(image_channels);
  if (format < 0) return 0;
  // The texture gets the enlarged size while image_width and image_height keep the picture's, so
  // the two pairs differ from here on when padding is needed.
  if (needs_padding) {
    gl_width = static_cast<int>(EngMathGetClosestPowerOf2Max(static_cast<unsigned>(image_width)));
    gl_height = static_cast<int>(EngMathGetClosestPowerOf2Max(static_cast<unsigned>(image_height)));
  } else {
    gl_width = image_width;
    gl_height = image_height;
  }
  gl_orig_width = image_orig_width;
  gl_orig_height = image_orig_height;
  gl_channels = image_channels;

  // An error left by someone else is reported as theirs, not blamed on this
  // upload.
  EngUtilsGL_ErrorCheck(ENG_FUNC, "error before function call", 1);
  glGenTextures(1, &gl_name);
  glBindTexture(GL_TEXTURE_2D, gl_name);
  // No mipmaps are uploaded, so the minifying filter must be one that does without them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  bool ok = true;
  if (needs_padding) {
    size_t bytes = static_cast<size_t>(gl_width) * static_cast<size_t>(gl_height) * gl_channels;
    unsigned char* white = static_cast<unsigned char*>(EngMalloc(bytes, "LoadFromTextureInMemory", 0));
    if (!white) {
      DebugStandardError(ENG_FUNC, 'OMEM');
      ok = false;
    } else {
      // Fills the whole texture with white, then lays the picture over its first rows and columns.
      // Linear filtering at the picture's right and bottom edge takes in neighbouring texels, and
      // these are white and opaque rather than undefined.
      memset(white, 255, bytes);
      glTexImage2D(GL_TEXTURE_2D, 0, format, gl_width, gl_height, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE,
                   white);
      EngFree(white, 0, "LoadFromTextureInMemory");
      ok = EngUtilsGL_ErrorCheck(ENG_FUNC, "glTexImage2D() error", 1);
      if (ok) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image_width, image_height, static_cast<GLenum>(format),
                        GL_UNSIGNED_BYTE, image_data);
        ok = EngUtilsGL_ErrorCheck(ENG_FUNC, "glTexSubImage2D() error", 1);
      }
      if (ok && out) {
        *out = TexCoords{0, 0, static_cast<float>(image_width) / gl_width,
                         static_cast<float>(image_height) / gl_height};
      }
    }
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, format, gl_width, gl_height, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE,
                 image_data);
    ok = EngUtilsGL_ErrorCheck(ENG_FUNC, "glTexImage2D() error", 1);
    if (ok && out) *out = TexCoords{0, 0, 1, 1};
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!ok) {
    // OpenGL refused the texture (too large, no memory): no texture exists.
    glDeleteTextures(1, &gl_name);
    ClearGLRecord();
    return 0;
  }
  gl_created = 1;
  // Once OpenGL has its own copy the image is freed unless it was to be kept. This happens only
  // after success, so a failed upload leaves the image in memory for the caller to free.
  if (!keep) FreeTextureInMemory();
  created = 1;
  UpdateFullTextureCoordinates();
  return 1;
}

// Copies the texture's sizes to the general fields and sets coordinates one texel inside each
// edge, so that filtering does not reach across it. A width of 256 gives 0.00390625 to 0.99609375.
// For a padded texture this range includes the padding.
void EngTextureGL::UpdateFullTextureCoordinates() {
  width = gl_width;
  height = gl_height;
  orig_width = gl_orig_width;
  orig_height = gl_orig_height;
  channels = gl_channels;
  if (gl_width > 0 && gl_height > 0) {
    float du = 1.0f / static_cast<float>(gl_width);
    float dv = 1.0f / static_cast<float>(gl_height);
    tex_coords = TexCoords{du, dv, 1.0f - du, 1.0f - dv};
    full_coords_set = 1;
  } else {
    full_coords_set = 0;
  }
}

// ---- Releasing ------------------------------------------------------------------------------------

void EngTextureGL::ImageRelease() {
  if (gl_created) {
    if (eng_gl_3d_setup && eng_main_device_gl) {
      EngUtilsGL_ErrorCheck(ENG_FUNC, "error before function call", 1);
      glDeleteTextures(1, &gl_name);
      EngUtilsGL_ErrorCheck(ENG_FUNC, "glDeleteTextures", 1);
    } else {
      // Without a context the name cannot be deleted. It is forgotten all the same, and the
      // message is the only trace of it.
      DebugErrorAlt(ENG_FUNC, "Image was not released when 3d active.");
    }
  }
  ClearGLRecord();
}

// Drops the texture and the read-back buffer and resets the colour, normal and 3D choices. The
// image in memory survives for another upload. Position, texture coordinates and corner colours
// also keep their values.
void EngTextureGL::DestroyAllExceptTextureInMemory() {
  ImageRelease();
  if (readback_allocated || readback_data) {
    if (created) DebugErrorAlt(ENG_FUNC, "Warning: Texture image data was not freed");
    if (readback_data) EngFree(readback_data, 0, "DestroyAllExceptTextureInMemory");
    readback_data = nullptr;
    readback_allocated = 0;
  }
  created = 0;
  ClearGLRecord();
  colour_set = 0;
  normal_set = 0;
  draw_3d = 0;
}

void EngTextureGL::Destroy() {
  FreeTextureInMemory();
  DestroyAllExceptTextureInMemory();
}

// ---- Read-back --------------------------------------------------------------------------------------

unsigned char* EngTextureGL::AllocAndGetTextureImageData() {
  if (!created || !gl_created) {
    DebugErrorAlt(ENG_FUNC, "Texture not ok");
    return nullptr;
  }
  if (readback_allocated) {
    DebugErrorAlt(ENG_FUNC, "Warning - data already allocated");
    // The earlier buffer is freed here, so a pointer returned by a previous call must no longer be
    // used.
    FreeAllocatedTextureImageData();
  }
  size_t bytes = static_cast<size_t>(gl_width) * static_cast<size_t>(gl_height) * gl_channels;
  unsigned char* data = static_cast<unsigned char*>(EngMalloc(bytes, "AllocAndGetTextureImageData", 0));
  if (!data) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return nullptr;
  }
  int format = EngTextureGL_GetTypeFromNumChannels(gl_channels);
  if (format < 0) {
    EngFree(data, 0, "AllocAndGetTextureImageData");
    return nullptr;
  }
  glBindTexture(GL_TEXTURE_2D, gl_name);
  // Reads all of level 0, in the same channel order as the upload. The buffer stays the object's
  // own; the caller changes it in place, writes it back with UpdateTextureFromAllocatedImageData
  // and ends with FreeAllocatedTextureImageData.
  glGetTexImage(GL_TEXTURE_2D, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE, data);
  glBindTexture(GL_TEXTURE_2D, 0);
  readback_data = data;
  readback_allocated = 1;
  return data;
}

char EngTextureGL::UpdateTextureFromAllocatedImageData() {
  if (!created || !gl_created) {
    DebugErrorAlt(ENG_FUNC, "Texture not setup");
    return 0;
  }
  if (!readback_allocated || !readback_data) {
    DebugErrorAlt(ENG_FUNC, "Data not allocated");
    return 0;
  }
  return UpdateTextureFromData(readback_data);
}

// Replaces the whole texture, so data must hold gl_width * gl_height * gl_channels bytes. These
// are the texture's sizes, padding included, not those of the picture. The buffer remains the
// caller's.
char EngTextureGL::UpdateTextureFromData(unsigned char* data) {
  if (!created || !gl_created) {
    DebugErrorAlt(ENG_FUNC, "Texture not setup");
    return 0;
  }
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "No data");
    return 0;
  }
  int format = EngTextureGL_GetTypeFromNumChannels(gl_channels);
  if (format < 0) return 0;
  glBindTexture(GL_TEXTURE_2D, gl_name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, gl_width, gl_height, static_cast<GLenum>(format), GL_UNSIGNED_BYTE, data);
  glBindTexture(GL_TEXTURE_2D, 0);
  return 1;
}

void EngTextureGL::FreeAllocatedTextureImageData() {
  if (!readback_allocated) return;
  if (!readback_data) {
    DebugStandardError(ENG_FUNC, 'IERR');
  } else {
    EngFree(readback_data, 0, "FreeAllocatedTextureImageData");
  }
  readback_data = nullptr;
  readback_allocated = 0;
}

char EngTextureGL::IsTextureImageDataAllocated() {
  if (!created || !gl_created) {
    DebugErrorAlt(ENG_FUNC, "Texture not setup");
    return 0;
  }
  return readback_allocated;
}

// The size in bytes of the read-back buffer, or 0 when there is none.
int EngTextureGL::GetAllocatedTextureImageDataSize() const {
  if (!readback_allocated) return 0;
  return gl_width * gl_height * gl_channels;
}

// Gives a buffer of the texture's size without reading the texture, for a picture that is replaced
// entirely. Unless zero is set its contents are undefined, so every byte must be written before it
// is sent to the texture.
unsigned char* EngTextureGL::AllocEmptyTextureImageData(char zero) {
  if (!created || !gl_created) {
    DebugErrorAlt(ENG_FUNC, "Texture not ok");
    return nullptr;
  }
  // Refuses while the loaded image is still held, for instance after an upload that kept it;
  // FreeTextureInMemory has to come first.
  if (in_memory) {
    DebugErrorAlt(ENG_FUNC, "Texture is still in memory");
    return nullptr;
  }
  if (readback_allocated) {
    DebugErrorAlt(ENG_FUNC, "Warning - data already allocated");
    FreeAllocatedTextureImageData();
  }
  if (gl_width <= 0 || gl_height <= 0 || (gl_channels != 3 && gl_channels != 4)) {
    DebugErrorAlt(ENG_FUNC, "Error: Unsupported texture [ %d x %d x %d]", gl_width, gl_height, gl_channels * 8);
    return nullptr;
  }
  size_t bytes = static_cast<size_t>(gl_width) * static_cast<size_t>(gl_height) * gl_channels;
  unsigned char* data = static_cast<unsigned char*>(EngMalloc(bytes, "AllocEmptyTextureImageData", zero));
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "No memory [%lu]", static_cast<unsigned long>(bytes));
    return nullptr;
  }
  readback_data = data;
  readback_allocated = 1;
  return data;
}

char EngTextureGL::CreateFromScreen(TexCoords* out) {
  // The old texture goes before anything can fail, so after a return of 0 the previous picture is
  // gone too.
  Destroy();
  int ww = eng_main_window_width, wh = eng_main_window_height;
  if (ww <= 0 || wh <= 0) return 0;
  int tw = ww, th = wh;
  // Sizes are rounded up to powers of two, and the window then fills only part of the texture.
  if (!CreateEmptyTexture(&tw, &th, 1)) return 0;
  if (tw < ww || th < wh) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  size_t row = static_cast<size_t>(ww) * 4;
  unsigned char* pixels = static_cast<unsigned char*>(EngMalloc(row * wh, "CreateFromScreen", 0));
  if (!pixels) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  glReadPixels(0, 0, ww, wh, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // OpenGL hands the window's rows from the bottom up; a texture's first row
  // is the top of its picture, so the rows are turned over before the upload.
  unsigned char* swap = static_cast<unsigned char*>(EngMalloc(row, "CreateFromScreen", 0));
  if (swap) {
    // Swaps rows from both ends towards the middle; with an odd height the middle row is already
    // in place.
    for (int y = 0; y < wh / 2; y++) {
      unsigned char* a = pixels + static_cast<size_t>(y) * row;
      unsigned char* b = pixels + static_cast<size_t>(wh - 1 - y) * row;
      memcpy(swap, a, row);
      memcpy(a, b, row);
      memcpy(b, swap, row);
    }
    EngFree(swap, 0, "CreateFromScreen");
  }
  glBindTexture(GL_TEXTURE_2D, gl_name);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ww, wh, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  EngFree(pixels, 0, "CreateFromScreen");
  // Without the swap buffer the rows went up unturned, so this counts as a failure although the
  // texture exists.
  if (!swap || !EngUtilsGL_ErrorCheck(ENG_FUNC, "glTexSubImage2D() error", 1)) return 0;
  // Limits drawing to the part that holds the window: 1280 x 720 in 2048 x 1024 gives 0.625 and
  // 0.703125. The flag is cleared since this is not the full range; a later SetTextureCoordinates
  // with null would select the whole texture.
  tex_coords = TexCoords{0, 0, static_cast<float>(ww) / tw, static_cast<float>(wh) / th};
  full_coords_set = 0;
  if (out) *out = tex_coords;
  return 1;
}

// ---- Alpha copy ---------------------------------------------------------------------------------------

char EngTextureGL::CopyAlphaChannelFromAnotherTexture(EngTexture* from, int fx, int fy, int fw, int fh, int tx,
                                                      int ty, int tw, int th) {
  if (!from || !from->gl) {
    DebugErrorAlt(ENG_FUNC, "From texture not ok");
    return 0;
  }
  EngTextureGL* f = from->gl;
  if (!f->created || !f->gl_created) {
    DebugErrorAlt(ENG_FUNC, "From texture not ok (2)");
    return 0;
  }
  if (!created || !gl_created) {
    DebugErrorAlt(ENG_FUNC, "To texture not ok");
    return 0;
  }
  if (f->gl_channels != 4) {
    DebugErrorAlt(ENG_FUNC, "%d channels (from) not supported", f->gl_channels);
    return 0;
  }
  if (gl_channels != 4) {
    DebugErrorAlt(ENG_FUNC, "%d channels (to) not supported", gl_channels);
    return 0;
  }
  int FW = f->gl_width, FH = f->gl_height, TW = gl_width, TH = gl_height;
  // A negative size stands for the whole width or height of that texture. The start is not moved,
  // so it then has to be 0 to pass the checks below.
  if (fw < 0) fw = FW;
  if (fh < 0) fh = FH;
  if (tw < 0) tw = TW;
  if (th < 0) th = TH;
  if (fx < 0 || fy < 0 || fw < 1 || fh < 1 || fx + fw > FW || fy + fh > FH) {
    DebugErrorAlt(ENG_FUNC, "Invalid from sizes");
    return 0;
  }
  if (tx < 0 || ty < 0 || tw < 1 || th < 1 || tx + tw > TW || ty + th > TH) {
    DebugErrorAlt(ENG_FUNC, "Invalid to sizes");
    return 0;
  }
  unsigned char* src = f->AllocAndGetTextureImageData();
  if (!src) return 0;
  unsigned char* dst = src;
  // Within one texture both rectangles use the same buffer. A second read-back would free the
  // first one and leave src dangling.
  if (f != this) {
    dst = AllocAndGetTextureImageData();
    if (!dst) {
      f->FreeAllocatedTextureImageData();
      return 0;
    }
  }
  // y counts from the bottom of the picture as drawn: the rectangles start
  // at these stored rows.
  int src_row0 = FH - fy - fh;
  // Converts from the bottom-based y to stored rows, which start at the top: in a texture 64 high,
  // y 0 with height 16 begins at row 48.
  int dst_row0 = TH - ty - th;
  for (int r = dst_row0; r < dst_row0 + th; r++) {
    // Takes the nearest source row for each target row, rounding down. With 16 source rows and 8
    // target rows every second one is read; columns work the same way.
    int sr = src_row0 + (r - dst_row0) * fh / th;
    if (sr < 0) sr = 0;
    if (sr > src_row0 + fh - 1) sr = src_row0 + fh - 1;
    for (int c = tx; c < tx + tw; c++) {
      int sc = fx + (c - tx) * fw / tw;
      if (sc < 0) sc = 0;
      if (sc > fx + fw - 1) sc = fx + fw - 1;
      unsigned char a = src[(static_cast<size_t>(sr) * FW + sc) * 4 + 3];
      unsigned char* d = &dst[(static_cast<size_t>(r) * TW + c) * 4 + 3];
      // Keeps the larger alpha, so the copy can make a pixel more opaque but never clearer.
      // Colours are not touched.
      if (a > *d) *d = a;
    }
  }
  char result = UpdateTextureFromAllocatedImageData();
  FreeAllocatedTextureImageData();
  if (f != this) f->FreeAllocatedTextureImageData();
  return result;
}

// ---- Binding -----------------------------------------------------------------------------------------

char EngTextureGL::BindTexture() {
  // With no texture the current binding is left as it was and 0 tells the caller so.
  if (!gl_name) return 0;
  glBindTexture(GL_TEXTURE_2D, gl_name);
  return 1;
}

void EngTextureGL::UnbindTexture() { glBindTexture(GL_TEXTURE_2D, 0); }

// ---- Placing ------------------------------------------------------------------------------------------

void EngTextureGL::PositionRatioed(float x, float y, float w, float h) {
  draw_x = x;
  draw_y = y;
  draw_width = w;
  draw_height = h;
  draw_3d = 0;
}

void EngTextureGL::PositionRatioed(const Dimension* area) {
  if (!area) return;
  PositionRatioed(area->x, area->y, area->width, area->height);
}

void EngTextureGL::PositionPure(float x, float y, float w, float h) {
  // Written as a negated comparison so that a size that is not a number is refused too. The
  // previous placement stays, and at most 20 messages are given, since a bad size may come back on
  // each frame.
  if (!(w > 0.0f) || !(h > 0.0f)) {
    if (etgl_invalid_sizes_messages < 20) {
      etgl_invalid_sizes_messages++;
      DebugErrorAlt(ENG_FUNC, "Invalid sizes");
    }
    return;
  }
  draw_x = x;
  draw_y = y;
  draw_width = w;
  draw_height = h;
  draw_3d = 0;
}

void EngTextureGL::PositionPure(const Dimension* area) {
  // Unlike the version with four numbers, this one also needs a created texture.
  if (!area || !created) return;
  if (!(area->width > 0.0f) || !(area->height > 0.0f)) {
    DebugErrorAlt(ENG_FUNC, "Invalid sizes");
    return;
  }
  draw_x = area->x;
  draw_y = area->y;
  draw_width = area->width;
  draw_height = area->height;
  draw_3d = 0;
}

// A null corner keeps its earlier value. 3D drawing stays on until one of the 2D placements or a
// drawing in parts turns it off.
void EngTextureGL::Position3dVec3(char axis_in, const Vector3d* a, const Vector3d* b) {
  if (a) corner_a = *a;
  if (b) corner_b = *b;
  axis = axis_in;
  draw_3d = 1;
}

// ---- Coordinates, colour, normal ----------------------------------------------------------------------

void EngTextureGL::SetTextureCoordinates(float left, float top, float right, float bottom) {
  tex_coords = TexCoords{left, top, right, bottom};
  full_coords_set = 0;
}

// Null asks for the full range, which is worked out again only when other coordinates have been
// set since. full_coords_set keeps track of that, so whatever writes tex_coords must also set the
// flag correctly.
void EngTextureGL::SetTextureCoordinates(const TexCoords* tc) {
  if (tc) {
    tex_coords = *tc;
    full_coords_set = 0;
  } else if (!full_coords_set) {
    UpdateFullTextureCoordinates();
  }
}

void EngTextureGL::SetColour(float r, float g, float b, float a) {
  colour = ColourRGBA{r, g, b, a};
  colour_set = 1;
}

void EngTextureGL::SetColour(const ColourRGBA* c) {
  if (c) SetColour(c->r, c->g, c->b, c->a);
}

void EngTextureGL::RestoreColour() {
  colour_set = 0;
  colour = ColourRGBA{1, 1, 1, 1};
}

void EngTextureGL::SetAlphaLevel(float a) {
  // With no colour set the alpha applies to plain white, so only the transparency of the picture
  // changes.
  if (!colour_set) {
    colour.r = colour.g = colour.b = 1.0f;
    colour_set = 1;
  }
  colour.a = a;
}

// Corner numbers run clockwise from the top left; the colours are kept in
// vertex order (bottom left, bottom right, top left, top right).
static const int etgl_corner_to_vertex[4] = {2, 3, 1, 0};

void EngTextureGL::SetCornerColour(int corner, float r, float g, float b, float a) {
  if (corner < 0 || corner > 3) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  // Corner 0, the top left, goes to vertex 2 of the strip. Nothing in this file turns corner
  // colouring off again, so a caller that wants a plain picture later sets the corners to white.
  corner_colours[etgl_corner_to_vertex[corner]] = ColourRGBA{r, g, b, a};
  corner_colours_on = 1;
}

void EngTextureGL::SetCornerColour(int corner, const ColourRGBA* c) {
  if (c) {
    SetCornerColour(corner, c->r, c->g, c->b, c->a);
  } else {
    SetCornerColour(corner, 1.0f, 1.0f, 1.0f, 1.0f);
  }
}

void EngTextureGL::SetNormal(float x, float y, float z) {
  normal = Vector3d{x, y, z};
  normal_set = 1;
}

void EngTextureGL::SetNormal(const Vector3d* n) {
  if (n) SetNormal(n->x, n->y, n->z);
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void EngTextureGL::DrawQuad(char pure) {
  float l, t, r, b, z;
  if (pure) {
    // Pure drawing keeps the caller's units and only changes the sign of y, so that down on the
    // screen is negative for OpenGL.
    l = draw_x;
    t = -draw_y;
    r = draw_x + draw_width;
    b = -draw_y - draw_height;
    z = 0.0f;
  } else {
    // Maps a 640 x 480 layout to the range -1 to 1. A rectangle at 160, 120 of size 320 x 240
    // gives left -0.5, top 0.5, right 0.5 and bottom -0.5.
    l = draw_x / 320.0f - 1.0f;
    t = (480.0f - draw_y) / 240.0f - 1.0f;
    r = l + draw_width / 320.0f;
    b = t - draw_height / 240.0f;
    z = 1.0f;
  }
  // OpenGL reads these local arrays when glDrawArrays runs, so the draw has to happen before this
  // method returns. The order is bottom left, bottom right, top left, top right, the same as in
  // uvs and corner_colours.
  const GLfloat vertices[12] = {l, b, z, r, b, z, l, t, z, r, t, z};
  const TexCoords& tc = tex_coords;
  const GLfloat uvs[8] = {tc.left, tc.bottom, tc.right, tc.bottom, tc.left, tc.top, tc.right, tc.top};
  // Corner colours count only in ratioed drawing, where they replace the single colour; pure
  // drawing ignores them.
  bool corners = !pure && corner_colours_on;
  if (!corners && colour_set) glColor4f(colour.r, colour.g, colour.b, colour.a);
  glBindTexture(GL_TEXTURE_2D, gl_name);
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, uvs);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  if (corners) {
    // Stride 0 means tightly packed values, which relies on ColourRGBA being exactly four floats
    // in the order r, g, b, a.
    glColorPointer(4, GL_FLOAT, 0, &corner_colours[0].r);
    glEnableClientState(GL_COLOR_ARRAY);
  }
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  if (corners) glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Drawing with a colour array leaves OpenGL's current colour undefined, so white is set again in
  // that case as well.
  if (corners || colour_set) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void EngTextureGL::Draw3dQuad() {
  if (colour_set) glColor4f(colour.r, colour.g, colour.b, colour.a);
  glBindTexture(GL_TEXTURE_2D, gl_name);
  // Only axis 0 is drawn. The others report a message and must still unbind the texture and put
  // the colour back before leaving.
  if (axis != 0) {
    if (axis == 1 || axis == 2) {
      DebugErrorAlt(ENG_FUNC, "Not implemented yet for axis %d", axis);
    } else {
      DebugErrorAlt(ENG_FUNC, "Bad axis %d", axis);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (colour_set) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return;
  }
  const Vector3d& a = corner_a;
  const Vector3d& b = corner_b;
  // The quad is flat at the depth of corner b; a.z is not used. The texture's left edge lies at
  // b.x and its right edge at a.x, its bottom at a.y and its top at b.y.
  const GLfloat vertices[12] = {b.x, a.y, b.z, a.x, a.y, b.z, b.x, b.y, b.z, a.x, b.y, b.z};
  const TexCoords& tc = tex_coords;
  const GLfloat uvs[8] = {tc.left, tc.bottom, tc.right, tc.bottom, tc.left, tc.top, tc.right, tc.top};
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, uvs);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (colour_set) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// All the drawing methods except DrawSpecifyingCorners end here. 3D placement takes precedence,
// and pure then has no effect. The normal is sent with z negated and put back to 0, 0, 1
// afterwards for whoever draws next.
void EngTextureGL::DrawRectangle(char pure) {
  if (!created) return;
  if (normal_set) glNormal3f(normal.x, normal.y, -normal.z);
  if (draw_3d) {
    Draw3dQuad();
  } else {
    DrawQuad(pure);
  }
  if (normal_set) glNormal3f(0.0f, 0.0f, 1.0f);
}

void EngTextureGL::Draw() { DrawRectangle(0); }

void EngTextureGL::DrawPure() { DrawRectangle(1); }

void EngTextureGL::DrawWithColour(float r, float g, float b, float a, char pure) {
  if (!created) return;
  // The colour is stored, not used just once: later calls of Draw keep it until RestoreColour or
  // another setter changes it.
  SetColour(r, g, b, a);
  DrawRectangle(pure);
}

void EngTextureGL::DrawWithColour(const ColourRGBA* c) {
  if (!created || !c) return;
  SetColour(c);
  Draw();
}

void EngTextureGL::DrawPart(float left, float top, float right, float bottom, char pure) {
  if (!created) return;
  // The coordinates stay set after the drawing, so a later plain Draw shows the same part until
  // others are set.
  SetTextureCoordinates(left, top, right, bottom);
  DrawRectangle(pure);
}

void EngTextureGL::DrawPart(TexCoords* tc) {
  // Here null draws nothing, while the other part methods that take a pointer draw the full
  // texture for a null.
  if (!created || !tc) return;
  SetTextureCoordinates(tc);
  Draw();
}

void EngTextureGL::DrawPartPure(TexCoords* tc) {
  if (!created) return;
  SetTextureCoordinates(tc);
  DrawPure();
}

void EngTextureGL::DrawPartWithColour(float left, float top, float right, float bottom, float r, float g, float b,
                                      float a, char pure) {
  if (!created) return;
  SetTextureCoordinates(left, top, right, bottom);
  SetColour(r, g, b, a);
  DrawRectangle(pure);
}

void EngTextureGL::DrawPartWithColour(float left, float top, float right, float bottom, const ColourRGBA* c) {
  if (!created) return;
  SetTextureCoordinates(left, top, right, bottom);
  if (c) SetColour(c);
  Draw();
}

void EngTextureGL::DrawPartWithColour(TexCoords* tc, const ColourRGBA* c) {
  if (!created) return;
  // Null coordinates select the full texture and a null colour keeps the one already set.
  SetTextureCoordinates(tc);
  if (c) SetColour(c);
  Draw();
}

void EngTextureGL::DrawPartWithColourPure(TexCoords* tc, float r, float g, float b, float a) {
  if (!created) return;
  SetTextureCoordinates(tc);
  SetColour(r, g, b, a);
  DrawPure();
}

// The references are the object's own fields, such as draw_x, draw_width and the left and right
// coordinates. Writing to them changes what the next DrawRectangle shows, so one routine serves
// both directions.
void EngTextureGL::DrawInPartsAlong(float& pos, float& size, float& first, float& last, float cap, float cap_tc,
                                    char middle, char pure) {
  // The starting values must be copied first, since the fields they come from are overwritten for
  // each piece.
  float p = pos, s = size;
  float t0 = first, t1 = last;
  char full = full_coords_set;
  draw_3d = 0;
  full_coords_set = 0;
  // First cap, middle, last cap: the caps keep their size whatever the
  // rectangle's.
  pos = p;
  size = cap;
  first = t0;
  last = t0 + cap_tc;
  DrawRectangle(pure);
  if (middle) {
    // With position 100, size 200 and cap 20 the caps lie at 100 and 280, and this piece covers
    // 120 with size 160. A size below two caps would make it negative, so the rectangle must be at
    // least that long.
    pos = p + cap;
    size = s - 2.0f * cap;
    first = t0 + cap_tc;
    last = t1 - cap_tc;
    DrawRectangle(pure);
  }
  pos = p + s - cap;
  size = cap;
  first = t1 - cap_tc;
  last = t1;
  DrawRectangle(pure);
  pos = p;
  size = s;
  // The full range is worked out anew, which also sets the flag again; other coordinates go back
  // to exactly the saved values.
  if (full) {
    UpdateFullTextureCoordinates();
  } else {
    first = t0;
    last = t1;
    full_coords_set = 0;
  }
}

void EngTextureGL::DrawInPartsHorz(float cap_width, float cap_u, char middle, char pure) {
  DrawInPartsAlong(draw_x, draw_width, tex_coords.left, tex_coords.right, cap_width, cap_u, middle, pure);
}

void EngTextureGL::DrawInPartsVert(float cap_height, float cap_v, char middle, char pure) {
  DrawInPartsAlong(draw_y, draw_height, tex_coords.top, tex_coords.bottom, cap_height, cap_v, middle, pure);
}

// Draws a frame of nine cells: corners keep their size, edges stretch one way and the centre both
// ways. Position, size and coordinates are put back at the end, but draw_3d stays off.
void EngTextureGL::DrawInParts(float cap_width, float cap_height, float cap_u, float cap_v, char middle, char pure) {
  float x = draw_x, y = draw_y, w = draw_width, h = draw_height;
  TexCoords start = tex_coords;
  char full = full_coords_set;
  draw_3d = 0;
  full_coords_set = 0;
  // Columns and rows of the nine cells: position, size, first and last
  // coordinate.
  const float xs[3] = {x, x + cap_width, x + w - cap_width};
  // The width must be at least twice cap_width, and the height twice cap_height, or the middle
  // cells get a negative size.
  const float ws[3] = {cap_width, w - 2.0f * cap_width, cap_width};
  const float us[3][2] = {{start.left, start.left + cap_u},
                          {start.left + cap_u, start.right - cap_u},
                          {start.right - cap_u, start.right}};
  const float ys[3] = {y, y + cap_height, y + h - cap_height};
  const float hs[3] = {cap_height, h - 2.0f * cap_height, cap_height};
  const float vs[3][2] = {{start.top, start.top + cap_v},
                          {start.top + cap_v, start.bottom - cap_v},
                          {start.bottom - cap_v, start.bottom}};
  for (int row = 0; row < 3; row++) {
    for (int col = 0; col < 3; col++) {
      // Without middle only the eight outer cells are drawn, which leaves the centre open.
      if (row == 1 && col == 1 && !middle) continue;
      draw_x = xs[col];
      draw_width = ws[col];
      draw_y = ys[row];
      draw_height = hs[row];
      tex_coords = TexCoords{us[col][0], vs[row][0], us[col][1], vs[row][1]};
      DrawRectangle(pure);
    }
  }
  draw_x = x;
  draw_y = y;
  draw_width = w;
  draw_height = h;
  if (full) {
    UpdateFullTextureCoordinates();
  } else {
    tex_coords = start;
    full_coords_set = 0;
  }
}

// Draws with positions, coordinates and colours taken wholly from info; the object supplies only
// its texture, and its own placement, colour and normal are ignored. The four entries must be in
// triangle strip order and tightly packed, with three, two and four floats each.
void EngTextureGL::DrawSpecifyingCorners(const _EngTextureCornersInfo* info) {
  if (!info || !created) return;
  glBindTexture(GL_TEXTURE_2D, gl_name);
  glVertexPointer(3, GL_FLOAT, 0, &info->pos[0][0]);
  glTexCoordPointer(2, GL_FLOAT, 0, &info->tex[0][0]);
  glColorPointer(4, GL_FLOAT, 0, &info->col[0][0]);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The colour array leaves the current colour undefined, so white is set whatever the corners
  // held.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
