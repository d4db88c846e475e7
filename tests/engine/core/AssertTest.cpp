// Engine assertions: in Debug and sanitizer builds a broken invariant stops the program and says
// what must hold; elsewhere the check is compiled out and its condition never runs.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

#if defined(POURLUME_ASSERTIONS)

TEST(AssertDeathTest, BrokenInvariantStopsAndSaysWhatMustHold) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int slots = 3;
    const int index = 3;
    EXPECT_DEATH(POURLUME_ASSERT(index < slots, "an index from the pool lies inside it"),
                 "assertion failed: an index from the pool lies inside it \\(index < slots\\)");
}

TEST(Assert, HoldingInvariantRunsItsConditionOnceAndGoesOn) {
    int evaluated = 0;
    POURLUME_ASSERT(++evaluated == 1, "the condition runs once");
    EXPECT_EQ(evaluated, 1);
}

#else

TEST(Assert, CompiledOutCheckNeverRunsItsCondition) {
    int evaluated = 0;
    POURLUME_ASSERT(++evaluated == 0, "never evaluated where assertions are off");
    EXPECT_EQ(evaluated, 0);
}

#endif

}  // namespace
