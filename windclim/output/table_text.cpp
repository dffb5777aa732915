/*
 * Formats single values for the tables: counts held in eighths, percentages, class limits and
 * degrees. Counts are formatted with whole-number arithmetic alone, so they print exactly, while
 * percentages and degrees are rounded to two decimals.
 */
#include "windclim/output/table_text.h"

#include <cstdio>
#include <optional>

#include "windclim/tally/percent_of.h"
#include "windclim/tally/sectors.h"

namespace windclim {

std::string countText(std::int64_t eighths) {
  std::string text = std::to_string(eighths / kEighths);
  const std::int64_t rest = eighths % kEighths;
  if (rest != 0) {
    // One eighth is 125 thousandths: a rest of 4 gives 1500, then "500", and "5" once the zeros
    // are gone.
    std::string places = std::to_string(1000 + rest * 125).substr(1);
    while (places.back() == '0') places.pop_back();
    text += "." + places;
  }
  return text;
}

std::string percentText(std::int64_t eighths, std::int64_t usableEighths) {
  const std::optional<double> percent = percentOf(eighths, usableEighths);
  if (!percent) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *percent);
  return text;
}

std::string classFrom(const SpeedClasses& classes, std::size_t k) {
  // Limits are shared by neighbours: class k starts where class k - 1 ends, and n limits make n +
  // 1 classes.
  return k == 0 ? "0" : decimalText(classes.limits()[k - 1]);
}

std::string classTo(const SpeedClasses& classes, std::size_t k) {
  return k < classes.limits().size() ? decimalText(classes.limits()[k]) : std::string();
}

std::string classLabel(const SpeedClasses& classes, std::size_t k) {
  if (k == classes.limits().size()) return ">=" + classFrom(classes, k);
  return classFrom(classes, k) + "-" + classTo(classes, k);
}

std::string degreesText(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", degrees);
  // The point stops the trimming, so "10.00" becomes "10." and then "10", not "1".
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace windclim
