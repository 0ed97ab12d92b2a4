// Place tones: twenty rising tones that tell the player a place on a 0..100
// scale. Tone (a, b) is file "Progress<a><b>.wav", a = 0..4, b = 0..3; a
// value becomes a tone and a pitch between 0.7 and 1.0 that rises within
// each step of five.
#ifndef PROGRESS_SOUNDS_H
#define PROGRESS_SOUNDS_H

#include "EngTypes.h"

#define PROGRESS_SOUNDS_NUM_A 5
#define PROGRESS_SOUNDS_NUM_B 4

// The tone and pitch of a value. With `top` set, 100 alone gives the top
// tone (4, 3), and 95..99 give (4, 2) in its place. Values -19..99 (and 100
// with `top`) give 1; other values log "Bad value [...]" and give 0 (tone
// (0, 0) at pitch 1). Values -19..-5 give a negative b, which no tone has.
char ProgressGetNumbersFromRangeOfZeroToOneHundred(int value, EngInt8* a, EngInt8* b, float* pitch, char top);
// Whether (a, b) names a tone.
char ProgressSoundsIsToneValid(int a, int b);
// The file of tone (a, b) when it exists, as a new text (free it with
// EngFree); null when it does not, and for a pair that names no tone ("Bad
// value [%d:%d]").
char* ProgressSoundsGetFilename(EngInt8 a, EngInt8 b);

#endif
