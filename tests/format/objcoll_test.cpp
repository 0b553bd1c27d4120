/*
 * Checks that a TObjectCollection owns its items: it deletes them on destruction, on free and on
 * freeAll, but not after atRemove or a refused insert. Items log their ids in the static list
 * Item::deleted, so tests that read it must clear it first. Other tests ask TLibraryPool which
 * library's pool a block belongs to, with no owner once it is freed.
 */
#include <gtest/gtest.h>
#include <objcoll.h>
#include <strng.h>
#include <umberobj.h>
#include <win16test.h>

#include <vector>

namespace {

// Items that note their own deletion.
struct Item : TUmberObject {
    explicit Item(int id) : id(id) {}
    ~Item() override { deleted.push_back(id); }
    int id;
    static std::vector<int> deleted;
};
std::vector<int> Item::deleted;

} // namespace

TEST(TObjectCollection, OwnsItsItemsAlways) {
    TObjectCollection c(30, 10);
    EXPECT_TRUE(c.shouldDelete);
    EXPECT_EQ(c.limit, 30);
    EXPECT_EQ(c.delta, 10);
}

TEST(TObjectCollection, DeletesEachItemOnceAndSkipsNulls) {
    Item::deleted.clear();
    auto* c = new TObjectCollection(2, 2);
    ASSERT_NE(c, nullptr);
    c->insert(new Item(1));
    c->insert(nullptr);
    c->insert(new Item(2));
    c->insert(new Item(3));
    // The null took slot 1, so item 3 sits at index 3. Removing the last entry leaves its pointer
    // in the array past the count, where the next line picks it up.
    c->atRemove(c->indexOf(c->at(3))); // out of the collection: stays alive
    Item* kept = static_cast<Item*>(c->items[3]);
    delete c;
    EXPECT_EQ(Item::deleted, (std::vector<int>{1, 2}));
    delete kept;
}

TEST(TObjectCollection, TheDestructorAlsoFreesTheItemArray) {
    Item::deleted.clear();
    void** array = nullptr;
    {
        TObjectCollection c(4, 2);
        c.insert(new Item(1));
        // Kept only to ask the pool about the address later; it is not read through after the
        // block ends.
        array = c.items;
        ASSERT_STREQ(TLibraryPool::OwnerOf(array), "KJ_CSM31");
    }
    EXPECT_EQ(Item::deleted, (std::vector<int>{1}));
    EXPECT_EQ(TLibraryPool::OwnerOf(array), nullptr);
}

TEST(TObjectCollection, FreeItemDeletesOneItem) {
    Item::deleted.clear();
    TObjectCollection c(4, 4);
    // freeItem deletes an object that was never inserted, while free below also takes the item out
    // of the collection.
    c.freeItem(new Item(7));
    c.freeItem(nullptr);
    EXPECT_EQ(Item::deleted, (std::vector<int>{7}));
    c.insert(new Item(8));
    c.insert(new Item(9));
    EXPECT_EQ(c.free(c.at(0)), 0);
    EXPECT_EQ(Item::deleted, (std::vector<int>{7, 8}));
    c.freeAll();
    EXPECT_EQ(Item::deleted, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(c.getCount(), 0);
}

TEST(TObjectCollection, RefusesToOverflowAndKeepsWhatItHolds) {
    Item::deleted.clear();
    Item* refused = new Item(3);
    {
        // A delta of 0 forbids growth. insert answers the new index, or -1 when full, and the
        // refused item then stays with the caller.
        TObjectCollection c(2, 0);
        EXPECT_EQ(c.insert(new Item(1)), 0);
        EXPECT_EQ(c.insert(new Item(2)), 1);
        EXPECT_EQ(c.insert(refused), -1);
        EXPECT_EQ(c.getCount(), 2);
    }
    EXPECT_EQ(Item::deleted, (std::vector<int>{1, 2}));
    delete refused;
}

TEST(TObjectCollection, ObjectsLiveInTheirDefiningLibrarysPool) {
    auto* c = new TObjectCollection(4, 4);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(TLibraryPool::OwnerOf(c), "KJ_FMT");
    // Items made here are deleted by the formatting library into the
    // container library's pool, where Strings live.
    auto* s = new String("item");
    EXPECT_STREQ(TLibraryPool::OwnerOf(s), "KJ_CTR31");
    c->insert(s);
    delete c;
    EXPECT_EQ(TLibraryPool::OwnerOf(s), nullptr);
}

TEST(TObjectCollection, NoMemoryForTheObjectGivesNull) {
    win16test::FailAllocation(1);
    EXPECT_EQ(new TObjectCollection(4, 4), nullptr);
}
