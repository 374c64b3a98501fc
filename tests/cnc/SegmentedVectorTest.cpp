/*
 * Checks SegmentedVector against std::vector for contents, stable element addresses, capacity
 * bounds, forEach, and random-access iterators used by std::upper_bound, then for copying, moving
 * and clearing.
 */
#include "common/SegmentedVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace {

struct Record {
    std::int64_t key;
    double value[3];
};

// Small first blocks, so a few hundred records cross several block ends;
// the second case reaches blocks of huge-page size.
TEST(SegmentedVectorTest, HoldsWhatAVectorHoldsAcrossBlockEnds)
{
    // Counts run from empty, past the first few block ends, up to a large array.
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(4), std::size_t(5), std::size_t(333),
                                    std::size_t(300000)}) {
        SegmentedVector<Record, 2> records;
        std::vector<Record> reference;
        const Record* first = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const Record r{std::int64_t(i) * 3, {double(i), -double(i), 0.5 * double(i)}};
            records.push_back(r);
            reference.push_back(r);
            if (i == 0)
                first = &records[0];
        }
        // Earlier records stay where they are while the array grows.
        if (count > 0)
            EXPECT_EQ(&records[0], first);
        ASSERT_EQ(records.size(), count);
        EXPECT_EQ(records.empty(), count == 0);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(records[i].key, reference[i].key) << i;
            ASSERT_EQ(records[i].value[2], reference[i].value[2]) << i;
        }
        std::size_t seen = 0;
        records.forEach([&](const Record& r) { ASSERT_EQ(r.key, reference[seen++].key); });
        EXPECT_EQ(seen, count);
        // Capacity must hold at least every record and at most twice the records plus four; with
        // no records, that allows at most eight records' worth.
        EXPECT_GE(records.capacityBytes(), count * sizeof(Record));
        EXPECT_LE(records.capacityBytes(), 2 * (count + 4) * sizeof(Record));

        // The iterators serve the standard search of the index lookups.
        for (const std::int64_t key : {std::int64_t(-1), std::int64_t(0), std::int64_t(7), std::int64_t(3 * count)}) {
            const auto it = std::upper_bound(records.begin(), records.end(), key,
                                             [](std::int64_t k, const Record& r) { return k < r.key; });
            const auto ref = std::upper_bound(reference.begin(), reference.end(), key,
                                              [](std::int64_t k, const Record& r) { return k < r.key; });
            EXPECT_EQ(it - records.begin(), ref - reference.begin()) << key;
        }
    }
}

TEST(SegmentedVectorTest, CopiesMovesAndClears)
{
    SegmentedVector<std::uint32_t, 1> a;
    for (std::uint32_t i = 0; i < 1000; ++i)
        a.push_back(i);
    // The copy is deep: changing copy[10] leaves a[10] at 10.
    SegmentedVector<std::uint32_t, 1> copy = a;
    copy[10] = 77;
    EXPECT_EQ(a[10], 10u);
    EXPECT_EQ(copy[999], 999u);

    SegmentedVector<std::uint32_t, 1> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 1000u);
    EXPECT_EQ(moved[10], 77u);

    for (std::uint32_t& v : moved)
        v *= 2;
    // The sum of 0 to 999, doubled, is 999000, which is 999*1000. Index 10 held 77 instead of 10,
    // so the doubled 20 is replaced by 154.
    EXPECT_EQ(std::accumulate(moved.begin(), moved.end(), std::uint64_t{0}), 999u * 1000u - 20u + 154u);

    moved.clear();
    EXPECT_TRUE(moved.empty());
    // clear releases every block, so capacity returns to 0, and the array can then be filled
    // again.
    EXPECT_EQ(moved.capacityBytes(), 0u);
    moved.push_back(5);
    EXPECT_EQ(moved.back(), 5u);
}

} // namespace
