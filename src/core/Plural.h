#pragma once
// Counts in English messages: "1 draw", "0 draws", "3 draws".

#include <concepts>
#include <string>
#include <string_view>

template <std::integral Count>
std::string Plural(Count count, std::string_view noun) {
  std::string text = std::to_string(count);
  text.append(" ").append(noun);
  if (count != 1) text += 's';
  return text;
}
