// The 32-bit image buffer: made in a plain colour, filled from rectangles of
// textures (scaled by nearest pixel, mirrored, flipped, with several ways of
// deriving alpha and an overall fade), saved as an uncompressed TGA file and
// written back into a texture.
//
// Pixels are 32-bit values A << 24 | R << 16 | G << 8 | B, so a pixel's bytes
// in memory are B, G, R, A; row 0 is the top row.
#ifndef ENG_TGA_H
#define ENG_TGA_H

#include "EngTypes.h"

class EngTexture;

// How a fill derives each pixel's alpha (any other value blends by the
// source's alpha and the fade).
enum EngTgaAlphaType : EngInt32 {
  ENG_TGA_ALPHA_KEEP = 0,               // colour copied, the buffer's alpha kept
  ENG_TGA_ALPHA_KEEP_TOO = 1,           // as 0
  ENG_TGA_ALPHA_COPY = 2,               // colour and the source's alpha (24-bit: 255)
  ENG_TGA_ALPHA_INVERT = 3,             // colour and 255 - the source's alpha (24-bit: 0)
  ENG_TGA_ALPHA_BLEND = 4,              // blend by the source's alpha and the fade
  ENG_TGA_ALPHA_BLEND_BRIGHTEST = 10,   // blend by the brightest channel
  ENG_TGA_ALPHA_BLEND_INV_DARKEST = 11, // blend by 255 - the darkest channel
};

// Size of the header of the TGA files written here.
#define ENG_TGA_HEADER_SIZE 18

class EngTga {
 public:
  EngTga();
  EngTga(int width, int height, int bits, float r, float g, float b, float a);
  ~EngTga();
  EngTga(const EngTga&) = delete;
  EngTga& operator=(const EngTga&) = delete;

  // Frees the pixels; the numbers keep their values.
  void Destroy();
  // width x height pixels of 32 bits in the colour (channels 0..1); with any
  // channel negative the pixels are left for the caller to fill.
  char CreateWithColour(int width, int height, int bits, float r, float g, float b, float a);
  // Copies the texture's rectangle (sx, sy, sw, sh) into the buffer's
  // rectangle (dx, dy, dw, dh). sw or sh of -1 means the texture's width or
  // height, a negative dw or dh the buffer's. A mirror or flip of exactly 1
  // reverses columns or rows.
  char FillFromTexture(int sx, int sy, int sw, int sh, EngTexture* texture, int dx, int dy, int dw, int dh,
                       char mirror, char flip, EngTgaAlphaType alpha_type, float fade);
  // Writes the buffer as a TGA file (bottom row first). The file is written
  // under a temporary name and renamed when complete: a failed save leaves
  // no file (and an older file under the name as it was).
  char SaveToFile(const char* file);
  // Writes a texture's pixels as a TGA file; the buffer must be empty.
  char SaveToFileFromTexture(const char* file, EngTexture* texture);
  char CreateFromTexture(EngTexture* texture);
  char CreateFromOtherTga(EngTga* other, char create);
  // Reads a TGA header: 1 for a 32-bit image with non-zero sizes.
  char GetSizeFromFile(const char* file, int* width, int* height, int* bits);
  // Uploads the buffer into a texture of the same size.
  char FillTexture_GL(EngTexture* texture);

  // ---- OpenGL halves ----
  char FillFromTexture_GL(int sx, int sy, int sw, int sh, EngTexture* texture, int dx, int dy, int dw, int dh,
                          char mirror, char flip, EngTgaAlphaType alpha_type, float fade);
  // The copy itself, from texture pixels of tex_bits (24 or 32) bits per
  // pixel, rows as read back from the texture.
  char FillFromTextureData_GL(const unsigned char* tex_data, int tex_width, int tex_height, int tex_bits, int sx,
                              int sy, int sw, int sh, int dx, int dy, int dw, int dh, char mirror, char flip,
                              EngTgaAlphaType alpha_type, float fade);
  // A 4-channel texture's pixels as B, G, R, A into `buffer` (width x height x
  // 4 bytes), row 0 first.
  char UpdateTexCharBufferFromGlTexture_GL(EngTexture* texture, unsigned char* buffer);

  unsigned char* GetData() const { return data; }
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  int GetBitsPerPixel() const { return bits_per_pixel; }
  int GetSize() const { return size; }

 private:
  char DoSaveToFile(const char* file, EngTexture* texture);

  unsigned char* data;
  int width;
  int height;
  int bits_per_pixel;
  int size;
};

#endif
