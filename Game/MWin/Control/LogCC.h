// The log viewer, screen 'LOGS': the program's log file in a list (only
// its last LOG_MAX_LINES lines, each "|" shown as ">"), lines copied to the
// clipboard with a header naming the game, the device and the time, and
// the log cleared. When the log file exists but cannot be read, the
// messages kept in memory are shown instead.
//
// Main thread only.
#ifndef LOG_CC_H
#define LOG_CC_H

#include "LogCollectionController.h"
#include "LogFileLines.h"

class EngIndexedList;

class LogCC : public LogCollectionController {
 public:
  explicit LogCC(MWinScreens* screens);
  ~LogCC() override;

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
  void RemoveVars() override;

  // Fills the line list from the log file (or the messages in memory).
  void LoadLogs();
  // Empties the line list.
  void Exit();

  int GetNumLines() const;
  const char* GetLine(int index) const;

 private:
  void DoCopy(char selected_only);
  void AddLine(const char* text);
  static const char* FillLogCB(int index, MWinButton* button, void* context);
  static void BackCB(MWinButton* button, void* context);

  EngIndexedList* lines;
  MWinButton* log_panel;
};

#endif
