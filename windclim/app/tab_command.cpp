/*
 * Checks the station's details and writes the wind table as a frequency file of a single panel.
 * Latitude, longitude and height are checked as numbers but kept as the user's texts, which go
 * into the TabFile unchanged. checkTabOptions must come before runTab, because it parses the bin
 * width that runTab passes to tabFrequencies. The frequencies, or a message in their place, come
 * back from that call, and tabFileText turns the finished TabFile into text.
 */
#include "windclim/app/tab_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "windclim/answers/tab_frequencies.h"
#include "windclim/app/options.h"
#include "windclim/app/standard_output.h"
#include "windclim/tally/text_list.h"
#include "windrose/option_values.h"

namespace windclim {
namespace {

// A decimal of `low` to `high` as the user wrote it ("-12.5", "55", "7.25").
void checkDecimal(const std::string& option, const std::string& text, double low, double high) {
  // The form is checked by hand because strtod alone would also take "1e3", "0x10" or "inf".
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  // Finds the first character that is no digit. In "7.25" that is the point at index 1, with only
  // digits after it; ".5" fails for want of a digit before the point and "7." for want of one
  // after it.
  const std::size_t digits = text.find_first_not_of("0123456789", at);
  bool decimal = digits != at;
  if (digits != std::string::npos) {
    decimal = decimal && text[digits] == '.' && digits + 1 < text.size() &&
              text.find_first_not_of("0123456789", digits + 1) == std::string::npos;
  }
  // The value serves the range test only; the caller goes on with the text.
  const double value = std::strtod(text.c_str(), nullptr);
  if (!decimal || value < low || value > high) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", low, high);
    throw windrose::UsageError{option + " " + text + ": expected a decimal number of " + range};
  }
}

// "Observed wind climate, station 72295, 1988-01-01T00 to 1990-12-31T23".
std::string titleOf(const WindTable& table) {
  // Names the data by its stations, else by its sources, else by "no station given". The period is
  // added only when both of its ends are known.
  std::string stations;
  for (const std::int32_t s : table.stations) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", s);
    appendItem(stations, text, ", ");
  }
  std::string title = "Observed wind climate, ";
  if (!stations.empty()) {
    title += (table.stations.size() == 1 ? "station " : "stations ") + stations;
  } else {
    std::string sources;
    for (const std::string& s : table.sources) appendItem(sources, s, ", ");
    title += sources.empty() ? "no station given" : sources;
  }
  if (table.firstHour && table.lastHour) {
    title += ", " + hourText(*table.firstHour) + " to " + hourText(*table.lastHour);
  }
  return title;
}

}  // namespace

void addTabOptions(CLI::App& sub, TabOptions& options) {
  // Bound to strings, not numbers, so the file can repeat the digits as they were typed.
  sub.add_option("--lat", options.latitude, "the station's latitude, degrees north")
      ->required()
      ->type_name("DEG");
  sub.add_option("--lon", options.longitude, "the station's longitude, degrees east")
      ->required()
      ->type_name("DEG");
  sub.add_option("--height", options.height, "the anemometer's height above ground, m")
      ->required()
      ->type_name("M");
  sub.add_option("--title", options.title,
                 "the file's first line (default: the stations and the period)")
      ->type_name("TEXT");
  sub.add_option("--bin-width", options.binWidth, "width of the speed bins in m/s (default 1)")
      ->type_name("W");
}

void checkTabOptions(const CLI::App&, RunOptions& options) {
  TabOptions& t = options.tab;
  checkDecimal("--lat", t.latitude, -90, 90);
  checkDecimal("--lon", t.longitude, -180, 180);
  checkDecimal("--height", t.height, 0, 10000);
  // A line break in the title would push the coordinates off the file's second line.
  if (t.title.find_first_of("\r\n") != std::string::npos) {
    throw windrose::UsageError{"--title: one line is needed"};
  }
  if (!t.binWidth.empty()) {
    const std::optional<Speed> width = parseSpeed(t.binWidth, SpeedUnit::MetresPerSecond);
    // The bound on `per`, the divisor of the speed's count, is what holds the width to five
    // decimals. The tests for a missing and a zero width come first.
    if (!width || width->count == 0 || width->per > 100000 || valueIn(*width, width->unit) > 100) {
      throw windrose::UsageError{
          "--bin-width " + t.binWidth +
          ": expected a speed in m/s above 0, at most 100, at most five decimals"};
    }
    // Without --bin-width this is not reached and the width keeps its default of 1 m/s.
    t.width = *width;
  }
  if (options.shape.by != PanelBy::None) {
    throw windrose::UsageError{"--by " + std::string(nameOf(options.shape.by)) +
                               ": a frequency file holds one panel"};
  }
}

int runTab(const RunOptions& options, const WindTable& table, std::ostream& err) {
  const TabOptions& t = options.tab;
  auto outcome = tabFrequencies(table, t.width);
  // The outcome holds either a message or the frequencies; a message means failure, and nothing is
  // written on standard output.
  if (const auto* message = std::get_if<std::string>(&outcome)) {
    err << "windclim: tab: " << *message << "\n";
    return 1;
  }
  const TabOutcome& tab = std::get<TabOutcome>(outcome);
  // A note, not a failure: the file is still written and the exit status is unaffected. It goes to
  // `err` to keep it out of the file on standard output.
  if (!tab.fromSample) {
    err << "windclim: tab: note: the bins are the table's speed classes (it has no sample of "
           "exact winds)\n";
  }
  // The default title is made here and not in the check because it needs the table's stations and
  // period.
  const TabFile file{
      {t.title.empty() ? titleOf(table) : t.title, t.latitude, t.longitude, t.height},
      tab.frequencies};
  return writeStandardOutput(tabFileText(file), "the frequency file", err);
}

}  // namespace windclim
