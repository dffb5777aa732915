#include "windclim/inputs/plain_record_hour.h"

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
               WindHour& hour) {
  constexpr std::size_t kEnd = std::size_t(L.speed.offset) + L.speed.width;
  static_assert(kEnd > L.direction.offset && kEnd > L.plan->integer(4).offset);
  if (line.size() < kEnd) return false;
  const char* p = line.data();
  constexpr const recio::ColumnPlan& plan = *L.plan;
  const std::int32_t station = digitsAt<plan.integer(0).offset, plan.integer(0).width>(p);
  const std::int32_t year = digitsAt<plan.integer(1).offset, plan.integer(1).width>(p);
  const std::int32_t month = digitsAt<plan.integer(2).offset, plan.integer(2).width>(p);
  const std::int32_t day = digitsAt<plan.integer(3).offset, plan.integer(3).width>(p);
  const std::int32_t hourOfDay = digitsAt<plan.integer(4).offset, plan.integer(4).width>(p);
  const std::int32_t code = digitsAt<L.direction.offset, L.direction.width>(p);
  const std::int32_t knots = digitsAt<L.speed.offset, L.speed.width>(p);
  if ((station | year | code | knots) < 0 || month < 1 || month > 12 || day < 1 || day > 31 ||
      hourOfDay < 0 || hourOfDay > 24) {
    return false;
  }
  hour.station = station;
  hour.time = HourTime{windrose::fullYearOf(year, century, currentYear), month, day, hourOfDay};
  setRecordWind(hour, code, knots);
  return true;
}

}  // namespace

bool readPlainRecordHour(std::string_view line, const RecordLayout& layout,
                         std::optional<std::int32_t> century, std::int32_t currentYear,
                         WindHour& hour) {
  if (&layout == &kCardLayout) return readPlain<kCardLayout>(line, century, currentYear, hour);
  if (&layout == &kCompressedLayout) {
    return readPlain<kCompressedLayout>(line, century, currentYear, hour);
  }
  return false;
}

}  // namespace windclim
