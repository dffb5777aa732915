// The fast card scan against the general read and tally: over random card
// files with mutated cards, every kernel takes the same cards, and the cards
// it takes are exactly the ones the general path reads without error, does
// not end the scan on, and tallies to the same counts.
#include "wfdist/card_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "recio/card.h"
#include "recio/runtime.h"

namespace {

using wfdist::CardHistogram;
using wfdist::CardWind;
using wfdist::MonthWindow;
using wfdist::ScanKernel;
using wfdist::WindRequest;
using wfdist::WindTally;

constexpr ScanKernel kKernels[] = {ScanKernel::Scalar, ScanKernel::Sse2, ScanKernel::Avx2};

WindRequest requestFor(std::int32_t firstMonth, std::int32_t lastMonth) {
  WindRequest request;
  request.firstMonth = firstMonth;
  request.lastMonth = lastMonth;
  request.classCount = 4;
  request.limits.limit(1) = 2.0f;
  request.limits.limit(2) = 5.1444001f;  // 10 knots sits on a limit
  request.limits.limit(3) = 20.0f;
  wfdist::adjustClassLimits(request);
  return request;
}

void expectSameTally(const WindTally& a, const WindTally& b) {
  EXPECT_EQ(a.recordCount, b.recordCount);
  EXPECT_EQ(a.observationCount, b.observationCount);
  EXPECT_EQ(a.calmCount, b.calmCount);
  for (std::int32_t r = 1; r <= 37; ++r) {
    for (std::int32_t c = 1; c <= 6; ++c) {
      ASSERT_EQ(a.jointCounts.at(r, c), b.jointCounts.at(r, c)) << "row " << r << " class " << c;
    }
  }
}

// A card as the expansion writes it, with a wind that is usually consistent.
std::string plainCard(std::mt19937& rng) {
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + rng() % 10);
    return s;
  };
  std::string card = digits(5) + digits(2);
  const int month = rng() % 64 == 0 ? int(rng() % 100) : 1 + int(rng() % 12);
  card += char('0' + month / 10);
  card += char('0' + month % 10);
  card += digits(4) + "250" + std::string(22, ' ');
  const int direction = rng() % 8 == 0 ? 0 : int(rng() % 40);
  const int speed = direction == 0 ? (rng() % 64 == 0 ? int(rng() % 100) : 0)
                                   : (rng() % 64 == 0 ? 0 : 1 + int(rng() % 99));
  card += char('0' + direction / 10);
  card += char('0' + direction % 10);
  card += char('0' + speed / 10);
  card += char('0' + speed % 10);
  card += std::string(4, ' ') + " 72" + std::string(6, ' ') + "5" + std::string(22, ' ') + "3";
  return card;
}

// One change that may or may not keep the card plain.
void mutate(std::string& card, std::mt19937& rng) {
  static const char kBytes[] = {' ',  '\t',   '-', '+', ',', '\r', '\n',   '#',    'J', '}',
                                '\0', '\x1a', '0', '9', '/', ':',  '\x80', '\xff', 'A', '.'};
  switch (rng() % 5) {
    case 0:
      card.resize(rng() % (card.size() + 1));
      break;  // short record
    case 1:
      card += std::string(rng() % 40, 'x');
      break;  // 80 columns and more
    default:
      card[rng() % std::min<std::size_t>(card.size(), 48)] = kBytes[rng() % 20];
      break;
  }
}

