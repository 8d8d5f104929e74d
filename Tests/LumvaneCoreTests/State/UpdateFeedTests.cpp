/*
 * Checks how the update feed's address and signing key are read from the app's information
 * dictionary. information() builds that dictionary, and UpdateFeed::read() gives a feed only when
 * both values are usable. The key's exact form is the concern of publicKey(), which returns the
 * decoded bytes.
 */
#include "LumvaneCore/State/UpdateFeed.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "LumvaneCore/Foundation/Base64.h"

namespace lumvane {
namespace {

// A null argument leaves its entry out, which is how the tests express a missing value. Sixteen
// base64 characters hold at most 12 bytes, so the default key satisfies read() but would be too
// short for publicKey().
nlohmann::json information(nlohmann::json feed, nlohmann::json key = "c2lnbmluZyBrZXk=") {
    nlohmann::json dictionary = {{"CFBundleIdentifier", "app.lumvane.Lumvane"}};
    if (!feed.is_null()) dictionary[UpdateFeed::feedKey] = std::move(feed);
    if (!key.is_null()) dictionary[UpdateFeed::publicKeyKey] = std::move(key);
    return dictionary;
}

TEST(UpdateFeedTests, AcceptsHttpsAnywhereAndHttpOnlyToLoopbackAddresses) {
    struct Case { std::string address; bool accepted; };
    const Case cases[] = {
        {"https://updates.example.com/appcast.xml", true},
        {"https://10.0.0.7:8443/feed", true},
        {"http://127.0.0.1/feed", true},
        {"http://127.0.0.1:8000/feed", true},
        {"http://[::1]:8000/feed", true},
        {"http://localhost/feed", false},
        {"http://updates.example.com/feed", false},
        {"http://127.0.0.2/feed", false},
        {"http://evil.example@127.0.0.1/feed", true},
        {"http://127.0.0.1#@evil.example/feed", true},
        {"http://127.0.0.1@evil.example/feed", false},
        {"http://[::1]@evil.example/feed", false},
        {"http://127.0.0.1:80@evil.example/feed", false},
        {"http://evil.example@127.0.0.1@evil.example/feed", false},
        {"http://x@evil.example@127.0.0.1/feed", false},
        {"http://127.0.0.1./feed", false},
        {"HTTPS://updates.example.com/feed", false},
        {"Http://127.0.0.1/feed", false},
        {"ftp://updates.example.com/feed", false},
        {"file:///tmp/feed.xml", false},
        {"https:///feed", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto feed = UpdateFeed::read(information(c.address));
        EXPECT_EQ(feed.has_value(), c.accepted);
        // EXPECT_EQ does not end the test, so the feed is looked into only if there is one.
        if (feed) {
            EXPECT_EQ(feed->url.text, c.address);
        }
    }
}

TEST(UpdateFeedTests, RefusesAMissingOrUnusableSigningKeyOrFeedValue) {
    const std::string address = "https://updates.example.com/appcast.xml";
    EXPECT_TRUE(UpdateFeed::read(information(address)));
    // Null stands for an absent key; the others are present but empty or not text.
    for (const nlohmann::json& key : {nlohmann::json(nullptr), nlohmann::json(""), nlohmann::json(42),
                                      nlohmann::json::array({"key"})}) {
        SCOPED_TRACE(key.dump());
        EXPECT_EQ(UpdateFeed::read(information(address, key)), std::nullopt);
    }
    for (const nlohmann::json& feed : {nlohmann::json(nullptr), nlohmann::json(443),
                                       nlohmann::json::object({{"url", address}})}) {
        SCOPED_TRACE(feed.dump());
        EXPECT_EQ(UpdateFeed::read(information(feed)), std::nullopt);
    }
    // No dictionary at all, a null one, an empty one and a list all give no feed rather than an
    // exception.
    EXPECT_EQ(UpdateFeed::read(std::nullopt), std::nullopt);
    EXPECT_EQ(UpdateFeed::read(nlohmann::json()), std::nullopt);
    EXPECT_EQ(UpdateFeed::read(nlohmann::json::object()), std::nullopt);
    EXPECT_EQ(UpdateFeed::read(nlohmann::json::array({address})), std::nullopt);
}

TEST(UpdateFeedTests, ASigningKeyIsBase64OfExactly32Bytes) {
    const std::string address = "https://updates.example.com/feed.json";
    const std::string key(32, '\x07');
    EXPECT_EQ(UpdateFeed::publicKey(information(address, Base64::encode(key))), key);
    // One byte less or more than 32 is refused, and so is a line break after an otherwise good
    // key: the decoder does not skip white space.
    for (const nlohmann::json& value : {nlohmann::json(Base64::encode(std::string(31, 'k'))),
                                        nlohmann::json(Base64::encode(std::string(33, 'k'))),
                                        nlohmann::json(Base64::encode(key) + "\n"), nlohmann::json("not base64"),
                                        nlohmann::json(32), nlohmann::json(nullptr)}) {
        SCOPED_TRACE(value.dump());
        EXPECT_EQ(UpdateFeed::publicKey(information(address, value)), std::nullopt);
    }
}

} // namespace
} // namespace lumvane
