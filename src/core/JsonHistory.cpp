#include "core/JsonHistory.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/HistoryWarnings.h"
#include "core/ImportChecks.h"
#include "core/JsonScan.h"
#include "core/Plural.h"
#include "core/ShownText.h"
#include "core/TextLines.h"
#include "core/Translation.h"
#include "core/WholeNumberField.h"

namespace {

// A whole number of JSON, saturated like the text's; nullopt otherwise.
std::optional<int64_t> JsonWholeNumber(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), kHugeNumber));
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

// A string as JSON text, no longer than most bytes of it (a cut inside a
// character shows as U+FFFD).
std::string JsonString(const std::string& text, size_t most) {
  return nlohmann::json(text.substr(0, most)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value as JSON text up to a little past most bytes: enough for a
// message, however large the value.
void AppendBriefJson(const nlohmann::json& value, size_t most, std::string& out) {
  if (value.is_string()) {
    out += JsonString(value.get_ref<const std::string&>(), most);
    return;
  }
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  out += value.is_array() ? '[' : '{';
  for (auto item = value.begin(); item != value.end() && out.size() <= most; ++item) {
    if (item != value.begin()) out += ',';
    if (value.is_object()) out += JsonString(item.key(), most) + ":";
    AppendBriefJson(*item, most, out);
  }
  out += value.is_array() ? ']' : '}';
}

std::string ShownJson(const nlohmann::json& value) {
  std::string brief;
  AppendBriefJson(value, kMostShownField, brief);
  return Shown(brief);
}

// "label", "date" and "bonus", each null or absent when unknown; false
// after a fault.
bool ReadJsonFacts(const nlohmann::json& entry, ParsedDraw& parsed, ImportCollector& collector) {
  const int line = parsed.line;
  Published& published = parsed.published;
  auto known = [&](const char* name) {
    const auto value = entry.find(name);
    return value != entry.end() && !value->is_null() ? &*value : nullptr;
  };
  if (const nlohmann::json* label = known("label")) {
    const std::string fault = label->is_string() ? LabelFault(label->get_ref<const std::string&>()) : _("is no text");
    if (!fault.empty()) {
      collector.Fault(line, [&] { return Fmt(_("the label {} {}"), ShownJson(*label), fault); });
      return false;
    }
    published.label = label->get<std::string>();
  }
  if (const nlohmann::json* date = known("date")) {
    const DateReading reading = date->is_string() ? ReadDate(date->get_ref<const std::string&>()) : DateReading{};
    if (reading.form != DateForm::Valid) {
      collector.Fault(line, [&] { return Fmt(_("{} is not a date"), ShownJson(*date)); });
      return false;
    }
    published.date = reading.date;
  }
  if (const nlohmann::json* bonus = known("bonus")) {
    const auto value = JsonWholeNumber(*bonus);
    if (!value) {
      collector.Fault(line, [&] { return Fmt(_("bonus number {} is not a whole number"), ShownJson(*bonus)); });
      return false;
    }
    if (!CheckBonus(collector, *value, parsed.draw, line)) return false;
    published.bonus = static_cast<int16_t>(*value);
  }
  return true;
}

// The "draw" field is informative, but it must count up by one: a gap or
// a swap means a hand-edited or merged file, and the array order is what
// gets stored.
void ReadJsonEntry(const nlohmann::json& entry, size_t index, int64_t firstDraw, int line,
                   ImportCollector& collector) {
  const auto numbers = entry.is_object() ? entry.find("numbers") : entry.end();
  if (!entry.is_object() || numbers == entry.end() || !numbers->is_array()) {
    collector.Fault(line, [&] { return Fmt(_("entry {} has no \"numbers\" list"), index + 1); });
    return;
  }
  if (const auto draw = entry.find("draw"); draw != entry.end()) {
    const auto value = JsonWholeNumber(*draw);
    const int64_t expected = firstDraw + static_cast<int64_t>(index);
    if (!value || *value != expected) {
      collector.Fault(line, [&] {
        return Fmt(_("\"draw\" is {}, expected {} (the draws are numbered one after another in order)"),
                   ShownJson(*draw), expected);
      });
      return;
    }
  }
  std::vector<int64_t> values;
  for (const auto& number : *numbers) {
    const auto value = JsonWholeNumber(number);
    if (!value) {
      collector.Fault(line, [&] { return Fmt(_("number {} is not a whole number"), ShownJson(number)); });
      return;
    }
    values.push_back(*value);
  }
  const auto count = static_cast<size_t>(collector.rules.NumbersPerDraw);
  if (values.size() != count) {
    collector.Fault(line, [&] {
      return Plural(values.size(), "found {} number", "found {} numbers") + Fmt(_(", expected {}"), count);
    });
    return;
  }
  const auto checked = CheckNumbers(collector, values, line);
  if (!checked) return;
  ParsedDraw parsed{*checked, line};
  if (!ReadJsonFacts(entry, parsed, collector) || !CheckVersion(collector, parsed)) return;
  if (HasRoom(collector.history.draws.size())) collector.history.draws.push_back(std::move(parsed));
}

// nlohmann counts the bytes read up to the fault; an unexpected end counts
// for the last line that holds anything.
int ErrorLine(std::string_view text, size_t bytesRead) {
  const size_t last = text.find_last_not_of(" \t\r\n");
  if (last == std::string_view::npos) return 1;
  return LineAt(text, std::min(bytesRead > 0 ? bytesRead - 1 : 0, last));
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: what"
// without the parts our line number already says.
std::string ErrorReason(std::string_view message) {
  if (const size_t tag = message.find("] "); tag != std::string_view::npos) message.remove_prefix(tag + 2);
  if (message.starts_with("parse error at line ")) {
    if (const size_t colon = message.find(": "); colon != std::string_view::npos) message.remove_prefix(colon + 2);
  }
  return Shown(message, kMostShownMessage);
}

// The document, or nullopt after a fault.
std::optional<nlohmann::json> ParseJson(std::string_view text, ImportCollector& collector) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& error) {
    collector.Fault(ErrorLine(text, error.byte), Fmt(_("the JSON does not read: {}"), ErrorReason(error.what())));
  } catch (const nlohmann::json::exception& error) {  // a number too large for a double: no position
    collector.Fault(1, Fmt(_("the JSON does not read: {}"), ErrorReason(error.what())));
  }
  return std::nullopt;
}

}  // namespace

