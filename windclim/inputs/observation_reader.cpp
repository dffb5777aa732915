#include "windclim/inputs/observation_reader.h"

#include <cstring>
#include <limits>

#include "obsimport/hours/hour_selection.h"
#include "obsimport/readers/block_reader.h"
#include "obsimport/readers/csv_rows.h"
#include "obsimport/readers/ghcnh/ghcnh.h"
#include "obsimport/readers/global_hourly.h"
#include "obsimport/readers/isd/fast_isd_line.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/readers/isd_lite.h"
#include "obsimport/readers/report_lines.h"
#include "obsimport/report/prepared_report.h"
#include "obsimport/source/text.h"
#include "windclim/inputs/observation_wind.h"

namespace windclim {
namespace {

using obsimport::InputFormat;
using obsimport::LineKind;
using obsimport::LineResult;
using obsimport::Report;

constexpr std::uint64_t kShown = 10;  // warnings of one kind, then a count

// Warnings of one kind: the first ten in full, then how many there were.
struct WarningKind {
  std::uint64_t count = 0;
  const char* summary;  // "%llu lines cannot be read": the total, after

  // The text of a warning is made only when it is shown.
  template <typename Text>
  void add(std::vector<std::string>& out, const Text& text) {
    if (++count <= kShown) out.push_back(text());
  }
  void finish(std::vector<std::string>& out, const std::string& name) const {
    if (count == 0) return;
    std::string text = name + ": " + std::to_string(count) + " " + summary;
    if (count > kShown) text += " (" + std::to_string(kShown) + " shown)";
    out.push_back(text);
  }
};

class ObservationInput {
 public:
  ObservationInput(const std::string& name, const ObservationChoices& choices, Tally& tally)
      : name_(name),
        choices_(choices),
        tally_(tally),
        preparation_{std::nullopt, std::nullopt, obsimport::VariableWind::Drop,
                     !choices.fastPaths} {}

  ObservationOutcome read(obsimport::InputStream& input, obsimport::LineReader& lines,
                          std::string_view first, InputFormat format) {
    switch (format) {
      case InputFormat::IsdFullFormat:
        if (readInBlocks(input, lines)) break;
        obsimport::readReportLines(
            lines, first,
            choices_.fastPaths ? obsimport::readIsdLineFastWindFirst : obsimport::readIsdLine,
            *this);
        break;
      case InputFormat::IsdLite:
        if (!choices_.station) {
          fail("an ISD-Lite file holds no station number: give --station", true);
          return std::move(outcome_);
        }
        obsimport::readReportLines(lines, first, obsimport::readIsdLiteLine, *this);
        break;
      case InputFormat::Ghcnh: {
        // Rows are read with their own station numbers; a station whose
        // number cannot be read is the one --station names, from that row on.
        obsimport::GhcnhReader numbered(false, choices_.fastPaths), named(true, choices_.fastPaths);
        obsimport::readGhcnhLines(lines, first, numbered, choices_.station ? &named : nullptr,
                                  *this);
        break;
      }
      case InputFormat::GlobalHourly:
      case InputFormat::GenericCsv:
        obsimport::readCsvLines(lines, first, format, choices_.generic, *this);
        break;
      case InputFormat::Unknown:
        fail("not recognised", false);
        break;
    }
    if (!outcome_.error.empty()) return std::move(outcome_);
    if (input.failed()) {
      fail("cannot be decompressed: " + input.error(), false);
      return std::move(outcome_);
    }
    if (const obsimport::Hour* last = selector_.finish()) count(*last, pending_);
    unreadable_.finish(outcome_.warnings, name_);
    outOfOrder_.finish(outcome_.warnings, name_);
    notNumbers_.finish(outcome_.warnings, name_);
    return std::move(outcome_);
  }

  // What the line loops of obsimport hand on (obsimport/report_lines.h).
  void fail(const std::string& why, bool usage) {
    outcome_.error = name_ + ": " + why;
    outcome_.usageError = usage;
  }

  void progress() {}

  void notANumber(long line, const obsimport::NotANumber& n) {
    notNumbers_.add(outcome_.warnings, [&] {
      return at(line) + n.column + " \"" + n.text.substr(0, 40) +
             "\" is not a number; read as missing";
    });
  }

  void unreadable(long line, const char* reason) {
    unreadable_.add(outcome_.warnings,
                    [&] { return at(line) + "cannot be read (" + reason + "); not an hour"; });
  }

  void take(const LineResult& r, Report& report, long line) {
    if (r.kind == LineKind::Report && report.station < 0 && choices_.station) {
      report.station = *choices_.station;
    }
    obsimport::PreparedReport prepared;
    if (!obsimport::prepareReport(r, report, preparation_, prepared)) return;
    offer(prepared, report.fields.source, line);
  }

 private:
  std::string at(long line) const { return name_ + ":" + std::to_string(line) + ": "; }

