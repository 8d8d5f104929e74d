// The updater in this process against the tests' own release server: its window's answers, the
// offer, the staged install, "Later", the automatic checks and what the prefix holds afterwards.

#include "Lumvane/Shell/SoftwareUpdater.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/SoftwareUpdateWindow.h"
#include "LumvaneCore/State/UpdateEntry.h"
#include "Support/GtkLoop.h"
#include "Support/UpdateFixtures.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Records the updater's calls in order.
struct Recorder : UpdaterDelegate {
    std::vector<std::string> calls;
    void foundValidUpdate(const std::string& version) override { calls.push_back("found " + version); }
    void foundNoUpdate() override { calls.push_back("none"); }
    // The refusal is recorded as its number, in the same form that the free function aborted()
    // builds for the expected values.
    void aborted(UpdateRefusal refusal) override {
        calls.push_back("aborted " + std::to_string(static_cast<int>(refusal)));
    }
    void willInstall(const std::string& version) override { calls.push_back("install " + version); }
    void willRelaunch() override { calls.push_back("relaunch"); }
    void relaunchRequested() override { calls.push_back("quit"); }
};

// Looks at the direct entries of the prefix alone, for names that begin with the staging folder's
// prefix.
bool stagingLeft(const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(prefix))
        if (entry.path().filename().string().starts_with(".lumvane-update-")) return true;
    return false;
}

// For a person to look at: the screen at 100 % and 150 %, into files of the folder a variable
// names, when it is set.
void screenshot(const char* name) {
    const char* folder = std::getenv("LUMVANE_UPDATE_SCREENSHOTS");
    if (folder == nullptr) return;
    for (const int percent : {100, 150}) {
        InterfaceSize::shared().set(InterfaceScale::stored(percent));
        // Gives the window time to be laid out and drawn at the new size before the screen is
        // captured.
        testing::spinFor(300ms);
        const std::string file = std::string(folder) + "/" + name + "-" + std::to_string(percent) + ".png";
        static_cast<void>(std::system(("import -window root " + file).c_str()));
    }
    // The interface size is shared by the whole process, so it goes back to 100 % for the tests
    // that follow.
    InterfaceSize::shared().set(InterfaceScale::stored(100));
}

class SoftwareUpdaterWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::startGtk();
        // One publisher serves the whole suite, so what a test published stays on the server; each
        // test therefore publishes what it needs before it checks. The installed prefix, the
        // schedule and the recorder are new for each test.
        published = new testing::UpdatePublisher();
    }
    static void TearDownTestSuite() { delete published; }

    // Builds an updater on this test's prefix and schedule file. An empty now means the real
    // clock, and change may alter the configuration before the updater is built from it.
    std::unique_ptr<SoftwareUpdater> make(std::function<UpdateSchedule::Clock::time_point()> now = {},
                                          const std::function<void(UpdateConfiguration&)>& change = {}) {
        auto configuration = published->configuration(installed);
        if (change) change(configuration);
        auto updater = std::make_unique<SoftwareUpdater>(configuration, schedulePath,
                                                         now ? now : [] { return UpdateSchedule::Clock::now(); });
        // Set after construction, and before the caller turns the loop, so that calls made from
        // the loop reach the recorder.
        updater->delegate = &recorder;
        return updater;
    }
    // Both conditions are needed: the session must be over, and the control for a new check must
    // be ready again.
    bool settled(const SoftwareUpdater& updater) {
        return testing::spinUntil([&] { return !updater.sessionInProgress() && updater.canCheckForUpdates(); });
    }

    static inline testing::UpdatePublisher* published = nullptr;
    testing::Installed installed;
    testing::TemporaryFolder state;
    // Initialised from state, so it must stay declared after it.
    std::string schedulePath = (state.path() / UpdateSchedule::fileName).string();
    Recorder recorder;
};

std::string aborted(UpdateRefusal refusal) { return "aborted " + std::to_string(static_cast<int>(refusal)); }

