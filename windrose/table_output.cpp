/*
 * Writes a tallied rose as one CSV or JSON string. For the whole window and then for each panel,
 * sectorTableOf turns the tally into a SectorTable, which csvRows prints as rows and jsonTableOf
 * as an object. Both formats derive their frequencies from the same counts at the moment of
 * printing, through SectorTable::frequency, so they agree. The text is put together by hand: the
 * CSV heading and rows must keep the same column order, and the JSON code places its own commas
 * and indents.
 */
#include "windrose/table_output.h"

#include <array>
#include <charconv>
#include <system_error>

#include "windrose/calendar.h"
#include "windrose/sectors.h"

namespace windrose {
namespace {

std::string integer(std::int64_t v) {
  return std::to_string(v);
}

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// float, so 3.6f prints as "3.6".
std::string realText(float v) {
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

// Adds up the class totals and not the sector totals, because the latter leave out observations
// tallied under code 0. Classes count from 1, array entries from 0.
std::int32_t sumOf(const SectorTable& t) {
  std::int32_t sum = 0;
  for (std::int32_t k = 1; k <= t.classCount; ++k)
    sum += t.classTotals[static_cast<std::size_t>(k - 1)];
  return sum;
}

// --- CSV ----------------------------------------------------------------

// A CSV field: quoted when it holds a comma, a quote or a line feed.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  // Quotes inside the field are doubled: a"b becomes "a""b".
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

void csvRows(std::string& out, const std::string& panel, const SectorTable& t) {
  const std::size_t n = static_cast<std::size_t>(t.classCount);
  // Writes one line. With null counts the class cells stay empty but their commas are still
  // written, which keeps the columns aligned with the heading in csvTable: three classes give 3 +
  // 3 + 1 + 3 + 1 = 11 fields in each row.
  auto row = [&](const std::string& direction, const std::string& codes,
                 const std::array<std::int32_t, wfdist::kMaxClassCount>* counts,
                 std::int32_t total) {
    out += csvField(panel) + "," + direction + "," + codes;
    for (std::size_t k = 0; k < n; ++k) out += "," + (counts ? integer((*counts)[k]) : "");
    out += "," + integer(total);
    for (std::size_t k = 0; k < n; ++k) {
      out += "," + (counts ? frequencyText(t.frequency((*counts)[k])) : "");
    }
    out += "," + frequencyText(t.frequency(total)) + "\n";
  };
  for (const Sector& s : t.sectors) {
    row(integer(s.bearing), s.codesText(), &s.counts, s.total);
  }
  row("calm", "", nullptr, t.calmCount);
  row("total", "", &t.classTotals, sumOf(t));
  row("observations", "", nullptr, t.observationCount);
}

// --- JSON ----------------------------------------------------------------

std::string jsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  // The separator goes before every item but the first, so an empty list gives "[]".
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + "]";
}

// The opening brace takes no indent, as it follows a key on the caller's line; indent applies to
// the lines after it, down to the closing brace.
std::string jsonTableOf(const SectorTable& t, const std::string& indent) {
  const std::size_t n = static_cast<std::size_t>(t.classCount);
  // The array has room for kMaxClassCount classes; the entries past classCount are left out here
  // and in the frequencies below.
  auto counts = [&](const std::array<std::int32_t, wfdist::kMaxClassCount>& c) {
    std::vector<std::string> items;
    for (std::size_t k = 0; k < n; ++k) items.push_back(integer(c[k]));
    return jsonArray(items);
  };
  auto frequencies = [&](const std::array<std::int32_t, wfdist::kMaxClassCount>& c) {
    std::vector<std::string> items;
    for (std::size_t k = 0; k < n; ++k) items.push_back(frequencyText(t.frequency(c[k])));
    return jsonArray(items);
  };
  std::string out = "{\n" + indent + "  \"sectors\": [\n";
  for (std::size_t i = 0; i < t.sectors.size(); ++i) {
    const Sector& s = t.sectors[i];
    std::vector<std::string> codes;
    for (const std::int32_t c : s.codes) codes.push_back(integer(c));
    // The comma follows each sector but the last, since JSON allows no trailing comma.
    out += indent + "    {\"direction\": " + integer(s.bearing) +
           ", \"codes\": " + jsonArray(codes) + ", \"counts\": " + counts(s.counts) +
           ", \"total\": " + integer(s.total) + ", \"frequencies\": " + frequencies(s.counts) +
           ", \"frequency\": " + frequencyText(t.frequency(s.total)) + "}" +
           (i + 1 < t.sectors.size() ? "," : "") + "\n";
  }
  out += indent + "  ],\n";
  out += indent + "  \"calm\": {\"count\": " + integer(t.calmCount) +
         ", \"frequency\": " + frequencyText(t.frequency(t.calmCount)) + "},\n";
  out += indent + "  \"totals\": {\"counts\": " + counts(t.classTotals) +
         ", \"total\": " + integer(sumOf(t)) + ", \"frequencies\": " + frequencies(t.classTotals) +
         ", \"frequency\": " + frequencyText(t.frequency(sumOf(t))) + "},\n";
  out += indent + "  \"observations\": " + integer(t.observationCount) + "\n" + indent + "}";
  return out;
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      // Control characters turn into "?" here, so the quote and the backslash are the two
      // characters that need an escape.
      out += (c >= 0x20 && c <= 0x7e) ? c : '?';
    }
  }
  return out + "\"";
}

