#pragma once
// A terminal for tests: keys come from a script, the screen is read back
// cell by cell, waits and tones run on a virtual clock, and the program's
// end is thrown as ProgramEnded so a test can catch its exit code.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Terminal.h"

struct ProgramEnded {
  int code;
  ExitScreen how;
};

// Thrown when the program waits for a key that the script does not have:
// the test fails at once instead of hanging.
struct KeyScriptExhausted : std::runtime_error {
  KeyScriptExhausted() : std::runtime_error("the program waited for a key the script does not have") {}
};

struct ToneRecord {
  int hertz;
  int64_t startMilliseconds;
  int64_t lengthMilliseconds;
};

class TestTerminal : public Terminal {
 public:
  // Plain bytes of the key stream, one key each.
  void Type(std::string_view bytes);
  void Press(uint8_t key);
  // An extended key: 0 followed by its scan code.
  void PressExtended(uint8_t scanCode);
  // Ctrl-C at this point of the script.
  void PressBreak();
  size_t KeysLeft() const { return keys_.size(); }
  void DropKeys() { keys_.clear(); }

  // Called at the next key read, before the next scripted key is taken.
  std::function<void()> beforeNextKey;
  // Called at every key read, before beforeNextKey.
  std::function<void()> onEveryKeyRead;
  // Stands in for the child program of RunChild; returns its status.
  std::function<int(const std::string&)> childProgram;
  std::vector<std::string> childrenRun;

  // When set, the screen as shown at each key read, in order.
  bool recordScreens = false;
  std::vector<ScreenBuffer> screensAtKeyReads;

  std::vector<ToneRecord> tones;
  std::vector<int> waits;
  int presentCount = 0;
  ScreenBuffer presented;

  void Present(const ScreenBuffer& screen) override;
  int ReadKeyByte() override;
  // With no key scripted, the virtual clock runs on and no key comes.
  int ReadKeyByteWithin(int milliseconds) override;
  void Wait(int milliseconds) override;
  void ToneOn(int hertz) override;
  void ToneOff() override;
  int RunChild(const std::string& path, int directory) override;
  [[noreturn]] void Exit(int code, ExitScreen how, const ScreenBuffer& screen) override;
  int64_t NowMilliseconds() override { return clock_; }

 private:
  static constexpr int kBreakMarker = -1;
  std::deque<int> keys_;
  int64_t clock_ = 0;
  int toneHertz_ = 0;
  int64_t toneStart_ = 0;
};
