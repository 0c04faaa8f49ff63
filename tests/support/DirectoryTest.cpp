#include "support/DirectoryTest.h"

#include <fstream>
#include <sstream>

void DirectoryTest::SetUp() {
  previousDirectory = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "tizo-test-XXXXXX").string();
  directory = mkdtemp(pattern.data());
  std::filesystem::current_path(directory);
}

void DirectoryTest::TearDown() {
  std::filesystem::current_path(previousDirectory);
  std::filesystem::remove_all(directory);
}

void DirectoryTest::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DirectoryTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool DirectoryTest::FileExists(const std::string& name) { return std::filesystem::exists(name); }

void DirectoryTest::WriteFreshInstallation() {
  WriteFile("tizo.ini", "\r\noff\r\n\r\n");
  WriteFile("max6.col", "0\r\n");
  WriteFile("max7.col", "0\r\n");
}