// Deadlines short enough for a test: a server that trickles two bytes a second is given up after
// a second and a half, on a check and on a download alike.
void quickDeadlines(UpdateConfiguration& configuration) {
    // In 1.5 s such a server delivers about three bytes, while the trickling feed of 1000 bytes
    // would need 500 s, so the deadline decides long before the content does.
    configuration.deadlines = {1500ms, 1500ms, std::uint64_t{1} << 30};
}

TEST_F(SoftwareUpdaterWindowTests, AManualCheckShowsEveryAnswer) {
    // No refusal means the updater is expected to report that there is no update; otherwise
    // heading, reason and recorded call all follow from the refusal.
    struct Case {
        const char* name;
        std::function<void()> publish;
        std::function<void(UpdateConfiguration&)> change;
        const char* heading;
        std::optional<UpdateRefusal> refusal;
    };
    const auto feedAt = [](std::string address) {
        // The address is captured by value, because the returned function runs after feedAt has
        // returned.
        return [address](UpdateConfiguration& configuration) { configuration.feed.url = *Url::parse(address); };
    };
    // The item's version is set to "1" before signing, so the feed is valid and still offers
    // nothing newer than the installed program.
    const auto current = [] { published->publishSigned(testing::release("1", "0.1.0"), [](auto& item) { item["version"] = "1"; }); };
    const Case cases[] = {
        {"same version", current, {}, SoftwareUpdateWindow::upToDateText, std::nullopt},
        {"broken feed", [] { published->server.serve("/feed.json", "not json"); }, {}, SoftwareUpdateWindow::checkFailedText,
         UpdateRefusal::feedMalformed},
        {"no feed there", current, feedAt(published->server.address("/nothing.json")), SoftwareUpdateWindow::checkFailedText,
         UpdateRefusal::serverRefused},
        {"no server", current, feedAt("https://127.0.0.1:1/feed.json"), SoftwareUpdateWindow::checkFailedText,
         UpdateRefusal::unreachable},
        {"a trickling feed", [] { published->server.serve("/feed.json", std::string(1000, ' '), {{"trickle", 2}}); },
         quickDeadlines, SoftwareUpdateWindow::checkFailedText, UpdateRefusal::timedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        // The recorder is shared by the cases, and each compares the complete list of calls.
        recorder.calls.clear();
        auto updater = make({}, c.change);
        updater->checkForUpdates();
        // Asked before the loop turns again: the session must begin within the call itself, so
        // that a second check cannot be started meanwhile.
        EXPECT_FALSE(updater->canCheckForUpdates());
        EXPECT_TRUE(updater->sessionInProgress());
        ASSERT_TRUE(settled(*updater));
        EXPECT_EQ(recorder.calls, std::vector<std::string>{c.refusal ? aborted(*c.refusal) : "none"});
        ASSERT_NE(updater->window(), nullptr);
        EXPECT_EQ(updater->window()->heading(), c.heading);
        EXPECT_EQ(updater->window()->reason(), c.refusal ? std::string(updateRefusalWords(*c.refusal)) : "");
        EXPECT_TRUE(updater->window()->get_visible());
        EXPECT_FALSE(updater->window()->offersInstall());
    }
}

TEST_F(SoftwareUpdaterWindowTests, InstallAndRelaunchStagesTheUpdateAndInstallsItOnceTheApplicationEnds) {
    published->publishSigned(testing::release("2", "0.2.0"));
    auto updater = make();
    updater->checkForUpdates();
    ASSERT_TRUE(testing::spinUntil([&] { return !recorder.calls.empty(); }));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"found 0.2.0"});
    auto& window = *updater->window();
    EXPECT_EQ(window.heading(), "Lumvane 0.2.0 is available");
    EXPECT_EQ(window.notes(), "Notes.");
    EXPECT_TRUE(window.offersInstall());
    // An offer waiting for its answer still counts as a session.
    EXPECT_TRUE(updater->sessionInProgress());
    screenshot("prompt");

    // Return presses the default button.
    window.activate_default();
    ASSERT_TRUE(testing::spinUntil([&] { return recorder.calls.size() == 4; }));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"found 0.2.0", "install 0.2.0", "relaunch", "quit"}));
    // Up to here the new program is staged beside the old one: the prefix still holds "program 1"
    // and there is nothing to relaunch yet.
    EXPECT_TRUE(updater->hasStagedUpdate());
    EXPECT_EQ(testing::contents(installed.prefix + "/bin/lumvane"), "program 1");
    EXPECT_EQ(updater->relaunchProgram(), std::nullopt);

    // Stands for the end of the application, when the staged tree takes the place of the old one;
    // from then on the relaunch path is known.
    EXPECT_TRUE(updater->installStaged());
    EXPECT_EQ(testing::contents(installed.prefix + "/bin/lumvane"), "program 2");
    EXPECT_EQ(updater->relaunchProgram(), installed.prefix + "/bin/lumvane");
    EXPECT_FALSE(stagingLeft(installed.prefix));
    // The canary lies in the root folder outside the prefix, so it shows that the install replaced
    // nothing beyond its own tree.
    EXPECT_EQ(testing::contents(installed.root.path() / "canary"), "canary");
}

