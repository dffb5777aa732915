// What every answer's panel begins with, copied from the table's panel by
// the walk over its panels (panel_walk.h): its key, its usable hours and
// its calm hours, of which each answer reports the share.
#pragma once

#include <cstdint>
#include <string>

namespace windclim {

struct AnswerPanel {
  std::string key;
  std::int64_t usableEighths = 0;
  std::int64_t calm = 0;
};

}  // namespace windclim
