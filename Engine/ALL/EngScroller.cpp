// Kinetic scrolling: the axis state machine (idle, pressed, under the
// threshold, dragging), pointer samples and the fling, friction, the
// overscroll limit, the spring back, and taps.
#include "EngScroller.h"

#include <cmath>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngOrientation.h"
#include "EngWhichDevice.h"

// Turns pointer moves, button presses and wheel steps into a position on each of two axes. Input
// passes events to the Mouse methods, which step each axis through its states and keep two pointer
// samples; a release during a drag can leave a velocity. Tick then moves the position by that
// velocity, slows it down and pulls a position outside the range back. Taps are counted on release
// and reported from Tick after a quiet time. TurnOn has to come first, as Input and Tick return 0
// before it.
#define ENG_SCROLLER_SAMPLE_INTERVAL 0.005
#define ENG_SCROLLER_OVERSCROLL 100.0f
#define ENG_SCROLLER_TAP_TIME 0.2
#define ENG_SCROLLER_TAP_WAIT 0.3

EngScroller::EngScroller()
    : on(0),
      area{0, 0, 640, 480},
      lock(0),
      axes{},
      mouse_x(0),
      mouse_y(0),
      free_drag(0),
      second_flag(0),
      tap_detect(0),
      tap_cb(nullptr),
      tap_context(nullptr),
      press_time(0),
      tap_time(0),
      tap{} {}

EngScroller::~EngScroller() { TurnOff(); }

void EngScroller::TurnOff() { on = 0; }

void EngScroller::TurnOn(const Dimension* area_in, char lock_in, char x_on, float x_pos, float x_min, float x_max,
                         float x_size, float x_threshold, char free_drag_in, char y_on, float y_pos, float y_min,
                         float y_max, float y_size, float y_threshold, char second_flag_in, float friction) {
  Dimension a = area_in ? *area_in : Dimension{0, 0, 640, 480};
  if (a.width <= 0 || a.height <= 0) {
    DebugErrorAlt(ENG_FUNC, "Invalid Dimension");
    return;
  }
  area = a;
  lock = lock_in;
  free_drag = free_drag_in;
  second_flag = second_flag_in;
  const char ons[2] = {x_on, y_on};
  const float values[2][5] = {{x_pos, x_min, x_max, x_size, x_threshold}, {y_pos, y_min, y_max, y_size, y_threshold}};
  for (int i = 0; i < 2; i++) {
    EngScrollerAxis& ax = axes[i];
    ax = EngScrollerAxis{};
    ax.on = ons[i];
    ax.pos = values[i][0];
    ax.min = values[i][1];
    ax.max = values[i][2];
    ax.size = values[i][3];
    ax.threshold = values[i][4] < 0 ? 3 : values[i][4];
    ax.range = ax.max - ax.min != 0 ? ax.max - ax.min : 1;
    ax.sample_interval = ENG_SCROLLER_SAMPLE_INTERVAL;
    ax.overscroll = ENG_SCROLLER_OVERSCROLL;
    ax.friction = friction;
    ax.spring = 60 * friction;
  }
  on = 1;
  // Needs `on` set first, as Reset refuses otherwise; it also brings the start positions into
  // their ranges.
  Reset();
}

void EngScroller::Reset() {
  Reset(0);
  Reset(1);
}

void EngScroller::Reset(int axis) {
  if (!on) {
    DebugErrorAlt(ENG_FUNC, "Not on");
    return;
  }
  if (axis != 0 && axis != 1) return;
  EngScrollerAxis& a = axes[axis];
  a.state = ENG_SCROLLER_IDLE;
  a.velocity = 0;
  a.last_pos = -9999;
  if (a.pos < a.min) a.pos = a.min;
  if (a.pos > a.max) a.pos = a.max;
}

void EngScroller::SetXPos(float x) {
  // Comes first because it clamps the old position: the new x is stored as given, and if it lies
  // outside the range Tick springs it back.
  Reset(0);
  axes[0].pos = x;
}

void EngScroller::SetYPos(float y) {
  Reset(1);
  axes[1].pos = y;
}

void EngScroller::SetTapCallback(char detect, ENG_SCROLLER_TAP_CB cb, void* context) {
  tap_detect = detect;
  tap_cb = cb;
  tap_context = context;
}

// ---- Input ------------------------------------------------------------------------------

