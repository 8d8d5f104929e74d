// The helper of Benchmarks/Shell/update-stall.sh: one update session of a 100 MiB archive through
// the real updater, from "Install and Relaunch" to the staged update, while a 1 ms timer on the
// main loop records how long the loop was kept from turning.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <nlohmann/json.hpp>

#include "Lumvane/Shell/SoftwareUpdateWindow.h"
#include "Lumvane/Shell/SoftwareUpdater.h"
#include "Lumvane/Shell/UpdatePackage.h"

namespace {

using namespace lumvane;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The shift by 20 multiplies by 1,048,576, so this is 104,857,600 bytes before packing.
constexpr std::size_t payloadSize = std::size_t{100} << 20;
constexpr const char* identifier = "app.lumvane.Lumvane";

// Makes the text of an Info.json. The installed prefix gets one for version 1 and the archive one
// for version 2, both with the same identifier.
std::string information(const char* version, const char* shortVersion) {
    return nlohmann::json{{"CFBundleIdentifier", identifier},
                          {"CFBundleVersion", version},
                          {"CFBundleShortVersionString", shortVersion}}
        .dump();
}

// Random bytes do not compress, so the zstd archive stays about as large as its payload and the
// download, check and unpacking handle the full amount.
std::string randomBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::ifstream("/dev/urandom", std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Turns the updater's callbacks into two flags that main polls between turns of the loop. Each
// ending sets done; refused is set as well when no update was found or the session was aborted, so
// done alone means that the relaunch was requested.
struct Recorder : UpdaterDelegate {
    bool done = false;
    bool refused = false;
    void foundValidUpdate(const std::string&) override {}
    void foundNoUpdate() override { done = refused = true; }
    void aborted(UpdateRefusal) override { done = refused = true; }
    void willInstall(const std::string&) override {}
    void willRelaunch() override {}
    void relaunchRequested() override { done = true; }
};

// The first gap counts from the construction of this object, so it has to be made right before the
// timer starts.
struct Gaps {
    Clock::time_point last = Clock::now();
    std::vector<double> milliseconds;
};

// Runs on the main loop itself, so work that blocks the loop also delays this call: a block of 60
// ms shows up as one gap of at least 60 ms. Each gap includes the timer's own wait of about 1 ms.
gboolean tick(gpointer data) {
    auto& gaps = *static_cast<Gaps*>(data);
    const auto now = Clock::now();
    gaps.milliseconds.push_back(std::chrono::duration<double, std::milli>(now - gaps.last).count());
    gaps.last = now;
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: UpdateStall SERVER-FOLDER PORT AUTHORITY\n");
        return 2;
    }
    const fs::path served = argv[1];
    const std::string base = std::string("https://127.0.0.1:") + argv[2];
    gtk_init();
    Gtk::init_gtkmm_internals();

    char pattern[] = "/tmp/lumvane-update-stall-XXXXXX";
    // The prefix sits one level below the temporary folder, which leaves room beside it for
    // update.json and lets one removal of the parent clear both.
    const fs::path prefix = fs::path(::mkdtemp(pattern)) / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/lumvane");
    writeFile(prefix / "bin/lumvane", "program 1");
    writeFile(prefix / "share/lumvane/Info.json", information("1", "0.1.0"));

    // The pair is new for each run: the secret key signs the archive below, and the public key
    // goes into the updater's configuration.
    const auto keys = UpdatePackage::makeKeys();
    const std::vector<UpdatePackage::Entry> entries{
        {"bin/lumvane", UpdatePackage::Entry::Kind::file, 0755, "program 2"},
        {"share/lumvane/Info.json", UpdatePackage::Entry::Kind::file, 0644, information("2", "0.2.0")},
        {"share/lumvane/payload", UpdatePackage::Entry::Kind::file, 0644, randomBytes(payloadSize)}};
    const auto archive = *UpdatePackage::archive(entries, UpdatePackage::Compression::zstd);
    const auto item = UpdatePackage::item("2", "0.2.0", UpdateConfiguration::machine(), base + "/archive", archive,
                                          UpdatePackage::sign(archive, keys.secretKey), "A large update.");
    writeFile(served / "feed", nlohmann::json{{"items", nlohmann::json::array({item})}}.dump());
    writeFile(served / "archive", archive);
    writeFile(served / "routes.json", nlohmann::json{{"/feed.json", {{"file", "feed"}}},
                                                     {"/archive", {{"file", "archive"}}}}.dump());

    // The installed version is 1 and the feed's only item is version 2 for this same machine,
    // which gives the updater something newer to offer.
    UpdateConfiguration configuration{UpdateFeed{*Url::parse(base + "/feed.json")}, keys.publicKey, prefix.string(),
                                      identifier, *UpdateVersion::parse("1"), UpdateConfiguration::machine(),
                                      std::string(argv[3])};
    Recorder recorder;
    SoftwareUpdater updater(configuration, (prefix.parent_path() / "update.json").string());
    // Set before the check starts, since the loop below also ends on what the recorder is told.
    updater.delegate = &recorder;
    updater.checkForUpdates();
    while (!recorder.done && !(updater.window() && updater.window()->offersInstall()))
        g_main_context_iteration(nullptr, TRUE);
    // Nothing has been installed yet, so done can only come from a refusal or an empty answer
    // here.
    if (recorder.done) {
        std::fprintf(stderr, "the feed offered no update\n");
        return 1;
    }

    // Made after the offer is on screen, so the feed check and the building of the archive stay
    // out of the figures.
    Gaps gaps;
    g_timeout_add(1, tick, &gaps);
    const auto started = Clock::now();
    updater.window()->activate_default();
    while (!recorder.done) g_main_context_iteration(nullptr, TRUE);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (recorder.refused) {
        std::fprintf(stderr, "the update was refused\n");
        return 1;
    }
    std::sort(gaps.milliseconds.begin(), gaps.milliseconds.end());
    const double longest = gaps.milliseconds.back();
    // With 1000 sorted gaps this reads index 990, which leaves nine larger ones.
    const double p99 = gaps.milliseconds[gaps.milliseconds.size() * 99 / 100];
    const auto over = std::count_if(gaps.milliseconds.begin(), gaps.milliseconds.end(), [](double gap) { return gap > 50; });
    std::printf("archive: %.1f MiB; download, verify and unpack: %.2f s\n",
                static_cast<double>(archive.size()) / (1 << 20), seconds);
    // The same limit as the count above: the target is met exactly when no gap is over 50 ms. A
    // miss exits with 3, apart from 1 for a failed update and 2 for wrong arguments.
    const bool met = longest <= 50;
    std::printf("main loop: %zu turns of a 1 ms timer; longest gap %.1f ms, 99th percentile %.1f ms, %ld over 50 ms "
                "(target: none over 50 ms) %s\n",
                gaps.milliseconds.size(), longest, p99, static_cast<long>(over), met ? "met" : "MISSED");
    fs::remove_all(prefix.parent_path());
    return met ? 0 : 3;
}
