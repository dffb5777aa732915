/*
 * Maps the column names of a header line to indexes and reads the rows after it through them.
 * readLine tells headers from rows; a row must pass the field count, the time, the station and the
 * report type before its wind, temperature and sky are read. The indexes, the compacted layer list
 * and the columns to keep are all rebuilt by readHeader, so a row is read by the latest header.
 * Quality codes are applied as values are fetched, so a failed value looks like a missing one to
 * most of the code.
 */
#include "obsimport/readers/ghcnh/ghcnh.h"

#include <algorithm>
#include <vector>

#include "obsimport/readers/ghcnh/ghcnh_codes.h"
#include "obsimport/readers/ghcnh/ghcnh_values.h"
#include "obsimport/report/civil_time.h"
#include "obsimport/report/decimal.h"
#include "obsimport/report/rules.h"
#include "obsimport/source/text.h"

namespace obsimport {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Compared as prefixes; the closing `|` makes sure that the last name is complete.
constexpr std::string_view kHeaders[] = {
    "Station_ID|Station_name|Year|Month|Day|Hour|Minute|",    // v1.0.1
    "STATION|Station_name|DATE|Year|Month|Day|Hour|Minute|",  // v1.1.0
};
// looksLikeGhcnhHeader turns lines away by their first byte, so a layout starting with another
// letter would never be recognised.
static_assert(kHeaders[0][0] == 'S' && kHeaders[1][0] == 'S');

std::string_view withoutMark(std::string_view line) {
  if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    line.remove_prefix(kByteOrderMark.size());
  return line;
}

// A month, day, hour or minute: one or two digits (`1` and `01` alike).
[[gnu::always_inline]] inline int timePart(std::string_view text) {
  // The length is checked first, so `001` gives -1, which isValid then refuses along with the
  // whole time.
  return text.size() <= 2 ? digitsValue(text) : -1;
}

// The sky cover columns: the v1.0.1 layers, the v1.1.0 layers and the
// v1.1.0 summations, each a cover code and a base height.
struct LayerNames {
  std::string_view cover, height;
};
// The order fixes the slots in `layers_`: 0 to 8, 9 to 17 and 18 to 26. readHeader tells a
// summation by its slot, so the summations must stay last.
constexpr LayerNames kLayerNames[] = {
    {"sky_cover_", "sky_cover_baseht_"},
    {"sky_cover_layer_", "sky_cover_layer_baseht_"},
    {"sky_cover_summation_", "sky_cover_summation_baseht_"},
};

// The number N of `prefix` followed by one digit 1-9; 0 otherwise.
int layerNumber(std::string_view name, std::string_view prefix) {
  // The exact length keeps the kinds apart: `sky_cover_layer_2` begins with `sky_cover_` too, but
  // is too long for it and gives 0 there, then 2 with its own prefix.
  if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return 0;
  const char n = name.back();
  return n >= '1' && n <= '9' ? n - '0' : 0;
}

}  // namespace

bool looksLikeGhcnhHeader(std::string_view line) {
  // every header starts with its mark or with an S; most rows do not
  if (line.empty() || (line[0] != 'S' && line[0] != kByteOrderMark[0])) return false;
  line = withoutMark(line);
  for (std::string_view header : kHeaders)
    if (line.substr(0, header.size()) == header) return true;
  return false;
}

