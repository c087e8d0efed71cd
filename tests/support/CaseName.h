#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Names the cases of a parameterised test after their `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string{info.param.name};
    }
};

}  // namespace testing_support
