# Tests of the picture sets and the picture-file hook.
# test_eng_pictures needs no display: the ".ttx" file, saving and loading,
# editing, the textures a picture asks for, tick maths at fixed clock steps,
# blend types and the hook. test_eng_pictures_gl draws on a real window under
# X and reads the back buffer before the swap.

quobe_add_test(test_eng_pictures LABEL unit
  SOURCES EngPictureTest.cpp ModulesTest.cpp ${TEST_GAME}
  LIBS eng_graphics)

quobe_add_test(test_eng_pictures_gl LABEL gl
  SOURCES EngPictureGLTest.cpp ${TEST_GAME}
  LIBS eng_graphics PkgConfig::STB)
