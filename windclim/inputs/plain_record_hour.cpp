/*
 * Reads a record's station, date, hour and wind straight from digits at fixed columns, with
 * offsets fixed at compile time. The station and date are decoded by readNewDay and kept in the
 * reader, so that records of the same day can share them; hour and wind are read for each record.
 * Whatever is not plain is declined without an error, and the caller falls back on the general
 * read.
 */
#include "windclim/inputs/plain_record_hour.h"

#include <cstring>

#include "windclim/inputs/record_layouts.h"
#include "windclim/inputs/record_wind.h"
#include "windrose/calendar.h"

namespace windclim {
namespace {

// Station, year, month and day stand in columns 1-11, the hour after them,
// alike in both layouts.
constexpr const recio::ColumnPlan& kPlan = *kCardLayout.plan;
static_assert(kPlan.integer(3).offset + kPlan.integer(3).width == 11);
static_assert(kPlan.integer(4).offset == 11 && kPlan.integer(4).width == 2);
// kPlan is the card layout's, yet it also serves compressed records; this holds only while the
// first five fields have the same offsets and widths in both.
static_assert([] {
  for (std::size_t i = 0; i < 5; ++i) {
    if (kPlan.integer(i).offset != kCompressedLayout.plan->integer(i).offset ||
        kPlan.integer(i).width != kCompressedLayout.plan->integer(i).width) {
      return false;
    }
  }
  return true;
}());

template <const RecordLayout& L>
bool readPlain(std::string_view line, PlainRecordReader& reader, WindHour& hour) {
  // One past the last speed column. The reads below work on a bare pointer, so this one length
  // check has to cover them all, the hour's columns 12 and 13 included.
  constexpr std::size_t kEnd = std::size_t(L.speed.offset) + L.speed.width;
  static_assert(kEnd > L.direction.offset && kEnd > 13);
  if (line.size() < kEnd) return false;
  const char* p = line.data();
  if (reader.readDay(p) == PlainRecordReader::DayRead::Declined) return false;
  const PlainWind wind = plainWindAt<L>(p);
  if (!wind.plain()) return false;
  // The hour is written only from here on, after every check, so a declined line leaves it
  // untouched.
  const PlainRecordReader::Day& day = reader.day();
  hour.station = day.station;
  hour.time = day.time;
  hour.time.hour = wind.hourOfDay;
  setRecordWind(hour, wind.code, wind.knots);
  return true;
}

}  // namespace

PlainRecordReader::PlainRecordReader(const RecordLayout& layout,
                                     std::optional<std::int32_t> century, std::int32_t currentYear)
    : layout_(layout), century_(century), currentYear_(currentYear) {}

PlainRecordReader::DayRead PlainRecordReader::readNewDay(const char* p) {
  const std::int32_t station = digitsAt<kPlan.integer(0).offset, kPlan.integer(0).width>(p);
  const std::int32_t year = digitsAt<kPlan.integer(1).offset, kPlan.integer(1).width>(p);
  const std::int32_t month = digitsAt<kPlan.integer(2).offset, kPlan.integer(2).width>(p);
  const std::int32_t dayOfMonth = digitsAt<kPlan.integer(3).offset, kPlan.integer(3).width>(p);
  // The OR is negative when either number is, so one test covers station and year.
  if ((station | year) < 0 || !windrose::isCardMonth(month) || !windrose::isCardDay(dayOfMonth)) {
    return DayRead::Declined;
  }
  // Reached only with a valid date: a declined line leaves the previous day and its columns in
  // place, still matching each other.
  std::memcpy(day_.columns.data(), p, day_.columns.size());
  day_.known = true;
  day_.station = station;
  // Hour 0 is a placeholder; readPlain sets the record's own hour on its copy.
  day_.time = HourTime{windrose::fullYearOf(year, century_, currentYear_), month, dayOfMonth, 0};
  return DayRead::New;
}

std::int32_t plainHourOf(const char* p) {
  const std::int32_t hour = digitsAt<kPlan.integer(4).offset, kPlan.integer(4).width>(p);
  return windrose::isCardHour(hour) ? hour : -1;
}

// The layout is matched by address, not by content: a reader built on a copy of either layout
// would decline every line.
bool PlainRecordReader::read(std::string_view line, WindHour& hour) {
  if (&layout_ == &kCardLayout) return readPlain<kCardLayout>(line, *this, hour);
  if (&layout_ == &kCompressedLayout) return readPlain<kCompressedLayout>(line, *this, hour);
  return false;
}

}  // namespace windclim
