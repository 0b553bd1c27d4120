// The registry of streamable classes.
#include <point.h>

#include <memory>

#include "streamtest.h"

TEST(Registry, HoldsTheLibrarysClassesByName) {
    ASSERT_NE(pstream::types, nullptr);
    // A count other than zero would mean that classes registered later are absent, as the last
    // test shows.
    EXPECT_EQ(pstream::cTypeRegErrors, 0);
    for (const char* name : {"TPoint", "TMathRect", "TPointCollection", "TLeaf", "TNode"}) {
        const TStreamableClass* c = pstream::types->lookup(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->name, name);
    }
    EXPECT_EQ(pstream::types->lookup("TStranger"), nullptr);
    // Names must match exactly, including upper and lower case.
    EXPECT_EQ(pstream::types->lookup("tpoint"), nullptr);
    EXPECT_EQ(pstream::types->lookup(""), nullptr);
}

static TStreamable* BuildOther() { return new TLeaf(77); }

TEST(Registry, DuplicateNamesKeepBothEntriesUntilTheirRecordsGo) {
    int32_t before = pstream::types->getCount();
    const TStreamableClass* original = pstream::types->lookup("TLeaf");
    {
        // Constructing the record registers it and destroying it takes it out, so the inner scope
        // limits how long the duplicate exists.
        TStreamableClass again("TLeaf", BuildOther, 0);
        EXPECT_EQ(pstream::types->getCount(), before + 1);
        const TStreamableClass* found = pstream::types->lookup("TLeaf");
        EXPECT_TRUE(found == original || found == &again);
    }
    // A record that goes away leaves the registry with it.
    EXPECT_EQ(pstream::types->getCount(), before);
    EXPECT_EQ(pstream::types->lookup("TLeaf"), original);
}

TEST(Registry, NamesStaySortedWhateverTheOrderOfRegistration) {
    // The registry hands back the address of the record itself. Holding each one by pointer keeps
    // that address fixed while the vector grows.
    std::vector<std::unique_ptr<TStreamableClass>> extra;
    // TPoin and TPointA differ from TPoint by one letter at the end, so a lookup that compared
    // just the beginning would find the wrong record.
    const char* names[] = {"Zeta", "Alpha", "Mid", "AAA", "zz", "TPointA", "TPoin"};
    for (const char* n : names)
        extra.push_back(std::make_unique<TStreamableClass>(n, BuildOther, 0));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(pstream::types->lookup(names[i]), extra[i].get()) << names[i];
    EXPECT_STREQ(pstream::types->lookup("TPoint")->name, "TPoint");
}

// A record that is no longer sound is never handed out, even for a name
// found before; the lookup that meets it drops it.
TEST(Registry, UnsoundRecordIsDroppedEvenAfterItWasFound) {
    int32_t before = pstream::types->getCount();
    TStreamableClass gone("TGone", BuildOther, 0);
    EXPECT_EQ(pstream::types->lookup("TGone"), &gone);
    EXPECT_EQ(pstream::types->lookup("TGone"), &gone);
    gone.build = nullptr;
    EXPECT_EQ(pstream::types->lookup("TGone"), nullptr);
    EXPECT_EQ(pstream::types->getCount(), before);
    EXPECT_STREQ(pstream::types->lookup("TLeaf")->name, "TLeaf");
}

// Once a registration has failed, no later class is registered.
TEST(Registry, NothingRegistersAfterAFailure) {
    int32_t before = pstream::types->getCount();
    pstream::cTypeRegErrors = 1;
    TStreamableClass late("TLate", BuildOther, 0);
    // The counter is shared by the whole process, so it is reset before the checks and later
    // registrations work again.
    pstream::cTypeRegErrors = 0;
    EXPECT_EQ(pstream::types->getCount(), before);
    EXPECT_EQ(pstream::types->lookup("TLate"), nullptr);
}
