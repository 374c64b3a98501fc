#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Memory for the large arrays of a big file: its bytes and the lists built
// over them. A block of 2 MiB or more is aligned to and advised for huge
// pages where the system has them, so filling it costs a few page faults
// instead of one per 4 KiB page, and so does giving it back. Smaller blocks
// are ordinary heap memory.
namespace largememory {
void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;
} // namespace largememory

// A standard allocator on that memory, for std::vector and its kind.
template <class T>
class LargeAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

public:
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(largememory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { largememory::release(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const LargeAllocator&, const LargeAllocator<U>&)
    {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// Bytes in that memory that are not cleared when they grow: the room a file
// is read into.
class LargeBytes {
public:
    LargeBytes() = default;
    LargeBytes(const LargeBytes&) = delete;
    LargeBytes& operator=(const LargeBytes&) = delete;
    LargeBytes(LargeBytes&& other) noexcept { swap(other); }
    LargeBytes& operator=(LargeBytes&& other) noexcept
    {
        LargeBytes moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~LargeBytes() { clear(); }

    void swap(LargeBytes& other) noexcept;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }

    // Keeps the first bytes; new ones are undefined until written.
    void resize(std::size_t size);
    void clear(); // and gives the memory back

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
