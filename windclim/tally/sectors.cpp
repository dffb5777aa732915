/*
 * Divides the circle into equal sectors, the first centred on north, and works out how ten-degree
 * codes fall into them. The constructor fills the share tables once, in whole eighths, so that
 * counts stay exact integers. sectorOfDegrees() is the rule for a single direction; the
 * constructor uses it for undivided codes and unevenCodesWarning() to count the codes of each
 * sector.
 */
#include "windclim/tally/sectors.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "windclim/tally/text_list.h"

namespace windclim {
namespace {

// Positions in 1/80 of a degree: every sector edge of every sector count
// (an odd multiple of 180/n degrees) is whole there, and so are the code
// intervals (800 units), an eighth of which is 100 units.
constexpr std::int64_t kUnitsPerDegree = 80;
constexpr std::int64_t kUnitsPerEighth = 10 * kUnitsPerDegree / kEighths;

constexpr std::array<std::string_view, 16> kCompass{"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                                    "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                                    "W",  "WNW", "NW", "NNW"};

}  // namespace

bool isSectorCount(std::int32_t sectors) {
  return std::find(kSectorCounts.begin(), kSectorCounts.end(), sectors) != kSectorCounts.end();
}

std::string_view nameOf(Split split) {
  return split == Split::Proportional ? "proportional" : "none";
}

std::optional<Split> splitNamed(std::string_view name) {
  if (name == "proportional") return Split::Proportional;
  if (name == "none") return Split::None;
  return std::nullopt;
}

// The count must divide the circle of 28800 units exactly, as 16 does with a width of 1800. Codes
// index their table directly, which leaves entry 0 without shares.
SectorLayout::SectorLayout(std::int32_t sectors, Split split) : count_(sectors), split_(split) {
  const std::int64_t circle = 360 * kUnitsPerDegree;
  const std::int64_t width = circle / count_;
  for (std::int32_t s = 0; s < count_; ++s) {
    wholeShares_[static_cast<std::size_t>(s)] = {s, kEighths};
  }
  for (std::int32_t code = 1; code <= 36; ++code) {
    std::vector<CodeShare>& shares = codeShares_[static_cast<std::size_t>(code)];
    if (split == Split::None) {
      shares.push_back({sectorOfDegrees(code * 10), kEighths});
      continue;
    }
    // The interval [10c - 5, 10c + 5) against each sector [centre - w/2, centre + w/2),
    // on the circle shifted so that both are positive.
    const std::int64_t low = (std::int64_t{code} * 10 - 5) * kUnitsPerDegree;
    const std::int64_t high = low + 10 * kUnitsPerDegree;
    for (std::int32_t s = 0; s < count_; ++s) {
      // The second turn catches codes next to north from below. Code 36 spans 28400 to 29200 and
      // meets sector 0 only once that is moved on by a full circle.
      for (const std::int64_t turn : {std::int64_t{0}, circle}) {
        const std::int64_t from = s * width - width / 2 + turn;
        const std::int64_t to = from + width;
        const std::int64_t overlap = std::min(high, to) - std::max(low, from);
        if (overlap > 0) shares.push_back({s, overlap / kUnitsPerEighth});
      }
    }
  }
}

std::int32_t SectorLayout::sectorOfDegrees(std::int32_t degrees) const {
  // floor((d + w/2) / w) mod n, with w = 360/n: in halves of a sector width.
  const std::int64_t halves = (std::int64_t{degrees} * 2 * count_ + 360) / 720;
  return static_cast<std::int32_t>(halves % count_);
}

double SectorLayout::fromDegrees(std::int32_t sector) const {
  const double from = (sector - 0.5) * 360.0 / count_;
  // Sector 0 begins west of north: with 8 sectors, -22.5 becomes 337.5.
  return from < 0 ? from + 360.0 : from;
}

double SectorLayout::toDegrees(std::int32_t sector) const {
  return (sector + 0.5) * 360.0 / count_;
}

std::string SectorLayout::nameOf(std::int32_t sector) const {
  if (count_ == 4 || count_ == 8 || count_ == 16) {
    // Steps through the 16 points: sector 3 of 8 is entry 6, "SE".
    return std::string(kCompass[static_cast<std::size_t>(sector * (16 / count_))]);
  }
  char text[8];
  // North is written 360, not 000; sector 1 of 12 is "030".
  std::snprintf(text, sizeof text, "%03d", sector == 0 ? 360 : sector * 360 / count_);
  return text;
}

std::string SectorLayout::unevenCodesWarning() const {
  std::vector<int> codes(static_cast<std::size_t>(count_), 0);
  for (std::int32_t code = 1; code <= 36; ++code) ++codes[std::size_t(sectorOfDegrees(code * 10))];
  // Groups sectors by how many codes they get; a single group means an even division and no
  // warning. With 16 sectors N, E, S and W get 3 codes and the other twelve get 2.
  std::map<int, std::vector<std::string>> byCount;
  for (std::int32_t s = 0; s < count_; ++s) byCount[codes[std::size_t(s)]].push_back(nameOf(s));
  if (byCount.size() < 2) return {};
  std::string text = "--split none with " + std::to_string(count_) +
                     " sectors: the ten-degree codes do not divide evenly;";
  // Runs backwards to name the sectors with the most codes first.
  for (auto it = byCount.rbegin(); it != byCount.rend(); ++it) {
    std::string names;
    for (const std::string& n : it->second) appendItem(names, n, ",");
    text += " " + names + " get " + std::to_string(it->first) + " codes each;";
  }
  // Replaces the semicolon left by the last group.
  text.back() = '.';
  return text;
}

}  // namespace windclim
