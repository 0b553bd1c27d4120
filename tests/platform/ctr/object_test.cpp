/*
 * Checks the base behaviour of container objects through the null object and through String, a
 * class that holds a single value. Searches and iteration take plain callbacks and answer with
 * references, so the tests compare addresses to tell the very same object from an equal one.
 * Strings are checked for owning their text, for comparison and hashing, for the pool their memory
 * comes from, and for what is left when that memory cannot be had.
 */
#include <gtest/gtest.h>
#include <object.h>
#include <strng.h>
#include <win16test.h>

#include <sstream>

namespace {

int Always(const Object&, void*) { return 1; }
int Never(const Object&, void*) { return 0; }
// The untyped argument must point to an int, which goes up by one per object visited.
void Count(Object&, void* n) { ++*static_cast<int*>(n); }

std::string Printed(const Object& o) {
    std::ostringstream s;
    s << o;
    return s.str();
}

} // namespace

TEST(NullObject, AnswersClassZeroAndEqualsOnlyItself) {
    Object& none = NOOBJECT;
    EXPECT_EQ(none.isA(), 0);
    EXPECT_STREQ(none.nameOf(), "Error");
    EXPECT_TRUE(none == NOOBJECT);
    String s("x");
    EXPECT_FALSE(none == s);
    // Asked from both sides, since each operand's own class decides the answer.
    EXPECT_FALSE(s == none);
}

TEST(Object, ANonContainerIteratesOverItselfAlone) {
    String s("alone");
    EXPECT_EQ(&s.firstThat(Always, nullptr), &s);
    EXPECT_EQ(&s.lastThat(Always, nullptr), &s);
    // A search without a match answers with the null object, so callers compare with NOOBJECT
    // instead of testing for null.
    EXPECT_EQ(&s.firstThat(Never, nullptr), &NOOBJECT);
    EXPECT_EQ(&s.lastThat(Never, nullptr), &NOOBJECT);
    int n = 0;
    s.forEach(Count, &n);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(s.isAssociation());
}

TEST(String, HoldsACopyOfItsText) {
    char text[] = "Tabulon";
    String s(text);
    text[0] = 'X';
    EXPECT_STREQ(s, "Tabulon");
    EXPECT_EQ(s.length(), 7);
    EXPECT_EQ(s.isA(), stringClass);
    EXPECT_STREQ(s.nameOf(), "String");
    EXPECT_TRUE(s.isSortable());
    EXPECT_EQ(Printed(s), "Tabulon");

    String copy(s), assigned("other");
    assigned = s;
    // Going through a reference makes the next line a self-assignment, which must not lose the
    // text before it is copied.
    String& same = assigned;
    assigned = same;
    EXPECT_STREQ(copy, "Tabulon");
    EXPECT_STREQ(assigned, "Tabulon");
    // The casts compare buffer addresses: equal text in separate memory.
    EXPECT_NE(static_cast<const char*>(copy), static_cast<const char*>(s));

    // A null pointer is accepted and acts as empty text.
    String none(nullptr);
    EXPECT_STREQ(none, "");
    EXPECT_EQ(none.length(), 0);
}

TEST(String, EqualityHashAndOrder) {
    String a("abc"), b("abc"), c("abd"), empty("");
    EXPECT_TRUE(a == b);
    // Equal strings must hash alike, or a hashed lookup would miss one of them.
    EXPECT_EQ(a.hashValue(), b.hashValue());
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a.isLessThan(c));
    EXPECT_FALSE(c.isLessThan(a));
    EXPECT_FALSE(a == empty);
    EXPECT_FALSE(a.isEqual(NOOBJECT)); // another class is never equal
}

TEST(String, LivesInTheContainerLibrarysPool) {
    String* s = new String("pooled");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(TLibraryPool::OwnerOf(s), "KJ_CTR31");
    // The text is a second allocation and must come from the same pool as the object.
    EXPECT_STREQ(TLibraryPool::OwnerOf(static_cast<const char*>(*s)), "KJ_CTR31");
    delete s;
}

TEST(String, NoMemoryForTheTextLeavesAnEmptyString) {
    // The String itself is on the stack, so the first allocation to fail is the one for its text.
    // The object must remain usable, with length 0 and nothing to print.
    win16test::FailAllocation(1);
    String s("lost");
    EXPECT_STREQ(s, "");
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(Printed(s), "");
}
