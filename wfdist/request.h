// The request of a wind summary run: three fixed-column lines on standard
// input, and the error page with which the run stops on a bad class count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace recio {
class Runtime;
}

namespace wfdist {

// The console: the request is read from unit 5; the report and every page
// that stops the run are written to unit 6.
inline constexpr int kConsoleIn = 5;
inline constexpr int kConsoleOut = 6;

// The highest number of wind-speed classes a request may ask for.
inline constexpr std::int32_t kMaxClassCount = 6;

// Six class limits in metres per second, numbered 1 to 6. Limits 1 to 5 come
// from the third request line; for N classes (N of 2 or more) limit N is a copy
// of limit N-1, the lower bound of the last class. Limits are not validated:
// they may be negative, zero or in any order.
struct SpeedClassLimits {
  std::array<float, kMaxClassCount> values{};

  float limit(std::int32_t k) const { return values[static_cast<std::size_t>(k - 1)]; }
  float& limit(std::int32_t k) { return values[static_cast<std::size_t>(k - 1)]; }
};

struct WindRequest {
  std::array<char, 28> title{};       // line 1, columns 1-28, as typed
  std::int32_t requestedStation = 0;  // line 2, columns 1-5
  std::int32_t requestedYear = 0;     // line 2, columns 6-7, two digits
  std::int32_t firstMonth = 0;        // line 2, columns 8-9 (1 = January)
  std::int32_t lastMonth = 0;         // line 2, columns 10-11
  std::int32_t classCount = 0;        // line 2, columns 12-13: N, 1 to 6
  SpeedClassLimits limits;            // line 3, five F5.0 fields
};

// Reads the three request lines from unit 5. A class count outside 1 to 6
// ends the run on the bad-class-count page before line 3 is read. A field
// that cannot be read, or a missing line, ends the run with the record
// layer's error report.
WindRequest readWindRequest(recio::Runtime& runtime);

// The limit adjustment: for N of 2 or more limit N takes the value of limit
// N-1; limits after N are left as typed and take no part in anything.
void adjustClassLimits(WindRequest& request);

// The error page of a class count outside 1 to 6: one page on unit 6 in a
// single output statement, then the stop ("Stop - Program terminated.").
[[noreturn]] void stopBadClassCount(recio::Runtime& runtime, std::int32_t classCount);

}  // namespace wfdist
