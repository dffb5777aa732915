// The output of the records: whatever the size of a write, every byte
// reaches the file, in order, once the output is committed.
#include "obsimport/output/record_output.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch.h"

namespace obsimport {
namespace {

using testing_support::readFile;
using testing_support::ScratchDir;

TEST(RecordOutput, WritesOfAnySizeReachTheFileWhole) {
  ScratchDir dir;
  std::string expected;
  for (std::size_t i = 0; i < 300000; ++i) expected += char('a' + i % 26);
  // A record, a write larger than the buffer, one that just fills it, the rest.
  const std::size_t sizes[] = {30, 200000, 65536 - 30, expected.size() - 200000 - 65536};
  RecordOutput out;
  ASSERT_TRUE(out.open(dir / "out.cmp"));
  std::size_t at = 0;
  for (std::size_t size : sizes) {
    ASSERT_TRUE(out.write(expected.data() + at, size));
    at += size;
  }
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(readFile(dir / "out.cmp"), expected);
}

}  // namespace
}  // namespace obsimport
