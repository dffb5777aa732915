/*
 * Writes one observation card as a single formatted write of thirteen values.
 */
#include "recio/card.h"

#include <string_view>

#include "recio/runtime.h"

namespace recio {

void writeObservationCard(Runtime& runtime, int unit, const ObservationCard& card) {
  // Columns 41 and 42 are separate one-column fields, as are 47 and 48-49.
  const std::string_view speedTens(&card.windSpeed[0], 1);
  const std::string_view speedUnits(&card.windSpeed[1], 1);
  // A temperature of "-05" goes out as "-" and "05"; the views point into the card and copy
  // nothing.
  const std::string_view temperatureSign(&card.temperature[0], 1);
  const std::string_view temperatureRest(&card.temperature[1], 2);
  // The order of the values must follow the fields of kCardWriteFormat, since they are matched by
  // position.
  runtime.formattedWrite(unit, kCardWriteFormat, card.station, card.year, card.month, card.day,
                         card.hour, card.ceiling, card.windDirection, speedTens, speedUnits,
                         temperatureSign, temperatureRest, std::string_view(&card.totalCover, 1),
                         std::string_view(&card.opaqueCover, 1));
}

}  // namespace recio
