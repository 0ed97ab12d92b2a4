// The image buffer: creation, copies between buffers, TGA headers and saving.
#include "EngTga.h"

#include <climits>
#include <cstring>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMisc.h"
#include "EngTexture.h"

// Holds a 32-bit image in one block of memory and moves it between textures, other buffers and TGA
// files. A non-null data pointer marks the buffer as filled: creating requires it to be null,
// while saving the buffer itself or copying into it requires it to be set. The other creating
// calls go through CreateWithColour, which allocates the block and sets the size fields, and then
// overwrite the pixels. Both save calls meet in DoSaveToFile, which takes its pixels either from
// this buffer or from a texture, never from both. GetSizeFromFile reads only a file's header and
// leaves the buffer alone.
EngTga::EngTga() : data(nullptr), width(0), height(0), bits_per_pixel(0), size(0) {}

EngTga::EngTga(int w, int h, int bits, float r, float g, float b, float a)
    : data(nullptr), width(0), height(0), bits_per_pixel(0), size(0) {
  // A constructor cannot return the result, so after a failure data is simply null; check it
  // before using the buffer.
  CreateWithColour(w, h, bits, r, g, b, a);
}

EngTga::~EngTga() { Destroy(); }

// Clears only the pointer. The width, height and size keep their old values, so test data and not
// the sizes to see whether there is an image. Calling it twice is harmless.
void EngTga::Destroy() {
  if (data) EngFree(data, 0, "EngTga");
  data = nullptr;
}

// Cuts off the fraction instead of rounding: 0.5 gives 127.5 and so 127. The value must already
// lie between 0 and 1, which the caller ensures.
static unsigned char EngTgaChannel(float v) { return static_cast<unsigned char>(static_cast<int>(v * 255.0f)); }

char EngTga::CreateWithColour(int w, int h, int bits, float r, float g, float b, float a) {
  // Sizes in 64 bits: the size in bytes must fit the int it is kept in.
  if (w < 1 || h < 1 || bits != 32 || static_cast<EngInt64>(w) * static_cast<EngInt64>(h) * 4 > INT_MAX) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  if (data) {
    DebugErrorAlt(ENG_FUNC, "Data already created");
    return 0;
  }
  int bytes = w * h * 4;
  unsigned char* pixels = static_cast<unsigned char*>(EngMalloc(static_cast<size_t>(bytes), "CreateWithColour", 1));
  if (!pixels) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  // The fields are set only after the allocation has succeeded, so a failed call leaves the object
  // as it was.
  data = pixels;
  width = w;
  height = h;
  bits_per_pixel = 32;
  size = bytes;
  // One negative channel is enough to skip the colour fill. Callers that overwrite every pixel
  // anyway pass -1 for all four.
  if (r < 0.0f || g < 0.0f || b < 0.0f || a < 0.0f) return 1;
  // Channels above 1 would wrap; they are taken as 1.
  const unsigned char px[4] = {EngTgaChannel(b > 1.0f ? 1.0f : b), EngTgaChannel(g > 1.0f ? 1.0f : g),
                               EngTgaChannel(r > 1.0f ? 1.0f : r), EngTgaChannel(a > 1.0f ? 1.0f : a)};
  // Pixels are stored as blue, green, red, alpha. Red 1, green 0.5, blue 0 and alpha 1 become the
  // bytes 0, 127, 255, 255.
  for (int i = 0; i < bytes; i += 4) memcpy(data + i, px, 4);
  return 1;
}

char EngTga::FillFromTexture(int sx, int sy, int sw, int sh, EngTexture* texture, int dx, int dy, int dw, int dh,
                             char mirror, char flip, EngTgaAlphaType alpha_type, float fade) {
  // A source size of exactly -1 means the whole texture, but it is replaced only if the texture is
  // usable; otherwise the -1 is passed on. For the target, any negative size means the whole
  // buffer.
  if (texture && texture->IsOk()) {
    if (sw == -1) sw = texture->GetWidth();
    if (sh == -1) sh = texture->GetHeight();
  }
  if (dw < 0) dw = width;
  if (dh < 0) dh = height;
  return FillFromTexture_GL(sx, sy, sw, sh, texture, dx, dy, dw, dh, mirror, flip, alpha_type, fade);
}

