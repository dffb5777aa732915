// A count's percent of a whole, both in eighths of an hour: a panel's
// share of its usable hours, or of all its hours. A whole of none has no
// percent (a panel without usable hours has no shares).
#pragma once

#include <cstdint>
#include <optional>

namespace windclim {

inline std::optional<double> percentOf(std::int64_t eighths, std::int64_t ofEighths) {
  if (ofEighths <= 0) return std::nullopt;
  return 100.0 * double(eighths) / double(ofEighths);
}

}  // namespace windclim
