// The bytes are a sector-wise frequency file. A file the reader takes must
// make a table of frequencies whose JSON reads back the same, and its text
// as written must read back and write the very same text again (the
// writer's text is a fixed point); its bins grouped into classes of whole
// bins must keep every count. Where the bins are of one width, the file of
// the table must have percent adding up to 100.00 and a column of 1000.0
// for every sector with counts. Anything else must be refused with a
// message, and the recognition of the file's shape must never fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "windclim/answers/tab_frequencies.h"
#include "windclim/inputs/tab_file_reader.h"
#include "windclim/inputs/table_json_reader.h"
#include "windclim/output/tab_file_text.h"
#include "windclim/output/table_json.h"

namespace {

using namespace windclim;

WindTable tableOrAbort(const TabFile& file, const std::optional<WantedClasses>& wanted) {
  auto table = tableOfTabFile(file, "fuzz.tab", wanted);
  if (!std::holds_alternative<WindTable>(table)) std::abort();
  return std::get<WindTable>(table);
}

void checkSums(const TabFrequencies& f) {
  std::int64_t percent = 0;
  for (const std::int64_t p : f.sectorHundredths) percent += p;
  if (percent != 10000) std::abort();
  for (std::int32_t s = 0; s < f.sectors; ++s) {
    std::int64_t column = 0;
    for (std::size_t b = 0; b < f.upperEdges.size(); ++b) {
      const std::int64_t cell = f.perMilleTenths[b * std::size_t(f.sectors) + std::size_t(s)];
      if (cell < 0) std::abort();
      column += cell;
    }
    if (column != 0 && column != 10000) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)hasTabFileShape(text);
  const auto read = readTabFile(text);
  if (const auto* message = std::get_if<std::string>(&read)) {
    if (message->empty()) std::abort();
    return 0;
  }
  const TabFile& file = std::get<TabFile>(read);
  const std::string written = tabFileText(file);
  const auto again = readTabFile(written);
  if (!std::holds_alternative<TabFile>(again) || tabFileText(std::get<TabFile>(again)) != written) {
    std::abort();
  }
  const WindTable table = tableOrAbort(file, std::nullopt);
  const std::string json = tableJson(table);
  const auto back = readTableJson(json);
  if (!std::holds_alternative<WindTable>(back) || tableJson(std::get<WindTable>(back)) != json) {
    std::abort();
  }
  // Two classes: below the first edge, and the rest.
  const std::vector<Speed>& edges = file.frequencies.upperEdges;
  const WindTable grouped =
      tableOrAbort(file, WantedClasses{SpeedClasses({edges[0]}), SpeedUnit::MetresPerSecond});
  if (grouped.panels[0].hoursEighths() != table.panels[0].hoursEighths()) std::abort();
  // Bins of the first bin's width, when every edge is one.
  const Speed width{edges[0].count * 2, edges[0].per, SpeedUnit::MetresPerSecond};
  if (edges[0].count <= 1'000'000'000 && edges[0].per <= 100'000) {
    const auto frequencies = tabFrequencies(table, width);
    if (const auto* f = std::get_if<TabOutcome>(&frequencies)) checkSums(f->frequencies);
  }
  return 0;
}
