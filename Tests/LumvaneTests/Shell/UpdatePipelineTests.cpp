/*
 * Takes update sessions through UpdatePipeline's check, prepare and install against a test server,
 * and compares the installed files before and after. Tests put a feed and an archive on the shared
 * server, make an Installed of their own, and let run() go as far as a prepared update; install is
 * called separately, where a test needs it. expectRefused() wraps run() for sessions that must
 * fail and leave the folder unchanged. Because the servers last for the whole suite, a test has to
 * serve what it relies on before it starts a session.
 */
#include "Lumvane/Shell/UpdatePipeline.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include <archive.h>
#include <archive_entry.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "Lumvane/Shell/UpdateModule.h"
#include "Lumvane/Shell/UpdatePackage.h"
#include "LumvaneCore/State/UpdateEntry.h"
#include "Support/FileContents.h"
#include "Support/TemporaryFolder.h"
#include "Support/UpdateFixtures.h"
#include "Support/UpdateServer.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
using Entry = UpdatePackage::Entry;
using testing::identifier;
using testing::Installed;
using testing::release;
using testing::snapshot;

// The servers and keys are made once for the suite, while the install is made anew for each
// session, so a snapshot shows the traces of one session only.
class UpdatePipelineTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        published = new testing::UpdatePublisher();
        // The server the redirect case uses as its plain http target. Its request count shows
        // whether anything was sent there.
        plain = new testing::UpdateServer(nullptr);
        // A valid key pair that the feed's item is not checked against: signatures made with it
        // are well formed, yet must be refused.
        otherKeys = UpdatePackage::makeKeys();
    }
    static void TearDownTestSuite() {
        delete plain;
        delete published;
    }

    static UpdateConfiguration configuration(const Installed& installed) { return published->configuration(installed); }
    // The change edits the feed's item, so a case can falsify one field while the archive and its
    // signature stay as they are.
    static void publish(const std::string& archive, const std::string& signature,
                        const std::function<void(nlohmann::json&)>& change = {}) {
        published->publish(archive, signature, change);
    }
    static std::string packed(const std::vector<Entry>& entries) { return testing::UpdatePublisher::packed(entries); }
    static void publishSigned(const std::vector<Entry>& entries) { published->publishSigned(entries); }

    // Runs a session up to the install; the refusal, or none for a prepared update.
    std::variant<UpdateRefusal, UpdatePipeline::NoUpdate, UpdatePipeline::Prepared> run(const Installed& installed) {
        const auto config = configuration(installed);
        auto checked = UpdatePipeline::check(config);
        // check() has three outcomes. Once the refusal and NoUpdate are returned, only an
        // UpdateItem is left, so the std::get below cannot throw.
        if (auto* refusal = std::get_if<UpdateRefusal>(&checked)) return *refusal;
        if (std::holds_alternative<UpdatePipeline::NoUpdate>(checked)) return UpdatePipeline::NoUpdate{};
        auto prepared = UpdatePipeline::prepare(config, std::get<UpdateItem>(checked));
        if (auto* refusal = std::get_if<UpdateRefusal>(&prepared)) return *refusal;
        // Moved out, so that the caller gets the staging folder along with the item and can
        // install from it or remove it.
        return std::move(std::get<UpdatePipeline::Prepared>(prepared));
    }

    // The session ends with the refusal and leaves the install, the canary and the prefix's
    // folder exactly as they were: no staging folder is left behind.
    void expectRefused(UpdateRefusal expected) {
        Installed installed;
        // Taken from the root and not from the prefix, so that a file left beside the prefix or a
        // changed canary shows up too.
        const auto before = snapshot(installed.root.path());
        auto result = run(installed);
        // Ends this helper only; a loop that calls it carries on with its next case.
        ASSERT_TRUE(std::holds_alternative<UpdateRefusal>(result));
        EXPECT_EQ(static_cast<int>(std::get<UpdateRefusal>(result)), static_cast<int>(expected));
        EXPECT_EQ(snapshot(installed.root.path()), before);
    }

    // Null until SetUpTestSuite() has run, and the static helpers above dereference it, so they
    // may be called only from within the suite's tests.
    static inline testing::UpdatePublisher* published = nullptr;
    static inline testing::UpdateServer* plain = nullptr;
    static inline UpdatePackage::KeyPair otherKeys;
};

