// Several threads reading a plain full-format file in blocks give what one
// thread reading it line by line gives: the same records, the same
// warnings with the same line numbers, the same summary and status, for
// every block size down to one byte and any number of threads. The files
// are made at random from a real-shaped line, with the lines that are hard
// to cut right: empty lines, CR LF, a last line without a line end, lines
// that cannot be read, and lines just under, at and over 1 MiB. A block of
// many short lines that cannot be read holds few reports all the same.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "captured_import.h"
#include "isd_sample.h"
#include "obsimport/import/importer.h"
#include "obsimport/import/summary.h"
#include "obsimport/readers/isd/isd_line.h"
#include "obsimport/source/line_reader.h"
#include "scratch.h"

namespace obsimport {
namespace {

std::string twoDigits(int v) {
  return std::string{char('0' + v / 10), char('0' + v % 10)};
}

struct Outcome {
  int status = 0;
  std::string err, out;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& r) {
  return os << "status " << r.status << ", " << r.out.size() << " bytes out, err:\n" << r.err;
}

class BlockReaderTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ / name;
    testing_support::writeFile(path, bytes);
    return path;
  }

  // One run on the inputs; the record file is read back and removed.
  Outcome run(ImportOptions options, bool fastPaths = true) {
    options.output = dir_ / "out.cmp";
    testing_support::RunSetup setup;
    setup.fastPaths = fastPaths;
    setup.written = {options.output};
    testing_support::Captured c = runImportCaptured(options, setup);
    Outcome r{c.status, c.err, c.files[options.output]};
    std::filesystem::remove(options.output);
    return r;
  }

  // The run of one thread line by line against runs in blocks.
  void expectSameRuns(const ImportOptions& options, const std::vector<ParallelSettings>& settings,
                      const std::string& what) {
    const Outcome expected = run(options, false);
    for (const ParallelSettings& s : settings) {
      ImportOptions parallel = options;
      parallel.parallel = s;
      EXPECT_EQ(run(parallel), expected)
          << what << ", blocks of " << s.blockSize << ", " << s.threads << " threads";
    }
  }

  testing_support::ScratchDir dir_;
};

// A file of `lines` lines, hours on from 2019-12-31 with random minutes,
// some of them out of order, unreadable, empty or of a type never used.
std::string randomFile(std::mt19937& rng, int lines) {
  std::string text;
  int day = 31, month = 12, year = 2019, hour = 20;
  const auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  for (int i = 0; i < lines; ++i) {
    if (chance(70)) {
      if (++hour == 24) {
        hour = 0;
        if (++day > 28) {
          day = 1;
          if (++month > 12) month = 1, ++year;
        }
      }
    } else if (chance(10) && hour > 0) {
      --hour;  // an hour before the latest begun
    }
    std::string line = with(kLine, 16,
                            std::to_string(year) + twoDigits(month) + twoDigits(day) +
                                twoDigits(hour) + twoDigits(int(rng() % 60)));
    line = with(line, 61, twoDigits(int(rng() % 37)) + "0");
    line = with(line, 66, "00" + twoDigits(int(rng() % 100)));
    if (chance(5)) line = with(line, 42, "FM-16");
    if (chance(5)) line = with(line, 61, "9x9");
    if (chance(3)) line = line.substr(0, rng() % line.size());
    if (chance(3)) line.clear();
    text += line;
    text += chance(30) ? "\r\n" : "\n";
  }
  if (chance(50) && !text.empty()) text.pop_back();  // no line end after the last line
  return text;
}

