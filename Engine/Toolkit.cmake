# The in-game windowing toolkit: its records, root, desktop, collections,
# windows, groups and buttons, look, popups and the screen registry, on the
# engine core and the graphics layer.
add_library(eng_mwin STATIC
  ALL/EngScreens.cpp
  MWin/MWin.cpp
  MWin/MWinButton.cpp
  MWin/MWinButtonInput.cpp
  MWin/MWinButtonText.cpp
  MWin/MWinCollection.cpp
  MWin/MWinDesktop.cpp
  MWin/MWinDraw.cpp
  MWin/MWinFonts.cpp
  MWin/MWinGroup.cpp
  MWin/MWinPopups.cpp
  MWin/MWinScreens.cpp
  MWin/MWinTextures.cpp
  MWin/MWinUtils.cpp
  MWin/MWinWindow.cpp
  MWin/MWinWindowInput.cpp
)
target_include_directories(eng_mwin PUBLIC MWin)
target_link_libraries(eng_mwin PUBLIC eng_graphics)
