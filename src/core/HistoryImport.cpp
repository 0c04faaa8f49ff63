#include "core/HistoryImport.h"

#include <optional>
#include <string>

#include "core/DelimitedHistory.h"
#include "core/ImportCollector.h"
#include "core/JsonHistory.h"
#include "core/TextEncoding.h"
#include "core/Translation.h"

ParsedHistory ParseHistory(std::string_view bytes, const GameRules& rules, const ImportOptions& options) {
  ParsedHistory history;
  ImportCollector collector{rules, history};
  if (const std::string fault = OptionsFault(options, rules); !fault.empty()) {
    collector.Fault(0, fault);
    return history;
  }
  const std::optional<std::string_view> text = DecodedText(bytes);
  if (!text) {
    collector.Fault(1, _("the file is UTF-16 text; save it as UTF-8 or CSV"));
    return history;
  }
  if (LooksLikeJson(*text)) ReadJsonHistory(*text, collector);
  else ReadDelimitedHistory(*text, collector, options);
  if (history.dataLines > kMostDraws) {
    collector.Fault(0, Fmt(_("the file holds {} draws, more than a store holds ({})"), history.dataLines, kMostDraws));
  }
  return history;
}
