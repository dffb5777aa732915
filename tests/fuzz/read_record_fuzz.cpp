// The formatted read of records under every input format of the system.
//
// The first byte picks the case: its format, and whether the records come
// from standard input (unit 5), from a data file (unit 7) or from a text
// variable (an internal read); two more bits choose whether the end of the
// input is allowed and whether one more read follows it. The other bytes are
// the input. Records are read until the end of the input or until a field
// error ends the run. Every value read is checked against what its field
// can hold.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_support.h"
#include "recio/card.h"
#include "recio/format.h"
#include "recio/runtime.h"

namespace {

using recio::Format;
using recio::ReadStatus;
using recio::Runtime;

constexpr Format kTitle{"(20A4)"};
constexpr Format kRequestNumbers{"(I5,4I2)"};
constexpr Format kLimits{"(5F5.0)"};
constexpr Format kCompressed{"(I5,4I2,A3,A2,2A3,2A2)"};
constexpr Format kOption{"(I1)"};
constexpr Format kI3{"(I3)"};
constexpr Format k3A1{"(3A1)"};
constexpr Format kA1A2{"(A1,A2)"};
constexpr Format k2A1{"(2A1)"};

enum class Source { Console, DataFile, Internal };

// An integer read from an I field of width w: at most w characters, so its
// magnitude stays below 10^w (10^(w-1) when negative), based numbers included.
void checkInteger(std::int32_t v, int width) {
  std::int64_t limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (v >= limit || v <= -limit / 10) fuzz_support::fail("integer beyond its field");
}

void checkReal(float v) {
  if (!std::isfinite(v)) fuzz_support::fail("real not finite");
}

// One record under the chosen case; false at the end of the input.
using ReadOne = bool (*)(Runtime&, int unit, bool endAllowed);

bool readTitleTexts(Runtime& rt, int unit, bool endAllowed) {
  std::array<std::array<char, 4>, 7> t{};
  std::array<recio::Target, 7> targets{t[0], t[1], t[2], t[3], t[4], t[5], t[6]};
  return rt.readTargets(unit, kTitle, endAllowed, targets) == ReadStatus::Ok;
}

bool readTitleIntegers(Runtime& rt, int unit, bool endAllowed) {
  std::array<std::int32_t, 7> t{};
  return rt.formattedRead(unit, kTitle, endAllowed, t) == ReadStatus::Ok;
}

bool readRequestNumbers(Runtime& rt, int unit, bool endAllowed) {
  std::int32_t station = 0, year = 0, first = 0, last = 0, classes = 0;
  if (rt.formattedRead(unit, kRequestNumbers, endAllowed, station, year, first, last, classes) !=
      ReadStatus::Ok)
    return false;
  checkInteger(station, 5);
  for (std::int32_t v : {year, first, last, classes}) checkInteger(v, 2);
  return true;
}

bool readLimits(Runtime& rt, int unit, bool endAllowed) {
  std::array<float, 5> limits{};
  if (rt.formattedRead(unit, kLimits, endAllowed, limits) != ReadStatus::Ok) return false;
  for (float v : limits) checkReal(v);
  return true;
}

bool readCard(Runtime& rt, int unit, bool endAllowed) {
  std::int32_t station = 0, year = 0, month = 0, direction = 0, speed = 0;
  if (rt.formattedRead(unit, recio::kCardReadFormat, endAllowed, station, year, month, direction,
                       speed) != ReadStatus::Ok)
    return false;
  checkInteger(station, 5);
  for (std::int32_t v : {year, month, direction, speed}) checkInteger(v, 2);
  return true;
}

bool readCompressed(Runtime& rt, int unit, bool endAllowed) {
  std::int32_t station = 0, year = 0, month = 0, day = 0, hour = 0;
  std::array<char, 3> ceiling{}, speed{}, temperature{};
  std::array<char, 2> direction{}, total{}, opaque{};
  if (rt.formattedRead(unit, kCompressed, endAllowed, station, year, month, day, hour, ceiling,
                       direction, speed, temperature, total, opaque) != ReadStatus::Ok)
    return false;
  checkInteger(station, 5);
  for (std::int32_t v : {year, month, day, hour}) checkInteger(v, 2);
  return true;
}

bool readOption(Runtime& rt, int unit, bool endAllowed) {
  std::int32_t option = -1;
  if (rt.formattedRead(unit, kOption, endAllowed, option) != ReadStatus::Ok) return false;
  if (option < 0 || option > 9) fuzz_support::fail("option beyond one digit");
  return true;
}

struct ExternalCase {
  ReadOne read;
};

constexpr ExternalCase kExternal[] = {
    {readTitleTexts}, {readTitleIntegers}, {readRequestNumbers}, {readLimits},
    {readCard},       {readCompressed},    {readOption},
};
constexpr std::size_t kExternalCount = std::size(kExternal);
constexpr std::size_t kInternalCount = 4;

// The internal reads take the text piece by piece, 3 or 2 characters at a
// time as the expansion does, and then the whole of it as one record.
void internalReads(Runtime& rt, std::size_t which, std::string_view text) {
  const std::size_t piece = which == 3 ? 2 : 3;
  auto one = [&](std::string_view s) {
    switch (which) {
      case 0: {
        std::int32_t v = 0;
        rt.internalRead(s, kI3, v);
        checkInteger(v, 3);
        break;
      }
      case 1: {
        std::array<char, 1> a{}, b{}, c{};
        rt.internalRead(s, k3A1, a, b, c);
        break;
      }
      case 2: {
        std::array<char, 1> sign{};
        std::array<char, 2> digits{};
        rt.internalRead(s, kA1A2, sign, digits);
        break;
      }
      default: {
        std::array<char, 1> a{}, b{};
        rt.internalRead(s, k2A1, a, b);
        break;
      }
    }
  };
  for (std::size_t i = 0; i + piece <= text.size(); i += piece) one(text.substr(i, piece));
  one(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  const std::uint8_t* input = data + 1;
  const std::size_t inputSize = size - 1;
  const std::size_t which = selector % (kExternalCount + kInternalCount);
  const bool internal = which >= kExternalCount;
  const Source source = internal            ? Source::Internal
                        : (selector & 0x80) ? Source::DataFile
                                            : Source::Console;
  const bool endAllowed = (selector & 0x40) == 0;
  const bool readAfterEnd = (selector & 0x20) != 0;

  fuzz_support::scratchDir();
  recio::RunOptions options;
  options.output = fuzz_support::nullOutput();
  options.error = fuzz_support::nullOutput();
  int input_fd = -1;
  if (source == Source::DataFile) {
    options.arguments.push_back(fuzz_support::writeScratch("data", input, inputSize));
    input_fd = fuzz_support::openForReading("/dev/null");
  } else {
    input_fd = fuzz_support::openForReading(fuzz_support::writeScratch("stdin", input, inputSize));
  }
  options.input = input_fd;

  fuzz_support::runChecked(std::move(options), [&](Runtime& rt) {
    if (internal) {
      internalReads(rt, which - kExternalCount,
                    std::string_view(reinterpret_cast<const char*>(input), inputSize));
      return;
    }
    const int unit = source == Source::DataFile ? 7 : 5;
    const ReadOne read = kExternal[which].read;
    while (read(rt, unit, endAllowed)) {
    }
    if (!endAllowed) fuzz_support::fail("the end of the input returned with the end not allowed");
    if (readAfterEnd) {
      read(rt, unit, true);
      fuzz_support::fail("a read after the end returned");
    }
  });
  ::close(input_fd);
  return 0;
}
