// Textures: the handle `EngTexture` through which the engine, the game and the
// toolkit load images and draw them. Every operation forwards to the OpenGL
// back end (EngTextureGL) when the device type is OpenGL and the back end
// exists; otherwise it does nothing and answers 0. Loading and creating make
// the back end first.
//
// A texture keeps its draw settings between draws: a draw rectangle, texture
// coordinates, a colour multiplier, corner colours and a normal. Quads are
// placed either "Ratioed" (in the 640 x 480 virtual screen, y downwards,
// mapped straight onto the current viewport in the device's 2D mode) or
// "Pure" (model units under the caller's matrices, y negated).
#ifndef ENG_TEXTURE_H
#define ENG_TEXTURE_H

#include "EngMath.h"
#include "EngTypes.h"

// Texture coordinates: left u, top v, right u, bottom v. v = 0 is the first
// stored row, the top of the picture.
struct TexCoords {
  float left;
  float top;
  float right;
  float bottom;
};

// Image kinds by file name.
enum _EngTextureFileExt {
  ENG_TEXTURE_FILE_EXT_UNKNOWN = 0,
  ENG_TEXTURE_FILE_EXT_BMP = 1,
  ENG_TEXTURE_FILE_EXT_TGA = 2,
  ENG_TEXTURE_FILE_EXT_JPG = 3,
  ENG_TEXTURE_FILE_EXT_PNG = 4,
  ENG_TEXTURE_FILE_EXT_GIF = 5,
};

// One quad given by its four vertices in triangle-strip order: positions
// (x, y, z), texture coordinates (u, v) and colours (r, g, b, a).
struct _EngTextureCornersInfo {
  float pos[4][3];
  float tex[4][2];
  float col[4][4];
};

class EngTextureGL;
class EngTga;

class EngTexture {
 public:
  // With `defer` 0 the back end is made at once (when the device type is
  // OpenGL). A name is never kept.
  explicit EngTexture(const char* name = nullptr, char defer = 0);
  ~EngTexture();
  EngTexture(const EngTexture&) = delete;
  EngTexture& operator=(const EngTexture&) = delete;

  // ---- The handle ----
  char Construct(const char* name);
  char Create();
  void Destroy();
  char IsOk();
  void SetName(const char*) {}
  void NotEditingDataAnymore() {}
  int GetWidth();
  int GetHeight();
  int GetOrigWidth();
  int GetOrigHeight();
  int GetNumChannels();
  float GetDrawWidth();
  float GetDrawHeight();
  TexCoords* GetTCs();
  char GetTCs(float* left, float* top, float* right, float* bottom);
  void Set3dDrawDir(char dir);
  char Get3dDrawDir();
  char BindTexture_GL();
  void UnbindTexture_GL();
  char IsLoadToMemorySupported() { return 1; }
  EngTextureGL* GetGL() const { return gl; }

  // ---- Loading and the image in memory ----
  // The whole load: decode (the content decides the kind, never the name),
  // channels, custom alpha, power-of-two handling and upload.
  char LoadFromFile(const char* file, char want_alpha, char alpha_type, char unused = 0);
  char LoadFromBmpFile(const char* file, char want_alpha, char alpha_type, char unused = 0);
  char LoadFromJpegFile(const char* file, char want_alpha, char alpha_type, char unused = 0);
  char LoadFromTgaFile(const char* file, char want_alpha, char alpha_type, char unused = 0);
  char LoadFromPngFile(const char* file, char want_alpha, char alpha_type, char unused = 0);
  char LoadFromFileUsingExt(const char* file, char want_alpha, char alpha_type, _EngTextureFileExt kind,
                            char unused = 0);
  char LoadFromFileToMemory(const char* file, char want_alpha, char alpha_type, char upscale, EngTga* tga);
  char LoadFromFileToMemoryUsingExt(const char* file, char want_alpha, char alpha_type, _EngTextureFileExt kind);
  char LoadFromTextureInMemory(TexCoords* out);
  char LoadEmptyTextureToMemory(int* width, int* height, char alpha);
  char CreateEmptyTexture(int width, int height, char alpha);
  char CreateEmptyTexture(int* width, int* height, char alpha);
  char LoadFromTgaData(EngTga* tga, char want_alpha, char alpha_type, char unused = 0);
  char LoadFromFileAndShrinkToHalfSize(const char* file, char want_alpha, char alpha_type, char unused = 0);
  void FreeTextureInMemory();
  void DontFreeTextureInMemoryOnNextLoad_GL();
  char IsTextureLoadedToMemory();
  char IsTextureLoadedToMemoryAndReadyToBeLoaded();
  char GetTexInMemoryInfo(int* width, int* height, int* orig_width, int* orig_height, int* channels);
  unsigned char* GetTexInMemoryData();
  char UpscaleImageDataInMemoryToNearestPowerOfTwoFast_GL(TexCoords* out);
  char ShrinkDataInMemoryToHalfSize_GL();
  void DestroyAllExceptTextureInMemory_GL();

