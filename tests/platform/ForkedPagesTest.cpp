// After a fork, the parent's heap pages stay write-protected until written: taking them back
// makes the next writes cost no trap each, and leaves their contents as they were.
#include "platform/ForkedPages.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Blocks small enough that the heap itself holds them, about 2 MB in all.
constexpr int kBlocks = 1000;
constexpr size_t kBlockSize = 2000;

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void ForkAndWait() {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
}

// The minor page faults that writing every block takes.
long FaultsOfWriting(std::vector<std::unique_ptr<char[]>>& blocks, char value) {
    const long before = MinorFaults();
    for (auto& block : blocks) {
        for (size_t i = 0; i < kBlockSize; i += 64)
            block[i] = value;
    }
    return MinorFaults() - before;
}

} // namespace

TEST(ForkedPages, TheHeapTakenBackAfterAForkIsWrittenWithoutATrapPerPage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its blocks outside the heap";
#endif
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlockSize));
        blocks.back()[0] = 1;
    }
    const long pages = static_cast<long>(kBlocks * kBlockSize) / sysconf(_SC_PAGESIZE);

    ForkAndWait();
    EXPECT_GT(FaultsOfWriting(blocks, 2), pages / 2) << "a fork leaves the pages protected";

    ForkAndWait();
    EXPECT_FALSE(TakeBackHeapPages(1)) << "a heap over the limit is left as it is";
    EXPECT_GT(FaultsOfWriting(blocks, 3), pages / 2);

    ForkAndWait();
    if (!TakeBackHeapPages(size_t{1} << 30))
        GTEST_SKIP() << "this kernel cannot populate pages for writing";
    EXPECT_LT(FaultsOfWriting(blocks, 4), pages / 16);
    for (const auto& block : blocks) {
        ASSERT_EQ(block[0], 4);
        ASSERT_EQ(block[kBlockSize - 1], 0);
    }
}
