/*
 * Reads one fixed-column record into a WindHour. The layout says where the fields stand, columnsOf
 * cuts them out, setRecordTime fills station and time, and setRecordWind classifies the wind. The
 * first faulty field ends the reading, and the time is written before the wind is checked, so the
 * hour is complete only when the returned message is empty.
 */
#include "windclim/inputs/record_hour.h"

#include "recio/card.h"
#include "windclim/inputs/record_fields.h"
#include "windclim/inputs/record_wind.h"

namespace windclim {
namespace {

// A card's 0 to 99 from two columns, or 100 to 199 with the tens overpunched.
std::optional<std::int32_t> overpunchedKnots(std::string_view speed) {
  const std::size_t tens = recio::OVERPUNCH_DIGITS.find(speed[0]);
  if (tens == std::string_view::npos) return integerField(speed);
  if (speed.size() != 2 || speed[1] < '0' || speed[1] > '9') return std::nullopt;
  // The character's place in the list is the tens digit: place 3 followed by '7' gives 100 + 30 +
  // 7 = 137.
  return 100 + std::int32_t(tens) * 10 + (speed[1] - '0');
}

}  // namespace

std::string readRecordHour(std::string_view line, const RecordLayout& layout,
                           std::optional<std::int32_t> century, std::int32_t currentYear,
                           WindHour& hour) {
  // One buffer for each field, as a view may point into its own.
  std::string p[7];
  const RecordTimeFields time{columnsOf(line, layout.plan->integer(0), p[0]),
                              columnsOf(line, layout.plan->integer(1), p[1]),
                              columnsOf(line, layout.plan->integer(2), p[2]),
                              columnsOf(line, layout.plan->integer(3), p[3]),
                              columnsOf(line, layout.plan->integer(4), p[4])};
  const std::string error = setRecordTime(hour, time, century, currentYear);
  if (!error.empty()) return error;
  const std::string_view direction = columnsOf(line, layout.direction, p[5]);
  const std::string_view speed = columnsOf(line, layout.speed, p[6]);
  const bool blankDirection = isBlank(direction), blankSpeed = isBlank(speed);
  const std::optional<std::int32_t> code = integerField(direction);
  const std::optional<std::int32_t> knots =
      blankSpeed ? std::nullopt
                 : (layout.overpunchedHundreds ? overpunchedKnots(speed) : integerField(speed));
  // Blank and unreadable fields both give none; only the unreadable one is an error, while a blank
  // goes on to become a missing wind.
  if (!code && !blankDirection) {
    return "the wind direction (columns " + std::string(layout.directionColumns) +
           ") is not a number";
  }
  if (!knots && !blankSpeed) {
    return "the wind speed (columns " + std::string(layout.speedColumns) + ") is not a number";
  }
  setRecordWind(hour, code, knots);
  return {};
}

}  // namespace windclim
