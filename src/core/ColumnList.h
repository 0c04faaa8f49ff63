#pragma once
// The fields of a line as a user lists them: "3-8", "2,4,5,6,7,8,9" or
// "1,3-5".

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/CsvFields.h"

constexpr int kMostColumn = static_cast<int>(kMostFields);

// 1-based fields, blanks allowed around items; nullopt for an empty item,
// 0, a descending range, a field named twice, a field past kMostColumn or
// anything that is not a number.
std::optional<std::vector<int>> ParseColumnList(std::string_view text);

// The shortest list of the fields: "2-7", "1,3,5".
std::string ColumnListText(std::span<const int> columns);
