#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/StoreDirectory.h"

// A file of the store read whole into text, if it is a regular file, no
// symbolic link, at most limit bytes, and none that another user could have
// written; otherwise why not, in words. untrusted ends the reason of a file
// that is not believed (": its games are not believed").
std::optional<std::string> ReadTrustedFile(StoreDirectory& directory, const std::string& name, uint64_t limit,
                                           const std::string& untrusted, std::string& text);
