#include "console/EntryField.h"
#include "console/Keys.h"
#include "console/Window.h"
#include "support/TizoTest.h"

namespace {

using EntryFieldTest = TizoTest;

TEST(TextToNumberTest, ConvertsAsTheNumberFieldsRequire) {
  const std::pair<std::string, int> cases[] = {
      {"7", 7},   {"07", 7},  {"+7", 7},        {" 7", 7},    {"7 ", 0},          {"", 0},      {"a", 0},
      {"$A", 10}, {"$a", 10}, {"-5", -5},       {"$", 0},     {"+", 0},           {"-", 0},     {"+-5", 0},
      {"--5", 0}, {"$F", 15}, {"$G", 0},        {"45", 45},   {"   ", 0},         {"-$A", -10}, {"$-1", 0},
      {"4a", 0},  {"H", 0},   {"32767", 32767}, {"32768", 0}, {"-32768", -32768}, {"1 2", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TextToNumber(text), expected) << '"' << text << '"';
}

struct FieldCase {
  const char* name;
  std::vector<int> keys;  // a negative entry is an extended key's scan code
  int maximum;
  bool masked;
  std::string returned;
  std::string shown;  // the field's cells after Enter
};

TEST_F(EntryFieldTest, KeysEditTheFieldAsTyped) {
  const FieldCase cases[] = {
      {"third character ignored", {'1', '2', '3'}, 2, false, "12", "12 "},
      {"backspace", {'4', kKeyBackspace, '5'}, 2, false, "5", "5  "},
      {"backspace on empty", {kKeyBackspace, kKeyBackspace, '9'}, 2, false, "9", "9  "},
      {"esc clears", {'1', '2', kKeyEsc, '3'}, 2, false, "3", "3  "},
      {"arrow adds its scan code", {-kScanUp}, 2, false, "H", "H  "},
      {"masked", {'a', 'b'}, 15, true, "ab", "\xFE\xFE "},
      {"empty", {}, 2, false, "", "   "},
  };
  for (const FieldCase& c : cases) {
    ClearScreen();
    for (int key : c.keys) {
      if (key < 0) {
        terminal.PressExtended(static_cast<uint8_t>(-key));
      } else {
        terminal.Press(static_cast<uint8_t>(key));
      }
    }
    terminal.Press(kKeyEnter);
    std::string result;
    uint8_t lastKey = 0;
    Run([&] { result = EntryField(20, 8, static_cast<uint8_t>(c.maximum), 32, c.masked, lastKey); });
    EXPECT_EQ(result, c.returned) << c.name;
    EXPECT_EQ(RowText(8, 20, 3), c.shown) << c.name;
    EXPECT_EQ(lastKey, kKeyEnter) << c.name;
  }
}

TEST_F(EntryFieldTest, EscBlanksTheWholeWidthAndEntryGoesOn) {
  WriteAt(1, 8, std::string(80, '#'));
  terminal.Type("12");
  terminal.Press(kKeyEsc);
  terminal.Type("7\r");
  std::string result;
  uint8_t lastKey = 0;
  Run([&] { result = EntryField(20, 8, 2, 32, false, lastKey); });
  EXPECT_EQ(result, "7");
  EXPECT_EQ(RowText(8, 19, 1), "#");
  EXPECT_EQ(RowText(8, 20, 32), "7" + std::string(31, ' '));
  EXPECT_EQ(RowText(8, 52, 1), "#");
}

TEST_F(EntryFieldTest, ANameFieldTakes31CharactersAndIgnoresThe32nd) {
  std::string name(32, 'n');
  terminal.Type(name + "\r");
  std::string result;
  uint8_t lastKey = 0;
  Run([&] { result = EntryField(28, 16, 31, 32, false, lastKey); });
  EXPECT_EQ(result, std::string(31, 'n'));
}

TEST_F(EntryFieldTest, EnterIsTheOnlyWayOut) {
  terminal.Type("ab");
  terminal.Press(kKeyEsc);
  uint8_t lastKey = 0;
  EXPECT_THROW(EntryField(20, 8, 2, 32, false, lastKey), KeyScriptExhausted);
  EXPECT_EQ(lastKey, kKeyEsc);
}

TEST_F(EntryFieldTest, ABreakEndsTheProgramWithTheKeyBeforeItStored) {
  terminal.Type("4");
  terminal.PressExtended(kScanUp);
  terminal.PressBreak();
  uint8_t lastKey = 0;
  EXPECT_EQ(Run([&] { EntryField(20, 8, 2, 32, false, lastKey); }), 255);
  EXPECT_EQ(lastKey, kScanUp);
}

}  // namespace
