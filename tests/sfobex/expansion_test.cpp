// The four encoders of the expansion, run as the expansion runs them: the
// record's fields go through their working texts and the encoded columns
// are compared with the card tables, row by row.
#include "sfobex/expansion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "capture.h"
#include "recio/runtime.h"

namespace sfobex {
namespace {

template <std::size_t N>
std::array<char, N> chars(std::string_view s) {
  std::array<char, N> a{};
  for (std::size_t i = 0; i < N; ++i) a[i] = s.at(i);
  return a;
}

struct EncodingRow {
  std::string_view ceiling, windSpeed, temperature, totalCover, opaqueCover;
  // Card columns 41-42, 47-49, 56 and 79.
  std::string_view speed, temp, total, opaque;
};

// Blanks are the missing fields; the columns they leave are blank too.
constexpr EncodingRow kEncodings[] = {
    // wind speed: up to 99 the last two characters, negative ones included
    {"   ", "   ", "   ", "  ", "  ", "  ", "   ", " ", " "},
    {"   ", "005", "   ", "  ", "  ", "05", "   ", " ", " "},
    {"   ", " 12", "   ", "  ", "  ", "12", "   ", " ", " "},
    {"   ", "099", "   ", "  ", "  ", "99", "   ", " ", " "},
    {"   ", " -5", "   ", "  ", "  ", "-5", "   ", " ", " "},
    {"   ", "1 2", "   ", "  ", "  ", " 2", "   ", " ", " "},  // blanks ignored: 12
    // 100 to 199: the tens digit overpunched; 200 and more: no tens column
    {"   ", "100", "   ", "  ", "  ", "}0", "   ", " ", " "},
    {"   ", "105", "   ", "  ", "  ", "}5", "   ", " ", " "},
    {"   ", "110", "   ", "  ", "  ", "J0", "   ", " ", " "},
    {"   ", "123", "   ", "  ", "  ", "K3", "   ", " ", " "},
    {"   ", "134", "   ", "  ", "  ", "L4", "   ", " ", " "},
    {"   ", "149", "   ", "  ", "  ", "M9", "   ", " ", " "},
    {"   ", "157", "   ", "  ", "  ", "N7", "   ", " ", " "},
    {"   ", "160", "   ", "  ", "  ", "O0", "   ", " ", " "},
    {"   ", "178", "   ", "  ", "  ", "P8", "   ", " ", " "},
    {"   ", "181", "   ", "  ", "  ", "Q1", "   ", " ", " "},
    {"   ", "199", "   ", "  ", "  ", "R9", "   ", " ", " "},
    {"   ", "200", "   ", "  ", "  ", " 0", "   ", " ", " "},
    {"   ", "999", "   ", "  ", "  ", " 9", "   ", " ", " "},
    // temperature: "-" in the first column when negative, the rest as it stands
    {"   ", "   ", " 72", "  ", "  ", "  ", " 72", " ", " "},
    {"   ", "   ", "-05", "  ", "  ", "  ", "-05", " ", " "},
    {"   ", "   ", "101", "  ", "  ", "  ", "101", " ", " "},
    {"   ", "   ", "  0", "  ", "  ", "  ", "  0", " ", " "},
    {"   ", "   ", " -5", "  ", "  ", "  ", "--5", " ", " "},
    {"   ", "   ", "-  ", "  ", "  ", "  ", "-  ", " ", " "},  // a sign alone reads 0
    {"   ", "   ", "- 9", "  ", "  ", "  ", "- 9", " ", " "},
    // covers: "10" is ten tenths; otherwise the second character
    {"   ", "   ", "   ", "10", "  ", "  ", "   ", "-", "-"},
    {"   ", "   ", "   ", "07", "  ", "  ", "   ", "7", "7"},
    {"   ", "   ", "   ", " 7", "  ", "  ", "   ", "7", "7"},
    {"   ", "   ", "   ", "7 ", "  ", "  ", "   ", " ", " "},
    {"   ", "   ", "   ", "04", "  ", "  ", "   ", "4", "4"},
    {"   ", "   ", "   ", "10", "03", "  ", "   ", "-", "3"},
    {"   ", "   ", "   ", "  ", "10", "  ", "   ", " ", "-"},
    {"   ", "   ", "   ", "  ", "00", "  ", "   ", " ", "0"},
    {"   ", "   ", "   ", "X9", "11", "  ", "   ", "9", "1"},
    // opaque from the ceiling when both covers are missing
    {"---", "   ", "   ", "  ", "  ", "  ", "   ", " ", "0"},
    {"069", "   ", "   ", "  ", "  ", "  ", "   ", " ", "7"},
    {"070", "   ", "   ", "  ", "  ", "  ", "   ", " ", "0"},
    {"071", "   ", "   ", "  ", "  ", "  ", "   ", " ", "0"},
    {"250", "   ", "   ", "  ", "  ", "  ", "   ", " ", "0"},
    {" 50", "   ", "   ", "  ", "  ", "  ", "   ", " ", "7"},
    {"  1", "   ", "   ", "  ", "  ", "  ", "   ", " ", "7"},
    {"-10", "   ", "   ", "  ", "  ", "  ", "   ", " ", "7"},
    {"--0", "   ", "   ", "  ", "  ", "  ", "   ", " ", "7"},
    {"999", "   ", "   ", "  ", "  ", "  ", "   ", " ", "0"},
    // a present cover wins over the ceiling
    {"---", "   ", "   ", "  ", "05", "  ", "   ", " ", "5"},
    {"069", "   ", "   ", "02", "  ", "  ", "   ", "2", "2"},
    // all together
    {"---", "157", "-05", "10", "  ", "N7", "-05", "-", "-"},
};

TEST(Expansion, EncodesEachFieldAsTheCardTablesSay) {
  const auto program = [](recio::Runtime& runtime) {
    for (const EncodingRow& row : kEncodings) {
      CompressedRecord record;
      record.station = 1234;
      record.year = 85;
      record.month = 7;
      record.day = 4;
      record.hour = 13;
      record.ceiling = chars<3>(row.ceiling);
      record.windDirection = chars<2>("27");
      record.windSpeed = chars<3>(row.windSpeed);
      record.temperature = chars<3>(row.temperature);
      record.totalCover = chars<2>(row.totalCover);
      record.opaqueCover = chars<2>(row.opaqueCover);
      const recio::ObservationCard card = buildCard(runtime, record);
      SCOPED_TRACE(testing::Message()
                   << "ceiling \"" << row.ceiling << "\" speed \"" << row.windSpeed
                   << "\" temperature \"" << row.temperature << "\" total \"" << row.totalCover
                   << "\" opaque \"" << row.opaqueCover << "\"");
      EXPECT_EQ(std::string(card.windSpeed.data(), 2), row.speed);
      EXPECT_EQ(std::string(card.temperature.data(), 3), row.temp);
      EXPECT_EQ(std::string(1, card.totalCover), row.total);
      EXPECT_EQ(std::string(1, card.opaqueCover), row.opaque);
      // The carried fields are left as they stand.
      EXPECT_EQ(card.ceiling, record.ceiling);
      EXPECT_EQ(card.windDirection, record.windDirection);
      EXPECT_EQ(card.station, 1234);
      EXPECT_EQ(card.hour, 13);
    }
  };
  EXPECT_EQ(testing_support::runCaptured(program).status, 0);
}

}  // namespace
}  // namespace sfobex
