/*
 * Turns a table of one panel into rounded sector frequencies and a rounded column of speed-bin
 * shares for each sector. tabFrequencies first lays out the upper edges of the bins, then has
 * fromSample or fromClasses fill a BinnedHours, or return a message when the hours do not fit the
 * bins. Calm and variable hours stay apart from the directional ones until the sector totals are
 * known, since those totals decide how they are spread. The arithmetic is in whole eighths up to
 * roundedShares.
 */
#include "windclim/answers/tab_frequencies.h"

#include <algorithm>

#include "windclim/answers/rounded_shares.h"
#include "windclim/tally/sectors.h"

namespace windclim {
namespace {

// The hours of a panel by sector and bin, in eighths: the directional
// ones, and the calm and variable ones still to spread.
struct BinnedHours {
  std::int32_t sectors = 0;
  std::size_t bins = 0;
  std::vector<std::int64_t> directional;  // sector-major: s * bins + b
  std::vector<std::int64_t> spread;       // by bin

  // The bin count has to be final before the call: it is the stride of directional, and every cell
  // is reset to 0.
  void resize(std::int32_t s, std::size_t b) {
    sectors = s;
    bins = b;
    directional.assign(std::size_t(s) * b, 0);
    spread.assign(b, 0);
  }
};

std::string widthText(const Speed& width) {
  return decimalText(width) + " m/s";
}

// 0 to kMaxTabBins: the number of upper edges at or below the speed.
std::size_t binOf(const Speed& speed, const std::vector<Speed>& edges) {
  // The first edge strictly above the speed gives the bin, so a speed on an edge moves up: with
  // edges 0.5, 1.5, 2.5 a speed of 0.4 is in bin 0, 0.5 in bin 1 and 1.5 in bin 2. A speed at or
  // above the last edge returns edges.size(), which is no bin and must be tested for.
  return std::size_t(std::upper_bound(edges.begin(), edges.end(), speed,
                                      [](const Speed& s, const Speed& edge) {
                                        return compareSpeeds(s, edge) < 0;
                                      }) -
                     edges.begin());
}

std::string tooManyBins(const Speed& speed, const Speed& width) {
  return "the largest speed, " + decimalText(speed) + " " + std::string(nameOf(speed.unit)) +
         ", needs more than " + std::to_string(kMaxTabBins) + " bins of " + widthText(width) +
         ": give a wider --bin-width";
}

std::variant<BinnedHours, std::string> fromSample(const WindTable& table, const Speed& width,
                                                  const std::vector<Speed>& edges) {
  const WindSample& sample = table.samples.front();
  const PanelCounts& panel = table.panels.front();
  const SectorLayout layout(table.shape.sectors, table.shape.split);
  // A first pass finds the highest bin in use, because the cells cannot be laid out without it.
  // Starting from 1 keeps a bin for the calm hours when the sample has no winds.
  std::size_t bins = 1;
  for (const SampleWind& w : sample.winds) {
    const std::size_t bin = binOf(w.speed, edges);
    // With 1 m/s bins the last of the 100 edges is 99.5, so a speed of 99.5 already ends here.
    if (bin == edges.size()) return tooManyBins(w.speed, width);
    bins = std::max(bins, bin + 1);
  }
  BinnedHours h;
  h.resize(table.shape.sectors, bins);
  h.spread[0] += panel.calm * kEighths;
  for (const SampleWind& w : sample.winds) {
    const std::size_t bin = binOf(w.speed, edges);
    // Degrees of 0 mark a variable wind: it keeps the bin of its speed but has no sector yet.
    if (w.degrees == 0) {
      h.spread[bin] += w.hours * kEighths;
      continue;
    }
    // A direction on the border of sectors comes back as several shares, and its hours are divided
    // among them by their eighths.
    for (const CodeShare& share : layout.sharesOf(w.degrees, table.resolution)) {
      h.directional[std::size_t(share.sector) * bins + bin] += w.hours * share.eighths;
    }
  }
  return h;
}

std::variant<BinnedHours, std::string> fromClasses(const WindTable& table, const Speed& width,
                                                   const std::vector<Speed>& edges) {
  const TableShape& shape = table.shape;
  const PanelCounts& panel = table.panels.front();
  const std::vector<Speed>& limits = shape.classes.limits();
  const std::size_t classes = shape.classes.count();
  // The limits must equal the edges one by one from the first. The size test comes first so that
  // edges[k] stays in range; fewer limits than edges are fine.
  bool asBins = limits.size() <= edges.size();
  for (std::size_t k = 0; asBins && k < limits.size(); ++k) {
    asBins = compareSpeeds(limits[k], edges[k]) == 0;
  }
  if (!asBins) {
    return "the table has no sample of exact winds, and its speed classes are not bins of " +
           widthText(width) + ": count the observations themselves, or count with --units m/s " +
           "--classes at the bins' upper edges (" + decimalText(edges[0]) + "," +
           decimalText(edges[1]) + "," + decimalText(edges[2]) + ",...)";
  }
  // Hours of class k over all sectors plus the variable ones, in eighths. Calm hours are not in
  // it, so a class with calms alone counts as empty here.
  const auto classHours = [&](std::size_t k) {
    std::int64_t n = panel.variableByClass[k] * kEighths;
    for (std::int32_t s = 0; s < shape.sectors; ++s) {
      n += panel.eighths[std::size_t(s) * classes + k];
    }
    return n;
  };
  // Start with the closed classes alone; the open last class joins below if it holds hours and
  // they fit in one bin.
  std::size_t bins = limits.size();
  const std::size_t open = classes - 1;
  if (classHours(open) > 0) {
    // The open class is one more bin only when no speed counted reaches its edge.
    if (open == edges.size() || !table.maxSpeed ||
        compareSpeeds(*table.maxSpeed, edges[open]) >= 0) {
      return "the table's last class, at or above " + decimalText(limits.back()) +
             " m/s, is open and holds speeds up to " +
             (table.maxSpeed
                  ? decimalText(*table.maxSpeed) + " " + std::string(nameOf(table.maxSpeed->unit))
                  : std::string("an unknown speed")) +
             ": count with classes up to the bin of the largest speed";
    }
    // With limits 0.5, 1.5, 2.5 and a largest speed of 3.2, the open class is the bin from 2.5 to
    // 3.5 and there are 4 bins. A largest speed of 3.5 would belong to the next bin and was turned
    // down above.
    bins = classes;
  } else if (table.maxSpeed) {
    // Drop empty bins above the largest speed: with limits up to 5.5 and a largest speed of 3.2,
    // bin 3 is the last used and 4 of the 6 closed classes remain. The loop raises the number
    // again for a higher class that holds hours, so none are lost.
    std::size_t used = binOf(*table.maxSpeed, edges) + 1;
    for (std::size_t k = 0; k < limits.size(); ++k) {
      if (classHours(k) > 0) used = std::max(used, k + 1);
    }
    bins = std::min(bins, used);
  }
  // A table without limits and with an empty open class would have no bin, yet the calm hours
  // below need bin 0.
  bins = std::max<std::size_t>(bins, 1);
  BinnedHours h;
  h.resize(shape.sectors, bins);
  h.spread[0] += panel.calm * kEighths;
  for (std::size_t k = 0; k < bins && k < classes; ++k) {
    h.spread[k] += panel.variableByClass[k] * kEighths;
    for (std::int32_t s = 0; s < shape.sectors; ++s) {
      // The strides differ: the table's cells are laid out by all its classes, these by the bins
      // kept.
      h.directional[std::size_t(s) * bins + k] = panel.eighths[std::size_t(s) * classes + k];
    }
  }
  return h;
}

}  // namespace

Speed binUpperEdge(const Speed& width, std::size_t bin) {
  // Whole numbers keep the edge exact, which the equality test against class limits relies on: for
  // a width of 1/1, bin 0 gives 5/10 = 0.5 and bin 2 gives 25/10 = 2.5.
  return Speed{std::int64_t(2 * bin + 1) * width.count * 5, width.per * 10,
               SpeedUnit::MetresPerSecond};
}

std::variant<TabOutcome, std::string> tabFrequencies(const WindTable& table, const Speed& width) {
  // Both ways of filling the bins read the front panel alone, so the table must have exactly one.
  if (table.panels.size() != 1) {
    return "a frequency file holds one panel; the table has " +
           std::to_string(table.panels.size()) + " (by " + std::string(nameOf(table.shape.by)) +
           ")";
  }
  std::vector<Speed> edges;
  for (std::size_t b = 0; b < kMaxTabBins; ++b) edges.push_back(binUpperEdge(width, b));
  TabOutcome outcome;
  outcome.fromSample = !table.samples.empty();
  auto binned =
      outcome.fromSample ? fromSample(table, width, edges) : fromClasses(table, width, edges);
  if (auto* message = std::get_if<std::string>(&binned)) return std::move(*message);
  const BinnedHours& h = std::get<BinnedHours>(binned);

  // Ds of each sector and their sum D, in the wider type because they are multiplied with other
  // counts below.
  std::vector<WideCount> bySector(std::size_t(h.sectors), 0);
  WideCount directional = 0;
  for (std::int32_t s = 0; s < h.sectors; ++s) {
    for (std::size_t b = 0; b < h.bins; ++b)
      bySector[std::size_t(s)] += h.directional[std::size_t(s) * h.bins + b];
    directional += bySector[std::size_t(s)];
  }
  // With D = 0 there are no proportions by which to spread the calm and variable hours.
  if (directional == 0) return std::string("no directional hours: the sectors have no frequencies");

  TabFrequencies& f = outcome.frequencies;
  f.sectors = h.sectors;
  f.sectorHundredths = roundedShares(bySector, 10000);
  f.upperEdges.assign(edges.begin(), edges.begin() + std::ptrdiff_t(h.bins));
  f.perMilleTenths.assign(h.bins * std::size_t(h.sectors), 0);
  for (std::int32_t s = 0; s < h.sectors; ++s) {
    // Bin b of sector s: its directional hours and its share of the spread ones,
    // n * D + spread * Ds over Ds * (D + spread), the denominator common to the column.
    std::vector<WideCount> parts;
    for (std::size_t b = 0; b < h.bins; ++b) {
      // Example: D = 80, Ds = 20, the sector's bins hold 8 and 12, the spread ones 40 and 0. The
      // parts are 8 * 80 + 40 * 20 = 1440 and 12 * 80 + 0 = 960, together 2400 = 20 * (80 + 40),
      // so the column becomes 600.0 and 400.0 per mille.
      parts.push_back(WideCount(h.directional[std::size_t(s) * h.bins + b]) * directional +
                      WideCount(h.spread[b]) * bySector[std::size_t(s)]);
    }
    // A sector without hours has parts of 0: a column of zeros.
    const std::vector<std::int64_t> column = roundedShares(parts, 10000);
    for (std::size_t b = 0; b < h.bins; ++b) {
      // The result is laid out bin by bin with the sectors side by side, the transpose of
      // BinnedHours.
      f.perMilleTenths[b * std::size_t(h.sectors) + std::size_t(s)] = column[b];
    }
  }
  return outcome;
}

}  // namespace windclim