TEST_F(UpdatePipelineTests, InstallsASignedNewerReleaseAndKeepsTheReplacedFilesInStaging) {
    // Version 2 is above the installed 1, so check() offers it.
    publishSigned(release("2", "0.2.0"));
    Installed installed;
    const auto config = configuration(installed);
    auto result = run(installed);
    ASSERT_TRUE(std::holds_alternative<UpdatePipeline::Prepared>(result));
    auto& prepared = std::get<UpdatePipeline::Prepared>(result);
    EXPECT_EQ(prepared.item.shortVersion, "0.2.0");
    EXPECT_EQ(fs::status(prepared.staging.path()).permissions(), fs::perms::owner_all);
    // prepare() has filled the staging folder by now, but the installed program is still the old
    // one; only install() changes the prefix.
    EXPECT_EQ(testing::contents(installed.prefix + "/bin/lumvane"), "program 1");

    // nullopt is success. The files change places: the prefix gets "program 2" and the staging
    // tree ends up with "program 1". old.txt is not in the release and stays, so an install
    // replaces and adds but does not clear out.
    ASSERT_EQ(UpdatePipeline::install(config, prepared), std::nullopt);
    EXPECT_EQ(testing::contents(installed.prefix + "/bin/lumvane"), "program 2");
    EXPECT_EQ(fs::status(installed.prefix + "/bin/lumvane").permissions(), static_cast<fs::perms>(0755));
    EXPECT_EQ(testing::contents(installed.prefix + "/share/lumvane/notes.txt"), "new file of 2");
    EXPECT_EQ(testing::contents(installed.prefix + "/share/applications/app.lumvane.Lumvane.desktop"), "desktop 2");
    EXPECT_EQ(testing::contents(installed.prefix + "/share/lumvane/old.txt"), "kept");
    EXPECT_EQ(testing::contents(prepared.staging.path() + "/tree/bin/lumvane"), "program 1");
    EXPECT_EQ(testing::contents(installed.root.path() / "canary"), "canary");
    // A successful install leaves the staging folder in place with the replaced files; removing it
    // is up to the caller.
    prepared.staging.remove();
    EXPECT_FALSE(fs::exists(prepared.staging.path()));
}

