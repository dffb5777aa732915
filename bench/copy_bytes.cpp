// The least a file conversion can do: read the whole input and write a given
// number of bytes. The yardstick the expansion is timed against.
//
//   copy_bytes INPUT OUTPUT BYTES
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: copy_bytes INPUT OUTPUT BYTES\n", stderr);
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  unsigned long long left = std::strtoull(argv[3], nullptr, 10);
  std::vector<char> block(64 * 1024);
  // Read a block, write a block: the output keeps pace with the input, and
  // what remains of either is finished alone.
  unsigned long long checksum = 0;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), in);
    if (n == 0) break;
    checksum += static_cast<unsigned char>(block[n - 1]);
    const std::size_t w = left < n ? std::size_t(left) : n;
    if (w > 0 && std::fwrite(block.data(), 1, w, out) != w) return 1;
    left -= w;
  }
  std::memset(block.data(), ' ', block.size());
  while (left > 0) {
    const std::size_t w = left < block.size() ? std::size_t(left) : block.size();
    if (std::fwrite(block.data(), 1, w, out) != w) return 1;
    left -= w;
  }
  std::fclose(in);
  if (std::fclose(out) != 0) return 1;
  return checksum == 0xffffffffffffffffULL ? 3 : 0;  // keeps the reads from being dropped
}
