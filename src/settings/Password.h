#pragma once
// The start-up password step's state and its comparison rule.

#include <cstdint>
#include <string>
#include <string_view>

// What the last password entry produced; empty until one was typed.
extern std::string TypedPassword;
// Positions of stored that equal typed, letters a to z taken as A to Z.
extern int16_t MatchCount;

// Sets MatchCount; true when both texts have the same length and every
// position matches.
bool PasswordMatches(std::string_view typed, std::string_view stored);
