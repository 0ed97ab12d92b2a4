// The OpenGL back end of a texture: decoding into memory (JPEG through the
// engine's JPEG reader, every other kind through the premultiplying loader),
// requested channels and custom alpha, power-of-two conversion or white
// padding, upload with linear filters and no mipmaps, read-back, write-back,
// the alpha copy between textures, and drawing textured quads.
#ifndef ENG_TEXTURE_GL_H
#define ENG_TEXTURE_GL_H

#include <GL/glew.h>

#include <cstddef>

#include "EngMath.h"
#include "EngTexture.h"
#include "EngTypes.h"

class EngTga;

class EngTextureGL {
 public:
  explicit EngTextureGL(EngTexture* owner);
  ~EngTextureGL();
  EngTextureGL(const EngTextureGL&) = delete;
  EngTextureGL& operator=(const EngTextureGL&) = delete;

  // ---- Loading ----
  char LoadFromFile(const char* file, char want_alpha, char alpha_type);
  char LoadFromFileToMemory(const char* file, char want_alpha, char alpha_type, char upscale, EngTga* tga);
  char LoadFromTextureInMemory(TexCoords* out);
  char LoadEmptyTextureToMemory(int* width, int* height, char alpha);
  char CreateEmptyTexture(int* width, int* height, char alpha);
  char LoadFromTgaData(EngTga* tga, char want_alpha, char alpha_type);
  char LoadFromFileAndShrinkToHalfSize(const char* file, char want_alpha, char alpha_type);
  void FreeTextureInMemory();
  void DontFreeTextureInMemoryOnNextLoad() { keep_image_once = 1; }
  char IsTextureLoadedToMemory() const { return in_memory; }
  char IsTextureLoadedToMemoryAndReadyToBeLoaded() const { return in_memory && !needs_padding; }
  char GetTexInMemoryInfo(int* width, int* height, int* orig_width, int* orig_height, int* channels);
  unsigned char* GetTexInMemoryData();
  char UpscaleImageDataInMemoryToNearestPowerOfTwo(char invert);
  char UpscaleImageDataInMemoryToNearestPowerOfTwoFast(TexCoords* out);
  char ShrinkDataInMemoryToHalfSize();
  char InvertImageDataInMemory();

  // ---- Releasing ----
  void ImageRelease();
  void DestroyAllExceptTextureInMemory();
  void Destroy();

  // ---- Read-back and pixel operations ----
  unsigned char* AllocAndGetTextureImageData();
  char UpdateTextureFromAllocatedImageData();
  char UpdateTextureFromData(unsigned char* data);
  void FreeAllocatedTextureImageData();
  char IsTextureImageDataAllocated();
  int GetAllocatedTextureImageDataSize() const;
  unsigned char* AllocEmptyTextureImageData(char zero);
  char CreateFromScreen(TexCoords* out);
  char CopyAlphaChannelFromAnotherTexture(EngTexture* from, int fx, int fy, int fw, int fh, int tx, int ty, int tw,
                                          int th);

  // ---- Binding ----
  char BindTexture();
  void UnbindTexture();

  // ---- Coordinates ----
  void UpdateFullTextureCoordinates();
  void RestoreTexCoordinates() { UpdateFullTextureCoordinates(); }
  void SetTextureCoordinates(float left, float top, float right, float bottom);
  void SetTextureCoordinates(const TexCoords* tc);

  // ---- Placing, colour and drawing ----
  void PositionRatioed(float x, float y, float w, float h);
  void PositionRatioed(const Dimension* area);
  void PositionPure(float x, float y, float w, float h);
  void PositionPure(const Dimension* area);
  void Position3dVec3(char axis, const Vector3d* a, const Vector3d* b);
  void SetColour(float r, float g, float b, float a);
  void SetColour(const ColourRGBA* colour);
  void RestoreColour();
  void SetAlphaLevel(float a);
  void SetCornerColour(int corner, float r, float g, float b, float a);
  void SetCornerColour(int corner, const ColourRGBA* colour);
  void SetNormal(float x, float y, float z);
  void SetNormal(const Vector3d* n);
  void Draw();
  void DrawPure();
  void DrawWithColour(float r, float g, float b, float a, char pure);
  void DrawWithColour(const ColourRGBA* colour);
  void DrawPart(float left, float top, float right, float bottom, char pure);
  void DrawPart(TexCoords* tc);
  void DrawPartPure(TexCoords* tc);
  void DrawPartWithColour(float left, float top, float right, float bottom, float r, float g, float b, float a,
                          char pure);
  void DrawPartWithColour(float left, float top, float right, float bottom, const ColourRGBA* colour);
  void DrawPartWithColour(TexCoords* tc, const ColourRGBA* colour);
  void DrawPartWithColourPure(TexCoords* tc, float r, float g, float b, float a);
  void DrawInPartsHorz(float cap_width, float cap_u, char middle, char pure);
  void DrawInPartsVert(float cap_height, float cap_v, char middle, char pure);
  void DrawInParts(float cap_width, float cap_height, float cap_u, float cap_v, char middle, char pure);
  void DrawSpecifyingCorners(const _EngTextureCornersInfo* info);

  // ---- Fields ----
  EngTexture* owner;
  char created;
  float draw_x, draw_y, draw_width, draw_height;
  int width, height;
  int orig_width, orig_height;
  char full_coords_set;
  TexCoords tex_coords;
  int channels;
  char colour_set;
  ColourRGBA colour;
  char draw_3d;
  char axis;
  Vector3d corner_a, corner_b;
  char draw_dir_3d;
  char normal_set;
  Vector3d normal;
  char corner_colours_on;
  ColourRGBA corner_colours[4];  // vertex order: bottom left, bottom right, top left, top right
  // Read-back copy.
  char readback_allocated;
  unsigned char* readback_data;
  // The image in memory.
  char in_memory;
  int image_width, image_height;
  int image_orig_width, image_orig_height;
  int image_channels;
  char needs_padding;
  unsigned char* image_data;
  char keep_image_once;
  // The OpenGL texture.
  int gl_width, gl_height;
  int gl_orig_width, gl_orig_height;
  int gl_channels;
  GLuint gl_name;
  char gl_created;

 private:
  void ClearGLRecord();
  // The quad of the draw rectangle, ratioed or pure, with or without corner
  // colours.
  void DrawQuad(char pure);
  void Draw3dQuad();
  void DrawRectangle(char pure);
  // Caps and middle along one axis: `pos` and `size` the draw rectangle's
  // on that axis, `first` and `last` its texture coordinates there.
  void DrawInPartsAlong(float& pos, float& size, float& first, float& last, float cap, float cap_tc, char middle,
                        char pure);
};

// The format of `channels` channels: GL_RGB (3), GL_RGBA (4) and, with the
// device's luminance option, GL_LUMINANCE (1) and GL_LUMINANCE_ALPHA (2);
// anything else: "Invalid num channels %d", -1.
int EngTextureGL_GetTypeFromNumChannels(int channels);

// Four-byte pixels from `src` to `dst` with red and blue swapped (BGRA to
// RGBA and back), `bytes` bytes in all.
void EngTextureGL_SwapRedAndBlue(const unsigned char* src, unsigned char* dst, size_t bytes);

// The power-of-two sizes for an image of w x h: for each, the device's size
// limit when the size is larger, otherwise the power of two nearest in ratio.
// Without a device: "GL not setup", both 256.
void EngTextureGetClosestPowerOf2_GL(int w, int h, int* pw, int* ph);

// Test support: the message counters of the texture code back to 0.
void EngTextureGL_ResetMessageCountsForTests();

#endif
