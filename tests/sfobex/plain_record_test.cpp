// Plain records against the general path: for random and mutated compressed
// records, the fast encoding either declines or gives the very card bytes the
// expansion writes, and a record the fast completeness test passes is one the
// edit reports nothing for.
#include "sfobex/plain_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "capture.h"
#include "recio/runtime.h"
#include "recio/simd.h"
#include "scratch.h"
#include "sfobex/complete_pass.h"
#include "sfobex/completeness_edit.h"
#include "sfobex/crlf_columns.h"
#include "sfobex/expansion.h"

namespace {

// The report of a record as the edit's fast path makes it: the record of
// the plain CR LF form alone, its report looked up from its blank columns;
// null for any other record, which missingPlainFields may still take.
const char* missingCrLfFields(const char* record, const char* end,
                              std::array<sfobex::MissingField, 5>& entries, std::size_t& n) {
  unsigned blank = 0;
  if (!sfobex::plainCrLfBlanks(record, end, blank)) return nullptr;
  const sfobex::PlainReport& r = sfobex::reportOfBlanks(blank);
  entries = r.entries;
  n = r.n;
  return record + sfobex::kCrLfRecordBytes;
}

struct GeneralRun {
  int status;
  std::string cards;   // the card file
  std::string screen;  // standard output
  std::string errors;  // standard error
};

// A compressed file through the program's own path, the expansion or the
// edit: the general path alone unless `fast`, the edit's records tested by
// `kernel`.
GeneralRun generalFile(const std::string& contents, bool expand, bool fast = false,
                       recio::simd::Kernel kernel = recio::simd::bestKernel()) {
  // Each test has files of its own, named after it, in a folder of the
  // process's own: the tests may run side by side, and so may other runs of
  // them (their names appear in the error reports compared).
  static const testing_support::ScratchDir folder;
  const std::string stem = folder / (std::string("plain_record_test.") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
  const std::string in = stem + ".in", out = stem + ".out";
  std::ofstream(in, std::ios::binary) << contents;
  ::unlink(out.c_str());
  testing_support::RunSetup setup;
  setup.arguments = {in, out};
  setup.fastPaths = fast;
  setup.written = {out};
  testing_support::Captured c = testing_support::runCaptured(
      [&](recio::Runtime& rt) {
        if (expand)
          sfobex::runExpansion(rt);
        else
          sfobex::runCompletenessEdit(rt, kernel);
      },
      setup);
  for (const std::string& f : {in, out}) ::unlink(f.c_str());
  return {c.status, c.files[out], c.out, c.err};
}

GeneralRun general(const std::string& record, bool expand) {
  return generalFile(record + "\r\n", expand);
}

std::string randomRecord(std::mt19937& rng) {
  static const std::string kPool = "0123456789 -+---10  0";
  auto pick = [&](const std::string& pool, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += pool[rng() % pool.size()];
    return s;
  };
  std::string r = pick("0123456789", 13);
  r += rng() % 4 == 0 ? "---" : rng() % 4 == 0 ? "   " : pick("0123456789 ", 3);
  r += pick("0123456789 ", 2);
  r += rng() % 3 == 0 ? "   " : rng() % 3 == 0 ? pick("0123456789 ", 3) : pick("0123456789", 3);
  r += pick(rng() % 2 ? "0123456789 " : kPool, 3);
  r += rng() % 3 == 0 ? "10" : pick("0123456789 ", 2);
  r += rng() % 3 == 0 ? "  " : rng() % 3 == 0 ? "10" : pick("0123456789 ", 2);
  return r;
}

void mutate(std::string& r, std::mt19937& rng) {
  static const char kBytes[] = {' ', '\t', '-',  '+',    ',', '\r',   '#',
                                'A', '}',  '\0', '\x1a', '.', '\xe9', '9'};
  if (rng() % 4 == 0)
    r.resize(rng() % r.size());
  else
    r[rng() % r.size()] = kBytes[rng() % sizeof kBytes];
}

// A random record with none of the reported fields missing, and CR LF.
std::string completeLine(std::mt19937& rng) {
  for (;;) {
    const std::string r = randomRecord(rng) + "\r\n";
    if (sfobex::passCompleteRecord(r.data(), r.data() + r.size()) != nullptr) return r;
  }
}

// The edit of `contents` with its fast path, by every kernel of this
// processor, against the general path: the same report, errors and status.
void expectFastIsGeneral(const std::string& contents) {
  const GeneralRun general = generalFile(contents, false);
  for (const auto kernel :
       {sfobex::PassKernel::Scalar, sfobex::PassKernel::Sse2, sfobex::PassKernel::Avx2}) {
    if (!recio::simd::kernelAvailable(kernel)) continue;
    const GeneralRun fast = generalFile(contents, false, true, kernel);
    ASSERT_EQ(fast.status, general.status) << contents;
    ASSERT_EQ(fast.screen, general.screen) << contents;
    ASSERT_EQ(fast.errors, general.errors) << contents;
  }
}

TEST(PlainRecord, CardBytesAreTheExpansionsOrDeclined) {
  std::mt19937 rng(1224);
  int encoded = 0, declined = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string record = randomRecord(rng);
    if (rng() % 3 == 0) mutate(record, rng);
    if (rng() % 5 == 0) record += "TRAILING COLUMNS";
    char card[sfobex::kCardBytes];
    const std::string line = record + "\r\n";
    if (sfobex::encodePlainCard(line.data(), line.data() + line.size(), card) == nullptr) {
      ++declined;
      continue;
    }
    ++encoded;
    const GeneralRun run = general(record, true);
    ASSERT_EQ(run.status, 0) << '"' << record << '"';
    ASSERT_EQ(run.cards, std::string(card, sfobex::kCardBytes)) << '"' << record << '"';
  }
  EXPECT_GT(encoded, 1000);
  EXPECT_GT(declined, 300);
}

TEST(PlainRecord, EncodingTablesAgreeWithTheExpansion) {
  // Every wind speed of three digits and every temperature form it takes.
  for (int v = 0; v < 1000; ++v) {
    char speed[4];
    std::snprintf(speed, sizeof speed, "%03d", v);
    const std::string r =
        "0123485070413"
        "250"
        "27" +
        std::string(speed, 3) +
        "-05"
        "10"
        "03";
    ASSERT_EQ(r.size(), 28u);
    char card[sfobex::kCardBytes];
    const std::string line = r + "\n";
    ASSERT_EQ(sfobex::encodePlainCard(line.data(), line.data() + line.size(), card),
              line.data() + line.size());
    if (v % 37 == 0 || (v >= 98 && v <= 112) || (v >= 195 && v <= 205)) {
      ASSERT_EQ(general(r, true).cards, std::string(card, sfobex::kCardBytes)) << r;
    }
  }
}

TEST(PlainRecord, CompleteRecordsReportNothing) {
  std::mt19937 rng(2412);
  int complete = 0;
  const std::string heading = generalFile("", false).screen;
  for (int i = 0; i < 1500; ++i) {
    std::string record = randomRecord(rng);
    if (rng() % 3 == 0) mutate(record, rng);
    const std::string line = record + "\r\n";
    const bool fast = sfobex::passCompleteRecord(line.data(), line.data() + line.size()) != nullptr;
    const GeneralRun run = general(record, false);
    const bool headingOnly = run.status == 0 && run.screen == heading;
    if (fast) {
      ++complete;
      ASSERT_TRUE(headingOnly) << '"' << record << '"' << run.screen;
    } else if (record.size() >= 28 && recio::plainRecord<sfobex::kRecordPlan>(record.data())) {
      // A plain record the test refuses has a missing field to report.
      ASSERT_FALSE(headingOnly) << '"' << record << '"';
    }
  }
  EXPECT_GT(complete, 200);
}

TEST(PlainRecord, CrLfPassOverTakesOnlyCompleteRecords) {
  // The sixteen-column pass over CR LF records passes a record only when the
  // record-by-record test passes it too, and stops at the first it refuses.
  std::mt19937 rng(2812);
  int passed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string record = randomRecord(rng);
    if (rng() % 3 == 0) mutate(record, rng);
    if (rng() % 8 == 0) record += "X";
    const std::string line = record + "\r\n";
    const std::string twice = line + line;
    const char* end = twice.data() + twice.size();
    const char* stop = sfobex::passCompleteCrLfRecords(twice.data(), end);
    const char* one = sfobex::passCompleteRecord(twice.data(), end);
    if (stop == twice.data()) continue;
    ++passed;
    ASSERT_EQ(stop, end) << '"' << record << '"';
    ASSERT_EQ(one, twice.data() + line.size()) << '"' << record << '"';
  }
  EXPECT_GT(passed, 3000);
}

