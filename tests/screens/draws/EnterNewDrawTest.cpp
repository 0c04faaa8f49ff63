#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/MenuCommands.h"
#include "console/Keys.h"
#include "core/LockFile.h"
#include "draws/DrawFiles.h"
#include "support/TizoTest.h"

namespace {

using EnterNewDrawTest = TizoTest;

std::string ScreenText(const ScreenBuffer& screen, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text.push_back(static_cast<char>(screen.cells[row - 1][c - 1].ch));
  return text;
}

// Keeps the screen and the counter file's bytes as they stood at every key read.
struct KeyReadLog {
  std::vector<ScreenBuffer> screens;
  std::vector<std::string> counters;
};

void LogEveryKeyRead(TestTerminal& terminal, KeyReadLog& log, const std::string& counterName) {
  terminal.beforeNextKey = [&terminal, &log, counterName] {
    log.screens.push_back(ConsoleScreen());
    std::ifstream in(counterName, std::ios::binary);
    log.counters.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    LogEveryKeyRead(terminal, log, counterName);
  };
}

std::set<std::string> DirectoryNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
  names.erase(kStoreLockFile);
  return names;
}

std::string Lines(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += std::to_string(number) + "\r\n";
  return text;
}

std::string Typed(const std::vector<int>& numbers) {
  std::string keys;
  for (int number : numbers) keys += std::to_string(number) + "\r";
  return keys;
}

struct GameCase {
  const GameRules* rules;
  const char* counterBytes;
  int stored;
  const char* countLine;  // row 7 from column 11
  std::vector<int> typed;
  std::vector<int> sorted;
  const char* outOfRange;  // just above the game's highest number
};

const GameCase kGames[] = {
    {&Game645, "11", 11, "Dosada uneseno 11 kola", {41, 3, 25, 12, 33, 17}, {3, 12, 17, 25, 33, 41}, "46"},
    {&Game739, "0\r\n", 0, "Dosada uneseno: 0 kola", {39, 2, 30, 9, 21, 35, 14}, {2, 9, 14, 21, 30, 35, 39}, "40"},
    {&Game645, "32766", 32766, "Dosada uneseno 32766 kola", {45, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 45}, "46"},
};

TEST_F(EnterNewDrawTest, StoresTheSortedDrawAsTheNextDrawAndRaisesTheCounterLast) {
  for (const GameCase& game : kGames) {
    const GameRules& rules = *game.rules;
    const int k = rules.NumbersPerDraw;
    const std::string counter = rules.CounterFileName;
    const std::string newName = rules.DrawFilePrefix + std::to_string(game.stored + 1);
    WriteFile(counter, game.counterBytes);
    WriteFile(newName, "99\r\n");  // a left-over above the count is replaced
    if (game.stored > 0) WriteFile(rules.DrawFilePrefix + std::string("1"), "old");
    const std::set<std::string> namesBefore = DirectoryNames();
    KeyReadLog log;
    LogEveryKeyRead(terminal, log, counter);
    terminal.Type(Typed(game.typed));

    ASSERT_EQ(Run([&] { EnterNewDraw(state, rules); }), std::nullopt) << newName;

    EXPECT_EQ(ReadFile(newName), Lines(game.sorted));
    EXPECT_EQ(ReadFile(counter), std::to_string(game.stored + 1));
    if (game.stored > 0) {
      EXPECT_EQ(ReadFile(rules.DrawFilePrefix + std::string("1")), "old");
    }
    EXPECT_EQ(DirectoryNames(), namesBefore) << "no temporary file is left behind";
    // While the numbers are typed the counter still holds the old count.
    for (const std::string& bytes : log.counters) EXPECT_EQ(bytes, game.counterBytes) << newName;

    const ScreenBuffer& first = log.screens.front();
    EXPECT_EQ(ScreenText(first, 6, 11, 28), "Unesite brojeve novog kola: ");
    EXPECT_EQ(ScreenText(first, 7, 11, static_cast<int>(strlen(game.countLine)) + 1),
              game.countLine + std::string(" "));
    EXPECT_EQ(ScreenText(first, 8, 11, 12), "1. broj:    ");
    EXPECT_EQ(ScreenText(first, 5, 37, 8), "\x10 Unos \x11");
    EXPECT_EQ(first.cursorColumn, 20);
    EXPECT_EQ(first.cursorRow, 8);
    EXPECT_EQ(first.cells[5][10].attr, 0x1F) << "white on blue";
    const ScreenBuffer& last = log.screens.back();
    for (int p = 1; p < k; ++p) {
      std::string number = std::to_string(game.typed[static_cast<size_t>(p - 1)]);
      EXPECT_EQ(ScreenText(last, p + 7, 11, 11),
                std::to_string(p) + ". broj: " + number + std::string(2 - number.size(), ' '));
    }
    EXPECT_EQ(ScreenText(last, k + 7, 11, 9), std::to_string(k) + ". broj: ");
    EXPECT_EQ(ScreenText(last, k + 8, 11, 10), std::string(10, ' '));

    // The last two windows stand as the command returns, without a key wait.
    EXPECT_EQ(RowText(10, 34, 14), "\x10 Informacje \x11");
    EXPECT_EQ(RowText(12, 22, 29 + static_cast<int>(newName.size())), "Upisivanje brojeva u dat. " + newName + "...");
    EXPECT_EQ(terminal.KeysLeft(), 0u);
  }
}

