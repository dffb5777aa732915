/*
 * Feeds typed text to the request reader as console input and compares the request, the exit
 * status and both output streams. Each input passes through one helper, which runs the reader
 * under capture and keeps the results together. The cases cover good input, a class count outside
 * 1 to 6, which ends the run with a message and status 0, and read errors, which end it with
 * status 1.
 */
#include "wfdist/request.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "capture.h"
#include "recio/runtime.h"

namespace {

struct RequestRun {
  int status = -1;
  wfdist::WindRequest request;
  std::string output;
  std::string errors;
};

// The lambda stores the request through a reference to run, so the fields are meaningful only when
// the read came to its end. Check status before looking at them.
RequestRun readRequestFrom(std::string_view input) {
  RequestRun run;
  const testing_support::Captured c = testing_support::runCaptured(
      [&run](recio::Runtime& runtime) { run.request = wfdist::readWindRequest(runtime); },
      std::string(input));
  run.status = c.status;
  run.output = c.out;
  run.errors = c.err;
  return run;
}

// The explicit length keeps the blanks that pad a short title, so the comparison covers all 28
// columns.
std::string titleOf(const wfdist::WindRequest& request) {
  return std::string(request.title.data(), request.title.size());
}

TEST(ReadWindRequest, FieldsByTheirColumns) {
  const struct {
    const char* what;
    std::string_view input;
    std::string_view title;
    std::int32_t station, year, first, last, classes;
    std::array<float, 6> limits;
  } cases[] = {
      {"three lines",
       "WINTER WINDS AT THE AIRPORT\r\n9372188010306\r\n  1.5  3.1  5.1  8.2 10.8\r\n",
       "WINTER WINDS AT THE AIRPORT ",
       93721,
       88,
       1,
       3,
       6,
       {1.5f, 3.1f, 5.1f, 8.2f, 10.8f, 10.8f}},
      // Title cut at column 28; blanks inside numbers ignored; whole numbers
      // without a point; the typed third limit replaced by the second.
      {"columns",
       "A TITLE THAT RUNS ON PAST COLUMN 28\n 1 25 7 712 3 trailing text\n   10    2  9.5    4    "
       "5\n",
       "A TITLE THAT RUNS ON PAST CO",
       125,
       7,
       7,
       12,
       3,
       {10.0f, 2.0f, 2.0f, 4.0f, 5.0f, 0.0f}},
      {"short lines padded",
       "SHORT\n12345880112 1\n 2.5\n",
       "SHORT                       ",
       12345,
       88,
       1,
       12,
       1,
       {2.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RequestRun run = readRequestFrom(c.input);
    // The field checks mean nothing after a failed read, so this assertion ends the test and
    // prints the captured error text.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(titleOf(run.request), c.title);
    EXPECT_EQ(run.request.requestedStation, c.station);
    EXPECT_EQ(run.request.requestedYear, c.year);
    EXPECT_EQ(run.request.firstMonth, c.first);
    EXPECT_EQ(run.request.lastMonth, c.last);
    EXPECT_EQ(run.request.classCount, c.classes);
    // The whole array is compared, including limits past the class count. In the first case the
    // sixth limit was not typed: it is 10.8 because the fifth is repeated there.
    EXPECT_EQ(run.request.limits.values, c.limits);
    EXPECT_EQ(run.output, "");
  }
}

TEST(ReadWindRequest, BadClassCountStopsBeforeTheLimitsLine) {
  // The count stands in columns 12 and 13. The second case stops at column 11, and its missing
  // field reads as 0.
  const struct {
    std::string_view line2;
    std::string_view field;  // columns 7-16 of the page
  } cases[] = {
      {"1234588010100", "        0."}, {"12345880101", "        0."},
      {"1234588010107", "        7."}, {"12345880101-1", "       -1."},
      {"1234588010199", "       99."},
  };
  for (const auto& c : cases) {
    // No third line is supplied. Going on to the limits would hit the end of input and give status
    // 1, so status 0 shows that the run stopped first.
    const RequestRun run = readRequestFrom(std::string("TITLE\n") + std::string(c.line2) + "\n");
    EXPECT_EQ(run.status, 0) << c.line2;
    EXPECT_EQ(run.errors, "") << c.line2;
    EXPECT_EQ(run.output, std::string("\r\n\f\b \r     ") + std::string(c.field) +
                              " IS BAD VALUE FOR NO. OF SPEED CAT.\r\n"
                              "Stop - Program terminated.\r\n\r\n")
        << c.line2;
  }
}

TEST(ReadWindRequest, FailuresEndTheRunWithTheRecordLayersReport) {
  const struct {
    std::string_view input;
    std::string_view report;
  } cases[] = {
      // One class still reads the limits line.
      {"TITLE\n1234588010101\n", "F6501: READ(CON)\r\n- end of file encountered"},
      {"TITLE\n12A4588010106\n  1.5\n", "F6101: READ(CON)\r\n- invalid INTEGER"},
  };
  for (const auto& c : cases) {
    const RequestRun run = readRequestFrom(c.input);
    EXPECT_EQ(run.status, 1) << c.input;
    // The report goes to the error stream alone; the next check requires ordinary output to stay
    // empty.
    EXPECT_EQ(run.errors, "\r\nrun-time error " + std::string(c.report) + "\r\n") << c.input;
    EXPECT_EQ(run.output, "") << c.input;
  }
}

}  // namespace