void ReadJsonHistory(std::string_view text, ImportCollector& collector) {
  const JsonScan scan = ScanJson(text);
  if (!scan.fault.empty()) {
    collector.Fault(scan.faultLine, scan.fault);
    return;
  }
  const std::optional<nlohmann::json> document = ParseJson(text, collector);
  if (!document) return;
  const auto game = document->find("game");
  const std::string name = GameName(collector.rules);
  if (game == document->end()) {
    collector.Fault(scan.game, Fmt(_("the JSON names no game (expected \"game\": \"{}\")"), name));
    return;
  }
  if (!game->is_string() || game->get_ref<const std::string&>() != name) {
    collector.Fault(scan.game, Fmt(_("the file holds game {}, not {}"), ShownJson(*game), name));
    return;
  }
  const auto draws = document->find("draws");
  if (draws == document->end() || !draws->is_array()) {
    collector.Fault(1, _("the JSON has no \"draws\" list"));
    return;
  }
  collector.history.dataLines = static_cast<int>(draws->size());
  // A part of the store (a window's export) numbers its draws from its first.
  int64_t firstDraw = 1;
  if (!draws->empty() && (*draws)[0].is_object()) {
    const auto first = (*draws)[0].find("draw");
    const auto value = first != (*draws)[0].end() ? JsonWholeNumber(*first) : std::nullopt;
    if (value && *value >= 1 && *value <= kMostDraws) firstDraw = *value;
  }
  for (size_t i = 0; i < draws->size(); ++i) {
    const int line = i < scan.draws.size() ? scan.draws[i] : 1;
    ReadJsonEntry((*draws)[i], i, firstDraw, line, collector);
  }
  if (collector.Found() == 0) {
    const bool allDated = std::all_of(collector.history.draws.begin(), collector.history.draws.end(),
                                      [](const ParsedDraw& d) { return d.published.date.Known(); });
    WarnOfDraws(collector.history.draws, allDated, collector);
  }
}

bool LooksLikeJson(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}
