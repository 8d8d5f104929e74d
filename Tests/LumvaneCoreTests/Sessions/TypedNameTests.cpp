#include "LumvaneCore/Sessions/TypedName.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvane {
namespace {

TEST(TypedNameTests, LineBreaksBecomeSpacesOtherControlsGoAndTheEndsAreTrimmed) {
    struct Case { std::string typed; std::string cleaned; };
    const Case cases[] = {
        {"a\nb\x07", "a b"},                        // a pasted line break and a bell
        {"a\r\nb", "a b"},                          // CR LF is one break
        {"a\rb\n\nc", "a b  c"},                    // each other break is a space of its own
        {"  build  ", "build"},
        {"\n name \r\n", "name"},                   // breaks at the ends trim away
        {"a\tb\x1B[0m", "ab[0m"},                   // tab and escape are controls too
        {"a\x7F\u0085\u009Bb", "ab"},               // DEL and the C1 controls
        {"caf\u00E9 \u201Cx\u201D \u00A0", "caf\u00E9 \u201Cx\u201D"},
        {"a  b", "a  b"},                           // inner spaces are the person's own
        {"", ""},
        {" \t\x01\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.typed));
        EXPECT_EQ(TypedName::clean(c.typed), c.cleaned);
    }
}

} // namespace
} // namespace lumvane
