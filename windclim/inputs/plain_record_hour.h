// The fast read of plain records: a card or compressed record whose
// station, time, direction and speed columns are all digits, whose date
// and hour are in range, read straight from its digits. It declines every
// other record, which readRecordHour then reads (and names its faults):
// for a record it takes it gives exactly the hour readRecordHour gives.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "recio/bytes.h"
#include "windclim/inputs/record_hour.h"

namespace windclim {

// The positional value of a field of digits, or -1 when a column of it is
// not a digit; the line holds the field. Every column is tested, so that no
// early exit depends on the data.
template <std::size_t Offset, std::size_t Width>
std::int32_t digitsAt(const char* line) {
  std::int32_t value = 0;
  unsigned bad = 0;
  for (std::size_t i = Offset; i < Offset + Width; ++i) {
    const unsigned digit = recio::bytes::digitValue(line[i]);
    bad |= digit > 9;
    value = value * 10 + std::int32_t(digit);
  }
  return bad ? -1 : value;
}

class PlainRecordReader {
 public:
  // The layout is kCardLayout or kCompressedLayout (any other declines all).
  PlainRecordReader(const RecordLayout& layout, std::optional<std::int32_t> century,
                    std::int32_t currentYear);

  // True, with the hour set, when the record is plain; false, the hour
  // unspecified, otherwise. Columns 1-11 (station, year, month and day) are
  // read again only when they differ from the last plain record's.
  bool read(std::string_view line, WindHour& hour);

  // Columns 1-11 of a record of at least 13 columns: the same station,
  // year, month and day as the last plain record's, another day read from
  // them, or declined (not digits, or a date out of range).
  enum class DayRead { Declined, Same, New };
  DayRead readDay(const char* columns) {
    return day_.known && sameDay(columns) ? DayRead::Same : readNewDay(columns);
  }

  // The station, year, month and day of the last plain record.
  struct Day {
    std::array<char, 11> columns{};
    bool known = false;
    std::int32_t station = 0;
    HourTime time;
  };
  const Day& day() const { return day_; }

 private:
  // Columns 1-11 as those of the day, compared as two words (1-8 and 8-11).
  bool sameDay(const char* columns) const {
    static_assert(sizeof(Day::columns) == 11);
    std::uint64_t a, b;
    std::uint32_t c, d;
    std::memcpy(&a, columns, 8);
    std::memcpy(&b, day_.columns.data(), 8);
    std::memcpy(&c, columns + 7, 4);
    std::memcpy(&d, day_.columns.data() + 7, 4);
    return a == b && c == d;
  }
  DayRead readNewDay(const char* columns);

  const RecordLayout& layout_;
  std::optional<std::int32_t> century_;
  std::int32_t currentYear_;
  Day day_;
};

// The hour of a plain record (columns 12-13, two digits, 0 to 24), or -1.
std::int32_t plainHourOf(const char* columns);

// The hour of the day, direction code and speed of a record of layout L
// whose columns are at p, as a plain record holds them: digits, the hour 0
// to 24. plain() is false when any of them is not.
struct PlainWind {
  std::int32_t hourOfDay, code, knots;
  bool plain() const { return (hourOfDay | code | knots) >= 0; }
};
template <const RecordLayout& L>
PlainWind plainWindAt(const char* p) {
  return {plainHourOf(p), digitsAt<L.direction.offset, L.direction.width>(p),
          digitsAt<L.speed.offset, L.speed.width>(p)};
}

}  // namespace windclim
