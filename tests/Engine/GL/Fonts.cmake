# Tests of fonts: sheets, measuring, layout and the text-drawing state.
# test_eng_fonts needs no display: the sheets are built without an OpenGL
# context (nothing is uploaded) and the pen and the layout are checked by
# their numbers. test_eng_fonts_gl draws on a real window under X and reads
# the back buffer before the swap. Both use the installed Bitstream Vera
# Bold (ttf-bitstream-vera).

quobe_add_test(test_eng_fonts LABEL unit
  SOURCES EngFontTest.cpp EngFontLayoutTest.cpp ${TEST_GAME}
  LIBS eng_graphics)

quobe_add_test(test_eng_fonts_gl LABEL gl
  SOURCES EngFontGLTest.cpp ${TEST_GAME}
  LIBS eng_graphics)

# Animated text and its camera: layout numbers, the effect phases under a
# fake clock and the game's "GAME  OVER" sequence without a display; on a
# real window the text is centred under the camera and the device's state
# comes back after it.
quobe_add_test(test_text_effects LABEL unit
  SOURCES TextEffectsTest.cpp ${TEST_GAME}
  LIBS eng_graphics)

quobe_add_test(test_text_effects_gl LABEL gl
  SOURCES TextEffectsGLTest.cpp ${TEST_GAME}
  LIBS eng_graphics)
