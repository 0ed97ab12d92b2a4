// The image buffer's work with OpenGL textures: fills from a texture's
// pixels, a texture's pixels for saving, and the buffer written into a
// texture.
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMath.h"
#include "EngMisc.h"
#include "EngTexture.h"
#include "EngTextureGL.h"
#include "EngTga.h"

// Blends a source colour into a destination pixel (B, G, R, A) with alpha a.
static void EngTgaBlend(unsigned char* d, int r, int g, int b, int a) {
  // The source and destination terms are each truncated by their own division. A blue of 200 with
  // alpha 100 over 50 gives 78 + 30 = 108. The weights add up to 255 only while a lies in 0 to
  // 255, so callers clamp it first.
  int inv = 255 - a;
  int nb = b * a / 255 + d[0] * inv / 255;
  int ng = g * a / 255 + d[1] * inv / 255;
  int nr = r * a / 255 + d[2] * inv / 255;
  d[0] = static_cast<unsigned char>(nb > 255 ? 255 : nb);
  d[1] = static_cast<unsigned char>(ng > 255 ? 255 : ng);
  d[2] = static_cast<unsigned char>(nr > 255 ? 255 : nr);
  // The alpha already in the buffer is scaled up by the source's, not replaced: 128 blended with a
  // = 128 becomes 192. A destination alpha of 0 stays 0 whatever is blended over it.
  float ad = d[3] / 255.0f;
  float na = (a / 255.0f) * ad + ad;
  if (na > 1.0f) na = 1.0f;
  d[3] = static_cast<unsigned char>(static_cast<int>(na * 255.0f));
}

static int EngTgaClampAlpha(int a) { return a < 0 ? 0 : (a > 255 ? 255 : a); }

// The OpenGL half of a texture that is loaded and uploaded; otherwise null,
// with `bad_texture` or `bad_gl` logged as an error of `function`.
static EngTextureGL* EngTgaUploadedGL(const char* function, EngTexture* texture, const char* bad_texture,
                                      const char* bad_gl) {
  // Both failures are logged under the caller's name, so callers only have to return 0 when they
  // get null.
  if (!texture || !texture->IsOk()) {
    DebugErrorAlt(function, "%s", bad_texture);
    return nullptr;
  }
  EngTextureGL* gl = texture->GetGL();
  if (!gl || !gl->gl_created) {
    DebugErrorAlt(function, "%s", bad_gl);
    return nullptr;
  }
  return gl;
}

// Reads the texture's pixels back into memory and hands them to FillFromTextureData_GL, which
// checks the rectangles and does the copying.
char EngTga::FillFromTexture_GL(int sx, int sy, int sw, int sh, EngTexture* texture, int dx, int dy, int dw, int dh,
                                char mirror, char flip, EngTgaAlphaType alpha_type, float fade) {
  if (eng_main_device_type != ENG_DEVICE_TYPE_GL) return 0;
  EngTextureGL* gl = EngTgaUploadedGL(ENG_FUNC, texture, "Invalid texture", "Invalid GL texture");
  if (!gl) return 0;
  // A failed read-back is not caught here: the null goes on to FillFromTextureData_GL, which
  // refuses it and returns 0.
  const unsigned char* pixels = gl->AllocAndGetTextureImageData();
  char result = FillFromTextureData_GL(pixels, gl->gl_width, gl->gl_height, gl->gl_channels * 8, sx, sy, sw, sh, dx,
                                       dy, dw, dh, mirror, flip, alpha_type, fade);
  // The read-back copy belongs to the texture object, so it is released through that object once
  // the fill is over.
  if (pixels) gl->FreeAllocatedTextureImageData();
  return result;
}