// Starts by assigning a fresh reader, which clears the indexes, layers, cached station and failure
// of an earlier header. `header` must therefore not be `fields_`, which that assignment replaces.
void GhcnhReader::readHeader(const PipeFields& header) {
  *this = GhcnhReader(stationGiven_, fastNumbers_);
  headerRead_ = true;
  fieldCount_ = header.count();
  for (std::size_t i = 0; i < fieldCount_; ++i) {
    std::string_view name = trimBlanks(header.field(i));
    const int column = int(i);
    int* fixed = name == "Station_ID" || name == "STATION" ? &id_
                 : name == "Station_name"                  ? &name_
                 : name == "Year"                          ? &year_
                 : name == "Month"                         ? &month_
                 : name == "Day"                           ? &day_
                 : name == "Hour"                          ? &hour_
                 : name == "Minute"                        ? &minute_
                                                           : nullptr;
    if (fixed != nullptr) {
      *fixed = column;
      continue;
    }

    // An element's value, or one of the columns that follow it.
    int Element::*part = &Element::value;
    // `wind_speed_Quality_Code` becomes `wind_speed` with `part` at the quality index; a name
    // without a known suffix stays whole and is the value itself.
    for (auto [suffix, member] :
         {std::pair{std::string_view("_Measurement_Code"), &Element::measurement},
          std::pair{std::string_view("_Quality_Code"), &Element::quality},
          std::pair{std::string_view("_Report_Type"), &Element::reportType},
          std::pair{std::string_view("_Source_Code"), &Element::source}})
      if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
        name.remove_suffix(suffix.size());
        part = member;
        break;
      }
    Element* element = nullptr;
    if (name == "wind_direction")
      element = &direction_;
    else if (name == "wind_speed")
      element = &speed_;
    else if (name == "temperature")
      element = &temperature_;
    else if (name == "ceiling_height")
      element = &ceiling_;
    // Layer N of a kind goes to slot kind * 9 + N - 1, so `sky_cover_layer_2` lands in slot 10.
    // Its suffix is gone by now, so the code columns find the same slot.
    for (int kind = 0; kind < 3 && element == nullptr; ++kind) {
      Layer* layers = layers_ + kind * LAYERS;
      if (const int n = layerNumber(name, kLayerNames[kind].cover))
        element = &layers[n - 1].cover;
      else if (const int h = layerNumber(name, kLayerNames[kind].height))
        element = &layers[h - 1].height;
    }
    if (element != nullptr) element->*part = column;
  }

  // The layers that have a cover column, in order; the columns to keep of a row.
  for (int i = 0; i < 3 * LAYERS; ++i)
    if (layers_[i].cover.value != kNone) {
      // Compacts in place: the write index never passes `i`, so no unread layer is overwritten.
      // The summation mark is taken from `i` before the move, since the new slot no longer tells
      // the kind.
      Layer layer = layers_[i];
      layer.summation = i >= 2 * LAYERS;
      layers_[layerCount_++] = layer;
    }
  // Every column that text() is asked for later has to be listed here, so a new use of a column
  // needs its entry too.
  std::vector<std::size_t> wanted;
  const auto want = [&](int column) {
    if (column != kNone) wanted.push_back(std::size_t(column));
  };
  for (int column : {id_, name_, year_, month_, day_, hour_, minute_}) want(column);
  for (const Element* e : {&direction_, &speed_, &temperature_, &ceiling_})
    for (int column : {e->value, e->measurement, e->quality, e->reportType, e->source})
      want(column);
  for (int i = 0; i < layerCount_; ++i)
    for (const Element* e : {&layers_[i].cover, &layers_[i].height})
      for (int column : {e->value, e->quality, e->reportType, e->source}) want(column);
  fields_.want(wanted);
}

// A value without a quality code passes. The source is -1 when it was not looked up.
inline bool GhcnhReader::failed(const Element& e) const {
  const std::string_view quality = text(e.quality);
  if (quality.empty()) return false;
  // the source is read only for the codes whose meaning depends on it
  const bool bySource = quality[0] == '1' || quality[0] == '5';
  return isFailedGhcnhQuality(quality, bySource ? ghcnhSource(text(e.source)) : -1);
}

inline std::string_view GhcnhReader::goodValue(const Element& e) const {
  const std::string_view v = text(e.value);
  if (v.empty() || failed(e)) return {};
  return v;
}

// Looks the station up only when the ID or name differs from the row before, as long runs of rows
// share both. The result is cached even when it is negative.
int GhcnhReader::stationOf(std::string_view id, std::string_view name) {
  if (!sameText(id, lastId_) || !sameText(name, lastName_)) {
    lastId_.assign(id);
    lastName_.assign(name);
    lastStation_ = ghcnhStation(id, name);
  }
  return lastStation_;
}

LineResult GhcnhReader::readLine(std::string_view line, Report& report) {
  if (line.empty()) return {};
  if (looksLikeGhcnhHeader(line)) {
    PipeFields header;
    header.split(withoutMark(line));
    // The first split serves to count the fields; all of them are then asked for, and the second
    // split keeps them for readHeader.
    header.wantFirst(header.count());
    header.split(withoutMark(line));
    readHeader(header);
    return {};
  }
  if (!headerRead_) return {LineKind::Unreadable, "a row before the header line"};
  fields_.split(line);
  // The indexes come from the header, so a row of another length could put values under the wrong
  // names or lack a column.
  if (fields_.count() != fieldCount_)
    return {LineKind::Unreadable, "field count differs from the header's"};

  const std::string_view yearText = text(year_);
  // A year must have exactly four characters: `987` gives -1 and makes the time invalid.
  const CivilTime t{yearText.size() == 4 ? digitsValue(yearText) : -1,
                    timePart(text(month_)),
                    timePart(text(day_)),
                    timePart(text(hour_)),
                    timePart(text(minute_)),
                    0};
  if (!isValid(t))
    return {LineKind::Unreadable, "Year, Month, Day, Hour and Minute are not a time"};

  report = Report{};
  report.setTime(t);
  if (!stationGiven_) {
    const std::string_view id = text(id_);
    report.station = stationOf(id, text(name_));
    if (report.station < 0) {
      // The result returned is the same as for an empty line, so only `failure()` tells the caller
      // to stop.
      failure_ =
          "the number of station " + std::string(id) +
          " is neither a WMO number in its name ([WMO=nnnnn]) nor the last five digits of its ID: "
          "give --station";
      usage_ = true;
      return {};
    }
  }

  // The row is judged by the type of its wind, else of the first value it has.
  std::string_view type;
  // An empty type passes the choice on: with none for speed and direction, the temperature's type
  // decides, and the layers are asked last.
  for (const Element* e : {&speed_, &direction_, &temperature_, &ceiling_})
    if (type.empty()) type = text(e->reportType);
  for (int i = 0; i < layerCount_ && type.empty(); ++i) type = text(layers_[i].cover.reportType);
  report.typeNotUsed = isGhcnhTypeNeverUsed(type);
  // nothing takes the values of a report of a type never used
  if (report.typeNotUsed) return {LineKind::Report, ""};

  readWind(report);
  if (const std::string_view c = goodValue(temperature_); !c.empty())
    report.fields.temperature = ghcnhFahrenheit(GhcnhNumber(c, fastNumbers_));
  readSky(report);
  return {LineKind::Report, ""};
}

