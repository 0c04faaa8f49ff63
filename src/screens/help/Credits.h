#pragma once
// The three credit lines of the about box and of the first help page: what
// the program is for, 28 characters each.

#include <string_view>

constexpr const char* kCreditLines[] = {
    "Program za vodenje rezultata",
    "izvlacenja Tiza 6/45 i 7/39 ",
    "i statistiku izvucenih kola ",
};

static_assert(std::string_view(kCreditLines[0]).size() == 28 && std::string_view(kCreditLines[1]).size() == 28 &&
              std::string_view(kCreditLines[2]).size() == 28);