// Copies the source rectangle, stretched to the destination rectangle by nearest pixel, into this
// 32-bit buffer. Texture pixels are R, G, B with an optional alpha, while the buffer holds B, G,
// R, A, so the outer two change places on the way. Every check comes before the first write, so a
// refused call leaves the buffer as it was.
char EngTga::FillFromTextureData_GL(const unsigned char* tex, int tw, int th, int tex_bits, int sx, int sy, int sw,
                                    int sh, int dx, int dy, int dw, int dh, char mirror, char flip,
                                    EngTgaAlphaType alpha_type, float fade) {
  if (sw < 1 || sh < 1 || dw < 1 || dh < 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  if (tw < 1 || th < 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid texture dimensions");
    return 0;
  }
  if (bits_per_pixel != 32 || width <= 0 || height <= 0 || size <= 0) {
    DebugErrorAlt(ENG_FUNC, "Invalid data");
    return 0;
  }
  // Negative origins would reach outside the texture or the buffer.
  if (sx < 0 || sy < 0 || dx < 0 || dy < 0 || static_cast<EngInt64>(sx) + sw > tw ||
      static_cast<EngInt64>(sy) + sh > th || static_cast<EngInt64>(dx) + dw > width ||
      static_cast<EngInt64>(dy) + dh > height) {
    DebugErrorAlt(ENG_FUNC, "Invalid sizes");
    return 0;
  }
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "No data");
    return 0;
  }
  if (!tex) {
    DebugErrorAlt(ENG_FUNC, "No texture data");
    return 0;
  }
  // Textures of one or two channels arrive as 8 or 16 bits and are refused, because the loop reads
  // at least three bytes per pixel.
  if (tex_bits != 24 && tex_bits != 32) {
    DebugErrorAlt(ENG_FUNC, "Unsupported bpp: %d", tex_bits);
    return 0;
  }
  const int bpp = tex_bits / 8;
  const bool has_alpha = bpp == 4;
  const bool fade_between = fade > 0.0f && fade < 1.0f;
  for (int y = dy; y < dy + dh; y++) {
    // Maps the destination row back to a source row: with sh = 50 and dh = 100, the 11th row of
    // the target reads row 5 of the rectangle.
    int r = static_cast<int>(static_cast<float>(y - dy) * static_cast<float>(sh) / static_cast<float>(dh)) + sy;
    // Keeps the row inside the texture should float rounding reach one past the end.
    if (r > th - 1) r = th - 1;
    // Flip counts from the last row of the whole texture, not of the rectangle: with th = 256, row
    // 10 becomes row 245. Mirror does the same with columns.
    if (flip == 1) r = th - 1 - r;
    const unsigned char* src_row = tex + static_cast<size_t>(r) * tw * bpp;
    unsigned char* dst = data + (static_cast<size_t>(y) * width + dx) * 4;
    for (int x = dx; x < dx + dw; x++, dst += 4) {
      int c = static_cast<int>(static_cast<float>(x - dx) * static_cast<float>(sw) / static_cast<float>(dw)) + sx;
      if (c > tw - 1) c = tw - 1;
      if (mirror == 1) c = tw - 1 - c;
      const unsigned char* s = src_row + static_cast<size_t>(c) * bpp;
      int R = s[0], G = s[1], B = s[2];
      // A pixel without an alpha channel counts as fully opaque.
      int sa = has_alpha ? s[3] : 255;
      switch (alpha_type) {
        // Both values replace the colour and leave the buffer's own alpha untouched.
        case ENG_TGA_ALPHA_KEEP:
        case ENG_TGA_ALPHA_KEEP_TOO:
          dst[0] = static_cast<unsigned char>(B);
          dst[1] = static_cast<unsigned char>(G);
          dst[2] = static_cast<unsigned char>(R);
          break;
        case ENG_TGA_ALPHA_COPY:
          dst[0] = static_cast<unsigned char>(B);
          dst[1] = static_cast<unsigned char>(G);
          dst[2] = static_cast<unsigned char>(R);
          dst[3] = static_cast<unsigned char>(has_alpha ? sa : 255);
          break;
        case ENG_TGA_ALPHA_INVERT:
          dst[0] = static_cast<unsigned char>(B);
          dst[1] = static_cast<unsigned char>(G);
          dst[2] = static_cast<unsigned char>(R);
          dst[3] = static_cast<unsigned char>(has_alpha ? 255 - sa : 0);
          break;
        case ENG_TGA_ALPHA_BLEND_BRIGHTEST: {
          if (has_alpha && sa == 0) break;
          int m = R > G ? (R > B ? R : B) : (G > B ? G : B);
          // The brightest channel scales the alpha, so dark pixels fade out: with sa = 255 and
          // fade = 1, a pixel whose largest channel is 200 is blended at 200 and a black one at 0.
          EngTgaBlend(dst, R, G, B, EngTgaClampAlpha(static_cast<int>(m * sa * fade / 255.0f)));
          break;
        }
        case ENG_TGA_ALPHA_BLEND_INV_DARKEST: {
          if (has_alpha && sa == 0) break;
          int m = R < G ? (R < B ? R : B) : (G < B ? G : B);
          // The reverse weighting: the darker the darkest channel, the stronger the blend. With sa
          // = 255 and fade = 1, a darkest channel of 55 gives 200 and pure white gives 0.
          EngTgaBlend(dst, R, G, B, EngTgaClampAlpha(static_cast<int>((255 - m) * sa * fade / 255.0f)));
          break;
        }
        default: {
          if (has_alpha && sa == 0) break;
          int a;
          // A fade strictly between 0 and 1 scales the alpha, so 200 at 0.5 becomes 100. Exactly
          // -1 inverts it, and other values use it unchanged.
          if (fade_between) {
            a = EngMathRound(static_cast<float>(sa) * fade);
          } else if (fade == -1.0f) {
            a = 255 - sa;
          } else {
            a = sa;
          }
          EngTgaBlend(dst, R, G, B, EngTgaClampAlpha(a));
          break;
        }
      }
    }
  }
  return 1;
}

