// The image loader to memory over stb_image, the JPEG content test and the
// alpha from brightness. stb_image is compiled here, privately: its functions
// are static to this file, so no other part of the program sees them. It is
// built for the engine's image kinds other than JPEG only: JPEG content goes
// to the engine's JPEG reader, and other kinds (PNM, PSD, ...) are refused.
#include "EngImageLoader.h"

#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"

// ---- stb_image, private to this file -----------------------------------------------

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS ENG_IMAGE_MAX_SIDE
#define STBI_MALLOC(size) malloc(size)
#define STBI_REALLOC(ptr, size) realloc(ptr, size)
#define STBI_FREE(ptr) free(ptr)
// The library's one global, under a name of ours so that no other copy of the
// library in the program can clash with it.
#define stbi__g_failure_reason eng_image_loader_stbi_failure_reason
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wshift-negative-value"
#include <stb_image.h>
#pragma GCC diagnostic pop

// ---- Failure text ----------------------------------------------------------------------

static const char* eil_last_result = "SOIL initialized";

const char* SOIL_last_result() { return eil_last_result ? eil_last_result : ""; }

void EngImageLoaderSetLastResult(const char* text) { eil_last_result = text ? text : ""; }

// ---- Content test ------------------------------------------------------------------------

char EngImageLoaderIsJpegData(const unsigned char* data, size_t size) {
  // The JPEG reader wants the start-of-image marker as the first two bytes;
  // the test looks at exactly those, so that what it calls JPEG is what the
  // reader reads, and nothing else ever reaches a JPEG decoder.
  return data && size >= ENG_IMAGE_JPEG_TEST_BYTES && data[0] == 0xFF && data[1] == 0xD8 ? 1 : 0;
}

char EngImageLoaderIsJpegFile(const char* file) {
  if (!file || !file[0]) return 0;
  FILE* f = fopen(file, "rb");
  if (!f) return 0;
  unsigned char head[ENG_IMAGE_JPEG_TEST_BYTES];
  size_t n = fread(head, 1, sizeof(head), f);
  fclose(f);
  return EngImageLoaderIsJpegData(head, n);
}

// ---- Loading to memory ------------------------------------------------------------------------

// Bytes of zeros after the file's bytes. A decoder that wants more bytes than
// the file has reads into them (the library hands out zeros there anyway), so
// its position ends beyond the file's end: the file was truncated. The library
// asks for at most one row of pixels at a time, and a row is at most
// ENG_IMAGE_MAX_SIDE x 4 bytes.
#define EIL_GUARD_BYTES (ENG_IMAGE_MAX_SIDE * 4 + 64)

// The whole file followed by the guard; null with the reason set on failure.
static unsigned char* EngImageLoaderReadFileWithGuard(const char* file, size_t* size) {
  FILE* f = fopen(file, "rb");
  if (!f) {
    eil_last_result = "Unable to open file";
    return nullptr;
  }
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  if (length < 0 || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    eil_last_result = "Unable to read file";
    return nullptr;
  }
  if (length == 0 || static_cast<unsigned long>(length) > 0x7fffffffUL - EIL_GUARD_BYTES) {
    fclose(f);
    eil_last_result = length == 0 ? "Empty file" : "File too large";
    return nullptr;
  }
  size_t bytes = static_cast<size_t>(length);
  unsigned char* data = static_cast<unsigned char*>(malloc(bytes + EIL_GUARD_BYTES));
  if (!data) {
    fclose(f);
    eil_last_result = "Out of memory";
    return nullptr;
  }
  size_t got = fread(data, 1, bytes, f);
  fclose(f);
  if (got != bytes) {
    free(data);
    eil_last_result = "Unable to read file";
    return nullptr;
  }
  memset(data + bytes, 0, EIL_GUARD_BYTES);
  *size = bytes;
  return data;
}

static unsigned EilLE16(const unsigned char* p) { return p[0] | (static_cast<unsigned>(p[1]) << 8); }
static unsigned long EilLE32(const unsigned char* p) {
  return EilLE16(p) | (static_cast<unsigned long>(EilLE16(p + 2)) << 16);
}

