// The statistics and the output formats are each one list: a counting that
// no statistic of the command line shows, or a format name that falls back
// to another, is caught here rather than by a user.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "cli/Command.h"
#include "cli/OutputFormats.h"
#include "cli/StatisticTables.h"

namespace {

TEST(RegistryTest, EveryCountingIsOneStatisticOfTheCommandLine) {
  std::set<const StatisticCounting*> shown;
  std::set<std::string> names;
  for (const Statistic& statistic : Statistics()) {
    ASSERT_NE(statistic.counting, nullptr) << statistic.help;
    EXPECT_TRUE(shown.insert(statistic.counting).second) << statistic.Name() << " is listed twice";
    EXPECT_TRUE(names.insert(statistic.Name()).second) << statistic.Name();
  }
  for (const StatisticCounting& counting : kStatisticCountings) {
    EXPECT_EQ(shown.count(&counting), 1u) << counting.name << " has no statistic on the command line";
    EXPECT_EQ(FindCounting(counting.name), &counting);
  }
  EXPECT_EQ(shown.size(), std::size(kStatisticCountings));
  EXPECT_EQ(FindCounting("spans"), nullptr);
}

TEST(RegistryTest, AnUnknownFormatIsRefusedByItsName) {
  for (const FormatRow& row : OutputFormats()) EXPECT_EQ(FormatFromName(row.name), row.format) << row.name;
  for (const std::string name : {"xml", "", "CSV", "table\x1b[2J"}) {
    try {
      FormatFromName(name);
      ADD_FAILURE() << name << " was taken";
    } catch (const UsageError& error) {
      EXPECT_NE(error.message.find(name == "table\x1b[2J" ? "table\\x1b[2J" : name), std::string::npos)
          << error.message;
    }
  }
}

// The one writer of a table's JSON lays out each command's document: an
// array alone, the rows under a key, or one row to a line after a head.
TEST(RegistryTest, JsonLaysTheRowsOutAsAsked) {
  const ResultTable table{
      {"draw", "numbers", "bonus"},
      {{int64_t{1}, NumberList{{3, 17, 4}, 2}, std::string()}, {int64_t{2}, NumberList{{5, 6, 7}, 2}, int64_t{9}}},
      -1};
  const ResultTable none{{"draw"}, {}, -1};
  struct Case {
    const ResultTable& table;
    JsonLayout layout;
    std::string json;
  };
  const Case cases[] = {
      {table,
       {},
       R"([{"draw":1,"numbers":[3,17,4],"bonus":null},{"draw":2,"numbers":[5,6,7],"bonus":9}])"
       "\n"},
      {table,
       {"rows"},
       R"({"rows":[{"draw":1,"numbers":[3,17,4],"bonus":null},{"draw":2,"numbers":[5,6,7],"bonus":9}]})"
       "\n"},
      {table,
       {"draws", {{"game", "x"}}, true},
       "{\"game\": \"x\", \"draws\": [\n"
       R"({"draw": 1, "numbers": [3, 17, 4], "bonus": null})"
       ",\n"
       R"({"draw": 2, "numbers": [5, 6, 7], "bonus": 9})"
       "\n]}\n"},
      {none, {"draws", {{"game", "x"}}, true}, "{\"game\": \"x\", \"draws\": []}\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    WriteTable(out, OutputFormat::Json, c.table, c.layout);
    EXPECT_EQ(out.str(), c.json);
  }
  std::ostringstream csv;
  WriteTable(csv, OutputFormat::Csv, table);
  EXPECT_EQ(csv.str(), "draw,numbers,bonus\n1,3 17 + 4,\n2,5 6 + 7,9\n");
}

}  // namespace