char EngScroller::Input(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) {
  if (!on) return 0;
  switch (type) {
    case 1: {
      float x = mouse_x, y = mouse_y;
      EngMainChangeMousePosRatioedForOrientation(p1.f, p2.f, &x, &y);
      return MouseMoved(x, y);
    }
    case 2:
      return p1.i == 0 ? MouseButtonPressed(p2.i ? 1 : 0) : 0;
    case 3:
      return p1.i == 0 ? MouseButtonDoubleClicked() : 0;
    case 4:
      return MouseWheelMoved(p1.i);
    default:
      return 0;
  }
}

char EngScroller::MouseWheelMoved(int amount) {
  char any = 0;
  for (EngScrollerAxis& a : axes) {
    if (!a.on) continue;
    float p = a.pos - static_cast<float>(amount);
    a.pos = p < a.min ? a.min : (p > a.max ? a.max : p);
    any = 1;
  }
  return any;
}

char EngScroller::MouseButtonDoubleClicked() { return MouseButtonPressed(1); }

char EngScroller::MouseButtonPressed(char down) {
  char any = 0;
  // Read before the loop, since a release puts the axes back to idle.
  char dragged = (axes[0].state == ENG_SCROLLER_DRAGGING || axes[1].state == ENG_SCROLLER_DRAGGING) ? 1 : 0;
  double now = eng_main_current_time.load();
  if (down) press_time = now;
  for (int i = 0; i < 2; i++) {
    if (axes[i].on && MouseButtonPressedAxis(i, down)) any = 1;
  }
  // On a release, `any` is 1 only if the press was accepted inside the area. Each tap restarts the
  // wait, so releases at 0.0, 0.25 and 0.5 come out as one report with count 3 at about 0.8.
  if (!down && any && !dragged && tap_detect && now - press_time <= ENG_SCROLLER_TAP_TIME) {
    // A tap; one while an earlier one waits adds to the count.
    tap.count++;
    tap.x = mouse_x;
    tap.y = mouse_y;
    tap.time = now;
    tap_time = now;
  }
  return any;
}

char EngScroller::MouseButtonPressedAxis(int axis, char down) {
  EngScrollerAxis& a = axes[axis];
  if (down) {
    if (lock && axes[1 - axis].on && axes[1 - axis].state == ENG_SCROLLER_DRAGGING) return 0;
    // Done before the area test, so a press outside the area also stops a fling.
    if (a.state != ENG_SCROLLER_IDLE || a.velocity != 0) Reset(axis);
    if (mouse_x < area.x || mouse_x >= area.x + area.width || mouse_y < area.y || mouse_y >= area.y + area.height) {
      return 0;
    }
    a.state = ENG_SCROLLER_PRESSED;
    return 1;
  }
  if (a.state == ENG_SCROLLER_IDLE) {
    Reset(axis);
    return 0;
  }
  if (a.state == ENG_SCROLLER_DRAGGING && IS_HANDHELD()) {
    // The fling: the speed between the two latest samples.
    double dt = a.newest_time - a.older_time;
    float d = a.newest - a.older;
    // The velocity is kept in ranges per time unit: 10 units in 0.02 is 500, which a range of 1000
    // makes 0.5. With no sample since the grab dt is 0, and the first test also prevents that
    // division.
    if (dt > a.sample_interval && std::fabs(d) > 3) a.velocity += static_cast<float>(d / dt) / a.range;
  }
  a.state = ENG_SCROLLER_IDLE;
  return 1;
}

void EngScroller::Sample(EngScrollerAxis* a, float p, double now) {
  // Moves that come sooner are dropped, which keeps the two samples far enough apart to take a
  // speed from them.
  if (now - a->newest_time <= a->sample_interval) return;
  a->older = a->newest;
  a->older_time = a->newest_time;
  a->newest = p;
  a->newest_time = now;
}

char EngScroller::MouseMoved(float x, float y) {
  mouse_x = x;
  mouse_y = y;
  const float p[2] = {x, y};
  char any = 0;
  if (lock && axes[0].on && axes[1].on && axes[0].state != ENG_SCROLLER_DRAGGING &&
      axes[1].state != ENG_SCROLLER_DRAGGING) {
    // Only the axis that moved more follows.
    float dx = axes[0].last_pos == -9999 ? 0 : std::fabs(x - axes[0].last_pos);
    float dy = axes[1].last_pos == -9999 ? 0 : std::fabs(y - axes[1].last_pos);
    // A tie goes to x, and so does the first move after both axes were reset, where both distances
    // count as 0. A move of 2 across and 5 down feeds only y.
    int axis = dx >= dy ? 0 : 1;
    any = MouseMovedAxis(axis, p[axis]);
  } else {
    for (int i = 0; i < 2; i++) {
      if (axes[i].on && MouseMovedAxis(i, p[i])) any = 1;
    }
  }
  axes[0].last_pos = x;
  axes[1].last_pos = y;
  return any;
}

