#include "LumvaneCore/Foundation/Url.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(UrlTests, SplitsSchemeHostAndPort) {
    struct Case {
        std::string_view text;
        std::string scheme;
        std::optional<std::string> host;
        std::optional<std::string> port;
    };
    const Case cases[] = {
        {"https://updates.example.com/appcast.xml", "https", "updates.example.com", std::nullopt},
        {"http://127.0.0.1:8080/feed", "http", "127.0.0.1", "8080"},
        {"http://[::1]:9000/feed?x=1#top", "http", "::1", "9000"},
        {"http://[::1]", "http", "::1", std::nullopt},
        {"https://user:secret@host.example:443", "https", "host.example", "443"},
        {"https://host.example:/x", "https", "host.example", ""},
        {"mailto:someone@example.com", "mailto", std::nullopt, std::nullopt},
        {"file:///etc/hosts", "file", std::nullopt, std::nullopt},
        {"https://%65xample.com/%20", "https", "%65xample.com", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->text, c.text);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
    }
}

TEST(UrlTests, RefusesTextThatIsNoUrl) {
    for (const std::string_view text :
         {"", "updates.example.com/feed", "://host", "1http://host", "ht tp://host", "https://exa mple.com",
          "https://host/\x01", "https://host/\xC3\xA9", "https://host/%2", "https://host/%zz", "https://[::1/feed",
          "https://[::1]x/feed", "https://[]/", "https://[::g]/", "https://host:80a/", "https://host/{x}",
          "https://host/a\\b", "http://a@b@127.0.0.1/", "https://user@evil.example@host.example/"}) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(Url::parse(text), std::nullopt);
    }
}

} // namespace
} // namespace lumvane
