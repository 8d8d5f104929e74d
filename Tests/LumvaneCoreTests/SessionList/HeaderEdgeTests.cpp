/*
 * Covers the choice of header edge from two inputs, whether a blur is available and what was asked
 * for, and the text form of the edges. Availability wins over a request for blur.
 */
#include "LumvaneCore/SessionList/HeaderEdge.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

TEST(HeaderEdgeTests, FadesWhenAskedOrWhenNoBlurCanBeBuilt) {
    struct Case {
        bool available;
        std::optional<std::string_view> asked;
        HeaderEdge edge;
    };
    const Case cases[] = {
        {true, std::nullopt, HeaderEdge::variableBlur}, {false, std::nullopt, HeaderEdge::fade},
        {true, "fade", HeaderEdge::fade},               {false, "fade", HeaderEdge::fade},
        {true, "blur", HeaderEdge::variableBlur},       {false, "blur", HeaderEdge::fade},
        {true, "Fade", HeaderEdge::variableBlur},       {false, "sparkle", HeaderEdge::fade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.available << " " << c.asked.value_or("(none)"));
        EXPECT_EQ(chooseHeaderEdge(c.available, c.asked), c.edge);
    }
}

TEST(HeaderEdgeTests, RawValuesMatchExactly) {
    // Each edge must survive the trip to its raw value and back.
    for (auto edge : allHeaderEdges) EXPECT_EQ(headerEdge(rawValue(edge)), edge);
    EXPECT_EQ(rawValue(HeaderEdge::variableBlur), "blur");
    EXPECT_EQ(rawValue(HeaderEdge::fade), "fade");
    EXPECT_EQ(headerEdge("Blur"), std::nullopt);
    EXPECT_EQ(headerEdge("variableBlur"), std::nullopt);
}

} // namespace
