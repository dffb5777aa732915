/*
 * Parses a wind table from JSON and checks it before handing it back. readTableJson runs the JSON
 * parser and then tableOf, which reads each part through small helpers; they are given the path of
 * the value and throw with that path when it is not acceptable. The order within tableOf matters:
 * sectors, units, panel kind and classes come first, because later speeds, panel keys and list
 * lengths are checked against them.
 */
#include "windclim/inputs/table_json_reader.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "windclim/output/table_json.h"

namespace windclim {
namespace {

using Json = nlohmann::json;

// Thrown by fail with place and fault in one text, which readTableJson returns as the message.
struct Invalid {
  std::string message;
};

// A whole count is at most 2^50 hours, so that its eighths stay exact in a double.
constexpr std::int64_t kMaxCount = std::int64_t{1} << 50;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw Invalid{where + ": " + what};
}

// Callers have made sure that `object` is a JSON object. A member that is null is found and
// returned, so callers that allow null test for it themselves. The reference points into the
// parsed document and lives as long as that does.
const Json& member(const Json& object, const std::string& where, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) fail(where, std::string("no \"") + name + "\"");
  return *it;
}

std::string nameText(const Json& j, const std::string& where) {
  if (!j.is_string()) fail(where, "not a text");
  return j.get<std::string>();
}

std::int64_t wholeCount(const Json& j, const std::string& where) {
  // Unsigned values are compared in their own type first, since one beyond the signed range could
  // turn negative when read as signed. A number written with a point, such as 3.0, is a float to
  // the library and is refused here.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= std::uint64_t(kMaxCount)) {
    return std::int64_t(j.get<std::uint64_t>());
  }
  if (j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() <= kMaxCount) {
    return j.get<std::int64_t>();
  }
  fail(where, "not a whole count of 0 to 2^50");
}

std::int64_t eighthsOf(const Json& j, const std::string& where) {
  if (j.is_number_integer()) return wholeCount(j, where) * kEighths;
  if (!j.is_number_float()) fail(where, "not a count");
  // A cell may hold part of an hour: 2.125 is 17 eighths and passes, while 0.1 gives 0.8 of an
  // eighth and is refused by the floor test below.
  const double eighths = j.get<double>() * double(kEighths);
  if (!(eighths >= 0 && eighths <= double(kMaxCount) * kEighths) ||
      eighths != std::floor(eighths)) {
    fail(where, "not a count of whole eighths of an hour, 0 to 2^50");
  }
  return std::int64_t(eighths);
}

// A decimal of at most six places, read back from its JSON number: the
// decimal of fewest places whose nearest double the number is (so that a
// large speed of few decimals, 9081815.9, stays within a speed's digits).
Speed speedOf(const Json& j, SpeedUnit unit, const std::string& where) {
  if (j.is_number_integer()) return Speed{wholeCount(j, where), 1, unit};
  if (!j.is_number_float()) fail(where, "not a speed");
  const double value = j.get<double>();
  char text[64];
  // The upper bound also keeps the printed text far shorter than its buffer.
  if (!(value >= 0 && value < 1e12)) fail(where, "not a speed of 0 to 10^12");
  // At least one decimal: a number written with a point reads back as one.
  for (int decimals = 1; decimals <= 6; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    const std::optional<Speed> speed = parseSpeed(text, unit);
    // For 2.57, one decimal gives 2.6, which reads back as another double; two decimals give 2.57,
    // which reads back as the same one and is taken.
    if (speed && std::stod(decimalText(*speed)) == value) return *speed;
  }
  fail(where, "not a speed of at most six decimals");
}

std::optional<Window> windowOf(const Json& j, const std::string& where,
                               std::optional<Window> (*parse)(std::string_view)) {
  // Null means no window, while a text that `parse` does not take is a fault, so a misspelt window
  // is not read as none.
  if (j.is_null()) return std::nullopt;
  const auto window = parse(nameText(j, where));
  if (!window) fail(where, "not a window");
  return window;
}

std::optional<HourTime> hourOf(const Json& j, const std::string& where) {
  if (j.is_null()) return std::nullopt;
  const std::string text = nameText(j, where);
  HourTime t;
  char end = 0;
  // The spare %c makes sscanf return 5 when something follows the hour. Writing the time out again
  // and comparing catches what sscanf lets through, such as the blank in "2001- 1-05T07". Hour 24
  // is accepted.
  if (text.size() != 13 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d%c", &t.year, &t.month, &t.day, &t.hour, &end) !=
          4 ||
      hourText(t) != text || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
      t.hour > 24) {
    fail(where, "not an hour YYYY-MM-DDTHH");
  }
  return t;
}

// Turns a text into an enum value through the lookup it is given; a name the lookup does not know
// is a fault that quotes it.
template <class T>
T named(const Json& j, const std::string& where, std::optional<T> (*byName)(std::string_view)) {
  const auto value = byName(nameText(j, where));
  if (!value) fail(where, "'" + j.get<std::string>() + "' is not one of its names");
  return *value;
}