char EngTga::SaveToFile(const char* file) { return DoSaveToFile(file, nullptr); }

char EngTga::SaveToFileFromTexture(const char* file, EngTexture* texture) {
  if (!texture) {
    DebugErrorAlt(ENG_FUNC, "Invalid texture passed in (filename=%s)", EngReturnSafeString(file));
    return 0;
  }
  return DoSaveToFile(file, texture);
}

char EngTga::DoSaveToFile(const char* file, EngTexture* texture) {
  if (!file || !file[0]) {
    DebugErrorAlt(ENG_FUNC, "No filename");
    return 0;
  }
  int w, h;
  if (texture) {
    // Saving from a texture demands an empty buffer, so an object that already holds an image
    // cannot be used for it.
    if (data) {
      DebugErrorAlt(ENG_FUNC, "Invalid parameters");
      return 0;
    }
    if (!texture->IsOk() || texture->GetWidth() <= 0 || texture->GetHeight() <= 0 || texture->GetWidth() > 65535 ||
        texture->GetHeight() > 65535) {
      DebugErrorAlt(ENG_FUNC, "Invalid texture passed in (filename=%s)", file);
      return 0;
    }
    w = texture->GetWidth();
    h = texture->GetHeight();
  } else {
    if (!data) {
      DebugErrorAlt(ENG_FUNC, "Invalid parameters");
      return 0;
    }
    // The header holds 16-bit sizes.
    if (width <= 0 || height <= 0 || bits_per_pixel != 32 || width > 65535 || height > 65535) {
      DebugErrorAlt(ENG_FUNC, "Invalid m_data passed in (filename=%s)", file);
      return 0;
    }
    w = width;
    h = height;
  }
  size_t row = static_cast<size_t>(w) * 4;
  size_t pixel_bytes = row * static_cast<size_t>(h);

  const unsigned char* pixels = data;
  unsigned char* read_back = nullptr;
  if (texture) {
    read_back = static_cast<unsigned char*>(EngMalloc(pixel_bytes, "DoSaveToFile", 0));
    if (!read_back) {
      DebugErrorAlt(ENG_FUNC, "No memory creating file <%s>", file);
      return 0;
    }
    // The read-back block is owned by this function, so every way out from here on has to free it.
    if (!UpdateTexCharBufferFromGlTexture_GL(texture, read_back)) {
      EngFree(read_back, 0, "DoSaveToFile");
      return 0;
    }
    pixels = read_back;
  }

  // The whole file is made in memory and written under a temporary name that
  // becomes the file's name only once everything was written.
  unsigned char* bytes = static_cast<unsigned char*>(EngMalloc(ENG_TGA_HEADER_SIZE + pixel_bytes, "DoSaveToFile", 1));
  if (!bytes) {
    DebugErrorAlt(ENG_FUNC, "No memory creating file <%s>", file);
    if (read_back) EngFree(read_back, 0, "DoSaveToFile");
    return 0;
  }
  // Only some header bytes are set, so the block must start out zeroed: GetSizeFromFile accepts a
  // file only if the first twelve bytes are 0 apart from the 2 stored here. Width and height
  // follow with the low byte first.
  bytes[2] = 2;
  bytes[12] = static_cast<unsigned char>(w & 0xff);
  bytes[13] = static_cast<unsigned char>((w >> 8) & 0xff);
  bytes[14] = static_cast<unsigned char>(h & 0xff);
  bytes[15] = static_cast<unsigned char>((h >> 8) & 0xff);
  bytes[16] = 32;
  bytes[17] = 0;
  unsigned char* out = bytes + ENG_TGA_HEADER_SIZE;
  // Rows go out last to first, because a descriptor byte of 0 tells TGA readers that the first
  // stored row is the bottom one. With h = 3 the order is 2, 1, 0.
  for (int y = h - 1; y >= 0; y--, out += row) memcpy(out, pixels + static_cast<size_t>(y) * row, row);
  if (read_back) EngFree(read_back, 0, "DoSaveToFile");

  int result = EngFileWriteWholeFile_LINUX(file, bytes, static_cast<EngUInt32>(ENG_TGA_HEADER_SIZE + pixel_bytes));
  EngFree(bytes, 0, "DoSaveToFile");
  // A result of 1 is reported as a file that could not be created, any other non-zero value as a
  // failure while writing; both answer 0.
  if (result == 1) {
    DebugErrorAlt(ENG_FUNC, "Could not create file <%s>", file);
    return 0;
  }
  if (result != 0) {
    DebugErrorAlt(ENG_FUNC, "Problems creating data [DP] in file <%s>", file);
    return 0;
  }
  return 1;
}

