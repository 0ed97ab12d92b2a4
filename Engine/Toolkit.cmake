# The in-game windowing toolkit: its records, root, desktop, collections,
# windows, groups and buttons with every control kind, look, popups, the
# screen registry and the kinetic scroller, on the engine core and the
# graphics layer.
add_library(eng_mwin STATIC
  ALL/EngScreens.cpp
  ALL/EngScroller.cpp
  MWin/MWin.cpp
  MWin/MWinButton.cpp
  MWin/MWinButtonInput.cpp
  MWin/MWinButtonText.cpp
  MWin/MWinCheckbox.cpp
  MWin/MWinChoice.cpp
  MWin/MWinCollection.cpp
  MWin/MWinDesktop.cpp
  MWin/MWinDraw.cpp
  MWin/MWinFonts.cpp
  MWin/MWinGroup.cpp
  MWin/MWinList.cpp
  MWin/MWinPanel.cpp
  MWin/MWinPie.cpp
  MWin/MWinPopups.cpp
  MWin/MWinRange.cpp
  MWin/MWinScreens.cpp
  MWin/MWinTabPanel.cpp
  MWin/MWinTextEdit.cpp
  MWin/MWinTextures.cpp
  MWin/MWinUtils.cpp
  MWin/MWinVertScrollbar.cpp
  MWin/MWinWindow.cpp
  MWin/MWinWindowInput.cpp
)
target_include_directories(eng_mwin PUBLIC MWin)
target_link_libraries(eng_mwin PUBLIC eng_graphics)
