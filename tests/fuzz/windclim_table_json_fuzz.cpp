// The bytes are a windclim JSON table. A table the reader takes must write
// back to JSON that reads to the very same table (the writer's JSON is a
// fixed point), its panels must add up, and the text and CSV outputs must
// be made without fault; anything else must be refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "windclim/inputs/table_json_reader.h"
#include "windclim/output/table_csv.h"
#include "windclim/output/table_json.h"
#include "windclim/output/table_report.h"
#include "windclim/tally/merge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace windclim;
  const auto table = readTableJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* message = std::get_if<std::string>(&table)) {
    if (message->empty()) std::abort();
    return 0;
  }
  const WindTable& t = std::get<WindTable>(table);
  const std::string json = tableJson(t);
  const auto back = readTableJson(json);
  if (!std::holds_alternative<WindTable>(back) || tableJson(std::get<WindTable>(back)) != json) {
    std::abort();
  }
  for (const PanelCounts& p : t.panels) {
    if (p.eighths.size() != std::size_t(t.shape.sectors) * t.shape.classes.count() ||
        p.directionalEighths() % kEighths != 0) {
      std::abort();
    }
  }
  (void)tableReport(t);
  (void)tableCsv(t);
  // A table merged with itself has every count doubled.
  if (t.shape.by != PanelBy::Year) {
    const auto twice = mergeTables({t, t});
    if (!std::holds_alternative<WindTable>(twice)) std::abort();
    const WindTable& d = std::get<WindTable>(twice);
    if (d.panels.size() != t.panels.size()) std::abort();
    for (std::size_t i = 0; i < t.panels.size(); ++i) {
      if (d.panels[i].hoursEighths() != 2 * t.panels[i].hoursEighths()) std::abort();
    }
  }
  return 0;
}
