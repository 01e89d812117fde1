#pragma once
// Names the rows of a parameterised test (TEST_P) after their `name` member
// (a C string or a std::string), so that every row runs in its own fixture
// and reports under its own name: "unit name missing" becomes
// "UnitNameMissing". Every parameterised test names its rows this way.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace omtest {

struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row> &info) const
    {
        std::string out;
        bool wordStart = true;
        for (const char c : std::string_view(info.param.name)) {
            const auto ch = static_cast<unsigned char>(c);
            if (!std::isalnum(ch)) {
                wordStart = true;
                continue;
            }
            out += wordStart ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
            wordStart = false;
        }
        return out;
    }
};

}  // namespace omtest
