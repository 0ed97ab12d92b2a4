# The event pump and the program's start-up on SDL2.
