// Deterministic observation files for the benchmarks: one station, one
// observation an hour through consecutive years, winds with calms and speeds
// below 100 knots. Every month stands in a January to December window, so a
// wind summary over the whole year scans the whole file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench_support {

constexpr std::int32_t kStation = 14732;
constexpr std::int32_t kFirstYear = 70;       // two digits; the years run on modulo 100
constexpr std::size_t kCardBytes = 81;        // 79 columns and CR LF
constexpr std::size_t kCompressedBytes = 30;  // 28 columns and CR LF

// The same numbers on every run and every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : s_(seed) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return std::uint32_t(s_ >> 16);
  }
  int below(int n) { return int(next() % std::uint32_t(n)); }

 private:
  std::uint64_t s_;
};

struct Hour {
  int year = kFirstYear, month = 1, day = 1, hour = 0;
  void advance() {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (++hour < 24) return;
    hour = 0;
    const bool leap = year % 4 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (++day <= days) return;
    day = 1;
    if (++month <= 12) return;
    month = 1;
    year = (year + 1) % 100;
  }
};

struct Observation {
  char ceiling[3];
  int direction;  // tens of degrees, 0 with a calm
  int speed;      // knots, 0 with a calm, below 100
  int temperature;
  int totalCover;   // tenths, 0 to 10
  int opaqueCover;  // tenths, or -1 when missing
};

inline Observation observe(Random& r) {
  Observation o{};
  const int c = r.below(10);
  if (c < 3) {
    std::memcpy(o.ceiling, "---", 3);
  } else {
    const int height = 5 + r.below(300);
    o.ceiling[0] = char('0' + height / 100);
    o.ceiling[1] = char('0' + height / 10 % 10);
    o.ceiling[2] = char('0' + height % 10);
  }
  if (r.below(100) < 12) {
    o.direction = 0;
    o.speed = 0;
  } else {
    o.direction = 1 + r.below(36);
    const int base = 2 + r.below(15);
    o.speed = r.below(50) == 0 ? base + 20 + r.below(60) : base;  // a few gales
  }
  o.temperature = -20 + r.below(120);
  o.totalCover = r.below(11);
  o.opaqueCover = r.below(20) == 0 ? -1 : r.below(o.totalCover + 1);
  return o;
}

inline char coverColumn(int tenths) {
  return tenths == 10 ? '-' : char('0' + tenths);
}

// The digits of v >= 0 right-aligned in `width` columns, filled with `fill`.
inline void digits(char* out, int v, int width, char fill) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = (v > 0 || i == width - 1) ? char('0' + v % 10) : fill;
    v /= 10;
  }
}

inline void dateAndTime(char* out, const Hour& h) {
  digits(out, kStation, 5, '0');
  digits(out + 5, h.year, 2, '0');
  digits(out + 7, h.month, 2, '0');
  digits(out + 9, h.day, 2, '0');
  digits(out + 11, h.hour, 2, '0');
}

// A temperature in three columns, "-" in the first when negative.
inline void temperature(char* out, int t) {
  digits(out, t < 0 ? -t : t, 3, ' ');
  if (t < 0) out[0] = '-';
}

// One card of 79 columns and CR LF, as the expansion writes it.
inline void card(char* out, const Hour& h, const Observation& o) {
  std::memset(out, ' ', kCardBytes);
  dateAndTime(out, h);
  std::memcpy(out + 13, o.ceiling, 3);
  digits(out + 38, o.direction, 2, '0');
  digits(out + 40, o.speed, 2, '0');
  temperature(out + 46, o.temperature);
  out[55] = coverColumn(o.totalCover);
  out[78] = coverColumn(o.opaqueCover < 0 ? o.totalCover : o.opaqueCover);
  out[79] = '\r';
  out[80] = '\n';
}

// One compressed record of 28 columns and CR LF.
inline void compressed(char* out, const Hour& h, const Observation& o) {
  dateAndTime(out, h);
  std::memcpy(out + 13, o.ceiling, 3);
  digits(out + 16, o.direction, 2, '0');
  digits(out + 18, o.speed, 3, '0');
  temperature(out + 21, o.temperature);
  digits(out + 24, o.totalCover, 2, '0');
  if (o.opaqueCover < 0)
    std::memcpy(out + 26, "  ", 2);
  else
    digits(out + 26, o.opaqueCover, 2, '0');
  out[28] = '\r';
  out[29] = '\n';
}

// Cards that no fast reader takes: every wind speed below ten knots, written
// with a blank in column 41 (a blank is never a zero, so it reads the same).
inline void blankTensCard(char* out, const Hour& h, Observation o) {
  if (o.speed > 0) o.speed = 1 + o.speed % 9;
  card(out, h, o);
  out[40] = ' ';
}

// Kinds of file: cards; compressed records; compressed records with every
// tenth wind speed missing and every opaque cover present (so the
// completeness edit reports one line for every tenth hour); cards that all
// fall back to the general read.
enum class Kind { Cards, Compressed, CompressedGaps, BlankTensCards };

// Writes n records of the kind to the stream; false when a write fails.
inline bool generate(std::FILE* f, Kind kind, std::uint64_t n) {
  Random r(0x5eed1234abcdULL);
  Hour h;
  const bool cards = kind == Kind::Cards || kind == Kind::BlankTensCards;
  const std::size_t width = cards ? kCardBytes : kCompressedBytes;
  std::string block;
  block.reserve(width * 4096);
  char rec[kCardBytes];
  for (std::uint64_t i = 0; i < n; ++i) {
    Observation o = observe(r);
    switch (kind) {
      case Kind::Cards:
        card(rec, h, o);
        break;
      case Kind::Compressed:
        compressed(rec, h, o);
        break;
      case Kind::BlankTensCards:
        blankTensCard(rec, h, o);
        break;
      case Kind::CompressedGaps:
        if (o.opaqueCover < 0) o.opaqueCover = o.totalCover;
        compressed(rec, h, o);
        if (i % 10 == 9) std::memcpy(rec + 18, "   ", 3);
        break;
    }
    block.append(rec, width);
    if (block.size() >= width * 4096) {
      if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) return false;
      block.clear();
    }
    h.advance();
  }
  return std::fwrite(block.data(), 1, block.size(), f) == block.size();
}

}  // namespace bench_support
