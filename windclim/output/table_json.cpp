/*
 * Turns a table into one JSON document, from what was counted, through the shape of the table, to
 * the panels with their counts. Values that are absent are written as null, while `relative` is
 * left out unless it holds. The small helpers decide how a number appears, so that counts and
 * limits keep their exact value. Keys come out in the order of the assignments, because the JSON
 * type used keeps insertion order.
 */
#include "windclim/output/table_json.h"

#include <nlohmann/json.hpp>

#include "windclim/tally/sectors.h"

namespace windclim {
namespace {

using Json = nlohmann::ordered_json;

// An exact count of eighths: a whole number, or a decimal of up to three places.
Json eighthsJson(std::int64_t eighths) {
  // Whole hours stay JSON integers: 16 eighths give 2, and 12 give 1.5. Eighths are binary
  // fractions, so the division is exact for counts within a double's 53 bits.
  if (eighths % kEighths == 0) return eighths / kEighths;
  return double(eighths) / double(kEighths);
}

// A limit or a speed of at most six decimals as a JSON number, exactly as
// the decimal reads (a double holds the decimal's nearest value).
Json speedJson(const Speed& speed) {
  // A speed that is whole in its unit is written as an integer; others go through their decimal
  // text, so the number is the double nearest to that decimal.
  if (speed.per == 1) return speed.count;
  return std::stod(decimalText(speed));
}

Json windowJson(const std::optional<Window>& window, int digits) {
  if (!window) return nullptr;
  return windowText(*window, digits);
}

}  // namespace

std::string tableJson(const WindTable& table) {
  const TableShape& shape = table.shape;
  const SectorLayout layout(shape.sectors, shape.split);
  const std::size_t classes = shape.classes.count();
  Json j;
  j["schema"] = kTableSchema;
  j["stations"] = table.stations;
  j["sources"] = table.sources;
  // Both branches are wrapped in the JSON type because a conditional needs one common type.
  j["first_hour"] = table.firstHour ? Json(hourText(*table.firstHour)) : Json(nullptr);
  j["last_hour"] = table.lastHour ? Json(hourText(*table.lastHour)) : Json(nullptr);
  if (table.selection) {
    const TableSelection& s = *table.selection;
    j["selection"] = {
        {"years", windowJson(s.hours.years, 4)},
        {"months", windowJson(s.hours.months, 2)},
        {"hours", windowJson(s.hours.hours, 2)},
        {"calm_below", s.calmBelow ? speedJson(*s.calmBelow) : Json(nullptr)},
        {"station", s.station ? Json(*s.station) : Json(nullptr)},
    };
  } else {
    // Null stands for tables merged from differing selections, as the text report words it.
    j["selection"] = nullptr;
  }
  j["sectors"] = shape.sectors;
  Json names = Json::array();
  for (std::int32_t s = 0; s < shape.sectors; ++s) names.push_back(layout.nameOf(s));
  j["sector_names"] = names;
  j["split"] = nameOf(shape.split);
  j["direction_resolution"] = nameOf(table.resolution);
  j["units"] = nameOf(shape.units);
  Json limits = Json::array();
  for (const Speed& limit : shape.classes.limits()) limits.push_back(speedJson(limit));
  j["classes"] = limits;
  // The value is converted to the table's units for reading; count, per and unit keep the speed as
  // it was measured, free of that conversion.
  if (table.maxSpeed) {
    j["max_speed"] = {{"value", valueIn(*table.maxSpeed, shape.units)},
                      {"count", table.maxSpeed->count},
                      {"per", table.maxSpeed->per},
                      {"unit", nameOf(table.maxSpeed->unit)}};
  } else {
    j["max_speed"] = nullptr;
  }
  j["by"] = nameOf(shape.by);
  // Only a table of frequencies says so: its counts are no hours.
  if (shape.relative) j["relative"] = true;
  Json panels = Json::array();
  for (const PanelCounts& p : table.panels) {
    Json counts = Json::array();
    for (std::int32_t s = 0; s < shape.sectors; ++s) {
      Json row = Json::array();
      for (std::size_t k = 0; k < classes; ++k) {
        // The flat counts become one array per sector, with the classes in order inside it.
        row.push_back(eighthsJson(p.eighths[std::size_t(s) * classes + k]));
      }
      counts.push_back(row);
    }
    Json panel;
    panel["key"] = p.key;
    panel["counts"] = counts;
    panel["calm"] = p.calm;
    panel["variable"] = p.variable;
    panel["variable_by_class"] = p.variableByClass;
    panel["missing"] = p.missing;
    panel["inconsistent"] = p.inconsistent;
    // The three sums are derived from the panel's counts and written beside them, so a reader can
    // hold one against the other.
    panel["directional"] = eighthsJson(p.directionalEighths());
    panel["usable"] = eighthsJson(p.usableEighths());
    panel["hours"] = eighthsJson(p.hoursEighths());
    panels.push_back(panel);
  }
  j["panels"] = panels;
  // The library throws here if a string, such as a source or a panel key, is not valid UTF-8.
  return j.dump(2) + "\n";
}

}  // namespace windclim
