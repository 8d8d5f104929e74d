/*
 * Builds signed update archives in memory. The entries, collected from a prefix or made by the
 * caller, become one compressed tar in a string; that string is then signed and described as a
 * feed item. The functions share no state, so the caller carries the values from one to the next
 * and has to give sign and item the very same archive bytes. Failure shows as none or as empty
 * strings.
 */
#include "Lumvane/Shell/UpdatePackage.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <archive.h>
#include <archive_entry.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include "LumvaneCore/Foundation/Base64.h"
#include "LumvaneCore/State/UpdateEntry.h"

namespace lumvane {

namespace {

using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

// The sink libarchive writes to; the context is the string given to archive_write_open2. Returning
// the full length reports that everything was taken, as a smaller count would mean a partial
// write.
la_int64_t archiveWrite(archive*, void* context, const void* bytes, std::size_t length) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), length);
    return static_cast<la_int64_t>(length);
}

// A hard link has no type of its own in a tar: it is written as a regular file, and the target set
// in writeEntry makes it a link.
mode_t typeOf(UpdatePackage::Entry::Kind kind) {
    switch (kind) {
    case UpdatePackage::Entry::Kind::file: return AE_IFREG;
    case UpdatePackage::Entry::Kind::folder: return AE_IFDIR;
    case UpdatePackage::Entry::Kind::symbolicLink: return AE_IFLNK;
    case UpdatePackage::Entry::Kind::hardLink: return AE_IFREG;
    case UpdatePackage::Entry::Kind::fifo: return AE_IFIFO;
    case UpdatePackage::Entry::Kind::device: return AE_IFCHR;
    }
    // Reached only by a value outside the enumeration, since the switch covers each named kind.
    return AE_IFREG;
}

// Writes the header, then the bytes if the entry is a file. False on the first refusal, after
// which archive gives up the whole tar.
bool writeEntry(archive* writer, const UpdatePackage::Entry& entry) {
    using Kind = UpdatePackage::Entry::Kind;
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> header(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(header.get(), entry.path.c_str());
    archive_entry_set_filetype(header.get(), typeOf(entry.kind));
    archive_entry_set_perm(header.get(), entry.mode);
    // A fixed time keeps the files' own dates out of the tar.
    archive_entry_set_mtime(header.get(), 0, 0);
    const bool carriesBytes = entry.kind == Kind::file;
    // The size goes into the header, so it must be known before any data. For a link, contents is
    // the target and not data: a link to "../x" declares 0 bytes, not 4.
    archive_entry_set_size(header.get(), carriesBytes ? static_cast<la_int64_t>(entry.contents.size()) : 0);
    if (entry.kind == Kind::symbolicLink) archive_entry_set_symlink(header.get(), entry.contents.c_str());
    if (entry.kind == Kind::hardLink) archive_entry_set_hardlink(header.get(), entry.contents.c_str());
    if (entry.kind == Kind::device) archive_entry_set_rdev(header.get(), makedev(1, 3));
    // A mere warning from libarchive is also not ARCHIVE_OK, so an entry it could write only in
    // part or altered is refused.
    if (archive_write_header(writer, header.get()) != ARCHIVE_OK) return false;
    return !carriesBytes ||
           archive_write_data(writer, entry.contents.data(), entry.contents.size()) ==
               static_cast<la_ssize_t>(entry.contents.size());
}

std::string fileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// lstat reads the entry itself, not a link's target. The mask drops the file type and the set-id
// and sticky bits: 0100755 becomes 0755. An entry that cannot be read gets 0644.
unsigned permissions(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode) & 0777u : 0644u;
}

} // namespace

