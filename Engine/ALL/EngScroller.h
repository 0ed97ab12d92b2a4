// Kinetic scrolling: pointer drags, flicks and wheel steps inside an area
// become a scroll position on one or two axes, with friction, a limited
// overscroll and a spring back into range, and single and multiple taps
// reported through a callback. Off until TurnOn; the owner passes it the
// pointer input (Input) and calls Tick once a frame.
#ifndef ENG_SCROLLER_H
#define ENG_SCROLLER_H

#include "EngTypes.h"

// What a tap callback hears: how many taps in a row, where the last one
// was (virtual-screen units) and when.
struct EngScrollerTapInfo {
  int count;
  float x;
  float y;
  double time;
};
typedef void (*ENG_SCROLLER_TAP_CB)(const EngScrollerTapInfo* info, void* context);

// The state of one axis.
enum {
  ENG_SCROLLER_IDLE = 0,
  ENG_SCROLLER_PRESSED = 2,
  ENG_SCROLLER_UNDER_THRESHOLD = 3,
  ENG_SCROLLER_DRAGGING = 4,
};

struct EngScrollerAxis {
  char on;
  float pos;
  float min;
  float max;
  float size;  // scroll units per area length
  float drag_start;
  char state;
  float grab;
  float newest;
  float older;
  double newest_time;
  double older_time;
  float velocity;
  float range;  // max - min, 1 when that is 0
  double sample_interval;
  float overscroll;
  float friction;
  float spring;
  float threshold;
  float last_pos;  // the pointer's last position (-9999 after a reset)
};

class EngScroller {
 public:
  EngScroller();
  ~EngScroller();

  // A null area is the whole virtual screen; an area without width or
  // height is refused ("Invalid Dimension") and the scroller stays off. A
  // negative threshold becomes 3.
  void TurnOn(const Dimension* area, char lock, char x_on, float x_pos, float x_min, float x_max, float x_size,
              float x_threshold, char free_drag, char y_on, float y_pos, float y_min, float y_max, float y_size,
              float y_threshold, char second_flag, float friction);
  void TurnOff();
  char IsOn() const { return on; }
  void Reset();
  void Reset(int axis);
  void SetXPos(float x);
  void SetYPos(float y);
  float GetXPos() const { return axes[0].pos; }
  float GetYPos() const { return axes[1].pos; }
  const EngScrollerAxis* GetAxis(int axis) const { return (axis == 0 || axis == 1) ? &axes[axis] : nullptr; }
  const Dimension* GetArea() const { return &area; }
  void SetTapCallback(char detect, ENG_SCROLLER_TAP_CB cb, void* context);

  // 1 pointer move (window pixels), 2 a left-button press (p2 1) or release
  // (p2 0), 3 a left double click, 4 wheel steps; 1 when consumed.
  char Input(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2);
  // Once a frame; 1 while something moves.
  char Tick();

  // The steps of Input, in virtual-screen units.
  char MouseMoved(float x, float y);
  char MouseButtonPressed(char down);
  char MouseButtonDoubleClicked();
  char MouseWheelMoved(int amount);

 private:
  char MouseButtonPressedAxis(int axis, char down);
  char MouseMovedAxis(int axis, float p);
  char TickAxis(int axis, float dt);
  void Sample(EngScrollerAxis* a, float p, double now);
  float AreaLength(int axis) const { return axis ? area.height : area.width; }

  char on;
  Dimension area;
  char lock;
  EngScrollerAxis axes[2];
  float mouse_x;
  float mouse_y;
  char free_drag;
  char second_flag;
  char tap_detect;
  ENG_SCROLLER_TAP_CB tap_cb;
  void* tap_context;
  double press_time;
  double tap_time;
  EngScrollerTapInfo tap;
};

#endif
