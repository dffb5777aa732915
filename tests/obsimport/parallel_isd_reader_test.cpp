// Several threads reading a plain full-format file in blocks give what one
// thread reading it line by line gives: the same records, the same
// warnings with the same line numbers, the same summary and status, for
// every block size down to one byte and any number of threads. The files
// are made at random from a real-shaped line, with the lines that are hard
// to cut right: empty lines, CR LF, a last line without a line end, lines
// that cannot be read, and lines just under, at and over 1 MiB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "obsimport/importer.h"
#include "obsimport/line_reader.h"

namespace obsimport {
namespace {

// 2020-01-01 00:53, FM-15, wind 190 degrees 7.1 m/s, -3.7 C, cover groups.
const std::string kLine =
    "0108720999098762020010100534+40167-105167FM-15+1541KXYZ V0201901N007119999919N016093199-00371-00331"
    "102051ADDGF10699199199999999999999999GA1031+00900199GA2061+01800199MA1101301099001REMMET069METAR";

std::string put(std::string line, std::size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
  return line;
}

std::string twoDigits(int v) { return std::string{char('0' + v / 10), char('0' + v % 10)}; }

struct Outcome {
  int status = 0;
  std::string err, out;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& r) {
  return os << "status " << r.status << ", " << r.out.size() << " bytes out, err:\n" << r.err;
}

class ParallelIsdReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("obsimport-parallel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // One run on the inputs; the record file is read back and removed.
  Outcome run(ImportOptions options) {
    options.output = (dir_ / "out.cmp").string();
    std::FILE* err = std::tmpfile();
    Outcome r;
    r.status = runImport(options, err, false);
    std::rewind(err);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;) r.err.append(buffer, n);
    std::fclose(err);
    std::ifstream in(options.output, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.out = ss.str();
    std::filesystem::remove(options.output);
    return r;
  }

  // The run of one thread line by line against runs in blocks.
  void expectSameRuns(const ImportOptions& options, const std::vector<ParallelSettings>& settings,
                      const std::string& what) {
    ImportOptions general = options;
    general.fastPaths = false;
    const Outcome expected = run(general);
    for (const ParallelSettings& s : settings) {
      ImportOptions parallel = options;
      parallel.parallel = s;
      EXPECT_EQ(run(parallel), expected) << what << ", blocks of " << s.blockSize << ", " << s.threads << " threads";
    }
  }

  std::filesystem::path dir_;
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
    std::string line = put(kLine, 16, std::to_string(year) + twoDigits(month) + twoDigits(day) + twoDigits(hour) +
                                          twoDigits(int(rng() % 60)));
    line = put(line, 61, twoDigits(int(rng() % 37)) + "0");
    line = put(line, 66, "00" + twoDigits(int(rng() % 100)));
    if (chance(5)) line = put(line, 42, "FM-16");
    if (chance(5)) line = put(line, 61, "9x9");
    if (chance(3)) line = line.substr(0, rng() % line.size());
    if (chance(3)) line.clear();
    text += line;
    text += chance(30) ? "\r\n" : "\n";
  }
  if (chance(50) && !text.empty()) text.pop_back();  // no line end after the last line
  return text;
}

TEST_F(ParallelIsdReaderTest, RandomFilesGiveTheSameRunInAnyBlocks) {
  std::mt19937 rng(20261224);
  const std::size_t blockSizes[] = {1, 2, 3, 7, 64, 199, 1000, 4096, 256u << 10};
  const unsigned threadCounts[] = {1, 2, 3, 8};
  for (int trial = 0; trial < 60; ++trial) {
    ImportOptions options;
    options.inputs = {write("a.isd", randomFile(rng, 1 + int(rng() % 200)))};
    if (trial % 3 == 1) options.inputs.push_back(write("b.isd", randomFile(rng, 1 + int(rng() % 50))));
    if (trial % 4 == 1) options.year = 2020;
    if (trial % 5 == 2) options.station = 12345;
    options.dropIncompleteWind = trial % 2 == 0;
    std::vector<ParallelSettings> settings;
    for (int k = 0; k < 3; ++k) settings.push_back({threadCounts[rng() % 4], blockSizes[rng() % 9]});
    expectSameRuns(options, settings, "trial " + std::to_string(trial));
  }
}

// Lines around 1 MiB, with LF or CR LF or as the last line, cut at every
// kind of place: too long is holding more than 1 MiB, wherever it falls.
TEST_F(ParallelIsdReaderTest, LinesAroundOneMebibyteAreCutTheSameWay) {
  constexpr std::size_t M = LineReader::MAX_LINE;
  const std::string pad = "ADD" + std::string(M, 'x');
  std::string text = kLine + "\n";
  for (std::size_t holds : {M - 1, M, M + 1, M + 2})
    for (const char* end : {"\n", "\r\n"}) {
      text += (kLine + pad).substr(0, holds) + end;
      text += put(kLine, 27, "9") + "\n";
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

}  // namespace
}  // namespace obsimport