TEST_F(SoftwareUpdaterWindowTests, LaterOrEscapeFetchesNothingPastTheFeed) {
    published->publishSigned(testing::release("2", "0.2.0"));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Later");
        auto updater = make();
        updater->checkForUpdates();
        ASSERT_TRUE(testing::spinUntil([&] { return updater->window() && updater->window()->offersInstall(); }));
        // The snapshot and the request count are taken once the offer shows, after the feed was
        // fetched, so any difference afterwards comes from declining.
        const auto before = testing::snapshot(installed.root.path());
        const std::size_t requests = published->server.requests();
        if (escape) updater->window()->close();
        else updater->window()->onLater();
        ASSERT_TRUE(settled(*updater));
        // Leaves time for a late download to begin; without the wait the counts would agree too
        // early to mean anything.
        testing::spinFor(200ms);
        EXPECT_EQ(published->server.requests(), requests);
        EXPECT_FALSE(updater->hasStagedUpdate());
        EXPECT_EQ(testing::snapshot(installed.root.path()), before);
    }
}

TEST_F(SoftwareUpdaterWindowTests, AFailedInstallSaysWhatFailedAndLeavesTheControlsReadyAndThePrefixAsItWas) {
    const auto archive = testing::UpdatePublisher::packed(testing::release("2", "0.2.0"));
    const auto signature = UpdatePackage::sign(archive, published->keys.secretKey);
    auto flipped = archive;
    // One bit of the last byte is changed and the length kept, so the length is right and the
    // signature is what fails.
    flipped.back() ^= 0x20;
    const auto served = [&](nlohmann::json route) {
        // The route is copied into the function, since the parameter is gone when the case runs;
        // archive and signature are locals of the test and may be held by reference.
        return [&, route] {
            published->publish(archive, signature);
            // Served after publish(), so that this route with its fault replaces the sound archive
            // under the same address.
            published->server.serve("/lumvane.tar.zst", archive, route);
        };
    };
    const fs::path prefix = installed.prefix;
    const fs::path away = prefix.string() + ".away";
    struct Case {
        const char* name;
        std::function<void()> publish;
        std::function<void()> beforeInstall;
        UpdateRefusal refusal;
    };
    // The feed is good in every case, so the update is offered each time and the failure comes
    // from the download, the signature or the disk.
    const Case cases[] = {
        {"signature", [&] { published->publish(flipped, signature); }, {}, UpdateRefusal::signatureRefused},
        {"archive cut short", served({{"cut", archive.size() / 2}}), {}, UpdateRefusal::archiveLength},
        {"a trickling archive", served({{"trickle", 2}}), {}, UpdateRefusal::timedOut},
        {"disk", [&] { published->publish(archive, signature); }, [&] { fs::rename(prefix, away); },
         UpdateRefusal::stagingFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        const auto before = testing::snapshot(installed.root.path());
        auto updater = make({}, quickDeadlines);
        updater->checkForUpdates();
        ASSERT_TRUE(testing::spinUntil([&] { return updater->window() && updater->window()->offersInstall(); }));
        // The prefix is moved away after the offer and before the install, so the check succeeds
        // and staging finds no folder to write in.
        if (c.beforeInstall) c.beforeInstall();
        updater->window()->activate_default();
        ASSERT_TRUE(settled(*updater));
        // Moved back before the snapshots are compared, and before the next case needs the prefix.
        if (fs::exists(away)) fs::rename(away, prefix);
        // The last call is compared, since "found" comes before it and the list is not cleared
        // between the cases.
        EXPECT_EQ(recorder.calls.back(), aborted(c.refusal));
        EXPECT_EQ(updater->window()->heading(), SoftwareUpdateWindow::installFailedText);
        EXPECT_EQ(updater->window()->reason(), updateRefusalWords(c.refusal));
        if (c.refusal == UpdateRefusal::signatureRefused) screenshot("error");
        EXPECT_EQ(testing::snapshot(installed.root.path()), before);
    }
}

TEST_F(SoftwareUpdaterWindowTests, AutomaticChecksRunAMinuteAfterTheStartDailyAndShowOnlyAnUpdate) {
    published->publishSigned(testing::release("1", "0.1.0"), [](auto& item) { item["version"] = "1"; });
    auto now = UpdateSchedule::Clock::now();
    const auto started = now;
    // The clock is captured by reference, so assigning to now moves the updater's time without
    // waiting.
    auto updater = make([&now] { return now; });
    testing::spinFor(100ms);
    EXPECT_TRUE(recorder.calls.empty());

    // A minute on, the re-armed timer is due at once.
    now = started + 60s;
    // The setting is already on; setting it again makes the updater work out its timer anew from
    // the changed clock.
    updater->setAutomaticallyChecksForUpdates(true);
    ASSERT_TRUE(testing::spinUntil([&] { return !recorder.calls.empty(); }));
    ASSERT_TRUE(settled(*updater));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"none"});
    EXPECT_TRUE(updater->window() == nullptr || !updater->window()->get_visible());
    // The schedule keeps whole seconds, so the expected time is cut down in the same way:
    // 12:00:00.7 is read back as 12:00:00.
    EXPECT_EQ(UpdateSchedule::load(schedulePath).lastCheck,
              std::chrono::time_point_cast<std::chrono::seconds>(started + 60s));

    // Switched off, no check comes however late it is, and the choice is kept.
    updater->setAutomaticallyChecksForUpdates(false);
    now = started + 72h;
    // Called again after the jump in time, because a call re-arms the timer; a check that ignored
    // the switch would now be long overdue.
    updater->setAutomaticallyChecksForUpdates(false);
    testing::spinFor(200ms);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_FALSE(UpdateSchedule::load(schedulePath).automatic);
    // A second updater on the same schedule file must read the choice from disk.
    EXPECT_FALSE(make()->automaticallyChecksForUpdates());
}

