// The bytes after the first are an observation input of any format windclim
// reads (ISD full format plain or gzip, GHCNh, ISD-Lite, global-hourly or
// generic CSV), written to a scratch file and read as `windclim table` reads
// it, into a table. Byte 0 picks the choices: bit 0 --station 72099, bit 1
// the generic CSV columns time, direction and speed, bit 2 the table in
// knots with --calm-below 1.5, bits 3-4 the panels (none, year, month,
// hour). Each input is read on the fast paths and on the general path alone
// (WEATHEROBS_GENERAL_PATH): the two must give the same error, warnings and
// table. A table's five counts are whole hours that add to the hours
// selected, and there are no more of them than lines in the input. A gzip
// input is cut at 256 KiB.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "windclim/inputs/input_reader.h"
#include "windclim/output/table_json.h"
#include "windclim/tally/speed_classes.h"

namespace {

using namespace windclim;

struct Read {
  InputResult result;
  std::string table;  // JSON, empty when no hour reached a tally
  std::int64_t hoursEighths = 0;
  bool operator==(const Read& o) const {
    return result.error == o.result.error && result.usageError == o.result.usageError &&
           result.warnings == o.result.warnings && result.kind == o.result.kind && table == o.table;
  }
};

Read readOnce(const std::string& path, std::uint8_t how, bool fastPaths) {
  RecordChoices choices;
  choices.currentYear = 2026;
  choices.fastPaths = fastPaths;
  ObservationChoices& o = choices.observations;
  o.fastPaths = fastPaths;
  if (how & 1) o.station = 72099;
  if (how & 2) {
    o.generic.time = "time";
    o.generic.direction = "direction";
    o.generic.speed = "speed";
  }
  TableShape shape;
  TableSelection selection;
  selection.station = o.station;
  const SpeedUnit unit = (how & 4) ? SpeedUnit::Knots : SpeedUnit::MetresPerSecond;
  shape.units = unit;
  shape.classes = *parseClassLimits(defaultClassLimits(unit), unit).classes;
  if (how & 4) selection.calmBelow = Speed{15, 10, unit};
  const PanelBy panels[] = {PanelBy::None, PanelBy::Year, PanelBy::Month, PanelBy::Hour};
  shape.by = panels[(how >> 3) & 3];
  std::unique_ptr<Tally> tally;
  Read read;
  read.result = readInput(path, choices, [&]() -> Tally& {
    if (!tally) tally = std::make_unique<Tally>(shape, selection);
    return *tally;
  });
  if (tally) {
    const WindTable table = tally->finish();
    read.table = tableJson(table);
    for (const PanelCounts& p : table.panels) {
      const std::int64_t five =
          p.directionalEighths() + (p.calm + p.variable + p.missing + p.inconsistent) * kEighths;
      if (p.directionalEighths() % kEighths != 0 || five != p.hoursEighths() || p.calm < 0 ||
          p.variable < 0 || p.missing < 0 || p.inconsistent < 0) {
        fuzz_support::fail("a panel's five counts are not the whole hours it selected");
      }
      read.hoursEighths += p.hoursEighths();
    }
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t how = data[0];
  ++data;
  --size;
  if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B && size > (256u << 10)) size = 256u << 10;
  const std::string path = fuzz_support::writeScratch("observations", data, size);
  const int before = fuzz_support::openDescriptors();
  const Read fast = readOnce(path, how, true);
  const Read general = readOnce(path, how, false);
  if (fuzz_support::openDescriptors() != before) fuzz_support::fail("descriptor leak");
  if (!(fast == general)) fuzz_support::fail("the fast paths and the general path differ");
  if (fast.result.kind == InputKind::Observations) {
    const bool compressed = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
    const std::int64_t lines = std::count(data, data + size, '\n') + 1;
    if (!compressed && fast.hoursEighths > lines * kEighths)
      fuzz_support::fail("more hours than lines");
  }
  return 0;
}
