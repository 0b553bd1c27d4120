/*
 * Checks the table that ties result columns to length cells and to receptor fields. Both are found
 * by the order in which they were added, but length cells count from 1 and receptor fields from 0.
 * A failed lookup gives -9 for a cell and 1 for a field. Forced allocation failures show that an
 * object without one of its collections can still be called and reports errors.
 */
#include <colbind.h>
#include <libpool.h>
#include <win16test.h>

#include <gtest/gtest.h>

namespace {

TEST(TColBind, LengthCellsStandForColumnsInTheOrderAdded) {
    int statement = 0;
    // Starts at a value other than 0, so the assertion shows that the constructor has set it.
    int16_t status = -1;
    TColBind bind(&statement, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(bind.hstmt, &statement);
    EXPECT_STREQ(bind.nameOf(), "UObject");

    LONG cells[3] = {};
    EXPECT_EQ(bind.Add(7, &cells[0]), 0); // the column number given is not kept
    EXPECT_EQ(bind.Add(1, &cells[1]), 0);
    EXPECT_EQ(bind.Add(9, &cells[2]), 0);
    for (UINT col = 1; col <= 3; ++col) {
        LONG* cell = nullptr;
        EXPECT_EQ(bind.Get(col, &cell), 0);
        EXPECT_EQ(cell, &cells[col - 1]) << col;
    }
}

// A column that was never bound is not in the table: the lookup fails
// instead of reading past the entries.
TEST(TColBind, ColumnsNeverAddedAreNotFound) {
    int16_t status;
    TColBind bind(nullptr, status);
    LONG cell = 0;
    bind.Add(1, &cell);
    for (UINT col : {0u, 2u, 100u, 65535u}) {
        // Starts non-null to show that a failed Get clears it.
        LONG* out = &cell;
        EXPECT_EQ(bind.Get(col, &out), -9) << col;
        EXPECT_EQ(out, nullptr);
    }
    UINT nCol = 0;
    LPSTR field = nullptr, buffer = nullptr;
    EXPECT_EQ(bind.GetReceptorField(0, &nCol, &field, &buffer), 1);
}

TEST(TColBind, ReceptorFieldsInTheOrderAdded) {
    int16_t status;
    auto* bind = new TColBind(nullptr, status);
    ASSERT_NE(bind, nullptr);
    EXPECT_STREQ(TLibraryPool::OwnerOf(bind), "KJ_SIFUT");
    char field1[8], field2[27], buf1[12], buf2[16];
    ASSERT_EQ(bind->AddReceptorField(2, field1, buf1), 0);
    ASSERT_EQ(bind->AddReceptorField(5, field2, buf2), 0);

    UINT nCol = 0;
    LPSTR field = nullptr, buffer = nullptr;
    // The second field is read before the first, so both reads must overwrite the values of the
    // one before.
    ASSERT_EQ(bind->GetReceptorField(1, &nCol, &field, &buffer), 0);
    EXPECT_EQ(nCol, 5u);
    EXPECT_EQ(field, field2);
    EXPECT_EQ(buffer, buf2);
    ASSERT_EQ(bind->GetReceptorField(0, &nCol, &field, &buffer), 0);
    EXPECT_EQ(nCol, 2u);
    EXPECT_EQ(field, field1);
    EXPECT_EQ(buffer, buf1);
    EXPECT_EQ(bind->GetReceptorField(2, &nCol, &field, &buffer), 1);

    // Makes the next allocation fail; the count below shows that no half-made entry stays behind.
    win16test::FailAllocation(1);
    EXPECT_EQ(bind->AddReceptorField(6, field1, buf1), 1);
    EXPECT_EQ(bind->pReceptors->getCount(), 2);
    delete bind; // frees the receptor fields, never the caller's buffers
    // Writing to the arrays after the delete shows they still belong to the test.
    field1[0] = buf2[0] = 'x';
}

TEST(TColBind, CollectionThatCannotBeMadeGivesStatusOne) {
    int16_t status = 0;
    win16test::FailAllocation(1); // the collection of length cells
    TColBind bind(nullptr, status);
    EXPECT_EQ(status, 1);
    LONG cell;
    // The object exists despite its status, and both calls have to cope with the absent
    // collection.
    EXPECT_EQ(bind.Add(1, &cell), 1);
    LONG* out;
    EXPECT_EQ(bind.Get(1, &out), -9);

    win16test::FailAllocation(3); // the collection of receptor fields
    TColBind other(nullptr, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(other.AddReceptorField(1, nullptr, nullptr), 1);
}

} // namespace
