#include "LumvaneCore/State/StateFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "LumvaneCore/State/ApplicationIdentifier.h"
#include "LumvaneCore/State/Diagnostics.h"
#include "LumvaneCore/State/InformationList.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Foundation/FileDescriptor.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

bool isPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

std::optional<std::string> textAt(const nlohmann::json& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::string> lastDottedPart(std::string_view identifier) {
    while (!identifier.empty() && identifier.back() == '.') identifier.remove_suffix(1);
    if (identifier.empty()) return std::nullopt;
    const std::size_t dot = identifier.rfind('.');
    return std::string(dot == std::string_view::npos ? identifier : identifier.substr(dot + 1));
}

// Examined without following a final symbolic link, so a link to nothing is something.
bool nothingThere(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool somethingThere(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::string_view parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string_view lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view withoutExtension(std::string_view path) {
    const std::size_t start = path.size() - lastComponent(path).size();
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot <= start ? path : path.substr(0, dot);
}

// The name of a write's temporary file up to its random part: named after the file for whoever
// finds one left by a crash, but cut short so that a long file name still leaves room for the
// marks and the random part.
std::string temporaryPrefix(std::string_view path) {
    return "." + std::string(lastComponent(path).substr(0, 64)) + ".";
}

// What mkostemp puts in place of the Xs: six letters or digits.
constexpr std::string_view randomPart = "XXXXXX";

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() != prefix.size() + randomPart.size()) return false;
    const std::string_view random = name.substr(prefix.size());
    return std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Moves without replacing anything at the target. File systems that cannot promise that fall
// back to a plain rename of a name just found free.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads at most limit + 1 bytes, so a file that grew past the limit while being read shows it.
std::optional<std::string> readAll(int fd, std::size_t limit) {
    std::string bytes;
    std::vector<char> chunk(64 * 1024);
    while (bytes.size() <= limit) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return std::nullopt;
}

// Makes the rename itself durable: without it a crash can bring back the old directory entry.
bool syncFolder(const std::string& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

StateFile::Identity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_ctim.tv_sec),
            static_cast<std::int64_t>(status.st_ctim.tv_nsec), static_cast<unsigned>(status.st_mode & 07777)};
}

std::string slashesEscaped(const std::string& text) {
    // A "/" can only occur inside a string of JSON text, so every one of them is escaped.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char byte : text) {
        if (byte == '/') escaped += '\\';
        escaped += byte;
    }
    return escaped;
}

} // namespace

std::string StateFile::folder() {
    const std::string data = dataFolder(std::getenv("XDG_DATA_HOME"), StandardPath::homeFolder());
    return data + "/" + folderName(InformationList::main());
}

std::string StateFile::dataFolder(const char* xdgDataHome, std::string_view home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return StandardPath::standardized(xdgDataHome, home);
    return StandardPath::standardized(std::string(home) + "/" + std::string(fallbackDataFolder), home);
}

std::string StateFile::folderName(const std::optional<nlohmann::json>& information) {
    const bool dictionary = information && information->is_object();
    std::string name(defaultFolderName);
    if (dictionary) {
        if (auto chosen = textAt(*information, folderKey); chosen && isPlainName(*chosen)) name = *chosen;
    }
    const std::optional<std::string> bundle = dictionary ? textAt(*information, "CFBundleIdentifier") : std::nullopt;
    if (bundle == applicationIdentifier) return name;
    // A name chosen through the key stands under any bundle; only the default name is told
    // apart, so that another build never shares the real program's state.
    if (!UnicodeText::caseInsensitiveEqual(name, defaultFolderName)) return name;
    if (bundle) {
        if (auto part = lastDottedPart(*bundle)) {
            const std::string suffixed = std::string(otherBundlePrefix) + *part;
            if (isPlainName(suffixed)) return suffixed;
        }
    }
    return std::string(unbundledFolderName);
}

std::string StateFile::path(std::string_view fileName) { return folder() + "/" + std::string(fileName); }

std::string StateFile::unused(std::string_view base, const std::function<bool(const std::string&)>& existing) {
    const std::string stem = std::string(base) + std::string(brokenSuffix);
    std::string candidate = stem + ".json";
    for (unsigned long long number = 2; existing(candidate); ++number) {
        candidate = stem + "-" + std::to_string(number) + ".json";
    }
    return candidate;
}

std::string StateFile::brokenFile(std::string_view path) { return unused(withoutExtension(path), somethingThere); }

bool StateFile::setAside(const std::string& path) {
    // Another process may take the chosen name between looking and moving; the move never
    // replaces it, so look again a few times.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string target = brokenFile(path);
        if (renameWithoutReplacing(path, target)) {
            Diagnostics::record(Diagnostics::stateSetAside(path, target));
            return true;
        }
        if (errno != EEXIST) break;
    }
    if (nothingThere(path)) return true;
    Diagnostics::record(Diagnostics::stateNotSetAside(path));
    return false;
}

StateFile::Reading StateFile::read(const std::string& path) {
    // Non-blocking, so that opening a FIFO returns at once; it is refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return {nothingThere(path) ? Reading::Found::nothing : Reading::Found::unreadable, {}, std::nullopt};
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::size_t>(status.st_size) > readLimit) {
        return {Reading::Found::unreadable, {}, std::nullopt};
    }
    std::optional<std::string> bytes = readAll(fd.get(), readLimit);
    if (!bytes) return {Reading::Found::unreadable, {}, std::nullopt};
    return {Reading::Found::contents, std::move(*bytes), identityOf(status)};
}

void StateFile::removeLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string prefix = temporaryPrefix(path);
    const auto now = fs::file_time_type::clock::now();
    std::error_code failed;
    for (fs::directory_iterator entry(std::string(parentOf(path)), failed), end; !failed && entry != end;
         entry.increment(failed)) {
        if (!isTemporaryName(entry->path().filename().native(), prefix)) continue;
        std::error_code ignored;
        if (entry->symlink_status(ignored).type() != fs::file_type::regular) continue;
        const fs::file_time_type modified = fs::last_write_time(entry->path(), ignored);
        if (ignored || now - modified < leftoverAge) continue;
        fs::remove(entry->path(), ignored);
    }
}

bool StateFile::write(std::string_view bytes, const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::string(parentOf(path)), ignored);
    return replace(bytes, path, {});
}

bool StateFile::replace(std::string_view bytes, const std::string& path, const Replacement& replacement) {
    const std::string folder(parentOf(path));
    std::string temporary = folder + "/" + temporaryPrefix(path) + std::string(randomPart);
    // mkostemp creates the file exclusively, so nothing another process put there is written into.
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    const bool written = writeAll(fd.get(), bytes) &&
                         (!replacement.permissions || ::fchmod(fd.get(), *replacement.permissions) == 0) &&
                         ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!closed || !written || (replacement.stillCurrent && !replacement.stillCurrent()) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        // The caller may ask why it failed.
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return syncFolder(folder);
}

std::optional<StateFile::Identity> StateFile::identity(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<std::string> StateFile::encoded(const nlohmann::json& value, Slashes slashes) {
    std::string text;
    try {
        text = value.dump(2);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return slashes == Slashes::escaped ? slashesEscaped(text) : text;
}

} // namespace lumvane
