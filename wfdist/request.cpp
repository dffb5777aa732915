#include "wfdist/request.h"

#include <span>

#include "recio/format.h"
#include "recio/runtime.h"

namespace wfdist {
namespace {

// Line 1: the title as seven 4-character pieces, taken as they stand.
constexpr recio::Format kTitleLine{"(7A4)"};
// Line 2: station, year, first and last month, number of classes.
constexpr recio::Format kSelectionLine{"(I5,4I2)"};
// Line 3: limits 1 to 5; a value typed without a point is a whole number.
constexpr recio::Format kLimitsLine{"(5F5.0)"};

constexpr recio::Format kBadClassCountPage{"('1',5X,F10.0,' IS BAD VALUE FOR NO. OF SPEED CAT.')"};

}  // namespace

WindRequest readWindRequest(recio::Runtime& runtime) {
  WindRequest request;
  const std::span<char> title{request.title};
  runtime.formattedRead(kConsoleIn, kTitleLine, false, title.subspan(0, 4), title.subspan(4, 4),
                        title.subspan(8, 4), title.subspan(12, 4), title.subspan(16, 4),
                        title.subspan(20, 4), title.subspan(24, 4));
  runtime.formattedRead(kConsoleIn, kSelectionLine, false, request.requestedStation,
                        request.requestedYear, request.firstMonth, request.lastMonth,
                        request.classCount);
  if (request.classCount < 1 || request.classCount > kMaxClassCount) {
    stopBadClassCount(runtime, request.classCount);
  }
  runtime.formattedRead(kConsoleIn, kLimitsLine, false,
                        std::span<float>(request.limits.values).first(5));
  adjustClassLimits(request);
  return request;
}

void adjustClassLimits(WindRequest& request) {
  const std::int32_t n = request.classCount;
  if (n >= 2 && n <= kMaxClassCount) request.limits.limit(n) = request.limits.limit(n - 1);
}

void stopBadClassCount(recio::Runtime& runtime, std::int32_t classCount) {
  // The count is shown as a real number: its digits and a point.
  runtime.formattedWrite(kConsoleOut, kBadClassCountPage, static_cast<float>(classCount));
  runtime.stopRun();
}

}  // namespace wfdist
