/*
 * Adds wind tables of equal shape into one. mergeTables() copies the first table and folds the
 * others into it in turn, letting addTable() run only after shapeDifference() has found nothing.
 * That order matters, because cells are added by index and a differing number of sectors or
 * classes would pair the wrong cells or read past the end.
 */
#include "windclim/tally/merge.h"

#include <algorithm>
#include <cstdlib>

#include "windclim/tally/text_list.h"

namespace windclim {
namespace {

std::string limitsText(const SpeedClasses& classes) {
  std::string text;
  for (const Speed& limit : classes.limits()) appendItem(text, decimalText(limit), ",");
  return text;
}

// Sizes both arrays from the shape, so that addPanel() can add to them by index: 16 sectors of 6
// classes make 96 zero cells.
PanelCounts emptyPanel(const std::string& key, const TableShape& shape) {
  PanelCounts p;
  p.key = key;
  p.eighths.assign(std::size_t(shape.sectors) * shape.classes.count(), 0);
  p.variableByClass.assign(shape.classes.count(), 0);
  return p;
}

// The loops run over the cells of `into`, so `more` must have at least as many. The key is left
// alone.
void addPanel(PanelCounts& into, const PanelCounts& more) {
  for (std::size_t i = 0; i < into.eighths.size(); ++i) into.eighths[i] += more.eighths[i];
  for (std::size_t i = 0; i < into.variableByClass.size(); ++i) {
    into.variableByClass[i] += more.variableByClass[i];
  }
  into.calm += more.calm;
  into.variable += more.variable;
  into.missing += more.missing;
  into.inconsistent += more.inconsistent;
}

}  // namespace

// Tests run in a fixed order and the first mismatch is returned, such as "sectors 16 and 36"; an
// empty result is what allows a merge.
std::string shapeDifference(const TableShape& a, const TableShape& b) {
  if (a.sectors != b.sectors) {
    return "sectors " + std::to_string(a.sectors) + " and " + std::to_string(b.sectors);
  }
  if (a.split != b.split) {
    return "split " + std::string(nameOf(a.split)) + " and " + std::string(nameOf(b.split));
  }
  if (a.units != b.units) {
    return "units " + std::string(nameOf(a.units)) + " and " + std::string(nameOf(b.units));
  }
  if (!(a.classes == b.classes)) {
    return "classes " + limitsText(a.classes) + " and " + limitsText(b.classes);
  }
  if (a.by != b.by) {
    return "by " + std::string(nameOf(a.by)) + " and " + std::string(nameOf(b.by));
  }
  if (a.relative != b.relative) {
    const auto counts = [](bool relative) { return relative ? "frequencies" : "hours"; };
    return std::string("counts of ") + counts(a.relative) + " and of " + counts(b.relative);
  }
  return {};
}

void addTable(WindTable& into, const WindTable& more) {
  // The sample of the one table says nothing of the other's hours.
  into.samples.clear();
  // A selection is kept only while both tables carry the same one. Once dropped it stays dropped,
  // since later tables cannot bring it back.
  if (into.selection && !(more.selection && *into.selection == *more.selection)) {
    into.selection.reset();
  }
  for (const std::int32_t station : more.stations) {
    // The binary search needs the stations in ascending order; inserting at the found place keeps
    // them so, without duplicates: 5 added to {3, 7} gives {3, 5, 7}.
    const auto at = std::lower_bound(into.stations.begin(), into.stations.end(), station);
    if (at == into.stations.end() || *at != station) into.stations.insert(at, station);
  }
  into.sources.insert(into.sources.end(), more.sources.begin(), more.sources.end());
  if (more.firstHour &&
      (!into.firstHour || more.firstHour->ordinal() < into.firstHour->ordinal())) {
    into.firstHour = more.firstHour;
  }
  if (more.lastHour && (!into.lastHour || more.lastHour->ordinal() > into.lastHour->ordinal())) {
    into.lastHour = more.lastHour;
  }
  into.resolution = combined(into.resolution, more.resolution);
  if (more.maxSpeed && (!into.maxSpeed || compareSpeeds(*more.maxSpeed, *into.maxSpeed) > 0)) {
    into.maxSpeed = more.maxSpeed;
  }

  if (into.shape.by == PanelBy::Year) {
    // Every year from the earliest to the latest of both.
    std::vector<PanelCounts> panels;
    auto yearOf = [](const PanelCounts& p) { return std::atoi(p.key.c_str()); };
    // high below low marks that no panel has been seen, and the first panel sets both. If neither
    // table has panels, the loop over the years makes none.
    std::int32_t low = 0, high = -1;
    for (const WindTable* t : {static_cast<const WindTable*>(&into), &more}) {
      for (const PanelCounts& p : t->panels) {
        if (high < low) low = high = yearOf(p);
        low = std::min(low, yearOf(p));
        high = std::max(high, yearOf(p));
      }
    }
    // Tables of 1988 and 1991 give four panels, those of 1989 and 1990 empty.
    for (std::int32_t y = low; y <= high; ++y) {
      panels.push_back(emptyPanel(keyOf(PanelBy::Year, y), into.shape));
    }
    for (const WindTable* t : {static_cast<const WindTable*>(&into), &more}) {
      // A year's place is its distance from the earliest: 1991 goes to index 3 when low is 1988.
      // The old panels of `into` are still being read here, so they are replaced only afterwards.
      for (const PanelCounts& p : t->panels) addPanel(panels[std::size_t(yearOf(p) - low)], p);
    }
    into.panels = std::move(panels);
    return;
  }
  for (const PanelCounts& p : more.panels) {
    const auto same = std::find_if(into.panels.begin(), into.panels.end(),
                                   [&](const PanelCounts& q) { return q.key == p.key; });
    if (same != into.panels.end()) {
      addPanel(*same, p);
    } else {
      // A key that `into` lacks goes to the end, so its own panels keep their order.
      into.panels.push_back(p);
    }
  }
}

// The shape compared is still that of table 1, as addTable() does not change it. Numbers in the
// message count from 1. A single table comes back as it was, samples included, because addTable()
// never runs.
std::variant<WindTable, std::string> mergeTables(const std::vector<WindTable>& tables) {
  if (tables.empty()) return std::string("no table to merge");
  WindTable merged = tables.front();
  for (std::size_t i = 1; i < tables.size(); ++i) {
    const std::string difference = shapeDifference(merged.shape, tables[i].shape);
    if (!difference.empty()) {
      return "table " + std::to_string(i + 1) + " differs from table 1 in " + difference;
    }
    addTable(merged, tables[i]);
  }
  return merged;
}

}  // namespace windclim