TEST_F(UpdatePipelineTests, EveryFaultOfTransportFeedOrArchiveEndsTheSessionWithTheInstallUntouched) {
    const auto good = packed(release("2", "0.2.0"));
    const auto goodSignature = UpdatePackage::sign(good, published->keys.secretKey);
    auto flipped = good;
    // One bit changes and the length stays the same, so the length check passes and the signature
    // has to catch it.
    flipped[flipped.size() / 2] ^= 0x01;
    auto badEntryFirst = release("2", "0.2.0");
    // Placed first, so that unpacking would meet it before any good entry. The case signs this
    // archive with the other key and expects signatureRefused, not entryRefused, which shows that
    // the signature is checked before the archive is opened.
    badEntryFirst.insert(badEntryFirst.begin(), {"../escaped", Entry::Kind::file, 0644, "x"});
    const auto badArchive = packed(badEntryFirst);
    // Signed with the right key and published under the usual newer item: the signature holds, and
    // the mismatch is found only in the unpacked contents.
    const auto older = packed(release("1", "0.1.0"));
    const auto itemWith = [](const char* key, nlohmann::json value) {
        // Captures by value, because the returned function runs later, in the loop, when the
        // arguments of itemWith() are gone.
        return [key, value](nlohmann::json& item) { item[key] = value; };
    };

    struct Case { const char* name; std::function<void()> serve; UpdateRefusal refusal; };
    // Each case stores a function and not a result, since all of them write to the same server and
    // must do so just before their session. Lengths are broken from both sides: half of the bytes,
    // 4096 bytes too many, and an item that declares one byte less than the archive has. The
    // oversized feed is feedLimit + 1 spaces, which is no JSON either, so feedTooLarge shows that
    // the size is judged before the parsing.
    const Case cases[] = {
        {"a flipped byte", [&] { publish(flipped, goodSignature); }, UpdateRefusal::signatureRefused},
        {"another key", [&] { publish(good, UpdatePackage::sign(good, otherKeys.secretKey)); },
         UpdateRefusal::signatureRefused},
        {"a hostile archive is never opened unverified",
         [&] { publish(badArchive, UpdatePackage::sign(badArchive, otherKeys.secretKey)); },
         UpdateRefusal::signatureRefused},
        {"an older signed archive under a newer item",
         [&] { publish(older, UpdatePackage::sign(older, published->keys.secretKey)); }, UpdateRefusal::layoutRefused},
        {"cut off half way",
         [&] {
             publish(good, goodSignature);
             // Replaces the archive after publish(), so the feed and the signature stay right and
             // only the transfer is at fault.
             published->server.serve("/lumvane.tar.zst", good, {{"cut", good.size() / 2}});
         },
         UpdateRefusal::archiveLength},
        {"sent past its length",
         [&] {
             publish(good, goodSignature);
             published->server.serve("/lumvane.tar.zst", good, {{"extra", 4096}});
         },
         UpdateRefusal::archiveLength},
        {"an item shorter than its archive",
         [&] { publish(good, goodSignature, itemWith("length", good.size() - 1)); }, UpdateRefusal::archiveLength},
        {"an archive at plain http to a named host",
         [&] { publish(good, goodSignature, itemWith("url", "http://updates.invalid/lumvane.tar.zst")); },
         UpdateRefusal::addressRefused},
        {"a redirect down to http",
         [&] {
             publish(good, goodSignature);
             // The first request still goes to the good server; only the next hop would leave
             // https.
             published->server.redirect("/lumvane.tar.zst", plain->address("/lumvane.tar.zst"));
         },
         UpdateRefusal::redirectRefused},
        {"endless redirects",
         [&] {
             publish(good, goodSignature);
             // The address redirects to itself, so only a limit on the number of hops can end the
             // download.
             published->server.redirect("/lumvane.tar.zst", published->server.address("/lumvane.tar.zst"));
         },
         UpdateRefusal::tooManyRedirects},
        {"a missing archive",
         [&] { publish(good, goodSignature, itemWith("url", published->server.address("/missing"))); },
         UpdateRefusal::serverRefused},
        {"a feed over 1 MiB",
         [&] { published->server.serve("/feed.json", std::string(UpdateItem::feedLimit + 1, ' ')); },
         UpdateRefusal::feedTooLarge},
        {"a feed that is no JSON", [&] { published->server.serve("/feed.json", "{\"items\": ["); }, UpdateRefusal::feedMalformed},
        {"a signature that is no base64", [&] { publish(good, goodSignature, itemWith("signature", "*")); },
         UpdateRefusal::feedMalformed},
        {"a negative length", [&] { publish(good, goodSignature, itemWith("length", -1)); },
         UpdateRefusal::feedMalformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        expectRefused(c.refusal);
    }
    // The redirect is refused before its target is contacted. The count runs from the start of the
    // suite, so a test that lets a request through to plain would make this fail when it runs
    // earlier.
    EXPECT_EQ(plain->requests(), 0u);
}

TEST_F(UpdatePipelineTests, AnUntrustedCertificateIsRefused) {
    publishSigned(release("2", "0.2.0"));
    Installed installed;
    auto config = configuration(installed);
    // Without this store the server's certificate has nothing to vouch for it. The feed and the
    // archive are good, so the connection is the only thing check() can refuse.
    config.trustStore.reset();
    const auto checked = UpdatePipeline::check(config);
    ASSERT_TRUE(std::holds_alternative<UpdateRefusal>(checked));
    EXPECT_EQ(std::get<UpdateRefusal>(checked), UpdateRefusal::certificateRefused);
}

// A server that trickles two bytes a second keeps neither a check nor a download going past its
// deadline (the low-speed rule would let it go on for ever), and the feed's redirect counts in it.
TEST_F(UpdatePipelineTests, ATricklingServerIsGivenUpAtTheDeadline) {
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    const auto archive = packed(release("2", "0.2.0"));
    const auto signature = UpdatePackage::sign(archive, published->keys.secretKey);
    Installed installed;
    auto config = configuration(installed);
    // The first two are the limits measured below: 1500 ms for check() and 2500 ms for prepare().
    config.deadlines = {1500ms, 2500ms, std::uint64_t{1} << 30};
    const auto before = snapshot(installed.root.path());

    // 1000 bytes at two a second would take 500 seconds, far beyond the deadline and the 30 second
    // bound below.
    published->server.serve("/slow-feed.json", std::string(1000, ' '), {{"trickle", 2}});
    published->server.redirect("/feed.json", published->server.address("/slow-feed.json"));
    auto start = Clock::now();
    const auto checked = UpdatePipeline::check(config);
    auto took = Clock::now() - start;
    ASSERT_TRUE(std::holds_alternative<UpdateRefusal>(checked));
    EXPECT_EQ(std::get<UpdateRefusal>(checked), UpdateRefusal::timedOut);
    // The lower bound shows that the session ended at its deadline and not through an earlier
    // failure; the upper one leaves room for a slow machine.
    EXPECT_GE(took, 1500ms);
    EXPECT_LT(took, 30s);

    // Puts a good feed back at /feed.json in place of the redirect, so that check() offers an item
    // and only the archive is slow.
    publish(archive, signature);
    published->server.serve("/lumvane.tar.zst", archive, {{"trickle", 2}});
    const auto offered = UpdatePipeline::check(config);
    ASSERT_TRUE(std::holds_alternative<UpdateItem>(offered));
    start = Clock::now();
    const auto prepared = UpdatePipeline::prepare(config, std::get<UpdateItem>(offered));
    took = Clock::now() - start;
    ASSERT_TRUE(std::holds_alternative<UpdateRefusal>(prepared));
    EXPECT_EQ(std::get<UpdateRefusal>(prepared), UpdateRefusal::timedOut);
    EXPECT_GE(took, 2500ms);
    EXPECT_LT(took, 30s);
    // One snapshot covers both sessions: the download that was given up halfway must not leave a
    // staging folder either.
    EXPECT_EQ(snapshot(installed.root.path()), before);
}

TEST_F(UpdatePipelineTests, LowerOrEqualItemsOfferNothing) {
    // The installed version is 1. "1.0" is equal to it though the text differs, and "0.9" is
    // lower.
    for (const char* version : {"1", "1.0", "0.9"}) {
        SCOPED_TRACE(version);
        const auto archive = packed(release(version, "0.1.0"));
        // The item must carry the version as well, since check() decides from the feed. The
        // archive is signed correctly, so nothing but the version stands in the way.
        publish(archive, UpdatePackage::sign(archive, published->keys.secretKey),
                [version](nlohmann::json& item) { item["version"] = version; });
        Installed installed;
        const auto before = snapshot(installed.root.path());
        EXPECT_TRUE(std::holds_alternative<UpdatePipeline::NoUpdate>(run(installed)));
        EXPECT_EQ(snapshot(installed.root.path()), before);
    }
}

TEST_F(UpdatePipelineTests, PlainHttpToANamedHostIsRefusedBeforeAnyLookup) {
    const UpdateModule::Calls* calls = UpdateModule::calls();
    ASSERT_NE(calls, nullptr);
    // The counter is shared with the other tests, so the check at the end compares with this value
    // and not with zero.
    const std::size_t before = plain->requests();
    // The first name cannot be resolved. The second leads to a server that is listening, so a
    // request that went out would be counted; even localhost is refused, as it is a name.
    for (const std::string& address : {std::string("http://updates.invalid/feed.json"),
                                      "http://localhost:" + plain->port() + "/feed.json"}) {
        SCOPED_TRACE(address);
        const auto url = *Url::parse(address);
        // Accepts whatever arrives, so a refusal cannot come from the receiver.
        const auto taken = [](std::string_view) { return true; };
        // Calls the module's fetch directly, without the pipeline around it, so the refusal is the
        // fetch's own.
        EXPECT_EQ(calls->fetch(url, {url, std::nullopt}, {1024}, taken), UpdateRefusal::addressRefused);
        // The same address is turned down as a setting too: reading the feed's configuration
        // yields nothing, even with a key present.
        EXPECT_EQ(UpdateFeed::read(nlohmann::json{{UpdateFeed::feedKey, address}, {UpdateFeed::publicKeyKey, "a2V5"}}),
                  std::nullopt);
    }
    EXPECT_EQ(plain->requests(), before);
}

// A tar with one entry that declares more bytes than an update may unpack; its zeros compress to
// almost nothing.
std::string oversized() {
    // Declared before the writer, so it is destroyed after it: the writer's callback appends to
    // this string.
    std::string bytes;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_add_filter_zstd(writer.get());
    // libarchive hands over the compressed output in pieces. The callback must return the number
    // of bytes it took, or the write counts as failed.
    archive_write_open2(
        writer.get(), &bytes, nullptr,
        [](archive*, void* context, const void* data, std::size_t length) -> la_ssize_t {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), length);
            return static_cast<la_ssize_t>(length);
        },
        nullptr, nullptr);
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    // One byte over the limit, so that the boundary itself is tested.
    const std::uint64_t size = UpdateEntry::sizeLimit + 1;
    // Path, type and mode are all acceptable, which leaves the size as the only reason to refuse.
    archive_entry_set_pathname(entry.get(), "share/lumvane/huge");
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The size goes into the header, so it has to be set before the header is written.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    archive_write_header(writer.get(), entry.get());
    const std::string zeros(1 << 20, '\0');
    // Writes blocks of 1 MiB and cuts the last one to what is left: for a limit of 512 MiB that is
    // 512 full blocks and then a single byte.
    for (std::uint64_t written = 0; written < size; written += zeros.size())
        archive_write_data(writer.get(), zeros.data(), std::min<std::uint64_t>(zeros.size(), size - written));
    // Flushes the compressor and writes the end of the archive into bytes, so it has to come
    // before the return.
    archive_write_close(writer.get());
    return bytes;
}

