/*
 * Parses the text of a sector-wise wind climate file and turns the result into a wind table.
 * readTabFile runs fileOf, which takes the lines in order, counts them for its messages and throws
 * at the first fault. tableOfTabFile then multiplies sector shares by bin shares, relying on the
 * list sizes and the increasing edges that fileOf has checked. hasTabFileShape is a separate,
 * looser test that looks at three lines and gives no reason when it says no.
 */
#include "windclim/inputs/tab_file_reader.h"

#include <cstdlib>
#include <vector>

#include "windclim/tally/text_list.h"

namespace windclim {
namespace {

// Thrown from any depth of the parsing and turned into the returned message by readTabFile.
struct Invalid {
  std::string message;
};

using Tokens = std::vector<std::string_view>;

// No wind is faster; the edge stays a speed when written with two decimals.
constexpr Speed kMaxUpperEdge{10000, 1, SpeedUnit::MetresPerSecond};

// The tokens are views into the line, so its text must outlive them. A CR counts as a blank, so a
// CR LF line end adds no token.
Tokens tokensOf(std::string_view line) {
  Tokens tokens;
  constexpr const char* blanks = " \t\r";
  for (std::size_t at = line.find_first_not_of(blanks); at != std::string_view::npos;) {
    const std::size_t end = line.find_first_of(blanks, at);
    tokens.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    at = end == std::string_view::npos ? end : line.find_first_not_of(blanks, end);
  }
  return tokens;
}

// "-12.5", "3", ".5": an optional sign, digits with at most one point.
bool isNumber(std::string_view token) {
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
  bool digit = false, point = false;
  for (const char c : token) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// True for a line without tokens, so callers test the number of tokens as well.
bool allNumbers(const Tokens& tokens) {
  for (const std::string_view t : tokens) {
    if (!isNumber(t)) return false;
  }
  return true;
}

// The next line of `text` from `at` (without its line end), or none at the end.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t& at) {
  // A line end that closes the text starts no further line, while an empty line in the middle
  // comes back as an empty view.
  if (at >= text.size()) return std::nullopt;
  const std::size_t end = text.find('\n', at);
  const std::string_view line =
      text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  at = end == std::string_view::npos ? text.size() : end + 1;
  return line;
}

// A number of 0 to `most` units of 10^-decimals, written with at most that many decimals.
std::int64_t unitsOf(std::string_view token, int decimals, std::int64_t most, long line,
                     const char* what) {
  const auto bad = [&]() {
    throw Invalid{"line " + std::to_string(line) + ": " + std::string(token) + ": " + what};
  };
  // isNumber comes first because it refuses an empty token, which leaves token[0] there to look
  // at.
  if (!isNumber(token) || token[0] == '-' || token[0] == '+') bad();
  const std::size_t point = token.find('.');
  const std::string_view whole = token.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : token.substr(point + 1);
  // Nine whole digits at most keep the units far inside 64 bits before they are compared with
  // `most`.
  if (fraction.size() > std::size_t(decimals) || whole.size() > 9) bad();
  std::int64_t units = 0;
  for (const char c : whole) units = units * 10 + (c - '0');
  for (int d = 0; d < decimals; ++d) {
    // Decimals not written count as zeros: with two decimals, "12.5" goes from 12 to 125 to 1250.
    units = units * 10 + (std::size_t(d) < fraction.size() ? fraction[std::size_t(d)] - '0' : 0);
  }
  if (units > most) bad();
  return units;
}

TabFile fileOf(std::string_view text) {
  TabFile file;
  std::size_t at = 0;
  long number = 0;
  const auto line = [&]() -> std::string_view {
    // Counted before the read, so that a file that ends early is reported at the line it lacks.
    ++number;
    const auto next = nextLine(text, at);
    if (!next) throw Invalid{"line " + std::to_string(number) + ": the file ends"};
    return *next;
  };
  std::string_view title = line();
  // A title never ends in a CR: that is the line end of a CR LF file.
  while (!title.empty() && title.back() == '\r') title.remove_suffix(1);
  file.header.title = title;
  const Tokens place = tokensOf(line());
  if (place.size() != 3 || !allNumbers(place)) {
    throw Invalid{"line 2: not the latitude, longitude and height"};
  }
  // The three are checked to be numbers but kept as text, just as the file writes them.
  file.header.latitude = place[0];
  file.header.longitude = place[1];
  file.header.height = place[2];
  const Tokens form = tokensOf(line());
  if (form.size() != 3 || !allNumbers(form)) {
    throw Invalid{"line 3: not the sector count, speed factor and direction offset"};
  }
  const std::int64_t sectors = unitsOf(form[0], 0, 360, 3, "not a count of sectors");
  if (!isSectorCount(std::int32_t(sectors))) {
    throw Invalid{"line 3: " + std::to_string(sectors) +
                  " sectors: windclim reads 4, 8, 12, 16 or 36"};
  }
  // Compared as values, so "1", "1.0" and "1.00" are all a factor of 1.
  if (std::strtod(std::string(form[1]).c_str(), nullptr) != 1.0 ||
      std::strtod(std::string(form[2]).c_str(), nullptr) != 0.0) {
    throw Invalid{"line 3: speed factor " + std::string(form[1]) + " and direction offset " +
                  std::string(form[2]) + ": windclim reads a factor of 1 and an offset of 0"};
  }
  TabFrequencies& f = file.frequencies;
  f.sectors = std::int32_t(sectors);
  const Tokens shares = tokensOf(line());
  if (shares.size() != std::size_t(sectors)) {
    throw Invalid{"line 4: not " + std::to_string(sectors) + " sector frequencies"};
  }
  for (const std::string_view t : shares) {
    f.sectorHundredths.push_back(
        unitsOf(t, 2, 10000, 4, "not a percent of 0 to 100, two decimals"));
  }
  while (const auto next = nextLine(text, at)) {
    ++number;
    const Tokens row = tokensOf(*next);
    // A lone Ctrl-Z, the end-of-file mark of DOS texts, is skipped like a blank line. Both still
    // count in the line number.
    if (row.empty() || (row.size() == 1 && row[0] == "\x1a")) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (row.size() != std::size_t(sectors) + 1) {
      throw Invalid{where + "not an upper edge and " + std::to_string(sectors) + " per mille"};
    }
    const std::optional<Speed> edge = parseSpeed(row[0], SpeedUnit::MetresPerSecond);
    // Edges must rise strictly, because each bin starts at the edge before it. An edge of 0 would
    // leave the first bin, which starts at 0, without width.
    if (!edge || edge->count == 0 || compareSpeeds(*edge, kMaxUpperEdge) > 0 ||
        (!f.upperEdges.empty() && compareSpeeds(*edge, f.upperEdges.back()) <= 0)) {
      throw Invalid{where + std::string(row[0]) +
                    ": not an upper edge in m/s above the one before, at most 10000, at most "
                    "six decimals"};
    }
    if (f.upperEdges.size() == kMaxClassLimits) {
      throw Invalid{where + "more than " + std::to_string(kMaxClassLimits) + " speed bins"};
    }
    f.upperEdges.push_back(*edge);
    for (std::size_t s = 1; s < row.size(); ++s) {
      // Stored bin after bin, one value for each sector, so bin b of sector s stands at b *
      // sectors + s, where tableOfTabFile looks for it.
      f.perMilleTenths.push_back(
          unitsOf(row[s], 1, 10000, number, "not a per mille of 0 to 1000, one decimal"));
    }
  }
  // tableOfTabFile takes the last edge without asking whether there is one, so a file without bins
  // has to stop here.
  if (f.upperEdges.empty()) throw Invalid{"line " + std::to_string(number) + ": no speed bins"};
  return file;
}

}  // namespace

bool hasTabFileShape(std::string_view afterFirstLine) {
  std::size_t at = 0;
  std::vector<Tokens> lines;
  for (int i = 0; i < 3; ++i) {
    const auto line = nextLine(afterFirstLine, at);
    if (!line) return false;
    lines.push_back(tokensOf(*line));
    if (!allNumbers(lines.back())) return false;
  }
  if (lines[0].size() != 3 || lines[1].size() != 3) return false;
  const std::string_view count = lines[1][0];
  // At most three digits and nothing else, so atoi cannot overflow, and "12.0" or "+12" is no
  // count. Whether windclim reads that many sectors is left to readTabFile.
  if (count.size() > 3 || count.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  return lines[2].size() == std::size_t(std::atoi(std::string(count).c_str()));
}

std::variant<TabFile, std::string> readTabFile(std::string_view text) {
  try {
    return fileOf(text);
  } catch (const Invalid& e) {
    return e.message;
  }
}

std::variant<WindTable, std::string> tableOfTabFile(const TabFile& file, const std::string& source,
                                                    const std::optional<WantedClasses>& wanted) {
  const TabFrequencies& f = file.frequencies;
  WindTable t;
  t.shape.sectors = f.sectors;
  t.shape.relative = true;
  t.shape.classes = SpeedClasses(f.upperEdges);
  if (wanted) {
    for (const Speed& limit : wanted->classes.limits()) {
      // A limit above the last edge is accepted although it is no edge: no bin reaches that far,
      // so it cuts none in two.
      bool edge = compareSpeeds(limit, f.upperEdges.back()) > 0;
      for (const Speed& e : f.upperEdges) edge = edge || compareSpeeds(limit, e) == 0;
      if (!edge) {
        return "--classes " + decimalText(limit) + " " + std::string(nameOf(wanted->units)) +
               ": not an upper edge of the file's speed bins (" + decimalText(f.upperEdges[0]) +
               (f.upperEdges.size() > 1 ? ", " + decimalText(f.upperEdges[1]) + ", ..." : "") +
               " m/s)";
      }
    }
    t.shape.classes = wanted->classes;
    t.shape.units = wanted->units;
  }
  t.selection = TableSelection{};
  t.sources = {source};
  t.resolution = DirectionResolution::Degrees;
  const std::size_t classes = t.shape.classes.count();
  PanelCounts p;
  p.key = "all";
  p.eighths.assign(std::size_t(f.sectors) * classes, 0);
  p.variableByClass.assign(classes, 0);
  for (std::size_t b = 0; b < f.upperEdges.size(); ++b) {
    const Speed lower = b == 0 ? Speed{} : f.upperEdges[b - 1];
    // A bin goes whole to the class that holds its lower edge. With edges 1, 2 and 3 and the one
    // limit 2, the bins from 0 and from 1 fall in the first class and the bin from 2 in the
    // second.
    const std::size_t k = t.shape.classes.classOf(lower);
    for (std::int32_t s = 0; s < f.sectors; ++s) {
      // Added, not assigned, since several bins can share a class. A sector of 25.00 % (2500) with
      // 100.0 per mille in the bin (1000) adds 2,500,000 of the 10^8, scaled by kEighths because
      // panels count in eighths.
      p.eighths[std::size_t(s) * classes + k] +=
          f.sectorHundredths[std::size_t(s)] *
          f.perMilleTenths[b * std::size_t(f.sectors) + std::size_t(s)] * kEighths;
    }
  }
  t.panels.push_back(std::move(p));
  return t;
}

}  // namespace windclim