TEST_F(EnterNewDrawTest, AsksThePositionAgainForAnyRejectedText) {
  for (const GameCase& game : kGames) {
    const GameRules& rules = *game.rules;
    std::vector<std::string> rejected = {"0", "-5", "4a", "5 ", "", "$0", game.outOfRange, "99"};
    rejected.push_back(std::to_string(game.typed[0]));  // repeats position 1 when asked at position 2
    for (size_t position : {0u, 1u}) {
      for (const std::string& text : rejected) {
        if (position == 0 && text == std::to_string(game.typed[0])) continue;
        WriteFile(rules.CounterFileName, game.counterBytes);
        KeyReadLog log;
        LogEveryKeyRead(terminal, log, rules.CounterFileName);
        std::string keys = Typed({game.typed.begin(), game.typed.begin() + static_cast<long>(position)});
        keys += text + "\r";
        const size_t afterRejection = keys.size();
        keys += Typed({game.typed.begin() + static_cast<long>(position), game.typed.end()});
        terminal.Type(keys);

        Run([&] { EnterNewDraw(state, rules); });

        const std::string label = "\"" + text + "\" at position " + std::to_string(position + 1);
        const std::string newName = rules.DrawFilePrefix + std::to_string(game.stored + 1);
        EXPECT_EQ(ReadFile(newName), Lines(game.sorted)) << label;
        const ScreenBuffer& again = log.screens.at(afterRejection);
        const int row = static_cast<int>(position) + 8;
        EXPECT_EQ(ScreenText(again, row, 11, 13), std::to_string(position + 1) + ". broj:     ") << label;
        EXPECT_EQ(ScreenText(again, row + 1, 11, 10), std::string(10, ' ')) << label;
        EXPECT_EQ(again.cursorColumn, 20) << label;
      }
    }
  }
}

TEST_F(EnterNewDrawTest, TheFieldIsEditedBeforeTheNumberIsTaken) {
  WriteFile("max6.col", "0");
  terminal.Type("07\r");            // a leading zero
  terminal.Type("+8\r");            // a plus sign
  terminal.Type("$A\r");            // hexadecimal
  terminal.Type("4\b5\r");          // Backspace
  terminal.Type("123\r");           // the third character is not taken
  terminal.Type("3\x1b");           // Esc empties the field and stays
  terminal.PressExtended(kScanUp);  // "H": not a number
  terminal.Type("\r\b44\r");        // Backspace on an empty field
  Run([this] { EnterNewDraw(state, Game645); });
  EXPECT_EQ(ReadFile("6col.1"), Lines({5, 7, 8, 10, 12, 44}));
  EXPECT_EQ(ReadFile("max6.col"), "1");
}

TEST_F(EnterNewDrawTest, ABreakDuringTheEntryLeavesTheOldStore) {
  WriteFile("max6.col", "11");
  WriteFile("6col.11", Lines({1, 2, 3, 4, 5, 6}));
  const std::set<std::string> namesBefore = DirectoryNames();
  terminal.Type("41\r3\r25\r");
  terminal.PressBreak();
  EXPECT_EQ(Run([this] { EnterNewDraw(state, Game645); }), 255);
  EXPECT_EQ(ReadFile("max6.col"), "11");
  EXPECT_FALSE(FileExists("6col.12"));
  EXPECT_EQ(DirectoryNames(), namesBefore);
}

struct RefusalCase {
  const char* counterBytes;  // nullptr: no counter file
  const char* message;
};

TEST_F(EnterNewDrawTest, AFullStoreOrAnUntrustedCounterIsRefusedAndNothingChanges) {
  const RefusalCase cases[] = {
      {"32767", "Uneseno je najvise kola: 32767!"}, {"32767\r\n", "Uneseno je najvise kola: 32767!"},
      {"abc", "Neispravna datoteka MAX6.COL!"},     {"-5", "Neispravna datoteka MAX6.COL!"},
      {"40000", "Neispravna datoteka MAX6.COL!"},   {"12x", "Neispravna datoteka MAX6.COL!"},
      {nullptr, "Nema datoteke MAX6.COL!"},
  };
  for (const RefusalCase& c : cases) {
    std::filesystem::remove("max6.col");
    if (c.counterBytes != nullptr) WriteFile("max6.col", c.counterBytes);
    WriteFile("6col.1", Lines({1, 2, 3, 4, 5, 6}));
    const std::set<std::string> namesBefore = DirectoryNames();
    terminal.Type("7");

    EXPECT_EQ(Run([this] { EnterNewDraw(state, Game645); }), std::nullopt);

    const std::string label = c.counterBytes != nullptr ? c.counterBytes : "missing";
    EXPECT_EQ(RowText(10, 33, 15), "\x10 Informacije \x11") << label;
    EXPECT_EQ(RowText(11, 20, 41), std::string("\xBA").append(c.message).append(39 - strlen(c.message), ' ') + "\xBA")
        << label;
    EXPECT_EQ(RowText(12, 21, 29), "Pritisnite bilo koju tipku...") << label;
    EXPECT_EQ(terminal.KeysLeft(), 0u) << label << ": one key closes the message";
    EXPECT_EQ(DirectoryNames(), namesBefore) << label;
    if (c.counterBytes != nullptr) {
      EXPECT_EQ(ReadFile("max6.col"), c.counterBytes) << label;
    }
    EXPECT_EQ(ReadFile("6col.1"), Lines({1, 2, 3, 4, 5, 6})) << label;
  }
}

TEST_F(EnterNewDrawTest, TheMessageNamesTheGamesOwnCounter) {
  WriteFile("max7.col", "zero");
  terminal.Type("7");
  Run([this] { EnterNewDraw(state, Game739); });
  EXPECT_EQ(RowText(11, 21, 29), "Neispravna datoteka MAX7.COL!");
}

}  // namespace
