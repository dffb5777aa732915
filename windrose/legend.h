// The texts shared by the picture and the tables: class labels in the unit
// chosen, frequencies as the report prints them, the period of the rose and
// what was left out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wfdist/request.h"
#include "windrose/calendar.h"
#include "windrose/scan.h"
#include "windrose/units.h"

namespace windrose {

// The scales of panels: each its own, or one for all.
enum class PanelScale { Own, Shared };

// What a run shows besides its tallies.
struct RoseSetting {
  std::int32_t sectors = 36;
  SpeedUnit unit = MetresPerSecond;
  std::int32_t year = 0;                // of the request, four digits
  std::optional<std::int32_t> century;  // 19 or 20, or by the current year
  std::int32_t currentYear = 2000;
  // The four digits of a card's two-digit year.
  std::int32_t fullYear(std::int32_t twoDigitYear) const {
    return fullYearOf(twoDigitYear, century, currentYear);
  }
  std::optional<HourRange> hours;
  std::optional<CalmLimit> calmBelow;
  PanelKind panels = PanelKind::None;
  PanelScale scale = PanelScale::Own;
};

// A frequency as the report prints it, six decimals, with a 0 before the
// point: 0.25 gives "0.250000", 1 gives "1.000000".
std::string frequencyText(float frequency);

// A speed in the unit, one decimal with a 0 before the point.
std::string speedText(float mps, const SpeedUnit& unit);

// The label of speed class k (1 to N) in plain ASCII: "<1.5", "1.5-3.1",
// ">=10.8", or "all" for a single class.
std::string classLabel(const wfdist::WindRequest& request, std::int32_t k, const SpeedUnit& unit);

// The title of the request without its trailing blanks.
std::string_view titleOf(const wfdist::WindRequest& request);

// The month window as the report names it: "JAN-DEC".
std::string monthWindowText(const wfdist::WindRequest& request);

// "JAN-DEC 1988", with " HOURS 22-04" when some hours only are kept.
std::string periodText(const wfdist::WindRequest& request, const RoseSetting& setting);

// "22-04", hours with two digits.
std::string hoursText(const HourRange& hours);

// The date and hour of a card: "1988-02-27 hour 05".
std::string cardDateText(const CardPlace& place, std::int32_t fullYear);

// The card that names the first one left out: "station 23050, 1988-02-27
// hour 05, line 6".
std::string cardPlaceText(const CardPlace& place, std::int32_t fullYear);

}  // namespace windrose
