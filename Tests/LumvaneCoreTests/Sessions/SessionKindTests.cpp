/*
 * Checks that a session kind, its texts and its stored form agree in both directions. One test
 * walks the ordered list of kinds against a literal table and turns each raw value back into its
 * kind. The others give the text and JSON readers near misses, which must produce no kind or an
 * exception.
 */
#include "LumvaneCore/Sessions/SessionKind.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace lumvane {
namespace {

TEST(SessionKindTests, EveryKindHasItsRawValueNameAndInitialTitleInOrder) {
    struct Case { SessionKind kind; std::string_view raw, name, initialTitle; };
    const Case cases[] = {
        {SessionKind::terminal, "terminal", "Terminal", "Terminal"},
        {SessionKind::claude, "claude", "Claude", "New session"},
        {SessionKind::codex, "codex", "Codex", "Codex"},
        {SessionKind::fx, "fx", "fx", "fx"},
        {SessionKind::vorel, "vorel", "vorel", "vorel"},
    };
    // The loop indexes the list by case number, so a differing size must end the test first.
    ASSERT_EQ(allSessionKinds.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(std::string(c.raw));
        EXPECT_EQ(allSessionKinds[index], c.kind);
        EXPECT_EQ(rawValue(c.kind), c.raw);
        EXPECT_EQ(name(c.kind), c.name);
        EXPECT_EQ(initialTitle(c.kind), c.initialTitle);
        EXPECT_EQ(sessionKind(c.raw), c.kind);
    }
}

TEST(SessionKindTests, OnlyTheExactLowerCaseRawValuesGiveAKind) {
    // Case and surrounding spaces count: "fx" is a kind, while " fx" and "fx " are not.
    for (const std::string_view raw : {"Claude", "TERMINAL", "", " fx", "fx ", "shell", "New session"}) {
        SCOPED_TRACE(std::string(raw));
        EXPECT_EQ(sessionKind(raw), std::nullopt);
    }
}

TEST(SessionKindTests, StoresAsItsRawValueAndRefusesAnyOtherJson) {
    for (const SessionKind kind : allSessionKinds) {
        const nlohmann::json stored = kind;
        EXPECT_EQ(stored, std::string(rawValue(kind)));
        EXPECT_EQ(stored.get<SessionKind>(), kind);
    }
    // A string with the wrong case, a number, null and an array holding a valid raw value must
    // each throw.
    for (const nlohmann::json& bad : {nlohmann::json("Codex"), nlohmann::json(1), nlohmann::json(nullptr),
                                      nlohmann::json::array({"codex"})}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(static_cast<void>(bad.get<SessionKind>()), nlohmann::json::exception);
    }
}

} // namespace
} // namespace lumvane
