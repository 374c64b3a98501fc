/*
 * Checks RecordArray's storage and cursor rules: capacity grows and shrinks in steps of 100
 * records, Insert zeroes the new record, out-of-range indexes are ignored or give null, and an
 * optional outer pointer follows the current record.
 */
#include "editor/RecordArray.h"

#include <gtest/gtest.h>

namespace {

struct Rec {
    int a;
    double b;
};

TEST(DynaArray, StorageGrowsAndShrinksInWholeQuanta)
{
    RecordArray<Rec> array;
    EXPECT_EQ(array.capacity(), 0u);
    for (int i = 0; i < 100; ++i)
        array.Add()->a = i;
    // 100 records fill the first step exactly; the 101st doubles capacity to 200, and one delete
    // shrinks it back to 100.
    EXPECT_EQ(array.capacity(), 100u);
    EXPECT_EQ(array.allocatedBytes(), qint64(100 * sizeof(Rec)));
    array.Add()->a = 100;
    EXPECT_EQ(array.capacity(), 200u);
    array.Delete(0);
    EXPECT_EQ(array.capacity(), 100u);
    EXPECT_EQ(array.size(), 100u);
    // Content survives both reallocations, shifted down by the delete.
    for (quint32 i = 0; i < array.size(); ++i)
        EXPECT_EQ(array[i].a, int(i) + 1);
    while (array.size() > 0)
        array.Delete(array.size() - 1);
    EXPECT_EQ(array.capacity(), 0u);
}

TEST(DynaArray, InsertDeleteAndCursor)
{
    // A non-null value, so the constructor is seen to reset the outer pointer to null.
    Rec* outer = reinterpret_cast<Rec*>(1);
    RecordArray<Rec> array(&outer);
    EXPECT_EQ(outer, nullptr);
    array.Add()->a = 1;
    array.Add()->a = 3;
    Rec* inserted = array.Insert(1);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->a, 0); // zeroed
    inserted->a = 2;
    EXPECT_EQ(outer, inserted);
    EXPECT_EQ(array.currentIndex(), 1);
    // With three records, index 4 is past the end and -1 below it, so Insert returns null.
    EXPECT_EQ(array.Insert(4), nullptr);
    EXPECT_EQ(array.Insert(-1), nullptr);

    // Change swaps records 0 and 2; an index past the end leaves the array as it is.
    array.Change(0, 2);
    EXPECT_EQ(array[0].a, 3);
    EXPECT_EQ(array[2].a, 1);
    array.Change(0, 7); // ignored
    EXPECT_EQ(array[0].a, 3);

    // Deleting the current record clears the cursor and the outer pointer; GetObject then makes
    // index 1 current again.
    array.Delete(1);
    EXPECT_EQ(array.current(), nullptr);
    EXPECT_EQ(outer, nullptr);
    EXPECT_EQ(array.currentIndex(), -1);
    array.Delete(5); // ignored
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(array.GetObject(1)->a, 1);
    EXPECT_EQ(outer, &array[1]);
    EXPECT_EQ(array.GetObject(2), nullptr);
}

TEST(DynaArray, Iteration)
{
    RecordArray<Rec> empty;
    // An empty array gives WhileNext false with or without First.
    EXPECT_FALSE(empty.WhileNext());
    empty.First();
    EXPECT_FALSE(empty.WhileNext());

    RecordArray<Rec> array;
    for (int i = 0; i < 250; ++i)
        array.Add()->a = i;
    int seen = 0;
    array.First();
    while (array.WhileNext()) {
        EXPECT_EQ(array.current()->a, seen);
        ++seen;
    }
    EXPECT_EQ(seen, 250);

    // GetObject sets the cursor to 247, so Next reaches 248 and 249, then returns false without
    // moving.
    array.GetObject(247);
    EXPECT_TRUE(array.Next());
    EXPECT_EQ(array.current()->a, 248);
    EXPECT_TRUE(array.Next());
    EXPECT_FALSE(array.Next());
    EXPECT_EQ(array.current()->a, 249);

    array.Clear();
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_FALSE(array.WhileNext());
}

TEST(DynaArray, AllocationErrorText)
{
    const DynaArrayAllocationError e(2, 4000);
    EXPECT_STREQ(e.what(), "Error 2 while trying to allocate 4000 bytes of RAM. Not enough memory.");
}

} // namespace
