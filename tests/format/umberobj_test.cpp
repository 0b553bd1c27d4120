/*
 * Pins down the answers TUmberObject gives when a class overrides nothing: it equals no object,
 * prints nothing and has zero as class and hash.
 */
#include <gtest/gtest.h>
#include <strng.h>
#include <umberobj.h>

#include <sstream>

namespace {
struct Plain : TUmberObject {};
int Always(const Object&, void*) { return 1; }
} // namespace

TEST(TUmberObject, Answers) {
    Plain a, b;
    EXPECT_EQ(a.isA(), 0);
    EXPECT_EQ(a.hashValue(), 0);
    EXPECT_STREQ(a.nameOf(), "UObject");
    EXPECT_FALSE(a.isEqual(a)); // not even itself
    EXPECT_FALSE(a.isEqual(b));
    EXPECT_FALSE(a == a);
    String s("x");
    EXPECT_FALSE(a.isEqual(s));
    std::ostringstream out;
    a.printOn(out);
    EXPECT_EQ(out.str(), "");
    // The other slots are Object's.
    EXPECT_FALSE(a.isSortable());
    EXPECT_FALSE(a.isAssociation());
    // An object that is no container offers itself as the sole candidate.
    EXPECT_EQ(&a.firstThat(Always, nullptr), &a);
}
