// The direction sectors of a table: n sectors of 360/n degrees centred on
// north, numbered clockwise from north (sector 0). A direction on an edge
// belongs to the sector clockwise of it.
//
// A direction reported in ten-degree codes stands for the ten degrees
// around it: code c covers [10c - 5, 10c + 5). Split proportionally, each
// code goes to the sectors its interval overlaps, by the share it has in
// each; with 4, 12 and 36 sectors every edge falls on an interval boundary
// (45, 15 and 5 degrees past a code's centre), so each code lies whole in
// one sector (9, 3 and 1 codes a sector), and only 8 and 16 sectors split
// codes, into quarters and eighths. Without the split a code goes whole to
// the sector of its centre.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace windclim {

inline constexpr std::array<std::int32_t, 5> kSectorCounts{4, 8, 12, 16, 36};
bool isSectorCount(std::int32_t sectors);

enum class Split { Proportional, None };
std::string_view nameOf(Split split);
std::optional<Split> splitNamed(std::string_view name);

// How the directions of the directional hours counted were given: all as
// ten-degree codes, all multiples of ten degrees (some in whole degrees), or
// some not a multiple of ten. Only the first two are split into sectors by
// the ten-degree rule.
enum class DirectionResolution { TenDegreeCodes, MultiplesOfTen, Degrees };

// Every count of a table is a whole number of eighths of an hour.
inline constexpr std::int64_t kEighths = 8;

// A share of one code in one sector.
struct CodeShare {
  std::int32_t sector = 0;
  std::int64_t eighths = 0;  // 1 to 8
};

class SectorLayout {
 public:
  SectorLayout(std::int32_t sectors, Split split);

  std::int32_t count() const { return count_; }
  Split split() const { return split_; }
  // The sector of a direction in whole degrees (0 to 360).
  std::int32_t sectorOfDegrees(std::int32_t degrees) const;
  // Where ten-degree code 1 to 36 goes: one share of 8, or two that add to 8.
  const std::vector<CodeShare>& sharesOfCode(std::int32_t code) const {
    return codeShares_[static_cast<std::size_t>(code)];
  }
  // Where a wind from `degrees` (1 to 360) goes, among directions counted
  // at the resolution given: the shares of its ten-degree code, or all 8
  // eighths to the sector of its degrees once some direction is not a
  // multiple of ten. The count, the answers' points and tab all take it.
  std::span<const CodeShare> sharesOf(std::int32_t degrees, DirectionResolution resolution) const {
    if (resolution == DirectionResolution::Degrees) {
      return {&wholeShares_[static_cast<std::size_t>(sectorOfDegrees(degrees))], 1};
    }
    return sharesOfCode(degrees / 10);
  }
  // The edges of sector s in degrees: from (counterclockwise) and to.
  double fromDegrees(std::int32_t sector) const;
  double toDegrees(std::int32_t sector) const;
  // The name: N, NNE, ... for 4, 8 and 16 sectors; the centre in degrees
  // (030, ..., 360) for 12 and 36.
  std::string nameOf(std::int32_t sector) const;
  // How many codes each sector gets without the split, when that differs
  // from sector to sector (8 and 16 sectors): a warning's text, else empty.
  std::string unevenCodesWarning() const;

 private:
  std::int32_t count_;
  Split split_;
  std::array<std::vector<CodeShare>, 37> codeShares_;
  std::array<CodeShare, 36> wholeShares_;  // all 8 eighths to sector s
};

}  // namespace windclim
