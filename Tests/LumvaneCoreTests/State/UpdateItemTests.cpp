/*
 * Follows an update item from the feed's text to the staged app. UpdateItem::feed() parses the
 * JSON and gives either all items or nothing, offered() picks the one to install for a running
 * version and an architecture, and describes() compares a staged information list with the chosen
 * item. The helpers build one good item and wrap items in a feed, so that each test changes only
 * what it is about.
 */
#include "LumvaneCore/State/UpdateItem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "LumvaneCore/Foundation/Base64.h"

namespace lumvane {
namespace {

// Base64 of 64 bytes, the length a signature must have. The parsed item holds the decoded bytes,
// not this text.
const std::string signature = Base64::encode(std::string(64, '\x5a'));

// The short version is derived from the version, "2" giving "0.2", so the two fields differ and a
// mix-up between them would show.
nlohmann::json itemJson(const char* version, const char* architecture = "x86_64") {
    return {{"version", version},     {"shortVersion", std::string("0.") + version}, {"architecture", architecture},
            {"url", "https://downloads.example.com/lumvane.tar.zst"},          {"length", 1000},
            {"signature", signature}, {"notes", "Fixes."}};
}

std::string feedOf(const std::vector<nlohmann::json>& items) {
    nlohmann::json feed = nlohmann::json::object();
    feed["items"] = items;
    return feed.dump();
}

TEST(UpdateItemTests, ReadsWellFormedItems) {
    const auto items = UpdateItem::feed(feedOf({itemJson("2")}));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    const auto& item = items->front();
    EXPECT_EQ(item.version, "2");
    EXPECT_EQ(item.shortVersion, "0.2");
    EXPECT_EQ(item.url.host, "downloads.example.com");
    EXPECT_EQ(item.length, 1000u);
    EXPECT_EQ(item.signature, std::string(64, '\x5a'));
    EXPECT_EQ(item.notes, "Fixes.");
    // An empty list is a valid feed without items, which differs from the nullopt of a malformed
    // one.
    EXPECT_EQ(UpdateItem::feed(R"({"items": []})"), std::vector<UpdateItem>());
}

TEST(UpdateItemTests, RefusesTheWholeFeedForAnyMalformedItem) {
    struct Case { const char* name; std::string feed; };
    // Puts a good item "3" before the changed one, so a refusal shows that one bad item costs the
    // whole feed. A null value removes the key instead of storing null.
    auto with = [](const char* key, nlohmann::json value) {
        auto item = itemJson("2");
        if (value.is_null()) item.erase(key);
        else item[key] = std::move(value);
        return feedOf({itemJson("3"), item});
    };
    // The last row appends feedLimit spaces to a good feed. JSON allows trailing white space, so
    // only the size can be the reason for the refusal.
    const Case cases[] = {
        {"not JSON", "{\"items\": ["},
        {"not an object", "[]"},
        {"no items", "{}"},
        {"items not a list", R"({"items": {}})"},
        {"item not an object", R"({"items": [1]})"},
        {"version not a version", with("version", "2b")},
        {"version a number", with("version", 2)},
        {"short version missing", with("shortVersion", nullptr)},
        {"architecture missing", with("architecture", nullptr)},
        {"url not an address", with("url", "not an address")},
        {"url without host", with("url", "file:///tmp/a.tar")},
        {"negative length", with("length", -1)},
        {"zero length", with("length", 0)},
        {"fractional length", with("length", 1.5)},
        {"length over 256 MiB", with("length", (std::int64_t{256} << 20) + 1)},
        {"length text", with("length", "1000")},
        {"bad base64", with("signature", "!!!!")},
        {"short signature", with("signature", Base64::encode(std::string(63, 'x')))},
        {"long signature", with("signature", Base64::encode(std::string(65, 'x')))},
        {"notes not text", with("notes", 7)},
        {"feed over 1 MiB", feedOf({itemJson("2")}) + std::string(UpdateItem::feedLimit, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateItem::feed(c.feed), std::nullopt);
    }
    // Notes may be missing, though they may not be of another type.
    EXPECT_TRUE(UpdateItem::feed(with("notes", nullptr)));
    // Exactly 256 MiB, 268435456 bytes, is still accepted; the table refuses one byte more.
    EXPECT_TRUE(UpdateItem::feed(with("length", std::int64_t{256} << 20)));
}

TEST(UpdateItemTests, OffersTheHighestNewerItemForThisMachine) {
    // The items are deliberately out of order, and 1.10 must win over 1.9, which comparing them as
    // text would reverse.
    const auto items = *UpdateItem::feed(
        feedOf({itemJson("1.9"), itemJson("1.10"), itemJson("1.11", "aarch64"), itemJson("1.2")}));
    struct Case { const char* running; const char* architecture; std::optional<std::string> offered; };
    // Only a strictly higher version for the same architecture is offered. 1.10.0 equals 1.10, so
    // nothing is offered, and a machine running 1.11 is not taken back to 1.10. The aarch64 item
    // is invisible to x86_64, and riscv64 has no item at all.
    const Case cases[] = {
        {"1", "x86_64", "1.10"},
        {"1.9", "x86_64", "1.10"},
        {"1.10", "x86_64", std::nullopt},
        {"1.10.0", "x86_64", std::nullopt},
        {"1.11", "x86_64", std::nullopt},
        {"1.10", "aarch64", "1.11"},
        {"1", "riscv64", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " on " + c.architecture);
        // The parsed version is dereferenced unchecked, so each running text in the table must be
        // a well-formed version.
        const auto offered = UpdateItem::offered(items, *UpdateVersion::parse(c.running), c.architecture);
        EXPECT_EQ(offered ? std::optional(offered->version) : std::nullopt, c.offered);
    }
}

TEST(UpdateItemTests, AStagedInformationListMustNameThisAppAndTheItemsVersions) {
    const auto item = UpdateItem::feed(feedOf({itemJson("2")}))->front();
    const nlohmann::json own = {{"CFBundleIdentifier", "app.lumvane.Lumvane"},
                                {"CFBundleVersion", "2"},
                                {"CFBundleShortVersionString", "0.2"}};
    EXPECT_TRUE(item.describes(own, "app.lumvane.Lumvane"));
    // Each round spoils one key of a matching list and then removes it, and both must fail. The
    // number 2 does not stand in for the text "2".
    for (const auto& [key, value] : {std::pair{"CFBundleIdentifier", nlohmann::json("app.other.Other")},
                                     std::pair{"CFBundleVersion", nlohmann::json("1")},
                                     std::pair{"CFBundleVersion", nlohmann::json(2)},
                                     std::pair{"CFBundleShortVersionString", nlohmann::json("0.1")}}) {
        SCOPED_TRACE(key);
        auto other = own;
        other[key] = value;
        EXPECT_FALSE(item.describes(other, "app.lumvane.Lumvane"));
        other.erase(key);
        EXPECT_FALSE(item.describes(other, "app.lumvane.Lumvane"));
    }
    EXPECT_FALSE(item.describes(std::nullopt, "app.lumvane.Lumvane"));
}

} // namespace
} // namespace lumvane
