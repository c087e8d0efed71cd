#include <gtest/gtest.h>

#include "engine/base/Result.h"

namespace {

// A failure is one whatever its words: a caller that builds the reason from something empty
// must not report success.
TEST(Result, AFailureWithoutWordsIsStillAFailure) {
    EXPECT_TRUE(engine::Result<void>::Success());
    EXPECT_FALSE(engine::Result<void>::Failure("disk full"));
    EXPECT_FALSE(engine::Result<void>::Failure(""));
    EXPECT_FALSE(engine::Result<int>::Failure(""));
    EXPECT_EQ(engine::Result<void>::Failure("disk full").Error(), "disk full");
}

}  // namespace
