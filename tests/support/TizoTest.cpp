#include "support/TizoTest.h"

#include <fstream>
#include <sstream>

#include "app/ProgramState.h"
#include "app/Tizo.h"
#include "ui/Window.h"

void TizoTest::SetUp() {
  previousDirectory = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "tizo-test-XXXXXX").string();
  directory = mkdtemp(pattern.data());
  std::filesystem::current_path(directory);
  OpenConsole(terminal);
  ResetProgramState();
  WindowStyle = kStandardWindowStyle;
}

void TizoTest::TearDown() {
  std::filesystem::current_path(previousDirectory);
  std::filesystem::remove_all(directory);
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
  std::optional<int> code = Run([] { RunTizo(); });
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

void TizoTest::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TizoTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TizoTest::FileExists(const std::string& name) { return std::filesystem::exists(name); }

void TizoTest::WriteFreshInstallation() {
  WriteFile("tizo.ini", "\r\noff\r\n\r\n");
  WriteFile("max6.col", "0\r\n");
  WriteFile("max7.col", "0\r\n");
}
