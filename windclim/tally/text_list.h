// Lists in messages and headings: "a, b, c".
#pragma once

#include <string>
#include <string_view>

namespace windclim {

// Adds an item to a list, after a separator unless the list is empty.
inline void appendItem(std::string& list, std::string_view item, std::string_view separator) {
  if (!list.empty()) list += separator;
  list += item;
}

}  // namespace windclim
