// The error pages of the scan: a first card of another station or year, and
// a card whose direction and speed disagree about a calm. Each writes one
// page on unit 6 in a single output statement and stops the run ("Stop -
// Program terminated.", status 0).
#pragma once

#include <cstdint>

namespace recio {
class Runtime;
}

namespace wfdist {

[[noreturn]] void stopStationMismatch(recio::Runtime& runtime, std::int32_t requestedStation,
                                      std::int32_t cardStation);
[[noreturn]] void stopYearMismatch(recio::Runtime& runtime, std::int32_t requestedYear,
                                   std::int32_t cardYear);
[[noreturn]] void stopDirectionSpeed(recio::Runtime& runtime, std::int32_t windSpeed,
                                     std::int32_t windDirection);

}  // namespace wfdist
