#pragma once
// The fixture every screen test runs on: a fresh temporary directory as the
// current directory, the test terminal behind the console, and the program
// state as at the start of a run.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ProgramState.h"
#include "console/Console.h"
#include "support/DirectoryTest.h"
#include "support/TestTerminal.h"

class TizoTest : public DirectoryTest {
 protected:
  void SetUp() override;

  // Runs body until it returns or the program ends; returns the exit code
  // when it ended. A key read past the script fails the test.
  std::optional<int> Run(const std::function<void()>& body);
  // The whole program from its start; returns its exit code.
  int RunProgram();

 public:
  // Text of a screen row from a column, as code-page-437 bytes.
  static std::string RowText(int row, int column = 1, int length = -1);
  static Cell At(int column, int row) { return CellAt(column, row); }
  // The same on a recorded screen (TestTerminal::screensAtKeyReads).
  static std::string RowText(const ScreenBuffer& screen, int row, int column = 1, int length = -1);
  static Cell At(const ScreenBuffer& screen, int column, int row) { return screen.cells[row - 1][column - 1]; }

 protected:
  TestTerminal terminal;
  ProgramState state;
};
