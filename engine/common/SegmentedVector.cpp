#include "common/SegmentedVector.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace segmented {

namespace {

// Below this a block is ordinary heap memory; from here on it is aligned to
// and advised for huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

void* allocateBlock(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        void* block = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        if (!block)
            throw std::bad_alloc();
        // Only advice: without huge pages the block works the same.
        madvise(block, bytes, MADV_HUGEPAGE);
        return block;
    }
#endif
    return ::operator new(bytes);
}

void freeBlock(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        std::free(block);
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace segmented