std::string csvTable(const wfdist::WindRequest& request, const RoseTally& tally,
                     const RoseSetting& setting) {
  std::string out = "panel,direction,codes";
  // One loop makes both sets of headings, but the frequency ones are held back until after "count
  // total". Two classes A and B give count A, count B, count total, frequency A, frequency B,
  // frequency total, the order in which csvRows fills the cells.
  std::string frequencies;
  for (std::int32_t k = 1; k <= request.classCount; ++k) {
    const std::string label =
        classLabel(request, k, setting.unit) + " " + std::string(setting.unit.name);
    out += "," + csvField("count " + label);
    frequencies += "," + csvField("frequency " + label);
  }
  out += ",count total" + frequencies + ",frequency total\n";
  csvRows(out, "window", sectorTableOf(tally.whole, request.classCount, setting.sectors));
  for (const Panel& p : tally.panels) {
    csvRows(out, p.name, sectorTableOf(p.tally, request.classCount, setting.sectors));
  }
  return out;
}

std::string jsonTable(const wfdist::WindRequest& request, const RoseTally& tally,
                      const RoseSetting& setting) {
  const std::int32_t n = request.classCount;
  std::vector<std::string> limits;
  // The loop stops below n: four classes list three limits, and a single class gives an empty
  // array.
  for (std::int32_t k = 1; k < n; ++k) limits.push_back(realText(request.limits.limit(k)));
  std::vector<std::string> labels;
  for (std::int32_t k = 1; k <= n; ++k)
    labels.push_back(jsonString(classLabel(request, k, setting.unit)));

  std::string out = "{\n";
  out += "  \"request\": {\"title\": " + jsonString(titleOf(request)) +
         ", \"station\": " + integer(request.requestedStation) +
         ", \"year\": " + integer(request.requestedYear) +
         ", \"first_month\": " + integer(request.firstMonth) +
         ", \"last_month\": " + integer(request.lastMonth) + ", \"classes\": " + integer(n) +
         ", \"limits_mps\": " + jsonArray(limits) + "},\n";
  // The year here comes from the setting, beside the requested one above. Unset hours or an unset
  // calm threshold give a bare null; a set threshold goes in without quotes, so its text must
  // itself be a valid JSON number.
  out += "  \"window\": {\"station\": " + jsonString(stationText(request.requestedStation)) +
         ", \"year\": " + integer(setting.year) +
         ", \"months\": " + jsonString(monthWindowText(request)) +
         ", \"hours\": " + (setting.hours ? jsonString(hoursText(*setting.hours)) : "null") +
         ", \"calm_below_mps\": " + (setting.calmBelow ? setting.calmBelow->text() : "null") +
         "},\n";
  out += "  \"units\": " + jsonString(setting.unit.name) + ",\n";
  out += "  \"class_labels\": " + jsonArray(labels) + ",\n";
  out += "  \"records\": " + integer(tally.whole.recordCount) + ",\n";
  out += "  \"observations\": " + integer(tally.whole.observationCount) + ",\n";
  out += "  \"calms\": " + integer(tally.whole.calmCount) + ",\n";
  // Stays an unquoted null when no inconsistent record was noted; otherwise it becomes a quoted
  // text, with the record's year passed through fullYear.
  std::string first = "null";
  if (tally.firstInconsistent) {
    first = jsonString(
        cardPlaceText(*tally.firstInconsistent, setting.fullYear(tally.firstInconsistent->year)));
  }
  out += "  \"left_out\": {\"inconsistent\": " + integer(tally.inconsistentCount) +
         ", \"first_inconsistent\": " + first +
         ", \"other_hours\": " + integer(tally.otherHoursCount) + "},\n";
  out += "  \"sector_count\": " + integer(setting.sectors) + ",\n";
  out += "  \"table\": " + jsonTableOf(sectorTableOf(tally.whole, n, setting.sectors), "  ");
  out += ",\n  \"panels\": [";
  for (std::size_t i = 0; i < tally.panels.size(); ++i) {
    const Panel& p = tally.panels[i];
    std::vector<std::string> months;
    for (const std::int32_t m : p.months) months.push_back(integer(m));
    // The first piece must be a std::string, because two character pointers cannot be added. The
    // table's indent is two blanks deeper than that of the window's table, to match the nesting.
    out += std::string(i ? "," : "") + "\n    {\"name\": " + jsonString(p.name) +
           ", \"months\": " + jsonArray(months) +
           ", \"table\": " + jsonTableOf(sectorTableOf(p.tally, n, setting.sectors), "    ") + "}";
  }
  // Without panels the bracket closes on the same line as "[]"; otherwise it gets a line of its
  // own.
  out += tally.panels.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace windrose
