// The in-game menu bar. This platform has none: every operation does
// nothing and those with a result answer 0 (no columns, not on, not shown,
// no height, input not handled). Only the two crop operations act: they
// crop drawing through the graphics device, for the toolkit's areas.
#ifndef ENG_MENU_H
#define ENG_MENU_H

#include "EngTypes.h"

class EngTexture;

// ---- Set-up and teardown ----
void EngMenuNew();
void EngMenuSetupTextures(EngTexture* bar, EngTexture* bar_left, EngTexture* bar_right, EngTexture* box,
                          EngTexture* highlight, EngTexture* check, EngTexture* sub_arrow, EngTexture* separator);
void EngMenuSetSizes(int font_size, float bar_height, float row_height, int col_gap, int row_gap, int box_border_x,
                     int box_border_y, int check_width, int sub_arrow_width, char auto_hide);
void EngMenuSetTextColours(float r, float g, float b, float highlight_r, float highlight_g, float highlight_b,
                           float disabled_r, float disabled_g, float disabled_b);
void EngMenuFree();
void EngMenuExit();

// ---- Showing ----
void EngMenuAutoHide(char on);
void EngMenuHide();
void EngMenuTurnOn();
void EngMenuTurnOff();
void EngMenuHideNow();
void EngMenuUnhideNow();
void EngMenuRender();
void EngMenuUpdateBoxPositions();
void EngMenuSetFullViewport();
void EngMenuSetMainScreenViewport();
void EngMenuSetExtraMenuText(char on, char* text);

// ---- Enabling (always 0) ----
char EngMenuDisable();
char EngMenuIsEnabled();
char EngMenuEnable();

// ---- Content (the adds answer 0) ----
int EngMenuAddCol(char* name);
int EngMenuAddRowToCol(int col, char* name, char* shortcut, void (*callback)(char), char user_data);
int EngMenuAddSubMenuToCol(int col, char* name);
int EngMenuAddRowToSubMenu(int col, int sub, char* name, char* shortcut, void (*callback)(char), char user_data);
void EngMenuCheckRow(int col, int row, char on);
void EngMenuCheckRowUsingUserData(int col, char user_data, char on, char uncheck_others);
void EngMenuCheckSubRow(int col, int sub, int row, char on);
void EngMenuCheckSubRowUsingUserData(int col, int sub, char user_data, char on, char uncheck_others);
void EngMenuEnableRow(int col, int row, char on);
void EngMenuEnableSubRow(int col, int sub, int row, char on);

// ---- Queries (always 0) ----
int EngMenuGetNumCols();
int EngMenuGetNumRowsInCol(int col);
int EngMenuGetNumSubsInRow(int col, int row);
char EngMenuIsOn();
char EngMenuIsShown();
char EngMenuIsHidden();
// In the 640 x 480 virtual screen, and in window pixels.
float EngMenuGetMenuBarHeight();
int EngMenuGetMenuBarScreenHeight();

// ---- Input (0: not handled) ----
char EngMenuMouseMove(int x, int y);
char EngMenuMousePress(char button, char pressed);

// ---- Crop ----
// Crops drawing to an area of the 640 x 480 virtual screen through the
// device (EngDevice::CropToAreaRatioed); nothing without a device, or for
// a null area.
void EngMenuCropToAreaRatioed(Dimension* area);
void EngMenuCropToAreaRatioed(float x, float y, float w, float h);

#endif