// Whether `size` bytes of a file can hold a w x h picture of its kind (its
// header known to be readable). Uncompressed BMP and TGA files need every
// pixel's bytes; compressed kinds a least number of bytes per pixel: an RLE
// TGA packet of at least two bytes gives at most 128 pixels, a GIF code of at
// least one bit at most 4,096, and PNG's deflate at most 1,032 bytes out per
// byte in, with at least one bit per pixel. The bounds never refuse a real
// file; they stop a few bytes from declaring a huge picture.
// Whether every chunk of a PNG file lies inside the file: the decoder sizes
// its buffers from the chunks' declared lengths, so a few bytes declaring a
// chunk of a gigabyte must be refused before it runs.
static bool EngImageLoaderPngChunksFit(const unsigned char* bytes, size_t size) {
  size_t at = 8;
  while (at + 8 <= size) {
    unsigned long long length = (static_cast<unsigned long long>(bytes[at]) << 24) |
                                (static_cast<unsigned long long>(bytes[at + 1]) << 16) |
                                (static_cast<unsigned long long>(bytes[at + 2]) << 8) | bytes[at + 3];
    if (length > 0x7fffffffull || length + 12 > size - at) return false;
    if (memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
    at += static_cast<size_t>(length) + 12;
  }
  return at == size;
}

static bool EngImageLoaderFileCanHold(const unsigned char* bytes, size_t size, int w, int h) {
  const unsigned long long pixels = static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h);
  const unsigned long long have = size;
  if (size >= 8 && memcmp(bytes, "\x89PNG", 4) == 0)
    return pixels <= have * 1032 * 8 && EngImageLoaderPngChunksFit(bytes, size);
  if (size >= 6 && memcmp(bytes, "GIF8", 4) == 0) return pixels <= have * 8 * 4096;
  if (size >= 18 && bytes[0] == 'B' && bytes[1] == 'M') {
    unsigned long header = EilLE32(bytes + 14);
    size_t bits_at = header == 12 ? 24 : 28;
    unsigned bits = size >= bits_at + 2 ? EilLE16(bytes + bits_at) : 0;
    if (bits == 0) return false;
    unsigned long compression = header >= 40 && size >= 34 ? EilLE32(bytes + 30) : 0;
    // Plain pixels (or pixels with bit-field masks): rows padded to 4 bytes.
    // The decoder takes no other kind (it refuses run-length and embedded
    // pictures, but reads an unknown kind as plain pixels from bytes that
    // are not there: tens of millions of them for a 54-byte file).
    if (compression != 0 && compression != 3) return false;
    unsigned long long row = (static_cast<unsigned long long>(w) * bits + 31) / 32 * 4;
    return 14 + row * static_cast<unsigned long long>(h) <= have;
  }
  // Anything else the library took is a TGA: an 18-byte header, the image
  // id, the colour map, then the pixels (types 1 to 3) or packets (9 to 11).
  if (size < 18) return false;
  unsigned type = bytes[2];
  unsigned long long needed = 18 + static_cast<unsigned long long>(bytes[0]);
  if (bytes[1] == 1) needed += static_cast<unsigned long long>(EilLE16(bytes + 5)) * ((bytes[7] + 7u) / 8u);
  unsigned pixel_bytes = (bytes[16] + 7u) / 8u;
  if (type >= 9) return needed + (pixels + 127) / 128 * 2 <= have;
  return needed + pixels * pixel_bytes <= have;
}