// A card file in the temporary folder, removed when it goes out of scope.
struct TempFile {
  explicit TempFile(const std::string& contents) {
    path = (std::filesystem::temp_directory_path() / "card_scan_test_XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, contents.data(), contents.size()), ssize_t(contents.size()));
    ::close(fd);
  }
  ~TempFile() { ::unlink(path.c_str()); }
  std::string path;
};

// The general path over the first `cards` cards of the file: every one read
// without error, none after the window and none inconsistent.
bool generalTally(const std::string& path, std::size_t cards, const WindRequest& request,
                  WindTally& tally) {
  testing_support::RunSetup setup;
  setup.arguments = {path};
  setup.fastPaths = false;
  bool fine = true;
  const auto program = [&](recio::Runtime& rt) {
    for (std::size_t i = 0; i < cards && fine; ++i) {
      CardWind card;
      if (rt.formattedRead(7, recio::kCardReadFormat, true, card.station, card.year, card.month,
                           card.windDirection, card.windSpeed) != recio::ReadStatus::Ok) {
        fine = false;
      } else if (card.month < request.firstMonth) {
        continue;
      } else if (card.month > request.lastMonth ||
                 wfdist::tallyCard(tally, request, card) == wfdist::CardOutcome::Inconsistent) {
        fine = false;
      }
    }
  };
  const int status = testing_support::runCaptured(program, setup).status;
  return fine && status == 0;
}

// The card after the ones taken, read by the general path: it must be one
// the fast scan could not take.
bool generalDeclinesNext(const std::string& path, std::size_t taken, const WindRequest& request) {
  WindTally ignored;
  return !generalTally(path, taken + 1, request, ignored);
}

TEST(CardScan, TakesExactlyWhatTheGeneralPathGivesTheSame) {
  std::mt19937 rng(20261224);
  std::size_t takenAll = 0, declined = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const std::int32_t first = std::int32_t(rng() % 4), last = std::int32_t(10 + rng() % 3);
    const WindRequest request = requestFor(first, last);
    std::string contents;
    const int cards = 1 + int(rng() % 120);
    for (int i = 0; i < cards; ++i) {
      std::string card = plainCard(rng);
      if (rng() % 50 == 0) mutate(card, rng);
      contents += card + (rng() % 8 == 0 ? "\n" : "\r\n");
    }
    // Only complete lines are handed to the scan.
    const std::string lines = contents.substr(0, contents.rfind('\n') + 1);
    const MonthWindow window(request.firstMonth, request.lastMonth);
    std::size_t reference = std::string::npos;
    CardHistogram firstHistogram;
    for (const ScanKernel kernel : kKernels) {
      if (!wfdist::kernelAvailable(kernel)) continue;
      CardHistogram histogram;
      const std::size_t bytes = wfdist::scanPlainCards(lines, window, histogram, kernel);
      if (reference == std::string::npos) {
        reference = bytes;
        firstHistogram = histogram;
      }
      ASSERT_EQ(bytes, reference) << "kernel " << int(kernel) << ", trial " << trial;
      for (std::size_t i = 0; i < CardHistogram::size(); ++i) {
        ASSERT_EQ(histogram.count(i), firstHistogram.count(i));
      }
    }
    ASSERT_TRUE(reference == 0 || lines[reference - 1] == '\n');
    const std::size_t taken =
        std::size_t(std::count(lines.begin(), lines.begin() + std::ptrdiff_t(reference), '\n'));
    const TempFile file(contents);
    const std::string& path = file.path;
    WindTally general;
    ASSERT_TRUE(generalTally(path, taken, request, general)) << "trial " << trial;
    WindTally fast;
    firstHistogram.foldInto(fast, request);
    expectSameTally(fast, general);
    if (reference < lines.size()) {
      // A plain card in the window that the scan left: the run would end there.
      EXPECT_TRUE(generalDeclinesNext(path, taken, request) ||
                  !recio::plainRecord<wfdist::kCardPlan>(lines.data() + reference) ||
                  lines.find('\n', reference) - reference < wfdist::kCardPlan.prefix ||
                  lines.size() - reference < wfdist::kCardPlan.prefix)
          << "trial " << trial << " card " << taken;
      ++declined;
    }
    takenAll += taken;
  }
  // Both ways out were exercised.
  EXPECT_GT(takenAll, 2000u);
  EXPECT_GT(declined, 100u);
}

TEST(CardScan, DeclinesWhatOnlyTheGeneralReadKnows) {
  const std::string good = "147327001120600000000000000000000000002709" + std::string(37, ' ');
  ASSERT_EQ(good.size(), 79u);
  struct Case {
    std::size_t column;  // 0-based
    char byte;
  } const cases[] = {
      {0, ' '},  {4, '-'},  {8, '+'},   {8, ','},   {38, ' '}, {40, 'J'},
      {40, '}'}, {41, '#'}, {20, '\r'}, {37, '\n'}, {3, '\t'}, {39, '\0'},
  };
  const MonthWindow window(1, 12);
  for (const ScanKernel kernel : kKernels) {
    if (!wfdist::kernelAvailable(kernel)) continue;
    CardHistogram histogram;
    const std::string twice = good + "\r\n" + good + "\r\n";
    EXPECT_EQ(wfdist::scanPlainCards(twice, window, histogram, kernel), twice.size());
    for (const Case& c : cases) {
      std::string card = good;
      card[c.column] = c.byte;
      const std::string lines = good + "\r\n" + card + "\r\n" + good + "\r\n";
      EXPECT_EQ(wfdist::scanPlainCards(lines, window, histogram, kernel), good.size() + 2)
          << "column " << c.column + 1 << " byte " << int(c.byte);
    }
    // A record that ends before column 42, and one that ends just after it.
    const std::string shortCard = good.substr(0, 41) + "\n" + good.substr(0, 42) + "\n";
    EXPECT_EQ(wfdist::scanPlainCards(shortCard, window, histogram, kernel), 0u);
    EXPECT_EQ(wfdist::scanPlainCards(shortCard.substr(42), window, histogram, kernel), 43u);
  }
}

TEST(CardScan, FoldKeepsTheClassesAndRowsOfTheGeneralTally) {
  const WindRequest request = requestFor(1, 12);
  CardHistogram histogram;
  WindTally general;
  const std::int32_t pairs[][2] = {{0, 0}, {27, 12}, {36, 10}, {1, 9}, {37, 5}, {99, 99}, {12, 99}};
  for (const auto& p : pairs) {
    for (int k = 0; k < 3; ++k) {
      histogram.add(CardHistogram::indexOf(p[0], p[1]));
      CardWind card;
      card.windDirection = p[0];
      card.windSpeed = p[1];
      wfdist::tallyCard(general, request, card);
    }
  }
  WindTally fast;
  histogram.foldInto(fast, request);
  expectSameTally(fast, general);
}

}  // namespace
