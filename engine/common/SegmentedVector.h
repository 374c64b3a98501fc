/*
 * Keeps records in up to kMaxBlocks blocks whose sizes double from kFirst, so an index alone fixes
 * its block and offset. place() does that arithmetic for push_back, operator[] and the iterators.
 * push_back asks addBlock for a new block exactly when the next index falls past the last block,
 * and clear gives each block back with the byte size it was allocated with. The shared state is
 * blocks_, blockCount_ and size_: blocks below blockCount_ are allocated, and only the first size_
 * records hold values.
 */
#pragma once

#include "common/LargeMemory.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of trivially copyable records that never moves what it
// holds: it grows by adding blocks, each twice the size of the one before,
// so appending costs no copy of the earlier records and touches each page
// once. Indexing finds the block from the index's highest bit. The blocks
// are large memory, so a path of millions of records costs a few hundred
// page faults instead of tens of thousands.
template <class T, unsigned FirstBlockBits = 8>
class SegmentedVector {
    // Records are written by plain assignment into raw memory and are never destroyed, which only
    // types like these allow.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static constexpr std::size_t kFirst = std::size_t(1) << FirstBlockBits;
    // With 8 first-block bits this is 56 blocks; block 55 ends at index 2^64 − 257, so the blocks
    // together reach almost every index a 64-bit size_t can hold.
    static constexpr int kMaxBlocks = 64 - int(FirstBlockBits);

public:
    SegmentedVector() = default;
    // Copies record by record through push_back, so the copy gets only the blocks its size needs.
    SegmentedVector(const SegmentedVector& other) { *this = other; }
    SegmentedVector(SegmentedVector&& other) noexcept { swap(other); }
    SegmentedVector& operator=(const SegmentedVector& other)
    {
        // Without this check, clear() would release the very records that are about to be copied.
        if (this != &other) {
            clear();
            for (std::size_t i = 0; i < other.size(); ++i)
                push_back(other[i]);
        }
        return *this;
    }
    SegmentedVector& operator=(SegmentedVector&& other) noexcept
    {
        // other is emptied into moved and its contents are swapped in here; moved's destructor
        // then releases what this vector held. A self-move ends with the contents back in place.
        SegmentedVector moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~SegmentedVector() { clear(); }

    // Exchanges the block tables without touching any record, so references to records stay valid
    // but now belong to the other vector.
    void swap(SegmentedVector& other) noexcept
    {
        std::swap(blocks_, other.blocks_);
        std::swap(blockCount_, other.blockCount_);
        std::swap(size_, other.size_);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Bytes of the blocks held.
    std::size_t capacityBytes() const { return ((kFirst << blockCount_) - kFirst) * sizeof(T); }

    void push_back(const T& value)
    {
        // Blocks fill in order, so index size_ lies either in an existing block or in exactly the
        // next one: with kFirst 256, size_ 256 lands at block 1, offset 0, and one block of 512
        // records is added.
        const Place at = place(size_);
        if (at.block >= blockCount_)
            addBlock();
        // addBlock throws before size_ changes, so a failed allocation leaves the vector as it
        // was.
        blocks_[at.block][at.offset] = value;
        ++size_;
    }

    T& operator[](std::size_t i)
    {
        const Place at = place(i);
        return blocks_[at.block][at.offset];
    }
    const T& operator[](std::size_t i) const
    {
        const Place at = place(i);
        return blocks_[at.block][at.offset];
    }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void clear()
    {
        // The byte size is recomputed from the block's index and matches what addBlock asked for.
        // Blocks are not kept for reuse, so the next push_back allocates afresh.
        for (int b = 0; b < blockCount_; ++b)
            largememory::release(blocks_[b], blockSize(b) * sizeof(T));
        blockCount_ = 0;
        size_ = 0;
    }

    // Calls f(T&) for every record in order, block by block.
    template <class F>
    void forEach(F&& f)
    {
        std::size_t left = size_;
        for (int b = 0; b < blockCount_ && left > 0; ++b) {
            // The last block is usually only partly filled; n stops at size_, so unwritten slots
            // are never passed to f.
            const std::size_t n = std::min(left, blockSize(b));
            for (T* p = blocks_[b], *end = p + n; p != end; ++p)
                f(*p);
            left -= n;
        }
    }
    template <class F>
    void forEach(F&& f) const
    {
        std::size_t left = size_;
        for (int b = 0; b < blockCount_ && left > 0; ++b) {
            const std::size_t n = std::min(left, blockSize(b));
            for (const T* p = blocks_[b], *end = p + n; p != end; ++p)
                f(*p);
            left -= n;
        }
    }

    // A random-access iterator by index, for the standard algorithms.
    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;
        using Owner = std::conditional_t<Const, const SegmentedVector, SegmentedVector>;

        Iterator() = default;
        Iterator(Owner* owner, std::size_t i) : owner_(owner), i_(i) {}
        reference operator*() const { return (*owner_)[i_]; }
        pointer operator->() const { return &(*owner_)[i_]; }
        reference operator[](difference_type d) const { return (*owner_)[std::size_t(difference_type(i_) + d)]; }
        Iterator& operator++() { return ++i_, *this; }
        Iterator operator++(int) { Iterator t = *this; ++i_; return t; }
        Iterator& operator--() { return --i_, *this; }
        Iterator operator--(int) { Iterator t = *this; --i_; return t; }
        Iterator& operator+=(difference_type d) { i_ = std::size_t(difference_type(i_) + d); return *this; }
        Iterator& operator-=(difference_type d) { i_ = std::size_t(difference_type(i_) - d); return *this; }
        friend Iterator operator+(Iterator a, difference_type d) { return a += d; }
        friend Iterator operator+(difference_type d, Iterator a) { return a += d; }
        friend Iterator operator-(Iterator a, difference_type d) { return a -= d; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return difference_type(a.i_) - difference_type(b.i_);
        }
        // Comparisons look only at the index, so only iterators of the same vector compare
        // meaningfully.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.i_ <=> b.i_; }

    private:
        Owner* owner_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    struct Place {
        int block;
        std::size_t offset;
    };
    // Block b holds the indices kFirst·(2^b − 1) up to kFirst·(2^(b+1) − 1) − 1.
    static Place place(std::size_t i)
    {
        // Adding kFirst makes the highest bit of j name the block: i = 300 gives j = 556, highest
        // bit 9, block 9 − 8 = 1, and offset 556 − 512 = 44.
        const std::size_t j = i + kFirst;
        const int high = std::bit_width(j) - 1;
        return {high - int(FirstBlockBits), j - (std::size_t(1) << high)};
    }
    static std::size_t blockSize(int b) { return kFirst << b; }

    void addBlock()
    {
        if (blockCount_ >= kMaxBlocks)
            throw std::bad_alloc();
        blocks_[blockCount_] = static_cast<T*>(largememory::allocate(blockSize(blockCount_) * sizeof(T)));
        ++blockCount_;
    }

    // Only entries below blockCount_ point at allocated blocks; the table itself needs no heap
    // memory.
    T* blocks_[kMaxBlocks] = {};
    int blockCount_ = 0;
    std::size_t size_ = 0;
};
