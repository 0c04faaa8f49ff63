#include "core/Translation.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDomain = "tizo";
bool translating = false;

std::string ProgramDirectory() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return "";
  path.resize(static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The build tree keeps its catalogues in BUILD/locale beside the program;
// an installed program finds them under its prefix, PREFIX/share/locale.
std::string CatalogueDirectory() {
  const std::string directory = ProgramDirectory();
  if (directory.empty()) return "";
  if (IsDirectory(directory + "/locale")) return directory + "/locale";
  return directory + "/" + TIZO_LOCALE_FROM_BIN;
}

}  // namespace

void StartTranslating() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const int saved = errno;
  if (const std::string directory = CatalogueDirectory(); !directory.empty()) {
    bindtextdomain(kDomain, directory.c_str());
  }
  errno = saved;
  translating = true;
}

void StopTranslating() {
  translating = false;
  std::setlocale(LC_ALL, "C");
}

bool Translating() { return translating; }

EnglishScope::EnglishScope(bool english) : was_(translating) {
  if (english) translating = false;
}

EnglishScope::~EnglishScope() { translating = was_; }

const char* Translate(const char* text) { return translating && *text != '\0' ? dgettext(kDomain, text) : text; }

const char* TranslateIn(const char* context, const char* text) {
  if (!translating) return text;
  const std::string key = std::string(context) + '\004' + text;
  const char* translated = dgettext(kDomain, key.c_str());
  return translated == key.c_str() || std::strcmp(translated, key.c_str()) == 0 ? text : translated;
}

const char* TranslateCount(long count, const char* one, const char* many) {
  if (!translating) return count == 1 ? one : many;
  return dngettext(kDomain, one, many, static_cast<unsigned long>(count < 0 ? -count : count));
}

std::string Fmt(std::string_view pattern, std::span<const std::string> values) {
  std::string text;
  size_t next = 0;
  for (size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] == '{') {
      const size_t close = pattern.find('}', at);
      if (close != std::string_view::npos) {
        const std::string_view inside = pattern.substr(at + 1, close - at - 1);
        size_t index = next;
        bool valid = inside.empty();
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string_view::npos && inside.size() < 3) {
          index = static_cast<size_t>(std::stoi(std::string(inside))) - 1;
          valid = index < values.size();
        }
        if (valid && index < values.size()) {
          text += values[index];
          if (inside.empty()) ++next;
          at = close;
          continue;
        }
      }
    }
    text += pattern[at];
  }
  return text;
}

std::string ReadableDate(int year, int month, int day) {
  auto digits = [](int value, size_t count) {
    std::string text = std::to_string(value);
    return std::string(count - std::min(count, text.size()), '0') + text;
  };
  // TRANSLATORS: {1} the year, {2} and {3} the month and the day in two
  // digits, {4} and {5} the same without a leading zero.
  return Fmt(TranslateIn("date in running text", "{1}-{2}-{3}"), digits(year, 4), digits(month, 2), digits(day, 2),
             month, day);
}

std::string ReadableNumber(std::string number) {
  // TRANSLATORS: the decimal separator of numbers meant for reading.
  const std::string_view separator = TranslateIn("decimal separator", ".");
  if (separator == ".") return number;
  for (size_t at = 0; at < number.size(); ++at) {
    const bool between = at > 0 && at + 1 < number.size() && number[at] == '.' &&
                         std::isdigit(static_cast<unsigned char>(number[at - 1])) != 0 &&
                         std::isdigit(static_cast<unsigned char>(number[at + 1])) != 0;
    if (between) {
      number.replace(at, 1, separator);
      at += separator.size() - 1;
    }
  }
  return number;
}

std::string ReadableFixed(long double value, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", places, value + 0.0L);
  return ReadableNumber(text);
}