TEST(PlainRecord, PassKernelsAgreeOnRunsOfRecords) {
  // Runs of up to a dozen CR LF records, most complete, cut at any byte:
  // every kernel of this processor stops where the column-at-a-time one
  // does and finds the same of the record there, and every record that one
  // passes is one passCompleteRecord passes.
  std::mt19937 rng(1712);
  const auto complete = [&] { return completeLine(rng); };
  long passed = 0;
  for (int i = 0; i < 6000; ++i) {
    std::string run;
    const int records = 1 + int(rng() % 12);
    for (int k = 0; k < records; ++k) {
      if (rng() % 8 == 0) {
        std::string r = randomRecord(rng);
        mutate(r, rng);
        run += r + (rng() % 4 ? "\r\n" : "\n");
      } else {
        run += complete();
      }
    }
    const char* const begin = run.data();
    const char* const end = begin + run.size() - (rng() % 3 == 0 ? rng() % 40 : 0) % run.size();
    const sfobex::PassStop scalar =
        sfobex::passCompleteCrLfRecordsTo(begin, end, sfobex::PassKernel::Scalar);
    const char* const stop = scalar.record;
    for (const auto kernel : {sfobex::PassKernel::Sse2, sfobex::PassKernel::Avx2}) {
      if (!recio::simd::kernelAvailable(kernel)) continue;
      const sfobex::PassStop other = sfobex::passCompleteCrLfRecordsTo(begin, end, kernel);
      ASSERT_EQ(other.record, stop) << run;
      ASSERT_EQ(other.plainCrLf, scalar.plainCrLf) << run;
      ASSERT_EQ(other.blank, scalar.blank) << run;
    }
    // What the stop tells of its record.
    unsigned blank = 0;
    ASSERT_EQ(scalar.plainCrLf, sfobex::plainCrLfBlanks(stop, end, blank)) << run;
    if (scalar.plainCrLf) {
      ASSERT_EQ(scalar.blank, blank) << run;
    }
    ASSERT_EQ(sfobex::passCompleteCrLfRecords(begin, end), stop) << run;
    for (const char* p = begin; p < stop; p += 30, ++passed) {
      ASSERT_EQ(sfobex::passCompleteRecord(p, end), p + 30) << run;
    }
  }
  EXPECT_GT(passed, 5000);
}

