// The fast read of a plain record: a card or compressed record whose
// station, time, direction and speed columns are all digits, whose date
// and hour are in range, read straight from its digits. It declines every
// other record, which readRecordHour then reads (and names its faults):
// for a record it takes it gives exactly the hour readRecordHour gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "windclim/inputs/record_hour.h"

namespace windclim {

// True, with the hour set, when the record is plain; false, the hour
// unspecified, otherwise.
bool readPlainRecordHour(std::string_view line, const RecordLayout& layout,
                         std::optional<std::int32_t> century, std::int32_t currentYear,
                         WindHour& hour);

}  // namespace windclim