unsigned char* SOIL_load_OGL_texture_to_memory(const char* file, int force_channels, unsigned int flags, int* width,
                                               int* height, int* channels) {
  if (flags & SOIL_FLAG_DDS_LOAD_DIRECT) {
    eil_last_result = "SOIL_load_OGL_texture_to_memory(): SOIL_FLAG_DDS_LOAD_DIRECT not supported";
    return nullptr;
  }
  if (!file || !file[0]) {
    eil_last_result = "No file name";
    return nullptr;
  }
  if (force_channels < 0 || force_channels > 4) {
    eil_last_result = "Unsupported number of channels";
    return nullptr;
  }
  size_t size = 0;
  unsigned char* bytes = EngImageLoaderReadFileWithGuard(file, &size);
  if (!bytes) return nullptr;

  int w = 0, h = 0, n = 0;
  stbi__context s;
  eng_image_loader_stbi_failure_reason = nullptr;
  // The header first: a size the engine does not take, or that the file's
  // bytes cannot hold, is refused before anything is decoded or allocated.
  stbi__start_mem(&s, bytes, static_cast<int>(size + EIL_GUARD_BYTES));
  if (!stbi__info_main(&s, &w, &h, &n)) {
    free(bytes);
    const char* reason = eng_image_loader_stbi_failure_reason;
    eil_last_result = reason && reason[0] ? reason : "Unknown image kind";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || static_cast<size_t>(w) * static_cast<size_t>(h) > ENG_IMAGE_MAX_PIXELS) {
    free(bytes);
    eil_last_result = "Image too large";
    return nullptr;
  }
  if (!EngImageLoaderFileCanHold(bytes, size, w, h)) {
    free(bytes);
    eil_last_result = "Image data ends early (truncated file)";
    return nullptr;
  }
  stbi__start_mem(&s, bytes, static_cast<int>(size + EIL_GUARD_BYTES));
  unsigned char* img = stbi__load_and_postprocess_8bit(&s, &w, &h, &n, force_channels);
  bool truncated = img && s.img_buffer > bytes + size;
  free(bytes);
  if (!img) {
    // Some of the library's reasons are built from the file's bytes and may
    // come out empty.
    const char* reason = eng_image_loader_stbi_failure_reason;
    eil_last_result = reason && reason[0] ? reason : "Corrupt or truncated image";
    return nullptr;
  }
  if (truncated) {
    free(img);
    eil_last_result = "Image data ends early (truncated file)";
    return nullptr;
  }
  if (static_cast<size_t>(w) * static_cast<size_t>(h) > ENG_IMAGE_MAX_PIXELS) {
    free(img);
    eil_last_result = "Image too large";
    return nullptr;
  }
  if (force_channels >= 1 && force_channels <= 4) n = force_channels;

  if ((flags & SOIL_FLAG_MULTIPLY_ALPHA) && (n == 2 || n == 4)) {
    // Colour times alpha, rounded to nearest: alpha 255 keeps every colour,
    // alpha 0 makes it 0, 255 at alpha 128 becomes 128.
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    unsigned char* p = img;
    for (size_t i = 0; i < count; i++, p += n) {
      unsigned a = p[n - 1];
      for (int c = 0; c < n - 1; c++) {
        unsigned t = p[c] * a + 128u;
        p[c] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
      }
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  if (channels) *channels = n;
  eil_last_result = "Image loaded";
  return img;
}

// ---- Alpha from brightness -----------------------------------------------------------------------

static int eil_alpha_from_file_messages = 0;
static int eil_unknown_alpha_messages = 0;

void EngTexture_ResetAlphaMessageCountsForTests() {
  eil_alpha_from_file_messages = 0;
  eil_unknown_alpha_messages = 0;
}

unsigned char EngTexture_GetPixelAlphaFromBrightness(char alpha_type, unsigned char r, unsigned char g,
                                                     unsigned char b) {
  unsigned char brightest = r > g ? (r > b ? r : b) : (g > b ? g : b);
  unsigned char darkest = r < g ? (r < b ? r : b) : (g < b ? g : b);
  switch (alpha_type) {
    case ENG_ALPHA_OPAQUE:
      return 255;
    case ENG_ALPHA_TRANSPARENT:
      return 0;
    case ENG_ALPHA_FROM_FILE:
    case ENG_ALPHA_FROM_FILE_2:
      if (eil_alpha_from_file_messages < 20) {
        eil_alpha_from_file_messages++;
        DebugErrorAlt(ENG_FUNC, "Alpha from file specified");
      }
      return 0;
    case ENG_ALPHA_BRIGHTEST:
      return brightest;
    case ENG_ALPHA_DARK_CUT:
      if (brightest < 32) return 0;
      if (brightest < 64) return static_cast<unsigned char>((brightest - 32) * 8);
      return 255;
    case ENG_ALPHA_DARK_SOFT:
      if (brightest < 32) return static_cast<unsigned char>(brightest * 8);
      return 255;
    case ENG_ALPHA_INV_DARKEST:
      return static_cast<unsigned char>(255 - darkest);
    case ENG_ALPHA_LIGHT_CUT:
      if (darkest < 192) return 255;
      if (darkest <= 223) return static_cast<unsigned char>((223 - darkest) * 8);
      return 0;
    case ENG_ALPHA_LIGHT_SOFT:
      if (darkest < 224) return 255;
      return static_cast<unsigned char>((255 - darkest) * 8);
    default:
      if (eil_unknown_alpha_messages < 5) {
        eil_unknown_alpha_messages++;
        DebugErrorAlt(ENG_FUNC, "Unknown alpha type %d", alpha_type);
      }
      return 0;
  }
}
