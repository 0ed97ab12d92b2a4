// The OpenAL half of the sound effects: bringing OpenAL and ALUT up and
// down, the OpenAL error check, and (in EngSoundAL.cpp) the operations of
// `EngSound` whose names end in "AL".
//
// A buffer shared by a sound and its copies is counted: whichever of them
// goes last deletes it, so copies and their original may be destroyed in
// any order.
#ifndef ENGSOUNDAL_H
#define ENGSOUNDAL_H

#include "EngTypes.h"

// OpenAL and ALUT are initialised.
extern char csal_init_ok;

// Initialises ALUT (and with it the OpenAL device and context) once, clears
// pending errors and sets the distance model (inverse distance with 3D,
// none without). 1 when OpenAL is up; 0 with "alutInit failed: %s" when no
// device could be opened.
char EngSoundInit_AL(char enable_3d);
// Releases the music players, then shuts ALUT down. Nothing when not up.
void EngSoundExit_AL();
char EngSoundIsSetup_AL();
// Takes the pending OpenAL error: 1 when there was none; otherwise 0, and
// with `report` the error "AL Error : <what> (<text>)" logged for
// `function`.
char EngSoundErrorCheck_AL(const char* function, const char* what, char report);
// The text of an OpenAL error code.
const char* EngSoundGetErrorText_AL(EngInt32 error);
// When up: generates one buffer and deletes it again.
void EngSoundAlFixDeleteThenCreateProblem_AL();

#endif