char EngTga::CreateFromTexture(EngTexture* texture) {
  if (!texture || !texture->IsOk() || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
    DebugErrorAlt(ENG_FUNC, "Texture not ok");
    return 0;
  }
  if (!CreateWithColour(texture->GetWidth(), texture->GetHeight(), 32, -1.0f, -1.0f, -1.0f, -1.0f)) return 0;
  if (!FillFromTexture(0, 0, -1, -1, texture, 0, 0, -1, -1, 0, 0, ENG_TGA_ALPHA_COPY, 1.0f)) {
    // Without this the half-made image would stay, and the next attempt to create would be refused
    // because data is set.
    Destroy();
    return 0;
  }
  return 1;
}

// With create set, this buffer must be empty and gets the other's size, which must be at least 2
// by 2. Without it, both buffers must already exist with equal sizes, and only the pixels are
// replaced.
char EngTga::CreateFromOtherTga(EngTga* other, char create) {
  if (create) {
    if (data || !other || !other->data || other->bits_per_pixel != 32 || other->width < 2 || other->height < 2 ||
        other->size != other->width * other->height * 4) {
      DebugErrorAlt(ENG_FUNC, "Invalid parameters [1]");
      return 0;
    }
    if (!CreateWithColour(other->width, other->height, 32, -1.0f, -1.0f, -1.0f, -1.0f)) return 0;
  } else {
    if (!data || !other || !other->data || bits_per_pixel != 32 || other->bits_per_pixel != 32 ||
        width != other->width || height != other->height || size != other->size) {
      DebugErrorAlt(ENG_FUNC, "Invalid parameters [2]");
      return 0;
    }
  }
  memcpy(data, other->data, static_cast<size_t>(size));
  return 1;
}

char EngTga::GetSizeFromFile(const char* file, int* w, int* h, int* bits) {
  EngFile f;
  if (!file || !f.OpenForReading(file, 0, 0)) {
    DebugErrorAlt(ENG_FUNC, "Could not open file <%s>", EngReturnSafeString(file));
    return 0;
  }
  unsigned char head[12];
  // Accepts just uncompressed true-colour files without an identification field or colour map, the
  // layout that DoSaveToFile writes. Other TGA variants are reported as a problem.
  static const unsigned char expected[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (!f.Read(head, 12, 0) || memcmp(head, expected, 12) != 0) {
    DebugErrorAlt(ENG_FUNC, "Problems [0] loading file <%s>", file);
    return 0;
  }
  unsigned char info[6];
  if (!f.Read(info, 6, 0)) {
    DebugErrorAlt(ENG_FUNC, "Problems [0] loading file <%s>", file);
    return 0;
  }
  // Sizes are stored low byte first: the bytes 128 and 2 give 128 + 2 * 256 = 640.
  int fw = info[0] | (info[1] << 8);
  int fh = info[2] | (info[3] << 8);
  int depth = info[4];
  if (w) *w = fw;
  if (h) *h = fh;
  if (bits) *bits = depth;
  // The outputs are already written at this point, so a 24-bit file answers 0 but still reports
  // its size and depth. After the earlier failures they are left untouched.
  return depth == 32 && fw != 0 && fh != 0 ? 1 : 0;
}
