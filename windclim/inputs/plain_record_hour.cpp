#include "windclim/inputs/plain_record_hour.h"

#include <cstring>

#include "windclim/inputs/record_layouts.h"
#include "windclim/inputs/record_wind.h"
#include "windrose/calendar.h"

namespace windclim {
namespace {

// The positional value of a field of digits, or -1 when a column of it is
// not a digit; the line holds the field. Every column is tested, so that no
// early exit depends on the data.
template <std::size_t Offset, std::size_t Width>
std::int32_t digitsAt(const char* line) {
  std::int32_t value = 0;
  unsigned bad = 0;
  for (std::size_t i = Offset; i < Offset + Width; ++i) {
    const unsigned digit = static_cast<unsigned char>(line[i]) - unsigned('0');
    bad |= digit > 9;
    value = value * 10 + std::int32_t(digit);
  }
  return bad ? -1 : value;
}

template <const RecordLayout& L>
bool readPlain(std::string_view line, std::optional<std::int32_t> century, std::int32_t currentYear,
               PlainRecordReader::Day& day, WindHour& hour) {
  constexpr const recio::ColumnPlan& plan = *L.plan;
  constexpr std::size_t kEnd = std::size_t(L.speed.offset) + L.speed.width;
  // Station, year, month and day stand in columns 1-11, the hour after them.
  static_assert(plan.integer(3).offset + plan.integer(3).width == 11);
  static_assert(plan.integer(4).offset == 11 && plan.integer(4).width == 2);
  static_assert(kEnd > L.direction.offset && kEnd > 13);
  if (line.size() < kEnd) return false;
  const char* p = line.data();
  if (!day.known || std::memcmp(p, day.columns.data(), day.columns.size()) != 0) {
    const std::int32_t station = digitsAt<plan.integer(0).offset, plan.integer(0).width>(p);
    const std::int32_t year = digitsAt<plan.integer(1).offset, plan.integer(1).width>(p);
    const std::int32_t month = digitsAt<plan.integer(2).offset, plan.integer(2).width>(p);
    const std::int32_t dayOfMonth = digitsAt<plan.integer(3).offset, plan.integer(3).width>(p);
    if ((station | year) < 0 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) {
      return false;
    }
    std::memcpy(day.columns.data(), p, day.columns.size());
    day.known = true;
    day.station = station;
    day.time = HourTime{windrose::fullYearOf(year, century, currentYear), month, dayOfMonth, 0};
  }
  const std::int32_t hourOfDay = digitsAt<plan.integer(4).offset, plan.integer(4).width>(p);
  const std::int32_t code = digitsAt<L.direction.offset, L.direction.width>(p);
  const std::int32_t knots = digitsAt<L.speed.offset, L.speed.width>(p);
  if ((code | knots) < 0 || hourOfDay < 0 || hourOfDay > 24) return false;
  hour.station = day.station;
  hour.time = day.time;
  hour.time.hour = hourOfDay;
  setRecordWind(hour, code, knots);
  return true;
}

}  // namespace

PlainRecordReader::PlainRecordReader(const RecordLayout& layout,
                                     std::optional<std::int32_t> century, std::int32_t currentYear)
    : layout_(layout), century_(century), currentYear_(currentYear) {}

bool PlainRecordReader::read(std::string_view line, WindHour& hour) {
  if (&layout_ == &kCardLayout)
    return readPlain<kCardLayout>(line, century_, currentYear_, day_, hour);
  if (&layout_ == &kCompressedLayout) {
    return readPlain<kCompressedLayout>(line, century_, currentYear_, day_, hour);
  }
  return false;
}

}  // namespace windclim
