#include "support/TizoTest.h"

#include "app/Tizo.h"
#include "console/Window.h"

void TizoTest::SetUp() {
  DirectoryTest::SetUp();
  state.DataStore = Store(directory.string());
  OpenConsole(terminal);
  WindowStyle = kStandardWindowStyle;
}

std::optional<int> TizoTest::Run(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnded& ended) {
    return ended.code;
  } catch (const KeyScriptExhausted& exhausted) {
    ADD_FAILURE() << exhausted.what();
  }
  return std::nullopt;
}

int TizoTest::RunProgram() {
  std::optional<int> code = Run([this] { RunTizo(state); });
  return code.value_or(-1000);
}

std::string TizoTest::RowText(int row, int column, int length) {
  return RowText(ConsoleScreen(), row, column, length);
}

std::string TizoTest::RowText(const ScreenBuffer& screen, int row, int column, int length) {
  if (length < 0) length = kScreenColumns - column + 1;
  std::string text;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c) {
    text.push_back(static_cast<char>(screen.cells[row - 1][c - 1].ch));
  }
  return text;
}
