#pragma once
// The roles a header's names give the fields of a history, in the four
// languages of its archives: n1..n6, b1.., br1.., broj1.. for the main
// pool and each other pool's own names (e1.., euro1.., superzahl); date,
// datum; bonus, dopunski, zusatzzahl, zz; kolo, label, round; and our
// export's draw. Names are read in any letter case.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameRules.h"

// The roles of the fields, 1-based; 0 for none.
struct Roles {
  std::vector<int> numbers;  // empty: every whole number not taken by a role
  int date = 0, bonus = 0, label = 0;
  int draw = 0;  // our export's own numbering, read past
};

struct HeaderRoles {
  Roles roles;  // the first field of each name; numbers as below
  bool namesNumbers = false;
  // The field of each of the draw's numbers, when the names give each
  // number exactly once; else empty.
  std::vector<int> numbers;
};

HeaderRoles ReadHeaderRoles(std::span<const std::string_view> names, const GameRules& rules);

// "n1 to n6", "n1 to n5, e1 to e2": the names a header gives the numbers.
std::string NumberColumnsText(const GameRules& rules);

// The header of each number's column as our export writes it and the
// import reads it back: n1..n6; n1..n5, e1, e2; superzahl.
std::vector<std::string> NumberColumnHeaders(const GameRules& rules);
