/*
 * Checks the network rules for updates: which addresses may be fetched, which redirects may be
 * followed and how long a download may take. address() and redirect() return a refusal, or nothing
 * when the address is allowed, and both depend on the feed the update came from. Deadlines turns a
 * length into a time limit.
 */
#include "LumvaneCore/State/UpdateTransport.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

// A bad address in a table is recorded as a failure, and an empty Url is returned so that the test
// can go on without dereferencing nothing.
Url url(const char* text) {
    auto parsed = Url::parse(text);
    if (!parsed) ADD_FAILURE() << "no URL: " << text;
    return parsed.value_or(Url{});
}

TEST(UpdateTransportTests, AllowsHttpsAnywhereAndHttpOnlyBetweenLoopbackAddresses) {
    struct Case { const char* feed; const char* address; bool allowed; };
    // Plain http needs loopback addresses at both ends, so a feed over https may not lead to http
    // even on this machine. The last row shows that the feed's own address is no exception: the
    // same non-loopback http address is refused.
    const Case cases[] = {
        {"https://updates.example.com/feed.json", "https://downloads.example.org/a.tar.zst", true},
        {"https://updates.example.com/feed.json", "http://downloads.example.org/a.tar.zst", false},
        {"https://updates.example.com/feed.json", "http://127.0.0.1:8000/a.tar.zst", false},
        {"http://127.0.0.1:8000/feed.json", "http://127.0.0.1:9000/a.tar.zst", true},
        {"http://127.0.0.1:8000/feed.json", "http://[::1]:9000/a.tar.zst", true},
        {"http://127.0.0.1:8000/feed.json", "https://127.0.0.1:9000/a.tar.zst", true},
        {"http://127.0.0.1:8000/feed.json", "http://localhost:8000/a.tar.zst", false},
        {"http://127.0.0.1:8000/feed.json", "http://updates.invalid/a.tar.zst", false},
        {"http://127.0.0.1:8000/feed.json", "ftp://127.0.0.1/a.tar.zst", false},
        {"http://127.0.0.1:8000/feed.json", "file:///tmp/a.tar.zst", false},
        {"https://updates.example.com/feed.json", "HTTPS://downloads.example.org/a", false},
        {"http://updates.invalid/feed.json", "http://updates.invalid/feed.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feed) + " then " + c.address);
        const auto refusal = UpdateTransport::address(url(c.address), url(c.feed));
        EXPECT_EQ(refusal, c.allowed ? std::nullopt : std::optional(UpdateRefusal::addressRefused));
    }
}

TEST(UpdateTransportTests, ARedirectNeverLeadsFromHttpsToHttpNorOutOfTheAllowedAddresses) {
    struct Case { const char* feed; const char* from; const char* to; bool allowed; };
    // The third row depends on the step, not only the feed: this loopback feed could lead to an
    // http loopback address, but not from https. Going from http up to https is allowed, even to
    // another host.
    const Case cases[] = {
        {"https://a.example/feed", "https://a.example/feed", "https://b.example/feed", true},
        {"https://a.example/feed", "https://a.example/feed", "http://b.example/feed", false},
        {"http://127.0.0.1/feed", "https://127.0.0.1/feed", "http://127.0.0.1:81/feed", false},
        {"http://127.0.0.1/feed", "http://127.0.0.1/feed", "http://[::1]:81/feed", true},
        {"http://127.0.0.1/feed", "http://127.0.0.1/feed", "https://a.example/feed", true},
        {"http://127.0.0.1/feed", "http://127.0.0.1/feed", "http://localhost/feed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const auto refusal = UpdateTransport::redirect(url(c.from), url(c.to), url(c.feed));
        EXPECT_EQ(refusal, c.allowed ? std::nullopt : std::optional(UpdateRefusal::redirectRefused));
    }
}

TEST(UpdateTransportTests, ADownloadHasTheTimeItsLengthTakesOnASlowLineAndAtLeastFiveMinutes) {
    using namespace std::chrono_literals;
    const UpdateTransport::Deadlines deadlines;
    EXPECT_EQ(deadlines.check, 60s);
    struct Case { std::uint64_t length; std::chrono::milliseconds deadline; };
    // The default line carries 32 KiB a second, so 300 * 32 * 1024 bytes take exactly five minutes
    // and one byte more rounds up to 301 seconds. 256 MiB / 32 KiB gives 8192 seconds. The largest
    // length is capped at a day and must not overflow on the way.
    const Case cases[] = {
        {1, 5min},
        {300 * 32 * 1024, 5min},
        {300 * 32 * 1024 + 1, 301s},
        {std::uint64_t{256} << 20, 8192s},
        {UINT64_MAX, 24h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(deadlines.download(c.length), c.deadline);
    }
    // One second for a check, at least two for a download, at 1000 bytes a second. 1500 bytes need
    // 1.5 seconds and get 2; 3500 need 3.5 and get 4.
    const UpdateTransport::Deadlines quick{1s, 2s, 1000};
    EXPECT_EQ(quick.download(1500), 2s);
    EXPECT_EQ(quick.download(3500), 4s);
}

} // namespace
} // namespace lumvane
