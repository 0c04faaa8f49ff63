#include "cli/OutputFormats.h"

#include <algorithm>
#include <ostream>

#include "cli/CliSupport.h"
#include "cli/Command.h"
#include "core/Printable.h"
#include "core/Translation.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Compact JSON with a blank after each colon and comma, as a person reads
// one row to a line.
std::string Spaced(const Json& json) {
  if (!json.is_object() && !json.is_array()) return Dumped(json);
  std::string text = json.is_object() ? "{" : "[";
  const char* separator = "";
  for (auto item = json.begin(); item != json.end(); ++item) {
    text += separator;
    separator = ", ";
    if (json.is_object()) text += Dumped(Json(item.key())) + ": ";
    text += Spaced(item.value());
  }
  return text + (json.is_object() ? "}" : "]");
}

void WritePerson(std::ostream& out, const ResultTable& table, const JsonLayout&) { WritePersonTable(out, table); }

void WriteCsvTable(std::ostream& out, const ResultTable& table, const JsonLayout&) { WriteCsv(out, table); }

void WriteJson(std::ostream& out, const ResultTable& table, const JsonLayout& layout) {
  Json rows = JsonRows(table);
  if (layout.key.empty()) {
    out << Dumped(rows) << '\n';
  } else if (!layout.rowPerLine) {
    Json json = layout.head;
    json[layout.key] = std::move(rows);
    out << Dumped(json) << '\n';
  } else {
    std::string head = Spaced(layout.head);
    head.pop_back();
    out << head << (layout.head.empty() ? "" : ", ") << Dumped(Json(layout.key)) << ": [";
    for (size_t r = 0; r < rows.size(); ++r) out << (r > 0 ? ",\n" : "\n") << Spaced(rows[r]);
    out << (rows.empty() ? "]}\n" : "\n]}\n");
  }
}

constexpr unsigned kTableUsers = kStatsOutput | kListOutput | kGamesOutput | kTicketsOutput;
constexpr unsigned kEveryUser = kTableUsers | kExportOutput | kWheelOutput;

// In the order --help lists them.
constexpr FormatRow kFormats[] = {
    {"table", OutputFormat::Table, kTableUsers, WritePerson}, {"text", OutputFormat::Table, kWheelOutput, nullptr},
    {"csv", OutputFormat::Csv, kEveryUser, WriteCsvTable},    {"json", OutputFormat::Json, kEveryUser, WriteJson},
    {"svg", OutputFormat::Svg, kStatsOutput, nullptr},
};

}  // namespace

std::span<const FormatRow> OutputFormats() { return kFormats; }

OutputFormat FormatFromName(const std::string& name) {
  const auto row = std::find_if(std::begin(kFormats), std::end(kFormats),
                                [&](const FormatRow& r) { return name == r.name; });
  if (row == std::end(kFormats)) throw UsageError{Fmt(_("{} is not an output format"), Printable(name))};
  return row->format;
}

CLI::Option* AddFormatOption(CLI::App& command, OutputFormat& format, unsigned user) {
  std::vector<std::string> names;
  for (const FormatRow& row : kFormats) {
    if ((row.offeredBy & user) != 0) names.emplace_back(row.name);
  }
  format = FormatFromName(names.front());
  return command
      .add_option_function<std::string>(
          "--format", [&format](const std::string& name) { format = FormatFromName(name); },
          Fmt(_("output format: {}"), OneOfText(names)))
      ->check(OneOf(names))
      ->type_name("FORMAT")
      ->default_str(names.front());
}

void WriteTable(std::ostream& out, OutputFormat format, const ResultTable& table, const JsonLayout& layout) {
  for (const FormatRow& row : kFormats) {
    if (row.format == format && row.write != nullptr) {
      row.write(out, table, layout);
      return;
    }
  }
}
