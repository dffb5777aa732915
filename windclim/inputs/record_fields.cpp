/*
 * Cuts fixed columns out of a record line, turns them into integers and fills in an hour's station
 * and time from them. setRecordTime checks the fields in column order and writes to the hour only
 * once all have passed, so a rejected record leaves the hour as it was.
 */
#include "windclim/inputs/record_fields.h"

#include <array>

#include "recio/field.h"
#include "windrose/calendar.h"
#include "windrose/scan.h"

namespace windclim {

std::string_view columnsOf(std::string_view line, std::size_t offset, std::size_t width,
                           std::string& padded) {
  // The view points into the line when the field fits, else into `padded`, so both must outlive it
  // and fields in use together need separate buffers.
  if (line.size() >= offset + width) return line.substr(offset, width);
  padded.assign(width, ' ');
  // A 12-column line read at offset 11, width 2, gives its last character and one blank.
  if (line.size() > offset) padded.replace(0, line.size() - offset, line.substr(offset));
  return padded;
}

bool isBlank(std::string_view field) {
  return field.find_first_not_of(' ') == field.npos;
}

std::optional<std::int32_t> integerField(std::string_view field) {
  if (isBlank(field)) return std::nullopt;
  const recio::IntegerResult r = recio::parseIntegerField(field);
  if (r.error != recio::ErrorCode::None) return std::nullopt;
  return r.value;
}

std::string setRecordTime(WindHour& hour, const RecordTimeFields& fields,
                          std::optional<std::int32_t> century, std::int32_t currentYear) {
  const auto station = integerField(fields.station);
  const auto year = integerField(fields.year);
  const auto month = integerField(fields.month);
  const auto day = integerField(fields.day);
  std::optional<std::int32_t> hourOfDay;
  // A field of any other width leaves the hour unset, which is reported below.
  if (fields.hour.size() == 2) hourOfDay = windrose::hourOf({fields.hour[0], fields.hour[1]});
  if (!station || *station < 0) return "the station (columns 1-5) is not a number";
  if (!year || *year < 0 || *year > 99) return "the year (columns 6-7) is not two digits";
  if (!month || !windrose::isCardMonth(*month)) return "the month (columns 8-9) is not 1 to 12";
  if (!day || !windrose::isCardDay(*day)) return "the day (columns 10-11) is not 1 to 31";
  if (!hourOfDay) return "the hour (columns 12-13) is not 0 to 24";
  hour.station = *station;
  hour.time = HourTime{windrose::fullYearOf(*year, century, currentYear), *month, *day, *hourOfDay};
  return {};
}

}  // namespace windclim
