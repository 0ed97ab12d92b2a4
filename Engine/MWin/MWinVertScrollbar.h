// The vertical scrollbar (kind 5): a bar with a fixed-height thumb and
// optional arrows at both ends, a range of values kept in doubles, page
// steps by clicks beside the thumb, dragging, the wheel and the keys, an
// optional automatic text showing the value, a snap, and a registered
// variable that follows the value. Made by MWinGroup::AddVertScrollbar or
// by a tab panel, which owns its own.
#ifndef MWIN_VERT_SCROLLBAR_H
#define MWIN_VERT_SCROLLBAR_H

#include "MWinButton.h"

class MWinVertScrollbar : public MWinButton {
 public:
  MWinVertScrollbar(MWin* mw, const char* id, MWinGroup* group, const char* texbut, const char* text, float x,
                    float y, float w, float h);
  ~MWinVertScrollbar() override;

  // Position 0, range 0..100, page 10, step 1, no automatic text, no snap.
  void Reset();
  void TurnOnArrows(char on);
  char AreArrowsOn() const { return left_arrow_shown; }

  // ---- Range (ignored when min > max; the position becomes the minimum,
  // without variable write or callback) ----
  // A page of 0 or less becomes a tenth of the range, a step of 0 or less a
  // hundredth.
  void DoSetValuesDouble(double min, double max, double page, double step);
  void SetValuesDouble(double min, double max, double page, double step);
  void SetValuesFloat(float min, float max, float page, float step);
  // Values below 1 count as not given.
  void SetValues(int min, int max, int page, int step);
  // Only 0 counts as not given (integer division).
  void SetValuesLong(int min, int max, int page, int step);
  double GetMin() const { return min; }
  double GetMax() const { return max; }
  double GetPage() const { return page; }
  double GetStep() const { return step; }

  // ---- Position ----
  // Clamped to the range; without `force` an unchanged value only calls
  // back. The snap applies, the automatic text follows, the variable is
  // written, the callback runs (with call_callback), and by_user marks a
  // change by the user. 0 when the callback removed the scrollbar, else 1.
  char SetPosDouble(double pos, char by_user, char force, char call_callback);
  char SetPos(int pos, char call_callback) { return SetPosDouble(pos, 0, 0, call_callback); }
  char SetPosFloat(float pos, char call_callback) { return SetPosDouble(pos, 0, 0, call_callback); }
  char SetPosLong(int pos, char call_callback) { return SetPosDouble(pos, 0, 0, call_callback); }
  char SetPosUnsignedLong(unsigned int pos, char call_callback) { return SetPosDouble(pos, 0, 0, call_callback); }
  double GetPosDouble() const;
  float GetPosFloat() const { return static_cast<float>(GetPosDouble()); }
  int GetPos() const;
  int GetPosLong() const { return GetPos(); }
  char WasChangedByUser() const { return changed_by_user; }
  char IsDragging() const { return press_state; }

  // 0 none; 1, 0.1, 0.01 and 0.001 round to that.
  void SetSnapFloat(float snap);
  float GetSnap() const { return snap; }
  double ApplySnap(double value);
  // The text shows the value times `factor` with 1 to 3 decimals, after the
  // current text when `keep_prefix` is set.
  void SetAutoTextFloat(char on, char decimals, char keep_prefix, float factor);
  void UpdateText();

  // ---- Registered variables (the position follows the variable times the
  // factor) ----
  char RegisterCharVariable(char* var, char call_callback);
  char RegisterUnsignedCharVariable(unsigned char* var, char call_callback);
  char RegisterIntVariable(int* var, int factor, char call_callback);
  char RegisterLongVariable(int* var, int factor, char call_callback);
  char RegisterUnsignedLongVariable(unsigned int* var, unsigned int factor, char call_callback);
  char RegisterFloatVariable(float* var, float factor, char call_callback);
  void UpdateFromRegisteredVariable(char call_callback);

  // ---- Steps ----
  // down 0: the top arrow, else the bottom one; 1 when the position moved.
  char ArrowPress(int down);
  // A page towards the maximum (direction 1 or more) or the minimum.
  char Jump(int direction);

  // ---- Geometry (virtual-screen units) ----
  float GetBarWidth();
  float GetThumbHeight();
  float GetTrackStart();
  float GetTrackLength();
  // The thumb's top.
  float GetScreenYPos();
  // The value for a thumb centre at y, within the range.
  double GetYPosFromScreen(float y) { return DoGetYPosFromScreen(y); }
  double DoGetYPosFromScreen(float y);

  // ---- Drawing and input ----
  char Render() override;
  // Draws without the preparation (the tab panel draws its scrollbar so).
  char RenderNoPrepare();
  void RenderButton(MWinTextureState state);
  char HandleMouseButtonPressed(char button, char down, char flag) override;
  char HandleMouseButtonDoubleClicked(char button) override;
  void HandleMouseButtonPressCanceled() override;
  char HandleMouseMove() override;
  char HandleMouseWheel(int delta) override;
  char HandleKeyDown(int key) override;
  char KeepFocusOnMouseMove() override;
  void Deactivate() override;
  // Ends a drag; after a change the callback hears once more, by_user 0.
  void DraggingOver();

 private:
  // ArrowPress; *gone becomes 1 when the step's callback removed the bar.
  char ArrowStep(int down, char* gone);
  char Callback(char by_user);
  void WriteVariable();

  double position;
  double min;
  double max;
  double page;
  double step;
  char auto_text;  // 0 off, else decimals + 1
  EngInt32 prefix_length;
  float text_factor;
  float snap;
  char changed_by_user;
};

#endif