std::optional<SpeedUnit> unitByName(std::string_view name) {
  return speedUnitNamed(name);
}

// A size of 0 asks for a list of any length; otherwise the length must match exactly. Returns the
// same value, so that calls can be nested.
const Json& arrayOf(const Json& j, const std::string& where, std::size_t size) {
  if (!j.is_array() || (size != 0 && j.size() != size)) {
    fail(where, size ? "not a list of " + std::to_string(size) : std::string("not a list"));
  }
  return j;
}

// Years have no fixed list, so any four digits will do. For the other kinds the key must be one
// that keyOf gives for a slot of that kind.
bool isPanelKey(PanelBy by, const std::string& key) {
  if (by == PanelBy::Year) {
    return key.size() == 4 && key.find_first_not_of("0123456789") == std::string::npos;
  }
  for (std::int32_t s = 0; s < fixedSlotCount(by); ++s) {
    if (keyOf(by, s) == key) return true;
  }
  return false;
}

// Builds a table of its own and returns it only after the last check, so a fault never hands out a
// half-read table.
WindTable tableOf(const Json& j) {
  if (!j.is_object()) fail("the table", "not a JSON object");
  if (member(j, "the table", "schema") != kTableSchema) {
    fail("schema", std::string("not \"") + kTableSchema + "\"");
  }
  WindTable t;
  TableShape& shape = t.shape;
  const Json& sectors = member(j, "the table", "sectors");
  if (!sectors.is_number_integer() || !isSectorCount(sectors.get<std::int32_t>())) {
    fail("sectors", "not 4, 8, 12, 16 or 36");
  }
  shape.sectors = sectors.get<std::int32_t>();
  shape.split = named<Split>(member(j, "the table", "split"), "split", splitNamed);
  shape.units = named<SpeedUnit>(member(j, "the table", "units"), "units", unitByName);
  shape.by = named<PanelBy>(member(j, "the table", "by"), "by", panelByNamed);
  // The one optional member: when it is there it must be true, so an explicit false is refused,
  // not taken as absent.
  if (const auto relative = j.find("relative"); relative != j.end()) {
    if (!relative->is_boolean() || !relative->get<bool>()) fail("relative", "not true");
    shape.relative = true;
  }
  t.resolution = named<DirectionResolution>(member(j, "the table", "direction_resolution"),
                                            "direction_resolution", directionResolutionNamed);
  const Json& limits = arrayOf(member(j, "the table", "classes"), "classes", 0);
  if (limits.size() > kMaxClassLimits) {
    fail("classes", "more than " + std::to_string(kMaxClassLimits) + " limits");
  }
  std::vector<Speed> classLimits;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const std::string where = "classes[" + std::to_string(i) + "]";
    const Speed limit = speedOf(limits[i], shape.units, where);
    // Strictly increasing limits, so that no class is empty of speeds and none is named twice.
    if (limit.count == 0 ||
        (!classLimits.empty() && compareSpeeds(limit, classLimits.back()) <= 0)) {
      fail(where, "the limits must be above 0 and increase");
    }
    classLimits.push_back(limit);
  }
  shape.classes = SpeedClasses(std::move(classLimits));
  const std::size_t classes = shape.classes.count();

  for (const Json& s : arrayOf(member(j, "the table", "stations"), "stations", 0)) {
    // The range is tested in 64 bits before the number is read as 32 bits. Strict ascent also
    // refuses a station listed twice.
    if (!s.is_number_integer() || s.get<std::int64_t>() < 0 || s.get<std::int64_t>() > 99999 ||
        (!t.stations.empty() && s.get<std::int32_t>() <= t.stations.back())) {
      fail("stations", "not ascending station numbers of 0 to 99999");
    }
    t.stations.push_back(s.get<std::int32_t>());
  }
  for (const Json& s : arrayOf(member(j, "the table", "sources"), "sources", 0)) {
    t.sources.push_back(nameText(s, "sources"));
  }
  t.firstHour = hourOf(member(j, "the table", "first_hour"), "first_hour");
  t.lastHour = hourOf(member(j, "the table", "last_hour"), "last_hour");
  const Json& selection = member(j, "the table", "selection");
  // A null selection leaves the table's selection unset, which differs from an object whose
  // members are all null: that one sets a selection without limits.
  if (!selection.is_null()) {
    if (!selection.is_object()) fail("selection", "not an object or null");
    TableSelection s;
    s.hours.years =
        windowOf(member(selection, "selection", "years"), "selection.years", parseYears);
    s.hours.months =
        windowOf(member(selection, "selection", "months"), "selection.months", parseMonths);
    s.hours.hours =
        windowOf(member(selection, "selection", "hours"), "selection.hours", parseHours);
    const Json& calm = member(selection, "selection", "calm_below");
    // Read in the table's units, which must therefore be known by now.
    if (!calm.is_null()) s.calmBelow = speedOf(calm, shape.units, "selection.calm_below");
    const Json& station = member(selection, "selection", "station");
    if (!station.is_null()) {
      if (!station.is_number_integer() || station.get<std::int64_t>() < 0 ||
          station.get<std::int64_t>() > 99999) {
        fail("selection.station", "not a station number");
      }
      s.station = station.get<std::int32_t>();
    }
    t.selection = s;
  }
  const Json& maxSpeed = member(j, "the table", "max_speed");
  if (!maxSpeed.is_null()) {
    if (!maxSpeed.is_object()) fail("max_speed", "not an object or null");
    // The highest speed carries a unit of its own, which may differ from the table's, and whole
    // numbers for count and per, so no decimal has to be read back.
    const SpeedUnit unit =
        named<SpeedUnit>(member(maxSpeed, "max_speed", "unit"), "max_speed.unit", unitByName);
    const std::int64_t count =
        wholeCount(member(maxSpeed, "max_speed", "count"), "max_speed.count");
    const std::int64_t per = wholeCount(member(maxSpeed, "max_speed", "per"), "max_speed.per");
    if (count > kMaxSpeedCount || per < 1 || per > kMaxSpeedPer) {
      fail("max_speed", "count or per out of range");
    }
    t.maxSpeed = Speed{count, per, unit};
  }

  const Json& panels = arrayOf(member(j, "the table", "panels"), "panels", 0);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const std::string where = "panels[" + std::to_string(i) + "]";
    const Json& pj = panels[i];
    if (!pj.is_object()) fail(where, "not an object");
    PanelCounts p;
    p.key = nameText(member(pj, where, "key"), where + ".key");
    if (!isPanelKey(shape.by, p.key))
      fail(where + ".key", "not a panel of by " + std::string(nameOf(shape.by)));
    // Keys must be unique within the table; their order is not checked.
    for (const PanelCounts& q : t.panels) {
      if (q.key == p.key) fail(where + ".key", "the panel " + p.key + " twice");
    }
    const Json& counts =
        arrayOf(member(pj, where, "counts"), where + ".counts", std::size_t(shape.sectors));
    for (std::size_t s = 0; s < counts.size(); ++s) {
      const std::string row = where + ".counts[" + std::to_string(s) + "]";
      const Json& cells = arrayOf(counts[s], row, classes);
      for (std::size_t k = 0; k < classes; ++k) {
        // Cells are appended sector by sector, so sector s and class k stand at s * classes + k:
        // with 5 classes, sector 2 and class 3 are at 13. The exact list lengths required above
        // keep that true.
        p.eighths.push_back(eighthsOf(cells[k], row + "[" + std::to_string(k) + "]"));
      }
    }
    p.calm = wholeCount(member(pj, where, "calm"), where + ".calm");
    p.variable = wholeCount(member(pj, where, "variable"), where + ".variable");
    p.missing = wholeCount(member(pj, where, "missing"), where + ".missing");
    p.inconsistent = wholeCount(member(pj, where, "inconsistent"), where + ".inconsistent");
    std::int64_t variable = 0;
    const Json& byClass =
        arrayOf(member(pj, where, "variable_by_class"), where + ".variable_by_class", classes);
    for (const Json& v : byClass) {
      p.variableByClass.push_back(wholeCount(v, where + ".variable_by_class"));
      variable += p.variableByClass.back();
    }
    // The total and its split by class are both stored, so they must agree.
    if (variable != p.variable) fail(where + ".variable_by_class", "does not add up to variable");
    // Single cells may hold parts of an hour, but the directional cells of a panel must add up to
    // whole hours: 0.5 and 0.5 pass, 0.5 alone does not. The stated hours are then compared in
    // eighths with the sum of all counts.
    if (p.directionalEighths() % kEighths != 0 || p.hoursEighths() > kMaxCount * kEighths ||
        eighthsOf(member(pj, where, "hours"), where + ".hours") != p.hoursEighths()) {
      fail(where + ".hours", "not the sum of the counts, calm, variable, missing and inconsistent");
    }
    t.panels.push_back(std::move(p));
  }
  return t;
}

}  // namespace

std::variant<WindTable, std::string> readTableJson(std::string_view text) {
  try {
    return tableOf(Json::parse(text.begin(), text.end()));
  } catch (const Json::parse_error& e) {
    // This handler stands before the one for Json::exception, the base class, which would
    // otherwise take parse errors too.
    std::string what = e.what();
    // The library puts a bracketed tag with "parse_error" before its text. The search, with a
    // space, passes over the tag, and the message starts at the words; without them it is kept
    // whole.
    const std::size_t at = what.find("parse error");
    return at == std::string::npos ? what : what.substr(at);
  } catch (const Invalid& e) {
    return e.message;
  } catch (const Json::exception& e) {
    // Other errors of the library, such as a refused conversion, come back with their text
    // unchanged.
    return e.what();
  }
}

}  // namespace windclim