TEST(PlainRecord, CrLfReportsAreThePlainRecordsOrDeclined) {
  // The report of a record of the plain CR LF form is the one
  // missingPlainFields gives it; most plain CR LF records are of that form.
  std::mt19937 rng(1812);
  int taken = 0, plainCrLf = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string record = randomRecord(rng);
    if (rng() % 2 == 0) {  // text fields all blanks
      static constexpr std::array<std::pair<int, int>, 6> kFields{
          {{13, 3}, {16, 2}, {18, 3}, {21, 3}, {24, 2}, {26, 2}}};
      for (int f = int(rng() % 3); f > 0; --f) {
        const auto [from, width] = kFields[rng() % kFields.size()];
        for (int k = from; k < from + width; ++k) record[std::size_t(k)] = ' ';
      }
    }
    if (rng() % 4 == 0) mutate(record, rng);
    if (rng() % 10 == 0) record += "MORE";
    const std::string line = record + (rng() % 5 ? "\r\n" : "\n") + "14";
    const char* const end = line.data() + line.size() - rng() % 3;
    std::array<sfobex::MissingField, 5> fast{}, plain{};
    std::size_t fastN = 9, plainN = 9;
    const char* fastNext = missingCrLfFields(line.data(), end, fast, fastN);
    const char* plainNext = sfobex::missingPlainFields(line.data(), end, plain, plainN);
    if (plainNext != nullptr && plainNext == line.data() + 30) ++plainCrLf;
    if (fastNext == nullptr) continue;
    ++taken;
    ASSERT_EQ(fastNext, plainNext) << '"' << record << '"';
    ASSERT_EQ(fastN, plainN) << '"' << record << '"';
    for (std::size_t k = 0; k < fastN; ++k) ASSERT_EQ(fast[k], plain[k]) << '"' << record << '"';
  }
  EXPECT_GT(taken, 8000);
  EXPECT_GT(taken, plainCrLf * 9 / 10);
}

TEST(PlainRecord, ReportLinesAreTheGeneralPathsOrDeclined) {
  // Files of random and mutated records, many with missing fields: the edit
  // with its fast path writes the very report, errors and exit status of the
  // general path, by every kernel of this processor, and the fast path takes
  // most of the records it reports.
  std::mt19937 rng(2612);
  int reported = 0;
  for (int file = 0; file < 60; ++file) {
    std::string contents;
    for (int i = 0; i < 80; ++i) {
      std::string record = randomRecord(rng);
      if (rng() % 4 == 0) {  // one text field all blanks
        static constexpr std::array<std::pair<int, int>, 6> kFields{
            {{13, 3}, {16, 2}, {18, 3}, {21, 3}, {24, 2}, {26, 2}}};
        const auto [from, width] = kFields[rng() % kFields.size()];
        for (int k = from; k < from + width; ++k) record[std::size_t(k)] = ' ';
      }
      if (rng() % 6 == 0) mutate(record, rng);
      if (rng() % 20 == 0) record += "TRAILING COLUMNS";
      const std::string line = record + (rng() % 2 ? "\r\n" : "\n");
      std::array<sfobex::MissingField, 5> entries{};
      std::size_t n = 0;
      if (i > 0 && sfobex::missingPlainFields(line.data(), line.data() + line.size(), entries, n) &&
          n > 0)
        ++reported;
      contents += line;
    }
    expectFastIsGeneral(contents);
  }
  EXPECT_GT(reported, 1000);
}

TEST(PlainRecord, ReportLinesOfMostlyCompleteFilesAreTheGeneralPaths) {
  // Files of complete CR LF records with every few a record with missing
  // fields, now and then two or more in a step of four records, a line of
  // other than 30 bytes or a record for the general read among them: the
  // same as the general path by every kernel.
  std::mt19937 rng(2712);
  for (int file = 0; file < 60; ++file) {
    std::string contents;
    for (int i = 0; i < 200; ++i) {
      if (rng() % 5 != 0) {
        contents += completeLine(rng);
        continue;
      }
      std::string record = randomRecord(rng);
      if (rng() % 12 == 0) mutate(record, rng);
      if (rng() % 30 == 0) record += "TRAILING COLUMNS";
      contents += record + (rng() % 20 == 0 ? "\n" : "\r\n");
    }
    expectFastIsGeneral(contents);
  }
}

}  // namespace
