// What a run counts, the warnings about single lines and reports (at most
// ten of each kind shown, then a count), and the summary on standard error
// at the end.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "obsimport/import/line_printer.h"
#include "obsimport/report/prepared_report.h"

namespace obsimport {

struct Counts {
  std::uint64_t reportsRead = 0;
  std::uint64_t used = 0;  // chosen for an hour
  std::uint64_t typeNotUsed = 0, outsideYear = 0, outOfOrder = 0, unreadable = 0;
  std::uint64_t hoursWritten = 0, droppedIncompleteWind = 0, droppedVariableWind = 0;
  std::uint64_t missingCeiling = 0, missingDirection = 0, missingSpeed = 0, missingTemperature = 0,
                missingTotalCover = 0, missingOpaqueCover = 0, noWind = 0;
  // The record's wind with exactly one of its two fields, which wfdist
  // cannot read.
  std::uint64_t speedWithoutDirection = 0, directionWithoutSpeed = 0;
  // The wind of the hours written as the source gave it, by WindKind.
  std::uint64_t windKinds[6] = {};

  // The fields missing in an hour written: MissingField bits.
  void countMissing(std::uint8_t missing);
  void countWind(WindKind kind) { ++windKinds[int(kind)]; }
  std::uint64_t wind(WindKind kind) const { return windKinds[int(kind)]; }
};

class Warnings {
 public:
  explicit Warnings(LinePrinter& err) : err_(err) {}
  void unreadable(const std::string& file, long line, const char* reason);
  void outOfOrder(const std::string& file, long line);
  // The station of a report of the stream: a warning at each station not
  // seen before in it, after the first.
  void station(const std::string& file, long line, int station) {
    if (station != station_) otherStation(file, line, station);
  }
  // Lines that cannot be read, counted once SHOWN warnings of them are out.
  void unreadableNotShown(std::uint64_t lines) { unreadable_ += lines; }
  // A value of a numeric column that is not a number, read as missing.
  void notANumber(const std::string& file, long line, const char* column, const std::string& text);
  // The counts of the warnings not shown.
  void finish();

  static constexpr int SHOWN = 10;

 private:
  void otherStation(const std::string& file, long line, int station);

  LinePrinter& err_;
  std::uint64_t unreadable_ = 0, outOfOrder_ = 0, otherStations_ = 0, notANumber_ = 0;
  int station_ = -1;                  // of the latest report
  std::unordered_set<int> stations_;  // every station of the stream
};

void printSummary(LinePrinter& err, const Counts& c, bool dropIncompleteWind,
                  VariableWind variableWind);

}  // namespace obsimport