TEST_F(UpdatePipelineTests, NoEntryOfASignedArchiveReachesOutsideTheUpdatesScope) {
    // Adds the entries after a complete, valid release, so that the extra ones alone can cause the
    // refusal.
    const auto with = [](std::vector<Entry> extra) {
        auto entries = release("2", "0.2.0");
        entries.insert(entries.end(), extra.begin(), extra.end());
        return entries;
    };
    std::vector<Entry> many = release("2", "0.2.0");
    // Counts on from the entries already there up to and including entryLimit, which gives
    // entryLimit + 1 in total: 10,001 for a limit of 10,000.
    for (std::size_t index = many.size(); index <= UpdateEntry::entryLimit; ++index)
        many.push_back({"share/lumvane/f" + std::to_string(index), Entry::Kind::file, 0644, ""});
    auto noProgram = release("2", "0.2.0");
    // Relies on the order in release(), where the program is the second entry.
    noProgram.erase(noProgram.begin() + 1);

    struct Case { const char* name; std::vector<Entry> entries; UpdateRefusal refusal; };
    // In the link case the target counts from share/lumvane: one ".." is share, two are the top of
    // the tree, three are the folder above it, so the file after it would be written outside. "A
    // file twice" needs one extra entry only, because the release already has bin/lumvane.
    const Case cases[] = {
        {"../x", with({{"../x", Entry::Kind::file, 0644, "x"}}), UpdateRefusal::entryRefused},
        {"/x", with({{"/x", Entry::Kind::file, 0644, "x"}}), UpdateRefusal::entryRefused},
        {"a/../../x", with({{"share/lumvane/../../x", Entry::Kind::file, 0644, "x"}}), UpdateRefusal::entryRefused},
        {"a link, then a file through it",
         with({{"share/lumvane/out", Entry::Kind::symbolicLink, 0777, "../../.."},
               {"share/lumvane/out/canary", Entry::Kind::file, 0644, "x"}}),
         UpdateRefusal::entryRefused},
        {"a hard link", with({{"share/lumvane/again", Entry::Kind::hardLink, 0644, "bin/lumvane"}}),
         UpdateRefusal::entryRefused},
        {"a device", with({{"share/lumvane/null", Entry::Kind::device, 0644, ""}}), UpdateRefusal::entryRefused},
        {"a FIFO", with({{"share/lumvane/pipe", Entry::Kind::fifo, 0644, ""}}), UpdateRefusal::entryRefused},
        {"setuid", with({{"share/lumvane/tool", Entry::Kind::file, 04755, "x"}}), UpdateRefusal::entryRefused},
        {"a path out of scope", with({{"lib/libc.so.6", Entry::Kind::file, 0644, "x"}}), UpdateRefusal::entryRefused},
        {"a file twice", with({{"bin/lumvane", Entry::Kind::file, 0755, "again"}}), UpdateRefusal::entryRefused},
        {"10,001 entries", many, UpdateRefusal::archiveTooLarge},
        {"no bin/lumvane", noProgram, UpdateRefusal::layoutRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signed with the right key, so these archives get past the signature and the refusal
        // comes from what is in them.
        publishSigned(c.entries);
        expectRefused(c.refusal);
    }
    {
        SCOPED_TRACE("over 512 MiB");
        const auto huge = oversized();
        publish(huge, UpdatePackage::sign(huge, published->keys.secretKey));
        expectRefused(UpdateRefusal::archiveTooLarge);
    }
    {
        SCOPED_TRACE("not a tar");
        // The signature fits this text, so the session reaches the unpacking and fails there.
        publish("plain text", UpdatePackage::sign("plain text", published->keys.secretKey));
        expectRefused(UpdateRefusal::archiveUnreadable);
    }
}

TEST_F(UpdatePipelineTests, AFailureAtAnyReplacementPutsEveryFileBack) {
    const auto entries = release("2", "0.2.0");
    publishSigned(entries);
    // Must match the number of files in release(): the loop fails once at each of them, and the
    // check on the order below relies on the last round reaching the last file.
    const std::size_t files = 4; // bin/lumvane, Info.json, notes.txt, the desktop file
    for (std::size_t failing = 0; failing < files; ++failing) {
        SCOPED_TRACE(failing);
        // A fresh install for each round, so that an incomplete restore in one cannot affect the
        // next.
        Installed installed;
        const auto before = snapshot(installed.root.path());
        auto result = run(installed);
        ASSERT_TRUE(std::holds_alternative<UpdatePipeline::Prepared>(result));
        auto& prepared = std::get<UpdatePipeline::Prepared>(result);
        std::vector<std::string> order;
        const auto refusal = UpdatePipeline::install(configuration(installed), prepared, [&](const std::string& path) {
            order.push_back(path);
            // Allows the first "failing" replacements and refuses the next. With failing = 2 the
            // sizes 1 and 2 pass and 3 does not, so two files are already replaced and must be put
            // back.
            return order.size() <= failing;
        });
        EXPECT_EQ(refusal, UpdateRefusal::installFailed);
        // The program is replaced last.
        if (failing + 1 == files) {
            EXPECT_EQ(order.back(), UpdateEntry::program);
        }
        // install() leaves the staging folder to the caller even when it fails. It lies under the
        // root, so it has to go before the snapshots are compared.
        prepared.staging.remove();
        EXPECT_EQ(snapshot(installed.root.path()), before);
    }
}

} // namespace
} // namespace lumvane
