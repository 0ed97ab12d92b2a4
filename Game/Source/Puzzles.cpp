#include "Puzzles.h"

PuzzleData puzzle;
