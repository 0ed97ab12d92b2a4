// Platform letters: online records (scores, puzzles) say on which kind of
// device they were made by one ASCII letter. This module knows the letters,
// the letter of this build ('L', Linux), tests letters for validity and
// draws a letter's small icon from a 4 x 4 icon atlas ("Platform.png").
//
// Main thread only.
#ifndef PLATFORM_H
#define PLATFORM_H

#include "EngTypes.h"

class EngTexture;
struct Dimension;

// This build's letter and the name of its platform.
#define PLATFORM_CURRENT_LETTER 'L'
#define PLATFORM_CURRENT_NAME "Linux"
// The icon atlas, in the resources folder.
#define PLATFORM_ATLAS_FILE "Platform.png"
// How many unknown letters are reported per run.
#define PLATFORM_MAX_UNKNOWN_MESSAGES 20

// The icon atlas (named "Platform").
extern EngTexture platform_tex;

// This build's letter; the argument is not used.
char PlatformGetCurrentPlatform(char unused);
// 1 for the twelve platform letters, else 0; with `complain` a refusal is
// logged ("Invalid platform '%d'.").
char PlatformIsPlatformValid(char letter, char complain);
// The platform's name for a valid letter, null for any other.
const char* PlatformGetPlatformName(char letter);
// The atlas cell of a letter that has an icon (the valid letters and 'S');
// 0 for any other letter.
char PlatformGetIconCell(char letter, int* column, int* row);

// Loads the atlas unless it is loaded; 0 when it cannot be loaded ("Could
// not create texture").
char PlatformCreateGraphics();
// Releases the atlas.
void PlatformDestroyGraphics();
// Draws a letter's icon into a rectangle of the 640 x 480 virtual screen
// with the alpha given. Without a loaded atlas nothing happens; a letter
// without an icon draws nothing and is reported ("Unknown platform: %c"),
// at most PLATFORM_MAX_UNKNOWN_MESSAGES times per run.
void PlatformDrawIcon(char letter, Dimension* rect, float alpha);

// Tests: unknown letters are reported again.
void PlatformResetUnknownMessagesForTests();

#endif