void GhcnhReader::readWind(Report& report) const {
  HourFields& f = report.fields;
  // The two columns fail separately: a suspect direction still leaves a usable speed, and the
  // other way round.
  const bool speedFailed = failed(speed_), directionFailed = failed(direction_);
  // each number is read once for all its readings
  const GhcnhNumber speed(speedFailed ? std::string_view{} : text(speed_.value), fastNumbers_);
  const std::optional<int> knots = speed.text.empty() ? std::nullopt : ghcnhKnots(speed);
  const char speedLetter = ghcnhMeasurementLetter(text(speed_.measurement));
  const char directionLetter = ghcnhMeasurementLetter(text(direction_.measurement));

  // The source's own wind: the speed's decimal m/s as written, the degrees.
  SourceWind& source = f.source;
  if (knots) source.speed = ghcnhDecimal(speed);
  // A `C` beside either column means calm, but only while the speed passes its quality code; a `V`
  // likewise depends on the direction's.
  source.calm = !speedFailed && (speedLetter == 'C' || directionLetter == 'C');
  const GhcnhNumber direction(directionFailed ? std::string_view{} : text(direction_.value),
                              fastNumbers_);
  source.variable = !directionFailed && (speedLetter == 'V' || directionLetter == 'V' ||
                                         sameText(direction.text, "VRB") ||
                                         (!direction.text.empty() && isGhcnh999(direction)));
  // A variable wind gets no code, so 999 is never converted as if it were degrees.
  const std::optional<int> code =
      direction.text.empty() || source.variable ? std::nullopt : ghcnhDirection(direction);
  if (code) source.degrees = ghcnhDegrees(direction);

  // A calm whatever the direction column holds (empty, 000 or 999).
  if (source.calm || (!speedFailed && knots && *knots == 0)) return setWind(f, std::nullopt, 0);
  if (source.variable) return setVariableWind(f, knots);
  setWind(f, code, knots);
}

void GhcnhReader::readSky(Report& report) const {
  HourFields& f = report.fields;
  // Asks whether the text is there, not whether it is good: a ceiling that fails its quality code
  // still counts as given and is not replaced by one derived from the layers.
  const bool ceilingGiven = !text(ceiling_.value).empty();
  if (const std::string_view c = goodValue(ceiling_); !c.empty())
    f.ceiling = ghcnhHeight(GhcnhNumber(c, fastNumbers_), true);

  // -1 means that no layer was usable, which differs from 0 oktas, a clear sky.
  int largest = -1, largestOpaque = 0;
  bool ceilingLayer = false, heightsKnown = true;
  Ceiling lowest;
  for (int i = 0; i < layerCount_; ++i) {
    const Layer& layer = layers_[i];
    if (text(layer.cover.value).empty()) continue;
    if (layer.summation) {
      const std::string_view sourceText = text(layer.cover.source);
      // the usual text, `343` or `344`, read at once
      const bool usual = sourceText.size() == 3 && sourceText[0] == '3' && sourceText[1] == '4';
      const int source = usual && (sourceText[2] == '3' || sourceText[2] == '4')
                             ? 340 + (sourceText[2] - '0')
                             : ghcnhSource(sourceText);
      if (source != 343 && source != 344) continue;
    }
    const auto cover = ghcnhCover(goodValue(layer.cover));
    if (!cover) continue;
    // Layers are not added up: 3 and 6 oktas give a total of 6.
    largest = std::max(largest, cover->oktas);
    if (cover->opaque) largestOpaque = std::max(largestOpaque, cover->oktas);
    if (cover->oktas < 5) continue;
    // A layer of five oktas or more (an obscured sky included) is a ceiling.
    ceilingLayer = true;
    // One ceiling layer without a height leaves the derived ceiling missing, even when others have
    // theirs, because the unknown one could be the lowest.
    const std::string_view height = goodValue(layer.height);
    const Ceiling c =
        height.empty() ? Ceiling{} : ghcnhHeight(GhcnhNumber(height, fastNumbers_), false);
    if (c.kind == Ceiling::Missing)
      heightsKnown = false;
    else if (lowest.kind == Ceiling::Missing || c.hundredsOfFeet < lowest.hundredsOfFeet)
      lowest = c;
  }
  // Without a usable layer the covers stay missing and no unlimited ceiling is inferred.
  if (largest < 0) return;
  f.totalCover = tenthsFromOktas(largest);
  // Stays at 0 tenths when there were layers but none of them opaque.
  f.opaqueCover = tenthsFromOktas(largestOpaque);
  if (!ceilingGiven)
    f.ceiling = !ceilingLayer ? Ceiling{Ceiling::Unlimited, 0} : heightsKnown ? lowest : Ceiling{};
}

}  // namespace obsimport
