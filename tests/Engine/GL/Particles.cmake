# Tests of particle systems. test_eng_particles needs no display: creating,
# spawning with the carried fraction and the spawn gap, the emission types,
# births (clamps, spreads, spin), updates (fade-in, attraction, orbit) and
# the spread-entry helper. test_eng_particles_gl draws on a real window under
# X and reads the back buffer before the swap.

quobe_add_test(test_eng_particles LABEL unit
  SOURCES EngParticlesTest.cpp ${TEST_GAME}
  LIBS eng_graphics)

quobe_add_test(test_eng_particles_gl LABEL gl
  SOURCES EngParticlesGLTest.cpp ${TEST_GAME}
  LIBS eng_graphics PkgConfig::STB)
