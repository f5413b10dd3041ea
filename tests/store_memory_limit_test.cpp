// Reading a sample file's text within a limit on the address space: memory
// grows with the samples read, not with the lines. POSIX alone can limit a
// child's address space (fork, setrlimit), so this test is a program of its
// own, which the Windows build leaves out.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "sample_file.h"

namespace lithona::test {
namespace {

// Whether this process runs under AddressSanitizer, which maps terabytes of
// address space for itself: no limit on the address space can then be set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space this process maps now, in bytes.
size_t MappedBytes() {
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Memory grows with the samples read, not with the lines: 40 MB of line
// breaks are read with room to spare where the address space allows only
// 256 MB more than the test maps now. (Room for a sample per line reserved
// ahead was 2 GB, and the program died of std::bad_alloc.) Read in a child
// process, whose limit leaves the test's alone.
TEST(BadSampleFile, MemoryGrowsWithSamplesNotWithLineBreaks) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's own mappings leave no address space to limit";
  const std::string text(40 << 20, '\n');
  const size_t limit = MappedBytes() + (size_t{256} << 20);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit addressSpace{limit, limit};
    if (setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(2);
    // The child must end here whatever happens: GoogleTest would go on with
    // the other tests in it.
    try {
      const SampleFileContents contents = ParseSampleFile(text + "1a 9150 3 Gold\n");
      _exit(contents.records.size() == 1 && contents.badLines.empty() ? 0 : 1);
    } catch (...) {
      _exit(3);  // std::bad_alloc: what killed the program
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
}  // namespace lithona::test
