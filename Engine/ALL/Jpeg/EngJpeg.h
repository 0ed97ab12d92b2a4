// The engine's JPEG reader on libjpeg-turbo: header information, the decoded
// pixels in the file's own components, and 3-component files as 4 channels
// with an alpha computed from each pixel's brightness. A damaged or truncated
// file fails the read (null, with a message); it never ends the process.
// Buffers are plain heap blocks: release them with EngFree.
#ifndef ENG_JPEG_H
#define ENG_JPEG_H

#include "EngTypes.h"

// Width, height and component count from the file's header; 1 when read.
char EngJpegGetFileInfo(const char* file, unsigned* width, unsigned* height, unsigned* components);
// The decoded pixels, output height x output width x components bytes, rows
// from the top; the header's width and height go to the non-null pointers.
unsigned char* EngJpegReadFileToBuffer(const char* file, unsigned* width, unsigned* height);
// A 3-component file as 4 bytes per pixel: the colour and an alpha of 255
// (types 0, 2 and 9), 0 (type 1) or from the pixel's brightness.
unsigned char* EngJpegReadFileToBufferWithAlpha(const char* file, char alpha_type, unsigned* width, unsigned* height);
// 1 when the name is at least 5 characters long and ends in ".jpeg" or ".jpg",
// in any case.
char EngJpegDoesFileHaveJpegExtension(const char* name);

// A JPEG file in memory with `force_channels` channels (0: the file's own
// component count; 1, 3 or 4 otherwise): the texture loader's JPEG path.
unsigned char* EngTextureGL_JpegLoadTextureToData(const char* file, int force_channels, char alpha_type, int* width,
                                                  int* height, int* channels);

#endif
