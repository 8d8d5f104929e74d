/*
 * Sets up both ends of an update: version 1 installed on disk, and a local server whose feed
 * offers version 2. `configuration` joins them, taking the prefix from the install and the feed
 * address, public key and authority from the publisher. A test publishes entries, lets an update
 * run and compares snapshots taken before and after. The feed item's versions are fixed, so the
 * entries that agree with it are `release("2", "0.2.0")`.
 */
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lumvane/Shell/UpdatePackage.h"
#include "Support/FileContents.h"
#include "Lumvane/Shell/UpdateConfiguration.h"
#include "Support/TemporaryFolder.h"
#include "Support/UpdateServer.h"

namespace lumvane::testing {

inline constexpr const char* identifier = "app.lumvane.Lumvane";

inline std::string information(const std::string& version, const std::string& shortVersion) {
    return nlohmann::json{{"CFBundleIdentifier", identifier},
                          {"CFBundleVersion", version},
                          {"CFBundleShortVersionString", shortVersion}}
        .dump();
}

// Of the folders, only `bin` has an entry. `share/applications` is not in `Installed` either, so
// it has to be made on the way.
inline std::vector<UpdatePackage::Entry> release(const std::string& version, const std::string& shortVersion) {
    return {{"bin", UpdatePackage::Entry::Kind::folder, 0755, ""},
            {"bin/lumvane", UpdatePackage::Entry::Kind::file, 0755, "program " + version},
            {"share/lumvane/Info.json", UpdatePackage::Entry::Kind::file, 0644, information(version, shortVersion)},
            {"share/lumvane/notes.txt", UpdatePackage::Entry::Kind::file, 0644, "new file of " + version},
            {"share/applications/app.lumvane.Lumvane.desktop", UpdatePackage::Entry::Kind::file, 0644, "desktop " + version}};
}

// Every path below the folder with its mode and bytes: an install compared before and after.
using Snapshot = std::map<std::string, std::pair<unsigned, std::string>>;
inline Snapshot snapshot(const std::filesystem::path& root) {
    Snapshot taken;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes a link itself, not its target, and the mode keeps the file type bits, so
        // a file swapped for a link or a folder shows as a change.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        taken[fs::relative(entry.path(), root).string()] = {
            static_cast<unsigned>(status.st_mode), entry.is_regular_file() ? contents(entry.path()) : ""};
    }
    return taken;
}

// An installed program, version 1, with a canary beside its prefix.
struct Installed {
    // Declared before `prefix`, which is worked out from it.
    TemporaryFolder root;
    std::string prefix = (root.path() / "prefix").string();

    Installed() {
        std::filesystem::create_directories(std::filesystem::path(prefix) / "bin");
        std::filesystem::create_directories(std::filesystem::path(prefix) / "share/lumvane");
        write("prefix/bin/lumvane", "program 1", 0755);
        write("prefix/share/lumvane/Info.json", information("1", "0.1.0"), 0644);
        // `release` has no entry for this path, so it shows what an update does with files the new
        // version lacks.
        write("prefix/share/lumvane/old.txt", "kept", 0644);
        write("canary", "canary", 0600);
    }
    // The path is relative to `root`, not `prefix`, and its folder must exist already. Setting the
    // mode after the write makes it exact, whatever the umask.
    void write(const std::string& path, const std::string& bytes, unsigned mode) const {
        std::ofstream(root.path() / path, std::ios::binary) << bytes;
        std::filesystem::permissions(root.path() / path, static_cast<std::filesystem::perms>(mode));
    }
};

// A release server on 127.0.0.1 with a test authority and a test key pair, both made for this
// run, publishing a feed of one item and its archive.
struct UpdatePublisher {
    // Must come before `server`, which takes the certificate paths from it while being made.
    TestAuthority authority;
    UpdateServer server{&authority};
    UpdatePackage::KeyPair keys = UpdatePackage::makeKeys();

    UpdateConfiguration configuration(const Installed& installed) const {
        return {UpdateFeed{*Url::parse(server.address("/feed.json"))},
                keys.publicKey,
                installed.prefix,
                identifier,
                *UpdateVersion::parse("1"),
                UpdateConfiguration::machine(),
                authority.authority()};
    }
    // Serves the archive and a feed with one item for it, changed as the test asks.
    void publish(const std::string& archive, const std::string& signature,
                 const std::function<void(nlohmann::json&)>& change = {}) {
        auto item = UpdatePackage::item("2", "0.2.0", UpdateConfiguration::machine(),
                                        server.address("/lumvane.tar.zst"), archive, signature, "Notes.");
        // Runs on the finished item, signature included, so a test can alter what the feed claims
        // while the archive served stays the same.
        if (change) change(item);
        server.serve("/feed.json", nlohmann::json{{"items", nlohmann::json::array({item})}}.dump());
        server.serve("/lumvane.tar.zst", archive);
    }
    static std::string packed(const std::vector<UpdatePackage::Entry>& entries) {
        return *UpdatePackage::archive(entries, UpdatePackage::Compression::zstd);
    }
    void publishSigned(const std::vector<UpdatePackage::Entry>& entries,
                       const std::function<void(nlohmann::json&)>& change = {}) {
        const auto archive = packed(entries);
        // Signs the very bytes that are served; for a signature that does not match, call
        // `publish` directly.
        publish(archive, UpdatePackage::sign(archive, keys.secretKey), change);
    }
};

} // namespace lumvane::testing