  // A plain file from its first line again, decoded in blocks by several
  // threads, as obsimport reads it; false when it is for the line reader:
  // standard input, a compressed file, the general path, or --station
  // (which names the station of a line without one before it is made
  // ready), blank lines before the first (which windclim passes over), or
  // a single processor, on which the threads would only slow the count.
  bool readInBlocks(obsimport::InputStream& input, const obsimport::LineReader& lines) {
    std::uint64_t size = 0;
    if (!choices_.fastPaths || choices_.station || lines.lineNumber() != 1 || input.compressed() ||
        name_ == "standard input" || !obsimport::isRegularFile(input.descriptor(), size) ||
        obsimport::usableProcessors() < 2) {
      return false;
    }
    obsimport::ParallelSettings settings;
    settings.sourceWinds = true;
    // The hours are counted on this thread, which a few others decoding keep busy.
    settings.mostThreads = 4;
    obsimport::BlockReader reader(input.descriptor(), size, preparation_, settings);
    if (!reader.started()) return false;
    long before = 0;  // lines of the blocks taken
    while (const obsimport::DecodedBlock* block = reader.next()) {
      for (std::size_t i = 0; i < block->reports.size(); ++i) {
        const obsimport::DecodedLine& d = block->reports[i];
        offer(d.report, block->winds[i], before + 1 + long(d.line));
      }
      unreadable_.count += block->unreadableNotKept;
      before += long(block->lines);
      if (block->error != 0) {
        fail(std::string("cannot be decompressed: read failed: ") + std::strerror(block->error),
             false);
        break;
      }
    }
    return true;
  }

  void offer(const obsimport::PreparedReport& prepared, const obsimport::SourceWind& wind,
             long line) {
    using Kind = obsimport::PreparedReport::Kind;
    if (prepared.kind == Kind::Unreadable) return unreadable(line, prepared.reason);
    if (prepared.kind != Kind::Report) return;  // a type never used
    const obsimport::Hour* finished = nullptr;
    switch (selector_.offer(prepared, finished)) {
      case obsimport::Offer::Taken:
        if (finished) count(*finished, pending_);
        pending_ = wind;
        break;
      case obsimport::Offer::OutOfOrder:
        outOfOrder_.add(outcome_.warnings, [&] {
          return at(line) + "report for an hour before the latest hour begun; not counted";
        });
        break;
      case obsimport::Offer::NotNearest:
      case obsimport::Offer::OutsideYear:
        break;
    }
  }

  // An hour chosen, with the wind of the report chosen for it.
  void count(const obsimport::Hour& chosen, const obsimport::SourceWind& wind) {
    WindHour hour;
    hour.time = hourTimeOf(chosen.start);
    hour.station = chosen.report.station;
    setObservedWind(wind, hour);
    tally_.add(hour);
  }

  // The date and hour of an hour's start: the date worked out once a day,
  // the hour counted from the day's start (every day has 86 400 seconds on
  // the count of civil_time.h).
  HourTime hourTimeOf(std::int64_t start) {
    constexpr std::int64_t kDay = 86400;
    if (start < dayStart_ || start >= dayStart_ + kDay) {
      const obsimport::CivilTime t = obsimport::civilOf(start);
      day_ = HourTime{t.year, t.month, t.day, 0};
      dayStart_ = start - std::int64_t(t.hour) * 3600;
    }
    HourTime time = day_;
    time.hour = std::int32_t((start - dayStart_) / 3600);
    return time;
  }

  const std::string& name_;
  const ObservationChoices& choices_;
  Tally& tally_;
  // Stations are named here, before the report is made ready, so that
  // numbered reports keep their own; the fast paths never format the record.
  const obsimport::Preparation preparation_;
  obsimport::HourSelector selector_;
  obsimport::SourceWind pending_;  // of the report chosen for the pending hour
  std::int64_t dayStart_ = std::numeric_limits<std::int64_t>::min();  // no day yet
  HourTime day_;
  ObservationOutcome outcome_;
  WarningKind unreadable_{0, "lines cannot be read; they are not hours"};
  WarningKind outOfOrder_{0, "reports for an hour before the latest hour begun, not counted"};
  WarningKind notNumbers_{0, "values are not numbers, read as missing"};
};

}  // namespace

obsimport::InputFormat observationFormatOf(std::string_view firstLine,
                                           const ObservationChoices& choices) {
  return obsimport::recogniseFormat(firstLine, choices.generic.given());
}

ObservationOutcome readObservations(obsimport::InputStream& input, obsimport::LineReader& lines,
                                    std::string_view first, obsimport::InputFormat format,
                                    const std::string& name, const ObservationChoices& choices,
                                    Tally& tally) {
  return ObservationInput(name, choices, tally).read(input, lines, first, format);
}

}  // namespace windclim
