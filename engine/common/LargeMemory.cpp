#include "common/LargeMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace largememory {

namespace {

// From this size on a block is aligned to and advised for huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

void* allocate(std::size_t bytes)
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

void release(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kHugePage) {
        std::free(block);
        return;
    }
#endif
    ::operator delete(block);
}

} // namespace largememory

void LargeBytes::swap(LargeBytes& other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

void LargeBytes::resize(std::size_t size)
{
    if (size > capacity_) {
        // Growing in pieces (a pipe) doubles, so each byte is copied about once.
        const std::size_t capacity = std::max(size, capacity_ * 2);
        char* grown = static_cast<char*>(largememory::allocate(capacity));
        if (size_ > 0)
            std::memcpy(grown, data_, size_);
        if (data_)
            largememory::release(data_, capacity_);
        data_ = grown;
        capacity_ = capacity;
    }
    size_ = size;
}

void LargeBytes::clear()
{
    if (data_)
        largememory::release(data_, capacity_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}
