#pragma once
// What went wrong, as a value: the core finds faults, the front ends word
// them (the screens in their fixed texts, the command line in English).

#include <string>
#include <utility>

enum class FaultKind {
  CannotOpen,       // the file is missing, unreadable or not a regular file
  TooManyLines,     // the settings file
  UserNameTooLong,  // the settings file's first line
  SwitchTooLong,    // its second
  PasswordTooLong,  // its third
  NotACount,        // a counter that is not a whole number from 0 to 32767
  BlankCounter,     // an empty counter while draw files are stored
  DrawUnsound,      // a draw file that is not K different ascending numbers from 1 to H
  NotStored,        // a draw the store does not hold (detail says which)
  TooManyDraws,     // a change would take the store past 32767 draws
  CannotLock,       // the write lock could not be taken (errorNumber says why)
  CannotWrite,      // a write, rename or removal failed (errorNumber says why)
  Interrupted,      // a break (Ctrl-C, SIGTERM, SIGHUP) ended the wait or the work
  Refused,          // a request that would harm the store (detail says why)
};

struct Fault {
  Fault(FaultKind kind, std::string fileName = {}, int lineNumber = 0, std::string details = {}, int error = 0)
      : what(kind), file(std::move(fileName)), line(lineNumber), detail(std::move(details)), errorNumber(error) {}

  FaultKind what;
  std::string file;     // the file it is about, "" for none
  int line = 0;         // 1-based line of that file, 0 for the whole file
  std::string detail;   // the values concerned, in the core's neutral words
  int errorNumber = 0;  // the system's errno, for CannotLock and CannotWrite
};
