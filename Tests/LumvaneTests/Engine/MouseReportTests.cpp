#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Lumvane/Engine/MouseReport.h"

namespace lumvane {
namespace {

using Encoding = MouseReport::Encoding;

TEST(MouseReportTests, WritesSgrReportsInTheFormTheProgramAskedFor) {
    struct Case {
        std::string sgr;
        Encoding encoding;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        // A left click at column 5, row 3: press, then a release that no longer names its button.
        {"\x1b[<0;5;3M", Encoding::plain, "\x1b[M %#"},
        {"\x1b[<0;5;3m", Encoding::plain, "\x1b[M#%#"},
        // Modifiers and motion stay on a release; the wheel is a button of its own.
        {"\x1b[<22;1;1m", Encoding::plain, std::string("\x1b[M") + char(32 + 23) + "!!"},
        {"\x1b[<64;10;2M", Encoding::plain, "\x1b[M`*\""},
        // Two reports in one commit.
        {"\x1b[<0;1;1M\x1b[<0;1;1m", Encoding::plain, "\x1b[M !!\x1b[M#!!"},
        // The last cell one byte holds, and the first it does not: that report is left out.
        {"\x1b[<0;223;1M", Encoding::plain, std::string("\x1b[M ") + char(255) + "!"},
        {"\x1b[<0;224;1M", Encoding::plain, ""},
        {"\x1b[<0;224;1M", Encoding::utf8, "\x1b[M \xc4\x80!"},
        {"\x1b[<0;5;3m", Encoding::urxvt, "\x1b[35;5;3M"},
        // Anything else is not a report; SGR itself needs nothing written again.
        {"\x1b[A", Encoding::plain, std::nullopt},
        {"\x1b[<0;5M", Encoding::plain, std::nullopt},
        {"\x1b[<0;5;3Mx", Encoding::plain, std::nullopt},
        {"", Encoding::plain, std::nullopt},
        {"\x1b[<0;5;3M", Encoding::sgr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sgr);
        EXPECT_EQ(MouseReport::reencoded(c.sgr, c.encoding), c.expected);
    }
}

} // namespace
} // namespace lumvane
