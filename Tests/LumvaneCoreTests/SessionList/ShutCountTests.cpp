/*
 * Pins the wording of a session count: only 1 takes the singular, and 0 is plural like larger
 * numbers.
 */
#include "LumvaneCore/SessionList/ShutCount.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(ShutCountTests, CountsSessionsInWords) {
    EXPECT_EQ(ShutCount::said(1), "1 session");
    EXPECT_EQ(ShutCount::said(0), "0 sessions");
    EXPECT_EQ(ShutCount::said(2), "2 sessions");
    EXPECT_EQ(ShutCount::said(12), "12 sessions");
}

} // namespace
} // namespace lumvane
