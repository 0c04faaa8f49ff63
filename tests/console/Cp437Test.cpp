#include "console/Cp437.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>

namespace {

TEST(Cp437, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b);
  }
}

TEST(Cp437, NamedGlyphs) {
  const struct {
    uint8_t byte;
    char32_t glyph;
    char lookAlike;
  } cases[] = {
      {0, U'\0', ' '},  {1, U'☺', 'o'},   {16, U'►', '>'},  {17, U'◄', '<'},  {'A', U'A', 'A'},
      {127, U'⌂', '^'}, {132, U'ä', 'a'}, {176, U'░', '#'}, {179, U'│', '|'}, {186, U'║', '|'},
      {196, U'─', '-'}, {205, U'═', '='}, {201, U'╔', '+'}, {218, U'┌', '+'}, {197, U'┼', '+'},
      {219, U'█', '#'}, {225, U'ß', 'B'}, {240, U'≡', '='}, {254, U'■', '*'}, {255, U'\u00A0', ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph);
    EXPECT_EQ(AsciiLookAlike(c.byte), c.lookAlike);
  }
}

TEST(Cp437, LookAlikesArePrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    char c = AsciiLookAlike(static_cast<uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, b);
    }
  }
}

TEST(Cp437, CharactersWithoutAByte) {
  EXPECT_EQ(UnicodeToCp437(U'č'), -1);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(0x85), -1);   // a C1 control, not the PC's 0x85
  EXPECT_EQ(UnicodeToCp437(U'β'), 225);  // drawn like the sharp s
}

TEST(Cp437, TypedCroatianLettersBecomeThePlainLetters) {
  const std::pair<char32_t, int> cases[] = {
      {U'č', 'c'},
      {U'ć', 'c'},
      {U'š', 's'},
      {U'ž', 'z'},
      {U'đ', 'd'},
      {U'Č', 'C'},
      {U'Ć', 'C'},
      {U'Š', 'S'},
      {U'Ž', 'Z'},
      {U'Đ', 'D'},
      // Characters the code page has are typed as themselves.
      {U'c', 'c'},
      {U'ä', 132},
      {U'É', 144},
      {U'β', 225},
      // Other letters with diacritics are refused, not guessed at.
      {U'ł', -1},
      {U'ő', -1},
      {U'€', -1},
      {0x030C, -1},
  };
  for (auto [typed, byte] : cases) EXPECT_EQ(TypedCharacterToCp437(typed), byte) << static_cast<uint32_t>(typed);
}

}  // namespace
