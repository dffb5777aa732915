// Plain and gzip input: members, truncation, trailing data, and lines of
// any length in a bounded buffer.
#include "obsimport/source/input_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "obsimport/source/line_reader.h"

namespace obsimport {
namespace {

// Compresses the text in one call into a single gzip member, which tests can cut, damage or join
// to another.
std::string gzipped(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The bound is taken after the init, so it covers these settings; with that much room a single
  // Z_FINISH call can reach Z_STREAM_END.
  std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Without this cut, the unused zero bytes would follow the member as trailing data.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

class InputStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "obsimport-input-XXXXXX").string();
    // mkstemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    path_ = name;
  }
  void TearDown() override { ::unlink(path_.c_str()); }

  // The lines of a file holding the bytes, and the error of its stream.
  std::vector<std::string> linesOf(const std::string& bytes, std::string& error,
                                   std::vector<bool>* tooLong = nullptr,
                                   std::vector<std::size_t>* sizes = nullptr) {
    // Opening with "wb" empties the file, so one test can call this repeatedly on the same path.
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    InputStream in;
    EXPECT_TRUE(in.open(path_));
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) {
      // Only the first 20 characters are copied, which keeps megabyte lines out of failure
      // messages; differences past them show only through sizes.
      lines.emplace_back(line.substr(0, 20));
      if (tooLong) tooLong->push_back(reader.lineTooLong());
      if (sizes) sizes->push_back(line.size());
    }
    error = in.error();
    return lines;
  }

  std::string path_;
};

TEST_F(InputStreamTest, PlainAndGzipGiveTheSameLines) {
  const std::string text = "first\r\nsecond\n\nlast without end";
  const std::vector<std::string> expected = {"first", "second", "", "last without end"};
  std::string error;
  EXPECT_EQ(linesOf(text, error), expected);
  EXPECT_EQ(error, "");
  EXPECT_EQ(linesOf(gzipped(text), error), expected);
  EXPECT_EQ(error, "");
  // two members are one stream
  EXPECT_EQ(linesOf(gzipped("first\r\nsec") + gzipped("ond\n\nlast without end"), error), expected);
  EXPECT_EQ(error, "");
}

// Several megabytes: plain text past its first block is read straight into
// the line buffer, and refills must neither lose nor repeat a byte.
TEST_F(InputStreamTest, LargeInputsKeepEveryLine) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 300000; ++i) {
    expected.push_back("line " + std::to_string(i));
    // Every third line, from 0, ends in CR LF, so both endings occur throughout the roughly 3.6
    // million bytes.
    text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  std::string error;
  EXPECT_EQ(linesOf(text, error), expected);
  EXPECT_EQ(error, "");
  EXPECT_EQ(linesOf(gzipped(text), error), expected);
  EXPECT_EQ(error, "");
}

TEST_F(InputStreamTest, DamagedGzipFails) {
  const std::string whole = gzipped(std::string(100000, 'x') + "\n");
  std::string error;
  // The gzip trailer is eight bytes, a checksum then a length. Losing the last four leaves the
  // compressed data whole, yet it must still count as truncated.
  linesOf(whole.substr(0, whole.size() - 4), error);
  EXPECT_EQ(error, "truncated gzip stream");
  linesOf(whole + "trailing", error);
  EXPECT_EQ(error, "other data after the gzip stream");
  // A lone first byte of the gzip signature is reported as other data, not as a truncated second
  // member.
  linesOf(whole + "\x1f", error);
  EXPECT_EQ(error, "other data after the gzip stream");
  std::string damaged = whole;
  // Offset 20 lies past the ten-byte header, and XOR with a nonzero value is sure to change the
  // byte.
  damaged[20] = char(damaged[20] ^ 0x55);
  damaged[21] = char(damaged[21] ^ 0x55);
  linesOf(damaged, error);
  EXPECT_EQ(error.substr(0, 17), "damaged gzip data");
  // The two signature bytes alone already mark the input as gzip, so it is truncated and not a
  // short line of text.
  linesOf("\x1f\x8b", error);
  EXPECT_EQ(error, "truncated gzip stream");
}

TEST_F(InputStreamTest, LongLinesKeepTheirStart) {
  // The long line appears once before "b", to show that its remainder is skipped, and once at the
  // end with no LF.
  const std::string longLine = "start" + std::string(3 * LineReader::MAX_LINE, 'y');
  std::vector<bool> tooLong;
  std::string error;
  EXPECT_EQ(linesOf("a\n" + longLine + "\nb\n" + longLine, error, &tooLong),
            (std::vector<std::string>{"a", longLine.substr(0, 20), "b", longLine.substr(0, 20)}));
  EXPECT_EQ(tooLong, (std::vector<bool>{false, true, false, true}));
}

// A line is too long by what it holds, without LF or CR LF, wherever it
// falls in the reader's buffer and whether or not it is the last.
TEST_F(InputStreamTest, TooLongIsOverOneMebibyteWhereverTheLineFalls) {
  constexpr std::size_t M = LineReader::MAX_LINE;
  struct Case {
    // Length of the content without its ending. A final CR with no LF is not counted either: M
    // characters and "\r" still give size M.
    std::size_t holds;
    const char* end;
    bool tooLong;
  } cases[] = {
      {M, "\n", false},    {M, "\r\n", false},    {M, "", false},    {M, "\r", false},
      {M + 1, "\n", true}, {M + 1, "\r\n", true}, {M + 1, "", true}, {M + 2, "\r\n", true},
  };
  for (const Case& c : cases)
    for (std::size_t before :
         {std::size_t(0), std::size_t(1), std::size_t(40000), std::size_t(65535), M - 3}) {
      // The first line and its LF shift the tested one: 65535 puts its start at offset 65536, and
      // M - 3 puts it at M - 2.
      const std::string text = std::string(before, 'a') + "\n" + std::string(c.holds, 'x') + c.end;
      std::string error;
      std::vector<bool> tooLong;
      std::vector<std::size_t> sizes;
      linesOf(text, error, &tooLong, &sizes);
      std::vector<std::pair<std::size_t, bool>> got;
      for (std::size_t i = 0; i < sizes.size(); ++i) got.emplace_back(sizes[i], tooLong[i]);
      // A line over the limit is handed out cut to M: one of M + 2 gives {M, true}, while one of
      // exactly M gives {M, false}.
      const std::vector<std::pair<std::size_t, bool>> expected = {
          {before, false}, {c.tooLong ? M : c.holds, c.tooLong}};
      EXPECT_EQ(got, expected) << c.holds - M << " over, end of " << std::strlen(c.end)
                               << ", after " << before;
    }
}

}  // namespace
}  // namespace obsimport
