// Microbenchmarks of the hot pieces of the record layer: the integer field
// read, the real edit of the frequency table, and whole record reads and
// writes through a run on files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "obs_gen.h"
#include "recio/card.h"
#include "recio/edit.h"
#include "recio/field.h"
#include "recio/runtime.h"

namespace {

// One pass over 20000 records is 1,620,000 bytes of cards or 600,000 bytes of compressed records.
constexpr std::uint64_t kRecords = 20000;
// Eleven items over 5 + 4*2 + 3 + 2 + 2*3 + 2*2 = 28 columns, the record without its CR LF. The
// variables in BM_CompressedRead must keep this order and these widths.
constexpr recio::Format kCompressedFormat{"(I5,4I2,A3,A2,2A3,2A2)"};

// A folder of generated files, made once, removed at exit.
class BenchFiles {
 public:
  BenchFiles() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "recio-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the folder's name is known only after the
    // call.
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    write("cards", bench_support::Kind::Cards);
    write("compressed", bench_support::Kind::Compressed);
  }
  ~BenchFiles() {
    std::error_code ec;
    // With an error_code a failed removal does not throw; an exception leaving a destructor would
    // end the program.
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

 private:
  void write(const char* name, bench_support::Kind kind) {
    std::FILE* f = std::fopen(path(name).c_str(), "wb");
    // fclose is checked too, since the last buffered bytes may fail only there, and a file cut
    // short would spoil the measurements.
    if (f == nullptr || !bench_support::generate(f, kind, kRecords) || std::fclose(f) != 0)
      std::abort();
  }
  std::filesystem::path dir_;
};

const BenchFiles& files() {
  // Made at the first call, so a run filtered down to the field benchmarks writes no files.
  static const BenchFiles f;
  return f;
}

recio::RunOptions quietOptions(std::string argument) {
  // Opened once and shared by every run, for all three standard streams.
  static const int null = ::open("/dev/null", O_RDWR);
  recio::RunOptions o;
  o.arguments.push_back(std::move(argument));
  o.input = null;
  o.output = null;
  o.error = null;
  return o;
}

void BM_IntegerField(benchmark::State& state) {
  // Fields as the card read meets them: full, blank-padded, short, empty.
  static constexpr std::array<std::string_view, 6> kFields{"14732", "85", " 7", "36", "05", "  "};
  std::int64_t sum = 0;
  for (auto _ : state) {
    for (std::string_view f : kFields) {
      const recio::TakenField t = recio::takeNumericField(f, int(f.size()));
      sum += recio::parseIntegerField(t.text).value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kFields.size()));
}
BENCHMARK(BM_IntegerField);

// The field holds 8 characters, so an Arg above 8 would make the span run past it; any width but 7
// is labelled F8.6.
void BM_EditReal(benchmark::State& state) {
  const int width = int(state.range(0));
  // 0.0078125 is exactly 2^-7, a tie at six decimals. 0.9999995f rounds to 1.000000, which needs
  // eight columns, one more than F7.6 has.
  static constexpr std::array<float, 8> kValues{0.0123456f, 0.25f,  0.0f,       0.0078125f,
                                                0.0000025f, 0.875f, 0.9999995f, 0.333333f};
  std::array<char, 8> field{};
  for (auto _ : state) {
    for (float v : kValues) {
      recio::editReal(std::span<char>(field.data(), std::size_t(width)), v, 6);
      benchmark::DoNotOptimize(field);
    }
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kValues.size()));
  state.SetLabel(width == 7 ? "F7.6" : "F8.6");
}
BENCHMARK(BM_EditReal)->Arg(7)->Arg(8);

// A whole file of cards read under the card format, as the scan reads it.
void BM_CardRead(benchmark::State& state) {
  // Asked for before the timed loop, so that generating the files is not measured.
  const std::string path = files().path("cards");
  std::uint64_t cards = 0;
  for (auto _ : state) {
    // Each iteration is a whole run, its start and end included, and reads the file from the
    // beginning.
    recio::runProgram(quietOptions(path), [&](recio::Runtime& rt) {
      std::int32_t station, year, month, direction, speed;
      // Any status but Ok ends the loop, an error as well as the end of the file.
      while (rt.formattedRead(7, recio::kCardReadFormat, true, station, year, month, direction,
                              speed) == recio::ReadStatus::Ok) {
        ++cards;
        benchmark::DoNotOptimize(speed);
      }
    });
  }
  // The count already runs over all iterations, so it is not multiplied by them as in the field
  // benchmarks.
  state.SetItemsProcessed(std::int64_t(cards));
  state.SetBytesProcessed(std::int64_t(cards * bench_support::kCardBytes));
}
BENCHMARK(BM_CardRead)->Unit(benchmark::kMillisecond);

// A whole compressed file read as the editor and the expansion read it.
void BM_CompressedRead(benchmark::State& state) {
  const std::string path = files().path("compressed");
  std::uint64_t records = 0;
  for (auto _ : state) {
    recio::runProgram(quietOptions(path), [&](recio::Runtime& rt) {
      std::int32_t station, year, month, day, hour;
      std::array<char, 3> ceiling, speed, temperature;
      std::array<char, 2> direction, total, opaque;
      while (rt.formattedRead(7, kCompressedFormat, true, station, year, month, day, hour, ceiling,
                              direction, speed, temperature, total,
                              opaque) == recio::ReadStatus::Ok) {
        ++records;
        benchmark::DoNotOptimize(opaque);
      }
    });
  }
  state.SetItemsProcessed(std::int64_t(records));
  state.SetBytesProcessed(std::int64_t(records * bench_support::kCompressedBytes));
}
BENCHMARK(BM_CompressedRead)->Unit(benchmark::kMillisecond);

// Cards written under the card format to a file (the null device, opened as
// a file by its path).
void BM_CardWrite(benchmark::State& state) {
  std::uint64_t cards = 0;
  const std::array<char, 3> ceiling{'0', '7', '0'};
  const std::array<char, 2> direction{'3', '6'};
  const std::array<char, 1> speedTens{'1'}, speedUnits{'2'}, tempSign{' '}, total{'7'}, opaque{'5'};
  const std::array<char, 2> tempRest{'7', '2'};
  for (auto _ : state) {
    recio::runProgram(quietOptions("/dev/null"), [&](recio::Runtime& rt) {
      for (std::uint64_t i = 0; i < kRecords; ++i) {
        // Month, day and hour stay in range for every i: i = 30 gives month 7, day 3, hour 6. Days
        // stop at 28, so the date exists in every month.
        rt.formattedWrite(8, recio::kCardWriteFormat, std::int32_t(14732), std::int32_t(85),
                          std::int32_t(i % 12 + 1), std::int32_t(i % 28 + 1), std::int32_t(i % 24),
                          ceiling, direction, speedTens, speedUnits, tempSign, tempRest, total,
                          opaque);
      }
      cards += kRecords;
    });
  }
  state.SetItemsProcessed(std::int64_t(cards));
  // Reckoned at 81 bytes a card, not measured from the output.
  state.SetBytesProcessed(std::int64_t(cards * bench_support::kCardBytes));
}
BENCHMARK(BM_CardWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
