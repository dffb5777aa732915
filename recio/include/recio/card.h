// The observation card: one hourly surface observation in 80 columns, the
// record that the expansion writes and the wind summary reads.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "recio/format.h"

namespace recio {

class Runtime;

// The digits 0 to 9 with a zone overpunch, as they stand in a card column.
inline constexpr std::string_view OVERPUNCH_DIGITS = "}JKLMNOPQR";

// Columns: 1-5 station, 6-7 year, 8-9 month, 10-11 day, 12-13 hour,
// 14-16 ceiling, 39-40 wind direction, 41-42 wind speed (overpunched tens
// digit in 41 for 100 to 199 knots), 47-49 temperature ("-" in 47 when
// negative), 56 total cover and 79 opaque cover ("-" for ten tenths).
// A written card is 79 characters; a reader accepts 79 or 80.
struct ObservationCard {
  std::int32_t station = 0;
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  std::array<char, 3> ceiling{' ', ' ', ' '};
  std::array<char, 2> windDirection{' ', ' '};
  std::array<char, 2> windSpeed{' ', ' '};
  std::array<char, 3> temperature{' ', ' ', ' '};
  char totalCover = ' ';
  char opaqueCover = ' ';
};

// Writing: station, year, month, day, hour, then the texts of columns 14-16,
// 39-40, 41, 42, 47, 48-49, 56 and 79.
inline constexpr Format kCardWriteFormat{"(I5.5,4I2.2,A3,22X,A2,2A1,4X,A1,A2,6X,A1,22X,A1)"};

// Reading: station, year, month, then wind direction and speed, as integers.
inline constexpr Format kCardReadFormat{"(I5,2I2,29X,2I2)"};

// Writes the card as one record on the unit under kCardWriteFormat: on a
// file, 79 characters followed by CR LF.
void writeObservationCard(Runtime& runtime, int unit, const ObservationCard& card);

}  // namespace recio
