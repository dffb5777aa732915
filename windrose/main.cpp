// windrose: the wind rose of one station and year, as an SVG picture, or its
// table as CSV or JSON.
//
//   windrose [OPTIONS] [CARDFILE] < REQUEST > ROSE.svg
//
// The request and the card file are those of wfdist, read and tallied by the
// same code. Standard output carries only the picture or the table, so the
// console of the run (the file-name prompt, the error pages, the stop
// message) is standard error, and a run that stops on an error page ends
// with status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "recio/runtime.h"
#include "wfdist/request.h"
#include "windrose/calendar.h"
#include "windrose/options.h"
#include "windrose/rose.h"
#include "windrose/scan.h"
#include "windrose/table_output.h"

namespace {

constexpr int kStandardError = 2;

// Writes the whole output on standard output; false, with errno, when the
// host refuses any of it.
bool writeOutput(const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return false;
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

void warn(const std::string& text) {
  std::fprintf(stderr, "windrose: %s\n", text.c_str());
}

// What standard error says of the run besides its console: the cards left
// out and a rose with nothing to draw.
void reportOnRun(const wfdist::WindRequest& request, const windrose::RoseTally& tally,
                 const windrose::RoseSetting& setting) {
  if (tally.inconsistentCount > 0) {
    const windrose::CardPlace& first = *tally.firstInconsistent;
    warn(std::to_string(tally.inconsistentCount) +
         (tally.inconsistentCount == 1 ? " card" : " cards") +
         " left out whose direction and speed disagree; the first: " +
         windrose::cardPlaceText(first, setting.fullYear(first.year)) + " (speed " +
         std::to_string(first.windSpeed) + ", direction " + std::to_string(first.windDirection) +
         ")");
  }
  const std::string window = windrose::periodText(request, setting);
  if (tally.whole.observationCount == 0) {
    warn("warning: no observation in the window " + window + ": the rose is empty");
  } else if (tally.whole.calmCount == tally.whole.observationCount) {
    warn("warning: every observation in the window " + window + " is calm: the rose has no petals");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ostringstream out;
  std::ostringstream err;
  const windrose::CommandLine line = windrose::parseCommandLine(argc, argv, out, err);
  if (line.exitStatus) {
    std::cerr << err.str() << std::flush;
    // --help or --version: a standard output that refuses the text fails the run.
    if (!out.str().empty() && !writeOutput(out.str())) {
      const int cause = errno;
      std::fprintf(stderr, "windrose: standard output: %s\n",
                   cause != 0 ? std::strerror(cause) : "write failed");
      return 1;
    }
    return *line.exitStatus;
  }
  const windrose::RoseOptions& o = line.options;

  // The record layer sees the card file alone.
  std::vector<char*> arguments{argv[0]};
  std::string cardFile = o.cardFile.value_or("");
  if (o.cardFile) arguments.push_back(cardFile.data());

  recio::RunOptions run;
  run.output = kStandardError;  // the console of the run
  run.stopStatus = 1;           // its only stops are the error pages
  return recio::runMain(
      static_cast<int>(arguments.size()), arguments.data(), recio::ProgramInfo{}, run,
      [&o](recio::Runtime& runtime) {
        const wfdist::WindRequest request = wfdist::readWindRequest(runtime);
        const windrose::RoseTally tally = windrose::scanRoseCards(runtime, request, o.scan);
        windrose::RoseSetting setting;
        setting.sectors = o.sectors;
        setting.unit = o.unit;
        setting.century = o.century;
        setting.currentYear = windrose::currentUtcYear();
        setting.year = setting.fullYear(request.requestedYear);
        setting.hours = o.scan.hours;
        setting.calmBelow = o.scan.calmBelow;
        setting.panels = o.scan.panels;
        setting.scale = o.scale;
        reportOnRun(request, tally, setting);
        std::string text;
        switch (o.format) {
          case windrose::OutputFormat::Svg:
            text = windrose::renderWindRose(request, tally, setting);
            break;
          case windrose::OutputFormat::Csv:
            text = windrose::csvTable(request, tally, setting);
            break;
          case windrose::OutputFormat::Json:
            text = windrose::jsonTable(request, tally, setting);
            break;
        }
        if (!writeOutput(text)) {
          const int cause = errno;
          std::fprintf(stderr, "windrose: the %s could not be written to standard output: %s\n",
                       o.format == windrose::OutputFormat::Svg ? "wind rose" : "table",
                       cause != 0 ? std::strerror(cause) : "write failed");
          runtime.endRun(1);
        }
      });
}
