/*
 * Streams a tar archive into a folder, one entry at a time. For each header, unpack turns
 * libarchive's entry into an UpdateEntry, has it judged, counts it in the tally, then opens its
 * parent folder below the target and writes the folder or file there. The reader and the tally are
 * shared by the whole run, so a file's data has to be read before the next header is asked for.
 * The first refusal ends the run and is passed up unchanged.
 */
#include "Lumvane/Shell/UpdateUnpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include <archive.h>
#include <archive_entry.h>

#include "Lumvane/Shell/UpdateTree.h"
#include "LumvaneCore/State/UpdateEntry.h"

namespace lumvane {

namespace {

constexpr std::size_t blockSize = 64 * 1024;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

Reader openReader(int fd) {
    Reader reader(archive_read_new(), archive_read_free);
    if (!reader) return reader;
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_zstd(reader.get());
    archive_read_support_format_tar(reader.get());
    // Reading starts at the descriptor's current position, so it is rewound first; an archive just
    // written through it would otherwise be read from its end.
    if (::lseek(fd, 0, SEEK_SET) != 0 || archive_read_open_fd(reader.get(), fd, blockSize) != ARCHIVE_OK)
        reader.reset();
    return reader;
}

UpdateEntry::Kind kindOf(archive_entry* entry) {
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG: return UpdateEntry::Kind::file;
    case AE_IFDIR: return UpdateEntry::Kind::folder;
    default: return UpdateEntry::Kind::other;
    }
}

UpdateEntry described(archive_entry* entry) {
    const char* path = archive_entry_pathname(entry);
    const la_int64_t size = archive_entry_size(entry);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type:
    // 0100755 becomes 0755. A missing path becomes an empty one, and a negative size 0.
    return {path ? path : "", kindOf(entry), static_cast<unsigned>(archive_entry_mode(entry)) & 07777u,
            archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr,
            size > 0 ? static_cast<std::uint64_t>(size) : 0};
}

bool writeAll(int fd, const char* bytes, std::size_t length) {
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next turn goes on with the
    // remaining 6.
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

std::optional<UpdateRefusal> writeFolder(int parent, const std::string& name, unsigned mode) {
    // An existing name is no error here, since an earlier entry may have had this folder made on
    // its way. The open that follows settles whether it really is a folder.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return UpdateRefusal::stagingFailed;
    const FileDescriptor folder = UpdateTree::folder(parent, name);
    if (!folder.valid()) return UpdateRefusal::entryRefused;
    // Set on the descriptor, the mode is not narrowed by the umask, and it also replaces the one a
    // folder got when it was made on the way.
    if (::fchmod(folder.get(), mode) != 0) return UpdateRefusal::stagingFailed;
    return std::nullopt;
}

std::optional<UpdateRefusal> writeFile(archive* reader, int parent, const std::string& name, unsigned mode,
                                       UpdateEntry::Tally& tally, const std::atomic<bool>* cancelled) {
    const FileDescriptor file(::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // A name that already exists means that the archive holds two entries for one path, which is
    // refused; other errors count as staging failures.
    if (!file.valid()) return errno == EEXIST ? UpdateRefusal::entryRefused : UpdateRefusal::stagingFailed;
    for (;;) {
        // Asked before each block, so a cancel also takes effect in the middle of a large file; it
        // is reported as stagingFailed.
        if (cancelled && cancelled->load()) return UpdateRefusal::stagingFailed;
        const void* block = nullptr;
        std::size_t length = 0;
        la_int64_t offset = 0;
        const int read = archive_read_data_block(reader, &block, &length, &offset);
        if (read == ARCHIVE_EOF) break;
        if (read != ARCHIVE_OK) return UpdateRefusal::archiveUnreadable;
        // Counts the bytes really unpacked, before they are written, so the limit does not depend
        // on the size the header states.
        if (!tally.add(length)) return UpdateRefusal::archiveTooLarge;
        // Sparse entries would seek; an update's files are written densely, in order.
        if (::lseek(file.get(), offset, SEEK_SET) != offset ||
            !writeAll(file.get(), static_cast<const char*>(block), length))
            return UpdateRefusal::stagingFailed;
    }
    // The file stays 0600 while it is written and gets its final mode once it is complete.
    if (::fchmod(file.get(), mode) != 0) return UpdateRefusal::stagingFailed;
    return std::nullopt;
}

std::optional<UpdateRefusal> write(archive* reader, int target, const UpdateEntry& entry, UpdateEntry::Tally& tally,
                                   const std::atomic<bool>* cancelled) {
    // The result is used unchecked: entry must have passed acceptable in unpack before it comes
    // here.
    const auto components = *UpdateEntry::components(entry.path);
    // Folders an archive leaves out are made on the way; the walk never follows a link.
    std::vector<std::string> made;
    const FileDescriptor parent = UpdateTree::parentOf(target, components, &made);
    if (!parent.valid()) return UpdateRefusal::entryRefused;
    if (entry.kind == UpdateEntry::Kind::folder) return writeFolder(parent.get(), components.back(), entry.mode);
    return writeFile(reader, parent.get(), components.back(), entry.mode, tally, cancelled);
}

} // namespace

std::optional<UpdateRefusal> UpdateUnpack::unpack(int archiveFd, int target, std::string_view identifier,
                                                  const std::atomic<bool>* cancelled) {
    const Reader reader = openReader(archiveFd);
    if (!reader) return UpdateRefusal::archiveUnreadable;
    UpdateEntry::Tally tally;
    bool any = false;
    for (;;) {
        archive_entry* header = nullptr;
        const int read = archive_read_next_header(reader.get(), &header);
        // An archive that ends without a single entry is refused as unreadable, not taken as an
        // empty update.
        if (read == ARCHIVE_EOF) return any ? std::nullopt : std::optional(UpdateRefusal::archiveUnreadable);
        if (read != ARCHIVE_OK) return UpdateRefusal::archiveUnreadable;
        any = true;
        const UpdateEntry entry = described(header);
        if (!entry.acceptable(identifier)) return UpdateRefusal::entryRefused;
        if (!tally.entry() || entry.size > UpdateEntry::sizeLimit)
            return UpdateRefusal::archiveTooLarge;
        if (const auto refused = write(reader.get(), target, entry, tally, cancelled)) return refused;
    }
}

} // namespace lumvane