char EngScroller::MouseMovedAxis(int axis, float p) {
  EngScrollerAxis& a = axes[axis];
  double now = eng_main_current_time.load();
  switch (a.state) {
    case ENG_SCROLLER_PRESSED:
      // The first move after the press, not the press itself, sets the grab point. Both samples
      // start equal, so nothing from an earlier drag enters the fling.
      a.grab = a.newest = a.older = p;
      a.newest_time = a.older_time = now;
      a.drag_start = a.pos;
      a.velocity = 0;
      a.state = ENG_SCROLLER_UNDER_THRESHOLD;
      return 1;
    case ENG_SCROLLER_UNDER_THRESHOLD:
      if (std::fabs(p - a.grab) <= a.threshold) return 1;
      // Past the threshold: the content follows from this move on.
      a.state = ENG_SCROLLER_DRAGGING;
      [[fallthrough]];
    case ENG_SCROLLER_DRAGGING: {
      float length = AreaLength(axis);
      // Dragging across the whole area scrolls by `size`. With length 480, size 100 and a start of
      // 50, a pointer 120 past the grab point gives 50 - 0.25 * 100 = 25.
      a.pos = a.drag_start - (p - a.grab) / length * a.size;
      // With free_drag the position may leave the range during the drag; the spring in TickAxis
      // brings it back after the release.
      if (!free_drag) a.pos = a.pos < a.min ? a.min : (a.pos > a.max ? a.max : a.pos);
      Sample(&a, p, now);
      return 1;
    }
    default:
      return 0;
  }
}

// ---- Tick -------------------------------------------------------------------------------

char EngScroller::Tick() {
  if (!on) return 0;
  float dt = eng_main_frames_per_second;
  char moving = 0;
  for (int i = 0; i < 2; i++) {
    if (axes[i].on && TickAxis(i, dt)) moving = 1;
  }
  double now = eng_main_current_time.load();
  if (tap.count > 0 && now - tap_time >= ENG_SCROLLER_TAP_WAIT) {
    // Copied and cleared before the call, so a tap that the callback itself causes starts a new
    // count.
    EngScrollerTapInfo info = tap;
    tap = EngScrollerTapInfo{};
    if (tap_cb) tap_cb(&info, tap_context);
  }
  return moving;
}

char EngScroller::TickAxis(int axis, float dt) {
  EngScrollerAxis& a = axes[axis];
  char moving = 0;
  if (a.state == ENG_SCROLLER_DRAGGING) {
    // Sampled here as well because a pointer held still sends no moves: after two samples at the
    // same spot their difference is 0, and the release gives no fling.
    Sample(&a, axis ? mouse_y : mouse_x, eng_main_current_time.load());
    moving = 1;
  }
  if (a.velocity != 0) {
    moving = 1;
    // Multiplying by the range undoes the division made at the release. The sign matches the drag:
    // a pointer moving towards higher values lowers the position.
    a.pos -= a.velocity * dt * a.size / AreaLength(axis) * a.range;
    if (a.pos < a.min - a.overscroll) {
      a.pos = a.min - a.overscroll;
      a.velocity = 0;
    } else if (a.pos > a.max + a.overscroll) {
      a.pos = a.max + a.overscroll;
      a.velocity = 0;
    }
    // When one step would reverse the direction, the axis stops instead: a velocity of 2 with
    // friction * dt at 2 gives -2, which becomes 0.
    float v = a.velocity - a.friction * a.velocity * dt;
    a.velocity = (v > 0) == (a.velocity > 0) ? v : 0;
  }
  if (a.state == ENG_SCROLLER_IDLE && a.velocity == 0 && (a.pos < a.min || a.pos > a.max)) {
    // The spring back, never past the limit.
    moving = 1;
    if (a.pos > a.max) {
      // The added 1 keeps the step from fading out near the limit. With max 100, position 109 and
      // spring * dt at 0.6 the position goes to 103, then 100.6, then ends at 100.
      float step = (a.pos - a.max + 1) * a.spring * dt;
      a.pos = a.pos - step < a.max ? a.max : a.pos - step;
    } else {
      float step = (a.min - a.pos + 1) * a.spring * dt;
      a.pos = a.pos + step > a.min ? a.min : a.pos + step;
    }
  }
  return moving;
}
