#pragma once
// Operating-system services as the program sees them.

#include <cstdint>
#include <string>

// Full path of the directory open as the descriptor; "?" when unknown.
std::string DirectoryPath(int directory);
// Of the file system that holds the directory; -1 when unreadable.
int64_t FreeBytes(int directory);
int64_t TotalBytes(int directory);

struct SystemVersionNumber {
  int major;
  int minor;
};
// The running kernel's release, major and minor number.
SystemVersionNumber SystemVersion();
// 0 = 8086, 1 = 80286, 2 = 80386 or later.
int ProcessorClass();

// Runs a program with the terminal handed over to it; returns its status or
// -1 when it did not start; it starts in the directory open as the
// descriptor. The screen is shown again afterwards.
int RunProgram(const std::string& path, int directory);

void SeedRandomFromClock();
// 0 to n - 1.
int RandomBelow(int n);
