#pragma once
// A fresh temporary directory as the current directory for each test, with
// small helpers for the files in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  static void WriteFile(const std::string& name, std::string_view bytes);
  static std::string ReadFile(const std::string& name);
  static bool FileExists(const std::string& name);
  // The files of a fresh installation.
  static void WriteFreshInstallation();

 protected:
  std::filesystem::path directory;
  std::filesystem::path previousDirectory;
};
