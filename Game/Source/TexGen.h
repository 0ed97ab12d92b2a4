// The cache of rolling-ball frames in the data folder: for each of the 10
// colours 35 frames of 64 x 64 pixels, "Rolls/Roll_CC_FF.tga", cut from the
// picture sheets "00.jpg" .. "05.jpg" (8 x 8 cells of 64 x 64 pixels each,
// taken row by row: frame f of colour c is cell 35 c + f) and given the
// alpha of the round mask "RollAlpha64.tga". Made once per installation,
// and again for any file that is missing, of the wrong size or unreadable.
//
// Each frame is composed in memory and written in one go through a
// temporary file, so an interrupted start never leaves a half-made frame.
//
// Main thread only.
#ifndef TEXGEN_H
#define TEXGEN_H

#include "EngTypes.h"

#define TEXGEN_NUM_COLOURS 10
#define TEXGEN_NUM_FRAMES 35
#define TEXGEN_FRAME_SIZE 64
// Bytes of one frame file: the 18-byte header and 64 x 64 x 4 bytes.
#define TEXGEN_FILE_SIZE 16402

// The path of the frame file of a colour and frame, "<data>/Rolls/
// Roll_CC_FF.tga" (the folder made when missing), in a buffer shared by
// every call. While the data folder cannot be written, a frame that is not
// good there is made in a temporary folder of the run's own.
const char* TexGenGetFilename(int colour, int frame);
// Removes the run's own folder of frames, if one was made (the frames are
// in their textures by then; a new device makes them again).
void TexGenRemoveRunFolder();
// Makes every frame file that is missing or not a good frame file. 1 on
// success, 0 at the first failure (the files made so far are kept).
char TexGenDo();
// Whether the file at `path` is a good frame file: 16,402 bytes with the
// header of an uncompressed 32-bit 64 x 64 picture.
char TexGenIsFrameFileGood(const char* path);

#endif
