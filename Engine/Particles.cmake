# Particles: sources added to the graphics library.