TEST_F(SoftwareUpdaterWindowTests, StagingLeftByAnEarlierRunGoesAtTheStartWithoutFollowingItsLinks) {
    const fs::path stale = fs::path(installed.prefix) / ".lumvane-update-AbCdEf";
    fs::create_directories(stale / "tree");
    // The link leads to the root folder that holds both the canary and the prefix, so a removal
    // that followed it would delete them.
    fs::create_directory_symlink(installed.root.path(), stale / "tree" / "out");
    std::ofstream(stale / "archive") << "old";
    auto updater = make();
    // symlink_status looks at the entry itself, so the wait ends when the stale folder is gone,
    // whatever its links lead to.
    ASSERT_TRUE(testing::spinUntil([&] { return !fs::exists(fs::symlink_status(stale)); }));
    EXPECT_EQ(testing::contents(installed.root.path() / "canary"), "canary");
    EXPECT_EQ(testing::contents(installed.prefix + "/bin/lumvane"), "program 1");
}

TEST_F(SoftwareUpdaterWindowTests, TheProgressOfADownload) {
    SoftwareUpdateWindow window;
    // The window is driven directly, without an updater, so the progress stays at 0.4 and no
    // download can end before it is examined.
    window.showProgress(0.4);
    window.present();
    ASSERT_TRUE(testing::spinUntil([&] { return window.get_mapped(); }));
    EXPECT_TRUE(window.showsProgress());
    EXPECT_FALSE(window.offersInstall());
    screenshot("progress");
}

} // namespace
} // namespace lumvane
