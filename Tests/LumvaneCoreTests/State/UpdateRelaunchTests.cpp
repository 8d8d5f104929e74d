/*
 * Checks how a quit is classed around an update's relaunch. The object is told of the install,
 * then of the relaunch, and the next quit event spends that announcement whatever its reason. The
 * waiting update outlives the announcement and still affects later calls of quitEvent, until
 * aborted clears both.
 */
#include "LumvaneCore/State/UpdateRelaunch.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Reason = QuitDecision::Reason;

UpdateRelaunch announced(bool reusingQuestion) {
    UpdateRelaunch relaunch;
    relaunch.willInstall("2.0");
    relaunch.willRelaunch(reusingQuestion);
    return relaunch;
}

TEST(UpdateRelaunchTests, AQuitEventIsDecidedByTheRelaunchAndItsSender) {
    const UpdateRelaunch idle;
    const std::optional<std::string_view> none;
    struct Case {
        UpdateRelaunch before;
        Reason reason;
        std::optional<std::string_view> sender;
        std::optional<Reason> result;
    };
    // Restart and logout keep their own reason even when announced. A person's quit while
    // announced gives nullopt if the question is reused and update if not, even from another
    // sender; when idle it becomes update only for the updater's identifier.
    const Case cases[] = {
        {idle, Reason::person, none, Reason::person},
        {idle, Reason::person, UpdateRelaunch::updaterIdentifier, Reason::update},
        {idle, Reason::restart, UpdateRelaunch::updaterIdentifier, Reason::restart},
        {announced(true), Reason::person, none, std::nullopt},
        {announced(true), Reason::person, UpdateRelaunch::updaterIdentifier, std::nullopt},
        {announced(true), Reason::logout, none, Reason::logout},
        {announced(false), Reason::person, "com.example.other", Reason::update},
        {announced(false), Reason::person, none, Reason::update},
        {announced(false), Reason::restart, none, Reason::restart},
        {announced(false), Reason::update, none, Reason::update},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(::testing::Message() << "case " << index);
        // quitEvent changes the object, so it runs on a copy and c.before still holds the waiting
        // value compared below.
        UpdateRelaunch relaunch = c.before;
        EXPECT_EQ(relaunch.quitEvent(c.reason, c.sender), c.result);
        EXPECT_FALSE(relaunch.announced);
        EXPECT_FALSE(relaunch.reusesQuestion);
        EXPECT_EQ(relaunch.waiting, c.before.waiting);
    }
}

TEST(UpdateRelaunchTests, AfterTheAnnouncementIsConsumedOnlyUpdaterOrSenderlessQuitsAreUpdates) {
    UpdateRelaunch relaunch = announced(true);
    // This call spends the announcement and gives nullopt; the same call again gives update,
    // because the update is still waiting. From here a different named sender means a person's
    // quit, though it counted as an update while the announcement stood.
    EXPECT_EQ(relaunch.quitEvent(Reason::person, std::nullopt), std::nullopt);
    EXPECT_EQ(relaunch.quitEvent(Reason::person, std::nullopt), Reason::update);
    EXPECT_EQ(relaunch.quitEvent(Reason::person, ""), Reason::update);
    EXPECT_EQ(relaunch.quitEvent(Reason::person, "com.example.other"), Reason::person);
    EXPECT_EQ(relaunch.quitEvent(Reason::person, UpdateRelaunch::updaterIdentifier), Reason::update);
    EXPECT_EQ(relaunch.verb(), "Updating");
    EXPECT_EQ(relaunch.version, "2.0");
}

TEST(UpdateRelaunchTests, TheAnnouncementTurnsOnePersonsQuitIntoAnUpdate) {
    struct Case { Reason event; Reason decided; };
    for (const Case& c : {Case{Reason::person, Reason::update}, Case{Reason::restart, Reason::restart},
                          Case{Reason::shutdown, Reason::shutdown}}) {
        SCOPED_TRACE(static_cast<int>(c.event));
        UpdateRelaunch relaunch = announced(false);
        EXPECT_EQ(relaunch.reason(c.event), c.decided);
        EXPECT_FALSE(relaunch.announced);
        // A restart or shutdown spends the announcement too, so the next person's quit stays a
        // person's. Unlike quitEvent, reason gives person here although the update was not
        // aborted.
        EXPECT_EQ(relaunch.reason(Reason::person), Reason::person);
    }
}

TEST(UpdateRelaunchTests, AbortingForgetsTheUpdate) {
    UpdateRelaunch relaunch = announced(false);
    relaunch.aborted();
    // The waiting update must go along with the announcement, or the senderless quit below would
    // still count as an update.
    EXPECT_EQ(relaunch, UpdateRelaunch());
    EXPECT_EQ(relaunch.quitEvent(Reason::person, std::nullopt), Reason::person);
    EXPECT_EQ(relaunch.verb(), "Quitting");
}

} // namespace
} // namespace lumvane
