// The texture registry.
#include "MWinTextures.h"

#include "EngDebug.h"
#include "MWinDraw.h"

MWinTextures::MWinTextures(MWin* mw_in) : mw(mw_in), loaded(0), std_slots{}, num_texbuts(0) {
  for (int i = 0; i < MWIN_NUM_STD_TEX; i++) std_slots[i] = -1;
}

MWinTextures::~MWinTextures() {
  if (loaded) DebugErrorAlt(ENG_FUNC, "Textures still loaded");
}

int MWinTextures::GetTexButNumFromID(const char*) { return -1; }

int MWinTextures::GetStandardTexButNum(int slot) {
  if (slot < 0 || slot >= MWIN_NUM_STD_TEX) {
    DebugErrorAlt(ENG_FUNC, "Invalid standard texbut num: %d", slot);
    return -1;
  }
  return std_slots[slot];
}

char MWinTextures::GetTextureButtonExtraRenderSize(int num, float* side, float* top, float* bottom) {
  if (side) *side = 0;
  if (top) *top = 0;
  if (bottom) *bottom = 0;
  return num >= 0 && num < num_texbuts ? 1 : 0;
}

char MWinTextures::DrawTextureButton(int num, MWinTextureState state, const MWinArea* area, const ColourRGBA* colour) {
  if (!area || num < 0 || num >= num_texbuts) return 0;
  return MWinDrawTextureButton(mw, num, state, area, colour);
}

char MWinTextures::CreateTextures() {
  if (loaded) {
    DebugErrorAlt(ENG_FUNC, "Textures already loaded");
    DestroyTextures();
  }
  loaded = 1;
  return 1;
}

void MWinTextures::DestroyTextures() {
  if (!loaded) DebugErrorAlt(ENG_FUNC, "Textures not loaded");
  loaded = 0;
}