UpdatePackage::KeyPair UpdatePackage::makeKeys() {
    // sodium_init gives 1 when it has already run, so only a negative value is a failure; both
    // keys are then empty.
    if (sodium_init() < 0) return {};
    // The strings get their full size first, because libsodium writes through the raw pointers and
    // cannot grow them.
    KeyPair keys{std::string(crypto_sign_PUBLICKEYBYTES, '\0'), std::string(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    return keys;
}

// The order is libarchive's: format and filter are set before the open, entries follow, and the
// close ends it.
std::optional<std::string> UpdatePackage::archive(const std::vector<Entry>& entries, Compression compression) {
    Writer writer(archive_write_new(), archive_write_free);
    std::string bytes;
    if (!writer || archive_write_set_format_pax_restricted(writer.get()) != ARCHIVE_OK) return std::nullopt;
    const int filter = compression == Compression::zstd ? archive_write_add_filter_zstd(writer.get())
                                                        : archive_write_add_filter_gzip(writer.get());
    // A last block of 1 byte means no padding after the compressed data.
    if (filter != ARCHIVE_OK || archive_write_set_bytes_in_last_block(writer.get(), 1) != ARCHIVE_OK ||
        archive_write_open2(writer.get(), &bytes, nullptr, archiveWrite, nullptr, nullptr) != ARCHIVE_OK)
        return std::nullopt;
    for (const auto& entry : entries)
        if (!writeEntry(writer.get(), entry)) return std::nullopt;
    // The close flushes what the compressor still holds; before it, bytes lacks the end of the
    // archive.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) return std::nullopt;
    return bytes;
}

std::optional<std::vector<UpdatePackage::Entry>> UpdatePackage::installed(const std::string& prefix,
                                                                          std::string_view identifier) {
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    std::error_code error;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator walk(prefix, error), end; !error && walk != end; walk.increment(error))
        found.push_back(walk->path());
    // A failed step also ends the walk, so the error has to be tested here, or a partial list
    // would pass for the whole prefix.
    if (error) return std::nullopt;
    // Directory order is unspecified. Sorting gives the same order for the same files and puts a
    // folder before what it holds.
    std::sort(found.begin(), found.end());
    bool program = false;
    for (const auto& path : found) {
        const std::string relative = fs::relative(path, prefix).generic_string();
        const auto status = fs::symlink_status(path);
        const Entry::Kind kind = fs::is_directory(status) ? Entry::Kind::folder : Entry::Kind::file;
        // The candidate separates regular files from links and other things, which kind does not,
        // and leaves the decision to the rules of UpdateEntry.
        const UpdateEntry candidate{relative, kind == Entry::Kind::folder ? UpdateEntry::Kind::folder
                                        : fs::is_regular_file(status) ? UpdateEntry::Kind::file
                                                                       : UpdateEntry::Kind::other,
                                    permissions(path), false, 0};
        // What an update may not replace is skipped, not an error: a prefix may hold other
        // software as well.
        if (!candidate.acceptable(identifier)) continue;
        // Set only after the test above, so a program that was not accepted does not count as
        // found.
        program = program || relative == UpdateEntry::program;
        entries.push_back({relative, kind, candidate.mode, kind == Entry::Kind::file ? fileContents(path) : ""});
    }
    if (!program) return std::nullopt;
    return entries;
}

std::string UpdatePackage::sign(std::string_view bytes, std::string_view secretKey) {
    std::string signature(crypto_sign_BYTES, '\0');
    // The size is checked because libsodium reads a fixed number of key bytes whatever the view
    // holds. An empty result means no signature was made.
    if (sodium_init() < 0 || secretKey.size() != crypto_sign_SECRETKEYBYTES) return {};
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                         reinterpret_cast<const unsigned char*>(secretKey.data()));
    return signature;
}

// The length is counted from the archive given here: 2048 bytes give 2048. The signature is raw
// bytes, which JSON text cannot hold, hence the Base64; the other values go in unchanged.
nlohmann::json UpdatePackage::item(std::string_view version, std::string_view shortVersion,
                                   std::string_view architecture, std::string_view url, std::string_view archive,
                                   std::string_view signature, std::string_view notes) {
    return {{"version", version},           {"shortVersion", shortVersion},
            {"architecture", architecture}, {"url", url},
            {"length", archive.size()},     {"signature", Base64::encode(signature)},
            {"notes", notes}};
}

} // namespace lumvane