// A GHCNh file of `rows` rows under a header of one layout or the other,
// which may recur (in the same layout or the other) further down; rows
// that cannot be read (a field too few or too many, no time), empty
// lines, CR LF, now and then a row whose station has no number.
std::string randomGhcnhFile(std::mt19937& rng, int rows, int stationless) {
  const auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  const std::string headers[] = {
      "Station_ID|Station_name|Year|Month|Day|Hour|Minute|"
      "wind_direction|wind_direction_Quality_Code|wind_speed|wind_speed_Report_Type|temperature",
      "STATION|Station_name|DATE|Year|Month|Day|Hour|Minute|"
      "temperature|wind_speed|wind_speed_Report_Type|wind_direction|wind_direction_Quality_Code"};
  std::string text;
  if (chance(20)) text += chance(50) ? "\n" : "\r\n\n";
  if (chance(20)) text += "\xEF\xBB\xBF";
  bool later = rng() % 2 == 0;
  text += headers[later] + "\n";
  int hour = 0, day = 1;
  for (int i = 0; i < rows; ++i) {
    if (chance(3)) {
      later = rng() % 2 == 0;
      text += headers[later] + (chance(30) ? "\r\n" : "\n");
    }
    if (chance(70) && ++hour == 24) hour = 0, day = day % 28 + 1;
    const bool noNumber = int(rng() % 1000) < stationless;
    const std::string station = noNumber ? "FPI0000NTAT|TUBUAI [WMO=]" : "USW00013967|OKLAHOMA CY";
    const std::string time =
        "2020|01|" + twoDigits(day) + "|" + twoDigits(hour) + "|" + twoDigits(int(rng() % 60));
    const std::string direction = std::to_string(rng() % 37 * 10) + "|" + (chance(10) ? "3" : "");
    const std::string speed = std::to_string(rng() % 20) + "." + std::to_string(rng() % 10) + "|" +
                              (chance(5) ? "FM-16" : "FM-15");
    const std::string temperature = std::to_string(int(rng() % 400) - 200) + ".0";
    std::string row =
        later ? station + "|2020-01-01T00:00:00|" + time + "|" + temperature + "|" + speed + "|" +
                    direction
              : station + "|" + time + "|" + direction + "|" + speed + "|" + temperature;
    if (chance(3)) row += "|";
    if (chance(3)) row = row.substr(0, rng() % row.size());
    if (chance(3)) row.clear();
    text += row;
    text += chance(30) ? "\r\n" : "\n";
  }
  if (chance(50)) text.pop_back();  // no line end after the last line
  return text;
}

// Three ways to cut a file, among blocks of one byte to 256 KiB and one
// to eight threads.
std::vector<ParallelSettings> randomSettings(std::mt19937& rng) {
  const std::size_t blockSizes[] = {1, 2, 3, 7, 64, 199, 1000, 4096, 256u << 10};
  const unsigned threadCounts[] = {1, 2, 3, 8};
  std::vector<ParallelSettings> settings;
  for (int k = 0; k < 3; ++k) settings.push_back({threadCounts[rng() % 4], blockSizes[rng() % 9]});
  return settings;
}

TEST_F(BlockReaderTest, RandomFilesGiveTheSameRunInAnyBlocks) {
  std::mt19937 rng(20261224);
  for (int trial = 0; trial < 60; ++trial) {
    ImportOptions options;
    options.inputs = {write("a.isd", randomFile(rng, 1 + int(rng() % 200)))};
    if (trial % 3 == 1)
      options.inputs.push_back(write("b.isd", randomFile(rng, 1 + int(rng() % 50))));
    if (trial % 4 == 1) options.year = 2020;
    if (trial % 5 == 2) options.station = 12345;
    options.dropIncompleteWind = trial % 2 == 0;
    expectSameRuns(options, randomSettings(rng), "trial " + std::to_string(trial));
  }
}

TEST_F(BlockReaderTest, RandomGhcnhFilesGiveTheSameRunInAnyBlocks) {
  std::mt19937 rng(20261226);
  for (int trial = 0; trial < 80; ++trial) {
    ImportOptions options;
    const int stationless = trial % 4 == 3 ? 20 : 0;  // in a thousand rows
    options.inputs = {write("a.psv", randomGhcnhFile(rng, 1 + int(rng() % 300), stationless))};
    if (trial % 3 == 1)
      options.inputs.push_back(write("b.psv", randomGhcnhFile(rng, 1 + int(rng() % 50), 0)));
    if (trial % 5 == 2) options.station = 12345;
    options.dropIncompleteWind = trial % 2 == 0;
    expectSameRuns(options, randomSettings(rng), "GHCNh trial " + std::to_string(trial));
  }
}

// GHCNh rows around 1 MiB, one of them a header line's start: too long is
// too long, whatever the line holds.
TEST_F(BlockReaderTest, GhcnhLinesAroundOneMebibyteAreCutTheSameWay) {
  constexpr std::size_t M = LineReader::MAX_LINE;
  std::mt19937 rng(5);
  const std::string file = randomGhcnhFile(rng, 40, 0);
  const std::string header = file.substr(0, file.find('\n'));
  std::string text = file.substr(0, file.rfind('\n') + 1);
  for (std::size_t holds : {M - 1, M, M + 1, M + 2})
    for (const char* end : {"\n", "\r\n"})
      text += (header + std::string(M, 'x')).substr(0, holds) + end + file;
  ImportOptions options;
  options.inputs = {write("long.psv", text)};
  expectSameRuns(options, {{2, 65536}, {3, 4096}, {1, M}}, "GHCNh lines around 1 MiB");
}

