#include "wfdist/request.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "recio/runtime.h"

namespace {

// A scratch file holding some bytes, open for reading and writing.
class ScratchFile {
 public:
  explicit ScratchFile(std::string_view bytes = {}) : file_(std::tmpfile()) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
  }
  ~ScratchFile() { std::fclose(file_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  int descriptor() const { return ::dup(::fileno(file_)); }
  std::string contents() const {
    std::string bytes;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) bytes.push_back(static_cast<char>(c));
    return bytes;
  }

 private:
  std::FILE* file_;
};

struct RequestRun {
  int status = -1;
  wfdist::WindRequest request;
  std::string output;
  std::string errors;
};

RequestRun readRequestFrom(std::string_view input) {
  ScratchFile in(input), out, err;
  RequestRun run;
  recio::RunOptions options;
  options.input = in.descriptor();
  options.output = out.descriptor();
  options.error = err.descriptor();
  run.status = recio::runProgram(
      options, [&run](recio::Runtime& runtime) { run.request = wfdist::readWindRequest(runtime); });
  run.output = out.contents();
  run.errors = err.contents();
  return run;
}

std::string titleOf(const wfdist::WindRequest& request) {
  return std::string(request.title.data(), request.title.size());
}

TEST(ReadWindRequest, ReadsTheThreeLines) {
  const RequestRun run = readRequestFrom(
      "WINTER WINDS AT THE AIRPORT\r\n"
      "9372188010306\r\n"
      "  1.5  3.1  5.1  8.2 10.8\r\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(titleOf(run.request), "WINTER WINDS AT THE AIRPORT ");
  EXPECT_EQ(run.request.requestedStation, 93721);
  EXPECT_EQ(run.request.requestedYear, 88);
  EXPECT_EQ(run.request.firstMonth, 1);
  EXPECT_EQ(run.request.lastMonth, 3);
  EXPECT_EQ(run.request.classCount, 6);
  const float expected[] = {1.5f, 3.1f, 5.1f, 8.2f, 10.8f, 10.8f};
  for (std::int32_t k = 1; k <= 6; ++k) {
    EXPECT_EQ(run.request.limits.limit(k), expected[k - 1]) << "limit " << k;
  }
  EXPECT_EQ(run.output, "");
}

TEST(ReadWindRequest, FieldsByTheirColumns) {
  // Title cut at column 28; blanks inside numbers ignored; whole numbers
  // without a point; the typed third limit replaced by the second.
  const RequestRun run = readRequestFrom(
      "A TITLE THAT RUNS ON PAST COLUMN 28\n"
      " 1 25 7 712 3 trailing text\n"
      "   10    2  9.5    4    5\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(titleOf(run.request), "A TITLE THAT RUNS ON PAST CO");
  EXPECT_EQ(run.request.requestedStation, 125);
  EXPECT_EQ(run.request.requestedYear, 7);
  EXPECT_EQ(run.request.firstMonth, 7);
  EXPECT_EQ(run.request.lastMonth, 12);
  EXPECT_EQ(run.request.classCount, 3);
  EXPECT_EQ(run.request.limits.limit(1), 10.0f);
  EXPECT_EQ(run.request.limits.limit(2), 2.0f);
  EXPECT_EQ(run.request.limits.limit(3), 2.0f);
  EXPECT_EQ(run.request.limits.limit(4), 4.0f);
  EXPECT_EQ(run.request.limits.limit(5), 5.0f);
}

TEST(ReadWindRequest, ShortLinesArePadded) {
  const RequestRun run = readRequestFrom("SHORT\n12345880112 1\n 2.5\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(titleOf(run.request), "SHORT                       ");
  EXPECT_EQ(run.request.classCount, 1);
  EXPECT_EQ(run.request.limits.limit(1), 2.5f);
  EXPECT_EQ(run.request.limits.limit(2), 0.0f);
}

TEST(ReadWindRequest, OneClassStillReadsTheLimitsLine) {
  const RequestRun run = readRequestFrom("TITLE\n1234588010101\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
}

TEST(ReadWindRequest, BadClassCountStopsBeforeTheLimitsLine) {
  const struct {
    std::string_view line2;
    std::string_view field;  // columns 7-16 of the page
  } cases[] = {
      {"1234588010100", "        0."}, {"12345880101", "        0."},
      {"1234588010107", "        7."}, {"12345880101-1", "       -1."},
      {"1234588010199", "       99."},
  };
  for (const auto& c : cases) {
    const RequestRun run = readRequestFrom(std::string("TITLE\n") + std::string(c.line2) + "\n");
    EXPECT_EQ(run.status, 0) << c.line2;
    EXPECT_EQ(run.errors, "") << c.line2;
    EXPECT_EQ(run.output, std::string("\r\n\f\b \r     ") + std::string(c.field) +
                              " IS BAD VALUE FOR NO. OF SPEED CAT.\r\n"
                              "Stop - Program terminated.\r\n\r\n")
        << c.line2;
  }
}

TEST(ReadWindRequest, LetterInANumericFieldEndsTheRun) {
  const RequestRun run = readRequestFrom("TITLE\n12A4588010106\n  1.5\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n");
  EXPECT_EQ(run.output, "");
}

}  // namespace