// The caller's buffer must hold gl_width * gl_height * 4 bytes, 131072 for a 256 x 128 texture. It
// receives the pixels as B, G, R, A.
char EngTga::UpdateTexCharBufferFromGlTexture_GL(EngTexture* texture, unsigned char* buffer) {
  EngTextureGL* gl = EngTgaUploadedGL(ENG_FUNC, texture, "Invalid texure", "Invalid texture (2)");
  if (!gl) return 0;
  if (gl->gl_channels != 4) {
    DebugErrorAlt(ENG_FUNC, "Unsupported bpp: %d", gl->gl_channels * 8);
    return 0;
  }
  if (!buffer) return 0;
  const unsigned char* pixels = gl->AllocAndGetTextureImageData();
  if (!pixels) return 0;
  EngTextureGL_SwapRedAndBlue(pixels, buffer, static_cast<size_t>(gl->gl_width) * gl->gl_height * 4);
  gl->FreeAllocatedTextureImageData();
  return 1;
}

char EngTga::FillTexture_GL(EngTexture* texture) {
  if (!data) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameters");
    return 0;
  }
  EngTextureGL* gl = EngTgaUploadedGL(ENG_FUNC, texture, "Invalid texure", "Invalid texture (2)");
  if (!gl) return 0;
  // Nothing is rescaled or converted here, so size and depth must match exactly.
  if (width != gl->gl_width || height != gl->gl_height || bits_per_pixel != gl->gl_channels * 8) {
    DebugErrorAlt(ENG_FUNC, "Incompatible texure and data [%dx%dx%d != %dx%dx%d]", width, height, bits_per_pixel,
                  gl->gl_width, gl->gl_height, gl->gl_channels * 8);
    return 0;
  }
  // A 24-bit buffer and a three-channel texture agree above but stop here, since the swap works on
  // four-byte pixels.
  if (gl->gl_channels != 4) {
    DebugErrorAlt(ENG_FUNC, "Unsupported bpp: %d", gl->gl_channels * 8);
    return 0;
  }
  // The swap goes into a temporary block, so this buffer keeps its own byte order and can go on
  // being edited.
  size_t bytes = static_cast<size_t>(size);
  unsigned char* pixels = static_cast<unsigned char*>(EngMalloc(bytes, "FillTexture_GL", 0));
  if (!pixels) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  EngTextureGL_SwapRedAndBlue(data, pixels, bytes);
  char result = gl->UpdateTextureFromData(pixels);
  EngFree(pixels, 0, "FillTexture_GL");
  return result;
}