// Kept beside its report, each line's own wind, as the line reader gives
// it, when the record is left out and the covers unread.
TEST_F(BlockReaderTest, EachReportKeepsTheWindOfItsLine) {
  std::mt19937 rng(20261225);
  std::size_t reports = 0;
  for (int trial = 0; trial < 20; ++trial) {
    const std::string text = randomFile(rng, 1 + int(rng() % 300));
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      at = end + 1;
    }
    const int fd = ::open(write("w.isd", text).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Preparation how;
    how.record = false;
    ParallelSettings settings{1 + unsigned(rng() % 3), 1 + std::size_t(rng() % 2000)};
    settings.sourceWinds = true;
    {
      BlockReader reader(fd, text.size(), how, settings);
      ASSERT_TRUE(reader.started());
      std::size_t before = 0;
      while (const DecodedBlock* block = reader.next()) {
        ASSERT_EQ(block->winds.size(), block->reports.size());
        for (std::size_t i = 0; i < block->reports.size(); ++i) {
          const DecodedLine& d = block->reports[i];
          if (d.report.kind != PreparedReport::Kind::Report) continue;
          Report line;
          ASSERT_EQ(readIsdLine(lines.at(before + d.line), line).kind, LineKind::Report);
          EXPECT_EQ(block->winds[i], line.fields.source) << lines[before + d.line];
          ++reports;
        }
        before += block->lines;
      }
    }
    ::close(fd);
  }
  EXPECT_GT(reports, 1000u);
}

// Lines around 1 MiB, with LF or CR LF or as the last line, cut at every
// kind of place: too long is holding more than 1 MiB, wherever it falls.
TEST_F(BlockReaderTest, LinesAroundOneMebibyteAreCutTheSameWay) {
  constexpr std::size_t M = LineReader::MAX_LINE;
  const std::string pad = "ADD" + std::string(M, 'x');
  std::string text = kLine + "\n";
  for (std::size_t holds : {M - 1, M, M + 1, M + 2})
    for (const char* end : {"\n", "\r\n"}) {
      text += (kLine + pad).substr(0, holds) + end;
      text += with(kLine, 27, "9") + "\n";
    }
  const std::vector<ParallelSettings> settings = {{2, 65536}, {3, 4096}, {4, M - 1}, {1, M}};
  ImportOptions options;
  options.inputs = {write("long.isd", text)};
  expectSameRuns(options, settings, "lines around 1 MiB");
  options.inputs = {write("last.isd", text + (kLine + pad).substr(0, M + 1))};
  expectSameRuns(options, settings, "a long last line without an end");
  options.inputs = {write("last.isd", text + (kLine + pad).substr(0, M) + "\r")};
  expectSameRuns(options, settings, "a last line of 1 MiB and a CR");
}

// Lines "x" by the thousand, alone or between reports (some out of order),
// empty lines and CR LF: the warnings shown, their line numbers and the
// counts are those of one thread, wherever the blocks cut; and a block
// keeps no more reports than its bytes can hold lines that are read.
TEST_F(BlockReaderTest, ManyShortUnreadableLinesGiveTheSameRunInFewReports) {
  const auto report = [](int hour) { return with(kLine, 24, twoDigits(hour)); };
  std::string between;
  for (int i = 0; i < 3000; ++i) {
    between += i % 97 == 0 ? report(i / 97 % 24) + "\n" : "";
    between += i % 13 == 0 ? "\n" : i % 11 == 0 ? "x\r\n" : "x\n";
  }
  std::string alone = kLine + "\n";
  for (int i = 0; i < 40000; ++i) alone += "x\n";
  const std::vector<ParallelSettings> settings = {{2, 64}, {3, 999}, {8, 4096}, {1, 256u << 10}};
  for (const std::string& text : {alone, between, "x\n" + report(1) + "\n" + alone}) {
    ImportOptions options;
    options.inputs = {write("short.isd", text)};
    expectSameRuns(options, settings, "short lines");

    const int fd = ::open(options.inputs[0].c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    constexpr std::size_t block = 4096;
    BlockReader reader(fd, text.size(), Preparation{}, {4, block});
    std::uint64_t lines = 0;
    while (const DecodedBlock* b = reader.next()) {
      EXPECT_LE(b->reports.size(), std::size_t(Warnings::SHOWN) + block / 105 + 1);
      lines += b->lines;
    }
    ::close(fd);
    EXPECT_EQ(lines, std::uint64_t(std::count(text.begin(), text.end(), '\n')));
  }
}

}  // namespace
}  // namespace obsimport
