/*
 * Moves the files of a staged tree into an install prefix by renames between matching folders.
 * checkLayout is a read-only test of the staged tree and has to come first, as install does not
 * repeat it. install lists the files, then has an Installation place them one at a time; each
 * successful move is recorded, and the first failure plays that record backwards. Both trees are
 * reached through folder descriptors the caller keeps open, and since files are renamed rather
 * than copied, the two have to lie on one file system.
 */
#include "Lumvane/Shell/UpdateInstall.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lumvane/Shell/UpdateTree.h"
#include "LumvaneCore/State/UpdateEntry.h"

namespace lumvane {

namespace {

// 1,048,576 bytes. A file of exactly this size is still read; one byte more is refused before any
// buffer is allocated for it.
constexpr std::size_t informationLimit = std::size_t{1} << 20;
// Beside a staged file, the installed file it replaced where the folder cannot exchange the two.
constexpr std::string_view setAsideSuffix = ".lumvane-replaced";

// None stands for every failure alike: no such folder or file, not a regular file, too large, a
// short read or malformed JSON. checkLayout hands the result to the item as it is.
std::optional<nlohmann::json> stagedInformation(int tree) {
    const auto components = UpdateTree::split(UpdateInstall::informationPath);
    const FileDescriptor parent = UpdateTree::parentOf(tree, components, nullptr);
    if (!parent.valid()) return std::nullopt;
    // O_NOFOLLOW makes the open fail when the last name is a symbolic link, so the list cannot be
    // read from elsewhere.
    const FileDescriptor file(::openat(parent.get(), components.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > informationLimit)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    // A short read counts as a failure, so a list that shrank after fstat is not parsed with zero
    // bytes at its end.
    if (::pread(file.get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return std::nullopt;
    // The false turns exceptions off: malformed text gives a discarded value, tested on the next
    // line.
    auto information = nlohmann::json::parse(bytes, nullptr, false);
    if (information.is_discarded()) return std::nullopt;
    return information;
}

// The name itself is judged, so a link to a regular file is not one.
bool isRegularFile(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
}

// A dangling link counts as present, because the name is taken even though its target is missing.
bool exists(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Errors by which renameat2 says that the kernel or file system lacks the flag. They alone lead to
// the plain renames; any other error is a real failure.
bool unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// One file moved into the prefix, and how to take it back.
struct Move {
    // Tells where the old file went: to the new file's staged name, nowhere because there was
    // none, or to the staged name with the suffix.
    enum class How { exchanged, added, setAside };
    std::string path;
    How how;
};

// The record of one install. A move is noted only after its renames succeeded, so rollBack does
// not try to undo something that never happened.
class Installation {
public:
    Installation(int prefix, int tree) : prefix_(prefix), tree_(tree) {}

    bool place(const std::string& path) {
        const auto components = UpdateTree::split(path);
        const std::string name = components.back();
        const FileDescriptor staged = UpdateTree::parentOf(tree_, components, nullptr);
        // Only this call passes madeFolders_, the list from which rollBack later removes folders.
        const FileDescriptor installed = UpdateTree::parentOf(prefix_, components, &madeFolders_);
        if (!staged.valid() || !installed.valid()) return false;
        if (exists(installed.get(), name)) {
            // A folder, link or device under the file's name fails the install instead of being
            // replaced.
            if (!isRegularFile(installed.get(), name)) return false;
            return replace(staged.get(), installed.get(), path, name);
        }
        // With RENAME_NOREPLACE a file that appeared since the exists check is kept: the call
        // fails with EEXIST, which is not an unsupported flag, so the plain rename is not tried
        // either.
        if (::renameat2(staged.get(), name.c_str(), installed.get(), name.c_str(), RENAME_NOREPLACE) == 0 ||
            (unsupported(errno) && ::renameat(staged.get(), name.c_str(), installed.get(), name.c_str()) == 0)) {
            moves_.push_back({path, Move::How::added});
            return true;
        }
        return false;
    }

    // Every file back where it was, newest move first, then the folders the install made.
    void rollBack() {
        for (auto move = moves_.rbegin(); move != moves_.rend(); ++move) takeBack(*move);
        // Newest first, so that an inner folder goes before the one around it: a, then a/b were
        // made, a/b is removed, then a. AT_REMOVEDIR takes only empty folders, so one that has
        // gained other files stays.
        for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder) {
            const auto components = UpdateTree::split(*folder);
            const FileDescriptor parent = UpdateTree::parentOf(prefix_, components, nullptr);
            if (parent.valid()) ::unlinkat(parent.get(), components.back().c_str(), AT_REMOVEDIR);
        }
    }

private:
    bool replace(int staged, int installed, const std::string& path, const std::string& name) {
        // The exchange is atomic: the installed name holds the old file or the new one and is at
        // no moment missing.
        if (::renameat2(staged, name.c_str(), installed, name.c_str(), RENAME_EXCHANGE) == 0) {
            moves_.push_back({path, Move::How::exchanged});
            return true;
        }
        if (!unsupported(errno)) return false;
        const std::string aside = name + std::string(setAsideSuffix);
        // The old file moves to the staged side first, as bin/x to x.lumvane-replaced in the
        // staged bin. A plain rename would overwrite a file already there, hence the check.
        if (exists(staged, aside) || ::renameat(installed, name.c_str(), staged, aside.c_str()) != 0) return false;
        // Until this rename the installed name is empty. If it fails, the old file is put back
        // here, since the move is not yet recorded and rollBack would not know of it.
        if (::renameat(staged, name.c_str(), installed, name.c_str()) != 0) {
            ::renameat(staged, aside.c_str(), installed, name.c_str());
            return false;
        }
        moves_.push_back({path, Move::How::setAside});
        return true;
    }

    void takeBack(const Move& move) {
        const auto components = UpdateTree::split(move.path);
        const std::string& name = components.back();
        const FileDescriptor staged = UpdateTree::parentOf(tree_, components, nullptr);
        const FileDescriptor installed = UpdateTree::parentOf(prefix_, components, nullptr);
        if (!staged.valid() || !installed.valid()) return;
        // An exchange is undone by a second exchange. For a file set aside the new one has to
        // leave first, or the old one's return would overwrite it.
        switch (move.how) {
        case Move::How::exchanged:
            ::renameat2(staged.get(), name.c_str(), installed.get(), name.c_str(), RENAME_EXCHANGE);
            break;
        case Move::How::added: ::renameat(installed.get(), name.c_str(), staged.get(), name.c_str()); break;
        case Move::How::setAside:
            ::renameat(installed.get(), name.c_str(), staged.get(), name.c_str());
            ::renameat(staged.get(), (name + std::string(setAsideSuffix)).c_str(), installed.get(), name.c_str());
            break;
        }
    }

    int prefix_;
    int tree_;
    std::vector<Move> moves_;
    std::vector<std::string> madeFolders_;
};

} // namespace

std::optional<UpdateRefusal> UpdateInstall::checkLayout(int tree, const UpdateItem& item, std::string_view identifier) {
    const auto program = UpdateTree::split(UpdateEntry::program);
    const FileDescriptor bin = UpdateTree::parentOf(tree, program, nullptr);
    if (!bin.valid() || !isRegularFile(bin.get(), program.back())) return UpdateRefusal::layoutRefused;
    if (!item.describes(stagedInformation(tree), identifier)) return UpdateRefusal::layoutRefused;
    return std::nullopt;
}

std::optional<UpdateRefusal> UpdateInstall::install(int prefix, int tree, const Step& step) {
    std::vector<std::string> files;
    // The list is complete before the first move, so a failure here has nothing to roll back.
    if (!UpdateTree::files(tree, files)) return UpdateRefusal::installFailed;
    // The program goes last: the new program is in place only once everything it reads is.
    std::stable_partition(files.begin(), files.end(), [](const std::string& path) { return path != UpdateEntry::program; });
    Installation installation(prefix, tree);
    for (const auto& path : files) {
        // The step is asked before the file moves; on false that file is untouched and only the
        // earlier ones are taken back.
        if ((step && !step(path)) || !installation.place(path)) {
            installation.rollBack();
            return UpdateRefusal::installFailed;
        }
    }
    ::syncfs(prefix);
    return std::nullopt;
}

} // namespace lumvane
