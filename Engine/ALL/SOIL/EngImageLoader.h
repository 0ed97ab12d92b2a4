// The engine's image loader to memory over stb_image: every image kind other
// than JPEG is decoded here into 8-bit channels, rows from the top of the
// picture down, pixels tightly packed, optionally with colour premultiplied
// by alpha. Also the alpha of a pixel computed from its brightness (the alpha
// types shared by every texture loader) and the content test that tells a
// JPEG file from the rest. Nothing here touches OpenGL.
//
// Images are plain heap blocks: release them with EngFree.
#ifndef ENG_IMAGE_LOADER_H
#define ENG_IMAGE_LOADER_H

#include "EngTypes.h"

// Channel counts that may be forced (0 keeps the file's own).
#define SOIL_LOAD_AUTO 0
#define SOIL_LOAD_L 1
#define SOIL_LOAD_LA 2
#define SOIL_LOAD_RGB 3
#define SOIL_LOAD_RGBA 4

// Flags of SOIL_load_OGL_texture_to_memory.
#define SOIL_FLAG_MULTIPLY_ALPHA 8
#define SOIL_FLAG_DDS_LOAD_DIRECT 64

// Largest width or height any decoder here accepts; larger headers are
// refused before anything is allocated.
#define ENG_IMAGE_MAX_SIDE 16384
// Largest number of pixels of one decoded image (8192 x 8192).
#define ENG_IMAGE_MAX_PIXELS (8192u * 8192u)

// Alpha types of the texture loaders.
enum EngTextureAlphaType {
  ENG_ALPHA_OPAQUE = 0,       // 255
  ENG_ALPHA_TRANSPARENT = 1,  // 0
  ENG_ALPHA_FROM_FILE = 2,    // the file's own; opaque without one
  ENG_ALPHA_BRIGHTEST = 3,    // the brightest channel
  ENG_ALPHA_DARK_CUT = 4,     // dark pixels transparent, soft edge 32..63
  ENG_ALPHA_DARK_SOFT = 5,    // dark pixels fade in over 0..31
  ENG_ALPHA_INV_DARKEST = 6,  // 255 - the darkest channel
  ENG_ALPHA_LIGHT_CUT = 7,    // light pixels transparent, soft edge 192..223
  ENG_ALPHA_LIGHT_SOFT = 8,   // light pixels fade out over 224..255
  ENG_ALPHA_FROM_FILE_2 = 9,  // as 2
};

// Decodes a PNG, GIF, BMP or TGA file (the engine's image kinds besides
// JPEG, which only the JPEG reader decodes) into memory with `force_channels`
// channels (0 keeps the file's; 1..4 are then reported). Any other content
// is refused. Flag 8 premultiplies colour by alpha for 2- and 4-channel
// images: c = (c x a + 128) / 256. Flag 64 is refused. Width, height and
// channels go to the non-null pointers. Null on failure, with the reason in
// SOIL_last_result(). The size in the header is checked before anything is
// decoded: more than ENG_IMAGE_MAX_PIXELS pixels, or more than the file's
// bytes can hold, is refused. A file that ends before its image does (a
// truncated file) fails too.
unsigned char* SOIL_load_OGL_texture_to_memory(const char* file, int force_channels, unsigned int flags, int* width,
                                               int* height, int* channels);

// The reason of the last failure of the loaders here (and of the JPEG reader),
// or a text saying that the last load went well. Never null.
const char* SOIL_last_result();
// Sets the text SOIL_last_result() answers (the JPEG reader's reasons).
void EngImageLoaderSetLastResult(const char* text);

// 1 when the file's content starts as a JPEG does: its first two bytes are
// the start-of-image marker, as the JPEG reader demands. 0 for anything
// else, and for a file that cannot be opened.
char EngImageLoaderIsJpegFile(const char* file);
// The same test on bytes in memory (the file's first bytes).
char EngImageLoaderIsJpegData(const unsigned char* data, size_t size);
// How many of a file's first bytes the JPEG test looks at.
#define ENG_IMAGE_JPEG_TEST_BYTES 2

// The alpha of one pixel for alpha types 0, 1 and 3..8. Types 2 and 9 (the
// file's own alpha) are refused: "Alpha from file specified", 0 (logged for
// the first 20 calls); other types: "Unknown alpha type %d", 0 (logged for the
// first 5 calls).
unsigned char EngTexture_GetPixelAlphaFromBrightness(char alpha_type, unsigned char r, unsigned char g,
                                                     unsigned char b);
// Test support: both message counters back to 0.
void EngTexture_ResetAlphaMessageCountsForTests();

#endif
