// One rose drawn from a table of counts: petals by direction stacked by
// speed class, rings of a scale with their labels, the calm (and variable)
// share in the centre circle and the compass letters, as an SVG group. It
// knows nothing of where the counts come from; the picture around it (its
// heading, its legend, the layout of its panels) is the caller's.
//
// Every frequency is a count divided by the rose's observations, rounded
// once to single precision. A count may be in parts of an observation
// (eighths, when a direction is shared between two petals): it is then
// shown as an exact decimal, 12.5 or 0.375. A petal segment of class k runs from the
// frequency of the counts of classes 1 to k-1 to that of classes 1 to k, so
// its outer edge, like the petal's, is one rounded quotient and never a
// sum of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windrose/rose_geometry.h"

namespace windrose {

// The fill of speed class k (1 to 6) at index k-1, light (slow) to dark
// (fast); each is readable on white (contrast 3:1 or more).
inline constexpr std::array<std::string_view, 6> ClassColours{"#b8860b", "#5d8a1c", "#14866d",
                                                              "#27709b", "#54479c", "#6b1f6b"};

// The contrast ratio of a colour "#rrggbb" on white, 1 to 21.
double contrastOnWhite(std::string_view colour);

// The counts of one petal.
struct PetalCounts {
  double bearing = 0;                // its centre, degrees clockwise from north
  std::string direction;             // its name in data-direction
  std::string codes;                 // its data-codes, none when empty
  std::vector<std::int64_t> counts;  // per speed class, slowest first
  std::int64_t total = 0;            // their sum
};

// The table a rose is drawn from.
struct RoseCounts {
  std::int32_t classCount = 1;      // 1 to ClassColours.size()
  std::vector<PetalCounts> petals;  // clockwise, of equal widths
  std::int64_t calmCount = 0;
  // The winds of no one direction; none when the data cannot tell them.
  std::optional<std::int64_t> variableCount;
  // Every observation: the petals', the calms, the variable winds and any
  // that stand in no petal.
  std::int64_t observationCount = 0;
  // The counts are in parts of an observation: 1 for whole ones, 8 for
  // eighths.
  std::int64_t partsPerObservation = 1;

  float frequency(std::int64_t count) const;
  // A count as an exact decimal: "12", "12.5", "0.375".
  std::string countText(std::int64_t count) const;
  // The longest petal as a frequency (0 with no observation).
  float longest() const;
};

// A rose alone fills the picture; a panel is one of several small ones,
// under a name and its counts. A panel without observations is a frame
// saying so; a rose alone keeps its empty rings and petals.
enum class RoseLook { Alone, Panel };

struct RoseView {
  RoseCounts counts;
  RoseFrame frame;
  RoseLook look = RoseLook::Alone;
  std::string name;   // in data-panel; none when empty
  std::string title;  // above a panel: its name, or more
  // The line under a panel's title; by default its observations and its
  // calm and variable shares, and none for an empty panel.
  std::optional<std::string> countsLine = std::nullopt;
  // What an empty panel's frame says.
  std::string emptyText = "NO OBSERVATIONS";
  // The spokes of the grid, every so many degrees from north: 30 for
  // petals of 10 or 30 degrees, 45 for those of 22.5, 45 or 90.
  std::int32_t spokeDegrees = 30;
};

// The group of class "rose" for one rose on its own scale.
std::string drawRose(const RoseView& rose, const RingScale& scale);

}  // namespace windrose
