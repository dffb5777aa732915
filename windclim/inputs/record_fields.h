// The fixed columns of a card or a compressed record, as the record layer
// reads them: a line shorter than a field has blanks there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recio/format.h"
#include "windclim/tally/wind_hour.h"

namespace windclim {

// The columns of a field, `width` from `offset` (0-based), blanks past the line's end.
std::string_view columnsOf(std::string_view line, std::size_t offset, std::size_t width,
                           std::string& padded);
inline std::string_view columnsOf(std::string_view line, const recio::Format::Column& column,
                                  std::string& padded) {
  return columnsOf(line, column.offset, column.width, padded);
}

bool isBlank(std::string_view field);

// An integer field read as the record layer reads it (blanks dropped, a
// sign, digits), or none when it is not a number; a blank field is none too.
std::optional<std::int32_t> integerField(std::string_view field);

// The hour's station and time from columns 1-13 of either record, or a
// message naming the field that is not what it must be. `twoDigitYear` is
// made four digits by `century` as the wind rose makes it.
struct RecordTimeFields {
  std::string_view station, year, month, day, hour;
};
std::string setRecordTime(WindHour& hour, const RecordTimeFields& fields,
                          std::optional<std::int32_t> century, std::int32_t currentYear);

}  // namespace windclim
