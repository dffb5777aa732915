/*
 * Keeps the tallies of a run and turns them into text on the error stream. Each kind of warning
 * has a counter of its own that goes on growing after the printing has stopped, so finish can tell
 * how many were held back and has to come after the last warning. printSummary only reads the
 * counts; the reports that lost their hour to a nearer one are counted nowhere and are worked out
 * there by subtraction.
 */
#include "obsimport/import/summary.h"

#include <cinttypes>

#include "obsimport/report/prepared_report.h"

namespace obsimport {

// Each comparison gives 0 or 1, so a counter grows by one when its bit is set. One hour can raise
// several counters, so they do not add up to the hours written.
void Counts::countMissing(std::uint8_t missing) {
  missingCeiling += (missing & MISSING_CEILING) != 0;
  missingDirection += (missing & MISSING_DIRECTION) != 0;
  missingSpeed += (missing & MISSING_SPEED) != 0;
  missingTemperature += (missing & MISSING_TEMPERATURE) != 0;
  missingTotalCover += (missing & MISSING_TOTAL_COVER) != 0;
  missingOpaqueCover += (missing & MISSING_OPAQUE_COVER) != 0;
  // Both wind bits are looked at together so that an hour raises at most one of the three counters
  // below: both set is no wind, the direction bit alone is a speed without direction. An hour with
  // both fields raises none.
  const unsigned wind = missing & (MISSING_DIRECTION | MISSING_SPEED);
  noWind += wind == (MISSING_DIRECTION | MISSING_SPEED);
  speedWithoutDirection += wind == MISSING_DIRECTION;
  directionWithoutSpeed += wind == MISSING_SPEED;
}

// The counter is raised before the test, so the tenth line is still printed and the eleventh only
// counted.
void Warnings::unreadable(const std::string& file, long line, const char* reason) {
  if (++unreadable_ <= std::uint64_t(SHOWN))
    err_.print("obsimport: %s:%ld: cannot be read (%s); skipped\n", file.c_str(), line, reason);
}

void Warnings::outOfOrder(const std::string& file, long line) {
  if (++outOfOrder_ <= std::uint64_t(SHOWN))
    err_.print("obsimport: %s:%ld: report for an hour before the latest hour begun; skipped\n",
               file.c_str(), line);
}

// Reached only when the station differs from the latest one. For the stations 5, 7, 5, 7 it warns
// once, at the first 7.
void Warnings::otherStation(const std::string& file, long line, int station) {
  const int before = station_;
  station_ = station;
  // The insertion comes first so that the first station of the stream is remembered although it
  // gives no warning; a return to it would otherwise pass for a new station.
  if (!stations_.insert(station).second || before < 0) return;
  if (++otherStations_ <= std::uint64_t(SHOWN))
    err_.print(
        "obsimport: %s:%ld: station %d after station %d; the records of one stream should be of "
        "one station\n",
        file.c_str(), line, station, before);
}

void Warnings::notANumber(const std::string& file, long line, const char* column,
                          const std::string& text) {
  if (++notANumber_ > std::uint64_t(SHOWN)) return;
  // The value as it stands, cut short and with control characters shown as ?.
  constexpr std::size_t kLongest = 40;
  std::string shown = text.substr(0, kLongest);
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and the letters
  // of UTF-8 text would turn into question marks.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  if (text.size() > kLongest) shown += "...";
  err_.print("obsimport: %s:%ld: %s \"%s\" is not a number; read as missing\n", file.c_str(), line,
             column, shown.c_str());
}

// Says nothing of a kind that stayed within the limit. With 13 unreadable lines, ten were shown
// and 3 are reported here.
void Warnings::finish() {
  if (unreadable_ > std::uint64_t(SHOWN))
    err_.print("obsimport: %" PRIu64 " more lines that cannot be read, not shown\n",
               unreadable_ - SHOWN);
  if (outOfOrder_ > std::uint64_t(SHOWN))
    err_.print("obsimport: %" PRIu64 " more reports out of order, not shown\n",
               outOfOrder_ - SHOWN);
  if (otherStations_ > std::uint64_t(SHOWN))
    err_.print("obsimport: %" PRIu64 " more stations, not shown\n", otherStations_ - SHOWN);
  if (notANumber_ > std::uint64_t(SHOWN))
    err_.print("obsimport: %" PRIu64 " more values that are not numbers, not shown\n",
               notANumber_ - SHOWN);
}

void printSummary(LinePrinter& err, const Counts& c, bool dropIncompleteWind,
                  VariableWind variableWind) {
  const auto line = [&err](const char* label, std::uint64_t n) {
    err.print("  %-38s %10" PRIu64 "\n", label, n);
  };
  const std::uint64_t skipped = c.typeNotUsed + c.outsideYear + c.outOfOrder + c.unreadable;
  err.print("obsimport: summary\n");
  line("reports read", c.reportsRead);
  line("  used, one for each hour", c.used);
  // 100 reports read, 24 used and 6 skipped leave 70. This holds only while each report is counted
  // as read and under at most one other heading: the numbers are unsigned and would wrap below
  // zero.
  line("  not the nearest to their hour", c.reportsRead - c.used - skipped);
  line("  skipped, of a type never used", c.typeNotUsed);
  line("  skipped, outside the year", c.outsideYear);
  line("  skipped, out of order", c.outOfOrder);
  line("  skipped, line cannot be read", c.unreadable);
  if (variableWind == VariableWind::Drop)
    line("hours dropped, variable wind", c.droppedVariableWind);
  if (dropIncompleteWind) line("hours dropped, incomplete wind", c.droppedIncompleteWind);
  line("hours written", c.hoursWritten);
  line("  with no ceiling", c.missingCeiling);
  line("  with no wind direction", c.missingDirection);
  line("  with no wind speed", c.missingSpeed);
  line("  with no temperature", c.missingTemperature);
  line("  with no total cover", c.missingTotalCover);
  line("  with no opaque cover", c.missingOpaqueCover);
  line("wind of the hours written", c.hoursWritten);
  line("  directional", c.wind(WindKind::Directional));
  line("  calm", c.wind(WindKind::Calm));
  // Variable winds have one counter; the option only decides under which label it appears.
  if (variableWind == VariableWind::Calm)
    line("  variable, written as calms", c.wind(WindKind::Variable));
  if (variableWind == VariableWind::Blank)
    line("  variable, direction left blank", c.wind(WindKind::Variable));
  line("  missing", c.wind(WindKind::Missing));
  line("  speed, direction missing", c.wind(WindKind::SpeedOnly));
  line("  direction, speed missing", c.wind(WindKind::DirectionOnly));
  const auto incomplete = [&err](std::uint64_t n, const char* what, const char* options) {
    if (n > 0)
      err.print("obsimport: warning: %" PRIu64 " %s; wfdist stops on the first of them: see %s\n",
                n, what, options);
  };
  incomplete(c.speedWithoutDirection,
             c.speedWithoutDirection == 1 ? "hour has a speed but no direction"
                                          : "hours have a speed but no direction",
             "--variable-wind and --drop-incomplete-wind");
  incomplete(c.directionWithoutSpeed,
             c.directionWithoutSpeed == 1 ? "hour has a direction but no speed"
                                          : "hours have a direction but no speed",
             "--drop-incomplete-wind");
  // Doubling avoids the rounding of a halved count: of 5 hours, 3 without wind give the warning
  // and 2 do not. Exactly half is not enough.
  if (c.hoursWritten > 0 && c.noWind * 2 > c.hoursWritten)
    err.print("obsimport: warning: %" PRIu64 " of the %" PRIu64
              " hours written have no wind; wfdist would count them as calms\n",
              c.noWind, c.hoursWritten);
}

}  // namespace obsimport
