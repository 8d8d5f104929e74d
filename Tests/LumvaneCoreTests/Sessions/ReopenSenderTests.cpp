/*
 * Tells who asked the program to reopen, and whether that should bring the main window back. The
 * Dock is known by its bundle identifier, which is looked at before the process name, and
 * notifications by the process `usernoted`. Both are matched with case, and only notifications
 * leave the window alone, so an unknown sender brings it back.
 */
#include "LumvaneCore/Sessions/ReopenSender.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(ReopenSenderTests, NamesTheSenderAndWhetherItBringsTheMainWindowBack) {
    struct Case {
        std::optional<std::string_view> identifier;
        std::optional<std::string_view> process;
        ReopenSender sender;
        bool bringsBack;
    };
    const Case cases[] = {
        {"com.apple.dock", "Dock", ReopenSender::dock, true},
        {"com.apple.dock", "usernoted", ReopenSender::dock, true},
        {std::nullopt, "usernoted", ReopenSender::notifications, false},
        {"com.apple.notificationcenterui", "usernoted", ReopenSender::notifications, false},
        {std::nullopt, std::nullopt, ReopenSender::other, true},
        {"com.example.app", std::nullopt, ReopenSender::other, true},
        {std::nullopt, "Usernoted", ReopenSender::other, true},
        {"com.apple.Dock", "launcher", ReopenSender::other, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.identifier.value_or("none") << " " << c.process.value_or("none"));
        EXPECT_EQ(reopenSender(c.identifier, c.process), c.sender);
        EXPECT_EQ(bringsTheMainWindowBack(c.sender), c.bringsBack);
    }
}

} // namespace
} // namespace lumvane