  // ---- Read-back and pixel operations ----
  unsigned char* AllocAndGetTextureImageData();
  char UpdateTextureFromAllocatedImageData();
  char UpdateTextureFromData(unsigned char* data);
  void FreeAllocatedTextureImageData();
  char IsTextureImageDataAllocated();
  int GetAllocatedTextureImageDataSize();
  unsigned char* AllocEmptyTextureImageData(char zero);
  char CreateFromScreen(TexCoords* out);
  char CopyAlphaChannelFromAnotherTexture(EngTexture* from, int fx, int fy, int fw, int fh, int tx, int ty, int tw,
                                          int th);

  // ---- Placing a quad ----
  void PositionRatioed(int x, int y, int w, int h);
  void PositionRatioed(float x, float y, float w, float h);
  void PositionRatioed(const Dimension* area);
  void PositionPure(float x, float y, float w, float h);
  void PositionPure(const Dimension* area);
  void PositionRatioedAndDraw(int x, int y, int w, int h);
  void PositionRatioedAndDraw(float x, float y, float w, float h);
  void PositionRatioedAndDraw(const Dimension* area);
  void PositionPureAndDraw(float x, float y, float w, float h);
  void PositionPureAndDraw(const Dimension* area);
  void Position3dVec3(char axis, Vector3d* a, Vector3d* b);

  // ---- Coordinates, colour and normal ----
  void SetTextureCoordinates(float left, float top, float right, float bottom);
  void SetTextureCoordinates(const TexCoords* tc);
  void RestoreTexCoordinates();
  char AreFullTexCoordinatesSet();
  TexCoords* GetTexCoordinates();
  void SetColour(float r, float g, float b, float a);
  void SetColour(const ColourRGBA* colour);
  void RestoreColour();
  void RestoreColourAndAlpha();
  void SetAlphaLevel(float a);
  void SetCornerColour(int corner, float r, float g, float b, float a);
  void SetCornerColour(int corner, const ColourRGBA* colour);
  void SetNormal(float x, float y, float z);
  void SetNormal(const Vector3d* n);
  void SetSpecularColour(float, float, float, float) {}

  // ---- Drawing ----
  void Draw();
  void DrawPure();
  void DrawWithColour(float r, float g, float b, float a);
  void DrawWithColour(const ColourRGBA* colour);
  void DrawWithColourPure(float r, float g, float b, float a);
  void DrawPart(float left, float top, float right, float bottom);
  void DrawPartPure(float left, float top, float right, float bottom);
  void DrawPart(TexCoords* tc);
  void DrawPartPure(TexCoords* tc);
  void DrawPartWithColour(float left, float top, float right, float bottom, float r, float g, float b, float a);
  void DrawPartWithColour(float left, float top, float right, float bottom, const ColourRGBA* colour);
  void DrawPartWithColour(TexCoords* tc, const ColourRGBA* colour);
  void DrawPartWithColourPure(float left, float top, float right, float bottom, float r, float g, float b, float a);
  void DrawPartWithColourPure(TexCoords* tc, float r, float g, float b, float a);
  void DrawInPartsHorz(float cap_width, float cap_u, char middle);
  void DrawInPartsHorzPure(float cap_width, float cap_u, char middle);
  void DrawInPartsVert(float cap_height, float cap_v, char middle);
  void DrawInPartsVertPure(float cap_height, float cap_v, char middle);
  void DrawInParts(float cap_width, float cap_height, float cap_u, float cap_v, char middle);
  void DrawInPartsPure(float cap_width, float cap_height, float cap_u, float cap_v, char middle);
  void DrawSpecifyingCorners(_EngTextureCornersInfo* info);

  // The back end, null until made.
  EngTextureGL* gl;

 private:
  // The back end when the device type is OpenGL, else null.
  EngTextureGL* Back() const;
};

// The kind named by a file's extension (in any case): "bmp" 1, "tga" 2, "jpg"
// and "jpeg" 3, "png" 4, "gif" 5, "dat" `kind_for_dat`, anything else 0.
_EngTextureFileExt EngTexture_GetFileExt(const char* name, _EngTextureFileExt kind_for_dat);

#endif
