// lumvane-update-pack: the publisher's tool. Built with the program, never installed.
//
//   lumvane-update-pack keys SECRET-KEY-FILE
//       makes a key pair, writes the secret key (base64) to a new file only its owner can read,
//       and prints the public key for "LumvaneUpdatePublicKey".
//   lumvane-update-pack pack PREFIX SECRET-KEY-FILE URL NOTES-FILE ARCHIVE
//       packs what an update may replace below the install prefix (its versions read from
//       PREFIX/share/lumvane/Info.json) into a zstd-compressed tar at ARCHIVE, signs its exact
//       bytes and prints the feed item that offers it from URL.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Lumvane/Shell/UpdateConfiguration.h"
#include "Lumvane/Shell/UpdatePackage.h"
#include "LumvaneCore/Foundation/Base64.h"
#include "LumvaneCore/Foundation/FileDescriptor.h"

namespace {

using lumvane::Base64;
using lumvane::UpdatePackage;

// No value means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps the bytes as they are.
std::optional<std::string> read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// O_EXCL makes the open fail when the path already exists, even as a symbolic link, so no earlier
// key or archive is overwritten. The mode applies from creation, so there is no moment at which a
// file made with 0600 is open to other users.
bool writeNew(const std::string& path, std::string_view bytes, mode_t mode) {
    lumvane::FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    // A short write counts as a failure, and fsync and close are checked too because a disk error
    // may only be reported there.
    return file.valid() && ::write(file.get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
           ::fsync(file.get()) == 0 && file.close();
}

// Returns the exit status so that callers can report and leave in one statement; main keeps 2 for
// wrong usage.
int fail(const std::string& message) {
    std::cerr << "lumvane-update-pack: " << message << "\n";
    return 1;
}

int keys(const std::string& secretFile) {
    const auto pair = UpdatePackage::makeKeys();
    if (pair.secretKey.empty()) return fail("no key pair could be made");
    // The secret key is stored before the public one is printed, so no public key is given out
    // whose secret was not saved.
    if (!writeNew(secretFile, Base64::encode(pair.secretKey) + "\n", 0600))
        return fail("cannot write a new file at " + secretFile);
    std::cout << Base64::encode(pair.publicKey) << "\n";
    return 0;
}

// Reads back what keys wrote: the line end added there is stripped before decoding, as is a
// carriage return left by an editor.
std::optional<std::string> secretKey(const std::string& path) {
    auto text = read(path);
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    auto key = Base64::decode(*text);
    // The size is checked on the decoded bytes: 64 bytes are 88 characters of padded base64. Text
    // that does not decode, or gives another length, is refused before anything is packed.
    if (!key || key->size() != 64) return std::nullopt;
    return key;
}

int pack(const std::string& prefix, const std::string& secretFile, const std::string& url,
         const std::string& notesFile, const std::string& archivePath) {
    const auto key = secretKey(secretFile);
    if (!key) return fail("the secret key file holds no secret key");
    const auto informationText = read(prefix + "/share/lumvane/Info.json");
    // With exceptions off, invalid JSON gives a discarded value, and an unreadable file gives
    // null; neither is an object, so the check below catches both.
    const auto information = informationText ? nlohmann::json::parse(*informationText, nullptr, false) : nlohmann::json();
    // is_object has to come first, since value() throws on anything else. A missing name falls
    // back to null and fails is_string, which is what lets the get calls further down run without
    // throwing.
    if (!information.is_object() || !information.value("CFBundleVersion", nlohmann::json()).is_string() ||
        !information.value("CFBundleShortVersionString", nlohmann::json()).is_string() ||
        !information.value("CFBundleIdentifier", nlohmann::json()).is_string())
        return fail("the prefix's share/lumvane/Info.json names no identifier and versions");
    const auto notes = read(notesFile);
    if (!notes) return fail("cannot read the notes at " + notesFile);
    const auto entries = UpdatePackage::installed(prefix, information["CFBundleIdentifier"].get<std::string>());
    if (!entries) return fail("the prefix holds no bin/lumvane");
    const auto archive = UpdatePackage::archive(*entries, UpdatePackage::Compression::zstd);
    if (!archive) return fail("the archive could not be made");
    // The archive is on disk before the feed item is printed, so a failed write offers nothing.
    if (!writeNew(archivePath, *archive, 0644)) return fail("cannot write a new file at " + archivePath);
    // The signature covers the same bytes that were just written, so the archive must not be
    // altered or recompressed afterwards. Only the item goes to standard output; errors go to
    // standard error, so the output can be redirected to a file.
    const auto item = UpdatePackage::item(information["CFBundleVersion"].get<std::string>(),
                                          information["CFBundleShortVersionString"].get<std::string>(),
                                          lumvane::UpdateConfiguration::machine(), url, *archive,
                                          UpdatePackage::sign(*archive, *key), *notes);
    std::cout << item.dump(4) << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc > 1 ? argv[1] : "";
    // argc counts the program's name and the command too: one argument for keys makes 3, five for
    // pack make 7.
    if (command == "keys" && argc == 3) return keys(argv[2]);
    if (command == "pack" && argc == 7) return pack(argv[2], argv[3], argv[4], argv[5], argv[6]);
    std::cerr << "usage: lumvane-update-pack keys SECRET-KEY-FILE\n"
                 "       lumvane-update-pack pack PREFIX SECRET-KEY-FILE URL NOTES-FILE ARCHIVE\n";
    return 2;
}
