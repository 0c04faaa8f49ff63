#include "core/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Every line end form, and the two ways of counting lines agree on each:
// the line reader's and the byte scan's (a JSON fault's line comes from
// one, an entry's line from the other).
TEST(TextLines, EveryLineEndIsOneAndBothCountsAgree) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},         {"a\r\nb\r\n", {"a", "b"}},     {"a\r\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},         {"a\r\rb", {"a", "", "b"}},     {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}}, {"a\r\r\r\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < c.text.size();) lines.push_back(NextLine(c.text, pos));
    EXPECT_EQ(lines, c.lines);
    int scanned = 1;
    for (size_t pos = 0; pos < c.text.size(); ++pos) {
      EXPECT_EQ(LineAt(c.text, pos), scanned) << "byte " << pos;
      scanned += IsLineEnd(c.text, pos) ? 1 : 0;
    }
  }
}

}  // namespace
