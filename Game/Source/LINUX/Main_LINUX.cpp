// The game's process entry.
#include "EngMain_LINUX.h"

int main(int argc, char** argv) { return EngMain_LINUX(argc, argv); }
