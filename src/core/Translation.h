#pragma once
// The command line's words in the reader's language, by GNU gettext (text
// domain "tizo"). English is the source and the default: until
// StartTranslating, where no catalogue fits the locale, and for the
// full-screen program, every text is its own.
//
//   _("text")             a message, translated where it is used
//   N_("text")            marked only, for a table translated later by _()
//   Plural(n, "{} draw", "{} draws")
//                         the form for n by the language's rules, n in it
//   Fmt(_("a {} b {}"), x, y)
//                         the values put in place of {} in turn, or of {1},
//                         {2} by position where a translation reorders them

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#define _(text) Translate(text)
#define N_(text) text

// The user's locale for everything but LC_NUMERIC, which stays "C" so that
// no number written for a machine changes; the catalogues are looked for
// beside the program (the build tree) and under its prefix's share/locale.
void StartTranslating();
// Back to English and the C locale: the full-screen program's texts are
// its own and do not go through the catalogue.
void StopTranslating();
bool Translating();

// While it lives, every text stays English: what scripts read (CSV, JSON)
// is the same in every locale.
class EnglishScope {
 public:
  explicit EnglishScope(bool english = true);
  ~EnglishScope();
  EnglishScope(const EnglishScope&) = delete;
  EnglishScope& operator=(const EnglishScope&) = delete;

 private:
  bool was_;
};

const char* Translate(const char* text);
// A text whose English alone is ambiguous, told apart by its context.
const char* TranslateIn(const char* context, const char* text);
// The form of one or many for count by the language's rules (see
// core/Plural.h, which the sources use).
const char* TranslateCount(long count, const char* one, const char* many);
std::string Fmt(std::string_view pattern, std::span<const std::string> values);

template <typename... Values>
std::string Fmt(std::string_view pattern, const Values&... values) {
  auto text = [](const auto& value) {
    if constexpr (std::integral<std::remove_cvref_t<decltype(value)>>) {
      return std::to_string(value);
    } else {
      return std::string(value);
    }
  };
  const std::string texts[] = {text(values)..., ""};
  return Fmt(pattern, std::span<const std::string>(texts, sizeof...(values)));
}

// "2026-12-25" in English, "25. 12. 2026." in Croatian: a date in running
// text, never in a file.
std::string ReadableDate(int year, int month, int day);

// "0,05" where the reader's language writes a decimal comma: for the text
// tables, the report and the charts, never for CSV or JSON.
std::string ReadableNumber(std::string number);
// value with that many decimals, rounded as printf does, for reading: "0,05".
// A negative zero is written as zero.
std::string ReadableFixed(long double value, int places);
