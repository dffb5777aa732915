// What a run counts, the warnings about single lines (at most ten of each
// kind shown, then a count), and the summary on standard error at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>


namespace obsimport {

struct Counts {
  std::uint64_t reportsRead = 0;
  std::uint64_t used = 0;  // chosen for an hour
  std::uint64_t typeNotUsed = 0, outsideYear = 0, outOfOrder = 0, unreadable = 0;
  std::uint64_t hoursWritten = 0, droppedIncompleteWind = 0;
  std::uint64_t missingCeiling = 0, missingDirection = 0, missingSpeed = 0, missingTemperature = 0,
                missingTotalCover = 0, missingOpaqueCover = 0, noWind = 0;

  // The fields missing in an hour written: MissingField bits.
  void countMissing(std::uint8_t missing);
};

class Warnings {
 public:
  explicit Warnings(std::FILE* err) : err_(err) {}
  void unreadable(const std::string& file, long line, const char* reason);
  void outOfOrder(const std::string& file, long line);
  // A value of a numeric column that is not a number, read as missing.
  void notANumber(const std::string& file, long line, const char* column, const std::string& text);
  // The counts of the warnings not shown.
  void finish();

  static constexpr int SHOWN = 10;

 private:
  std::FILE* err_;
  std::uint64_t unreadable_ = 0, outOfOrder_ = 0, notANumber_ = 0;
};

void printSummary(std::FILE* err, const Counts& c, bool dropIncompleteWind);

}  // namespace obsimport
