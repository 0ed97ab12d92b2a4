# Tests of Particles.
