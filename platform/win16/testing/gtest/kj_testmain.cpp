// The main program of every test binary: each test starts from a fresh
// stand-in state with a temporary Windows directory of its own.
#include <gtest/gtest.h>
#include <win16test.h>

namespace {
class FreshState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { win16test::Reset(); }
};
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
    return RUN_ALL_TESTS();
}
