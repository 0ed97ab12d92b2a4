// The pie: its value and maximum, its colours, its variable, the three fans
// of triangles (value sector, inner disc, outer disc) and their drawing.
#include <cmath>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngTriangleList.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinDraw.h"

// Turns a value and its maximum into three fans of triangles and draws them. Changes to the value,
// the colours or the variable end in PieUpdatePositions, which works out the rims from the
// button's actual area and refills the triangle lists. PieRenderButton then only draws the lists
// that exist. These indices serve the fans, lists, colours and draw flags alike, so the order must
// stay the same in all of them.
enum { PIE_SECTOR = 0, PIE_INNER = 1, PIE_OUTER = 2 };

void MWinButton::PieReset() {
  // The lists go first, because the next line clears the pointers through which they are deleted.
  PieDestroyGraphicsObjects();
  pie = _MWinPieState{};
  pie.value = 0.5f;
  pie.max = 1;
  if (mw) {
    for (int i = 0; i < 3; i++) pie.colours[i] = mw->GetSettings()->pie_colours[i];
  }
  set_up = 1;
  PieUpdatePositions();
}

void MWinButton::PieSetColours(float r1, float g1, float b1, float r2, float g2, float b2, float r3, float g3,
                               float b3) {
  const ColourRGB given[3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
  for (int i = 0; i < 3; i++) {
    // A negative red keeps the whole colour as it was; green and blue are not tested.
    if (given[i].r >= 0) pie.colours[i] = given[i];
  }
  PieUpdatePositions();
}

char MWinButton::PieSetValuesFloat(float value, float max) {
  // Written as negations so that NaN is refused too. On failure the old values stay; 0 and the
  // maximum itself are accepted.
  if (!(max > 0) || !(value >= 0) || value > max) {
    DebugErrorAlt(ENG_FUNC, "Invalid values %f of %f (ID: %s)", static_cast<double>(value), static_cast<double>(max),
                  MWinDisplayID(id));
    return 0;
  }
  pie.value = value;
  pie.max = max;
  PieUpdatePositions();
  return 1;
}

char MWinButton::PieRegisterFloatVariable(float* var, float factor) {
  if (!RegisterFloatVariable(var, factor)) return 0;
  // The pie takes over the variable's value at once, without calling the callback.
  if (var) PieUpdateFromRegisteredVariable(0);
  return 1;
}

void MWinButton::PieUpdateFromRegisteredVariable(char call_callback) {
  if (registered.tag != MWIN_VAR_FLOAT || !registered.var) return;
  float v = *static_cast<const float*>(registered.var) * registered.mult.f;
  // NaN and negative values become 0, then the maximum caps the rest: with a factor of 0.01 and a
  // maximum of 1, a variable of 150 shows as 1.
  if (!(v >= 0)) v = 0;
  if (v > pie.max) v = pie.max;
  pie.value = v;
  PieUpdatePositions();
  if (call_callback) {
    MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    CallKindCallback(&info);
  }
}

// The rim of a fan: `turn` of a full turn from the left-most point over the
// top, on an ellipse of radii rx, ry around (cx, cy).
static void PieFan(_MWinPieFan* fan, float cx, float cy, float rx, float ry, float turn) {
  const double pi = 3.14159265358979323846;
  for (int i = 0; i <= MWIN_PIE_TRIANGLES; i++) {
    // The angle falls from pi, and y subtracts the sine to go upwards. With a quarter turn the
    // last point has angle pi / 2 and lands at (cx, cy - ry), the top.
    double a = pi - 2 * pi * turn * i / MWIN_PIE_TRIANGLES;
    fan->x[i] = cx + rx * static_cast<float>(std::cos(a));
    fan->y[i] = cy - ry * static_cast<float>(std::sin(a));
  }
}

void MWinButton::PieUpdatePositions() {
  if (kind != MWIN_BUTTON_PIE) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  float f1 = ls ? ls->graph_values[0] : 0, f2 = ls ? ls->graph_values[1] : 0;
  const MWinArea& a = actual_area;
  pie.centre_x = a.x + a.width / 2;
  pie.centre_y = a.y + a.height / 2;
  // The insets are fractions of the whole size, not of the radius: width 100 with f1 and f2 at 0.1
  // gives radii 40 and 30.
  float orx = a.width / 2 - f1 * a.width, ory = a.height / 2 - f1 * a.height;
  float irx = orx - f2 * a.width, iry = ory - f2 * a.height;
  orx = orx < 1 ? 1 : orx;
  ory = ory < 1 ? 1 : ory;
  irx = irx < 1 ? 1 : irx;
  iry = iry < 1 ? 1 : iry;
  float turn = pie.max > 0 ? pie.value / pie.max : 0;
  PieFan(&pie.fans[PIE_SECTOR], pie.centre_x, pie.centre_y, irx, iry, turn);
  PieFan(&pie.fans[PIE_INNER], pie.centre_x, pie.centre_y, irx, iry, 1);
  PieFan(&pie.fans[PIE_OUTER], pie.centre_x, pie.centre_y, orx, ory, 1);
  // Without a device the rims are still up to date, but no list is made or filled.
  if (!eng_main_device) return;
  float alpha = colour_state ? button_colour.a : 1.0f;
  // Colour 1 is the sector's, 2 the inner disc's, 3 the outer disc's.
  for (int n = 0; n < 3; n++) {
    // Lists are made when first needed and then reused; one that could not be created is tried
    // again at the next update.
    if (!pie.lists[n]) {
      pie.lists[n] = new EngTriangleList();
      if (!pie.lists[n]->Create(ENG_TRIANGLE_LIST_POS_COL, nullptr, MWIN_PIE_TRIANGLES)) {
        delete pie.lists[n];
        pie.lists[n] = nullptr;
        continue;
      }
    }
    EngTriangleList* t = pie.lists[n];
    const _MWinPieFan& fan = pie.fans[n];
    const ColourRGB& c = pie.colours[n];
    if (!t->PrepareToAlterData()) continue;
    for (int i = 0; i < MWIN_PIE_TRIANGLES; i++) {
      t->SetPositionsRatioed(static_cast<unsigned>(i), pie.centre_x, pie.centre_y, 0, fan.x[i], fan.y[i], 0,
                             fan.x[i + 1], fan.y[i + 1], 0);
      t->SetColour(static_cast<unsigned>(i), c.r, c.g, c.b, alpha);
    }
    t->DoneAlteringData();
  }
}

void MWinButton::PieRenderButton(MWinTextureState) {
  if (!mw) return;
  const _MWinSettings* s = mw->GetSettings();
  char blend_on = 0;
  int src = 0, dest = 0;
  if (s->pie_blend_type >= 0) {
    MWinDrawGetBlending(&blend_on, &src, &dest);
    MWinDrawEnableBlending(s->pie_blend_type);
  }
  // The widest disc comes first, so that the inner disc and then the sector are drawn over it.
  const int order[3] = {PIE_OUTER, PIE_INNER, PIE_SECTOR};
  for (int n : order) {
    if (s->pie_draw_flags[n] && pie.lists[n]) MWinDrawTriangleList(pie.lists[n], MWIN_PIE_TRIANGLES);
  }
  if (s->pie_blend_type >= 0) MWinDrawSetBlending(blend_on, src, dest);
}

void MWinButton::PieDestroyGraphicsObjects() {
  for (EngTriangleList*& t : pie.lists) {
    if (!t) continue;
    t->Destroy();
    delete t;
    t = nullptr;
  }
}
