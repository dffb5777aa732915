// The plan a fast reader derives from a format of fixed columns, and its
// accept test eight and sixteen columns at a time against the same test
// column by column.
#include "recio/column_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "recio/card.h"
#include "recio/simd.h"

namespace {

constexpr recio::Format kCompressed{"(I5,4I2,A3,A2,2A3,2A2)"};
constexpr recio::ColumnPlan kCardPlan = recio::planOf(recio::kCardReadFormat);
constexpr recio::ColumnPlan kCompressedPlan = recio::planOf(kCompressed);

// Worked out at compile time from the notation alone.
static_assert(kCardPlan.integerCount == 5 && kCardPlan.integer(3).offset == 38 &&
              kCardPlan.integer(4).offset == 40 && kCardPlan.prefix == 42);
static_assert(kCompressedPlan.integerCount == 5 && kCompressedPlan.textCount == 6 &&
              kCompressedPlan.text(0).offset == 13 && kCompressedPlan.prefix == 28);
static_assert(kCompressedPlan.wordCount == 4 && kCompressedPlan.wordOffset[3] == 20);

TEST(ColumnPlan, WordTestAgreesWithTheColumnTest) {
  std::mt19937 rng(7);
  static const char kBytes[] = {'0',    '5',    '9',    ' ',    '\r',   '\n',
                                '/',    ':',    '\0',   '\xff', '\xb0', '\x3a',
                                '\x39', '\x30', '\x0a', '-',    '\x8a', '\x8d'};
  int plain = 0;
  const struct {
    const recio::ColumnPlan* plan;
    bool (*words)(const char*);
    bool (*chosen)(const char*);
  } plans[] = {{&kCardPlan, &recio::plainRecordByWords<kCardPlan>, &recio::plainRecord<kCardPlan>},
               {&kCompressedPlan, &recio::plainRecordByWords<kCompressedPlan>,
                &recio::plainRecord<kCompressedPlan>}};
  for (const auto& [plan, words, chosen] : plans) {
    for (int i = 0; i < 200000; ++i) {
      std::string record(plan->prefix, '0');
      for (std::size_t k = 0; k < record.size(); ++k) {
        if (!plan->digitColumn[k]) record[k] = 'x';
      }
      for (int changes = int(rng() % 3); changes > 0; --changes) {
        record[rng() % record.size()] = kBytes[rng() % sizeof kBytes];
      }
      const bool byColumns = recio::plainRecordByColumns(*plan, record.data());
      ASSERT_EQ(words(record.data()), byColumns) << record;
      ASSERT_EQ(chosen(record.data()), byColumns) << record;
      plain += byColumns;
    }
  }
  EXPECT_GT(plain, 100000);
  EXPECT_LT(plain, 300000);
}

TEST(ColumnPlan, DigitValueIsPositional) {
  EXPECT_EQ(recio::digitsValue("0012345", 7), 12345);
  EXPECT_EQ(recio::digitsValue("999999999", 9), 999999999);
}

// The nosimd build runs these tests on the scalar branches alone.
TEST(ColumnPlan, VectorBranchIsBuiltUnlessTheBuildTurnsItOff) {
#if defined(WEATHEROBS_NO_SIMD)
  EXPECT_FALSE(recio::simd::kSse2);
  EXPECT_FALSE(recio::simd::kWideKernels);
#elif defined(__x86_64__)
  EXPECT_TRUE(recio::simd::kSse2);  // always there on x86-64
#endif
}

}  // namespace
