#include "LumvaneCore/Foundation/JsonInteger.h"

#include <limits>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(JsonIntegerTests, ReadsWholeNumbersAndRefusesEverythingElse) {
    struct Case { std::string text; std::optional<std::int64_t> value; };
    const Case cases[] = {
        {"13", 13},
        {"-4", -4},
        {"13.0", 13},
        {"1e2", 100},
        {"-0.0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"9.3e18", std::nullopt},
        {"-9.3e18", std::nullopt},
        {"13.5", std::nullopt},
        {"\"13\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[13]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonInteger::read(nlohmann::json::parse(c.text)), c.value);
    }
    // Values the parser never makes but a program can.
    EXPECT_EQ(JsonInteger::read(nlohmann::json(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(JsonInteger::read(nlohmann::json(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
}

} // namespace
} // namespace lumvane
