/*
 * Checks how versionLine joins an optional short version and an optional build: the build stands
 * in parentheses, a space appears only when both are known, and two missing parts give an empty
 * text.
 */
#include "LumvaneCore/State/UpdateControls.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(UpdateControlsTests, TheVersionLineJoinsWhatIsKnown) {
    struct Case { std::optional<std::string> shortVersion, build; std::string line; };
    const Case cases[] = {{"1.4.2", "318", "1.4.2 (318)"},
                          {"1.4.2", std::nullopt, "1.4.2"},
                          {std::nullopt, "318", "(318)"},
                          {std::nullopt, std::nullopt, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(versionLine(c.shortVersion, c.build), c.line);
    }
}

} // namespace
} // namespace lumvane
