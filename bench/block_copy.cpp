// The least a conversion can do with whole blocks: reads the input in
// aligned 256 KiB blocks and writes BYTES bytes in blocks of the same size,
// taken from SOURCE when given (else blanks). Plain read and write calls, no
// stdio: the yardstick that splits no write.
//
//   block_copy INPUT OUTPUT BYTES [SOURCE]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 256 * 1024;

bool writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: block_copy INPUT OUTPUT BYTES [SOURCE]\n", stderr);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int source = argc == 5 ? ::open(argv[4], O_RDONLY) : -1;
  if (in < 0 || out < 0 || (argc == 5 && source < 0)) {
    std::perror("block_copy");
    return 1;
  }
  void* memory = nullptr;
  if (::posix_memalign(&memory, 4096, 2 * kBlock) != 0) return 1;
  char* block = static_cast<char*>(memory);
  char* written = block + kBlock;
  std::memset(written, ' ', kBlock);
  unsigned long long left = std::strtoull(argv[3], nullptr, 10);
  unsigned long long checksum = 0;
  // A block in, a block out: the output keeps pace with the input.
  for (;;) {
    const ssize_t n = ::read(in, block, kBlock);
    if (n < 0) return 1;
    if (n == 0 && left == 0) break;
    if (n > 0) checksum += static_cast<unsigned char>(block[n - 1]);
    const std::size_t w = left < kBlock ? std::size_t(left) : kBlock;
    if (w > 0) {
      if (source >= 0 && ::read(source, written, w) != ssize_t(w)) return 1;
      if (!writeAll(out, written, w)) return 1;
      left -= w;
    }
  }
  if (::close(out) != 0) return 1;
  return checksum == 0xffffffffffffffffULL ? 3 : 0;  // keeps the reads from being dropped
}
