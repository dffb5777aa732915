// The fast read of plain records: a card or compressed record whose
// station, time, direction and speed columns are all digits, whose date
// and hour are in range, read straight from its digits. It declines every
// other record, which readRecordHour then reads (and names its faults):
// for a record it takes it gives exactly the hour readRecordHour gives.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "windclim/inputs/record_hour.h"

namespace windclim {

class PlainRecordReader {
 public:
  // The layout is kCardLayout or kCompressedLayout (any other declines all).
  PlainRecordReader(const RecordLayout& layout, std::optional<std::int32_t> century,
                    std::int32_t currentYear);

  // True, with the hour set, when the record is plain; false, the hour
  // unspecified, otherwise. Columns 1-11 (station, year, month and day) are
  // read again only when they differ from the last plain record's.
  bool read(std::string_view line, WindHour& hour);

  // The station, year, month and day of the last plain record.
  struct Day {
    std::array<char, 11> columns{};
    bool known = false;
    std::int32_t station = 0;
    HourTime time;
  };

 private:
  const RecordLayout& layout_;
  std::optional<std::int32_t> century_;
  std::int32_t currentYear_;
  Day day_;
};

}  // namespace windclim
