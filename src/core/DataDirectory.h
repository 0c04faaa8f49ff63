#pragma once
// Where the data files live. In order: the directory given on the command
// line; else the current directory when it already holds one of Tizo's
// files; else the user's data directory ($XDG_DATA_HOME/tizo, or
// ~/.local/share/tizo), created when missing and given a fresh
// installation when it holds none of the files.

#include <optional>
#include <string>

#include "core/Store.h"

struct DataDirectoryChoice {
  std::string path;
  std::string error;           // why no data directory could be opened
  std::optional<Store> store;  // bound to path when error is empty
};

// given: the --data argument, or "" when there was none.
DataDirectoryChoice OpenDataDirectory(const std::string& given);

// The directory OpenDataDirectory would take, where it is there already:
// "" where it would make one, or refuse. Nothing is made or changed.
std::string ExistingDataDirectory(const std::string& given);

// Whether the directory holds tizo.ini, max6.col or max7.col, in any
// letter case.
bool HoldsTizoFiles(StoreDirectory& directory);

// Lays a fresh store (the settings and every game's empty counter) into
// the directory, made when missing; refused, touching nothing, where any
// of Tizo's files or any draw file is already there. error as above.
DataDirectoryChoice InitDataDirectory(const std::string& given);
