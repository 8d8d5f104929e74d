#include "LumvaneCore/ProgramOutput/TerminalLink.h"

#include "LumvaneCore/Foundation/HexDigit.h"

#include <algorithm>
#include <array>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

constexpr std::string_view trailingPunctuation = ".,;:!?*)]}>'\"";

// Extensions of files that start a program, install software or point the opener at another
// target when opened, compared in lower case: the file manager's launchers of both desktops, the
// Windows programs and shortcuts a Wine loader runs, and Flatpak bundles and repositories.
constexpr std::array<std::string_view, 59> launchingExtensions{
    "app", "pkg", "mpkg", "command", "tool", "terminal", "term", "jar", "jnlp", "mobileconfig",
    "scpt", "scptd", "applescript", "shortcut", "workflow", "wflow", "action", "prefpane", "osax", "saver",
    "bundle", "plugin", "kext", "appex", "wdgt", "webloc", "fileloc", "inetloc", "ftploc", "afploc",
    "mailloc", "newsloc", "atloc", "vncloc", "url", "dmg", "iso", "img", "sparseimage", "sparsebundle",
    "cdr", "desktop", "appimage", "sh", "run", "bin", "flatpakref", "snap", "deb", "rpm",
    "exe", "msi", "lnk", "bat", "flatpak", "flatpakrepo", "xdgapp", "udeb", "kdelnk"};

// The only addresses handed to the desktop's opener as they are; every other scheme may name a
// handler that runs something, and file: addresses are paths like any other.
constexpr std::array<std::string_view, 3> openedSchemes{"http", "https", "mailto"};
// Schemes that count as an address even without "//" after the colon.
constexpr std::array<std::string_view, 6> bareSchemes{"mailto", "file", "ssh", "tel", "magnet", "news"};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    for (auto& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The scheme of text that starts like an address (a letter, then letters, digits, "+", "." or
// "-", then ":"), as written; none otherwise.
std::optional<std::string_view> schemeOf(std::string_view text) {
    if (text.empty() || !isAsciiLetter(text.front()))
        return std::nullopt;
    std::size_t end = 1;
    while (end < text.size() && (isAsciiLetter(text[end]) || isAsciiDigit(text[end]) || text[end] == '+' ||
                                 text[end] == '.' || text[end] == '-'))
        ++end;
    if (end >= text.size() || text[end] != ':')
        return std::nullopt;
    return text.substr(0, end);
}

// Text that plainly is an address: scheme "://", or one of the bare schemes as written in lower case.
bool isURL(std::string_view text) {
    const auto scheme = schemeOf(text);
    return scheme && (text.substr(scheme->size()).starts_with("://") || isOneOf(*scheme, bareSchemes));
}

// Where ":line" or ":line:column" begins at the end of text; npos when it does not end so.
std::size_t locationSuffix(std::string_view text) {
    auto digitsBefore = [&](std::size_t end) {
        auto start = end;
        while (start > 0 && isAsciiDigit(text[start - 1]))
            --start;
        return start;
    };
    const auto last = digitsBefore(text.size());
    if (last == text.size() || last == 0 || text[last - 1] != ':')
        return std::string_view::npos;
    const auto colon = last - 1;
    const auto first = digitsBefore(colon);
    if (first < colon && first > 0 && text[first - 1] == ':')
        return first - 1;
    return colon;
}

// base + "/" + path with ".", ".." and empty parts worked out; ".." stops at "/". None when base
// is not absolute.
std::optional<std::string> absolute(std::string_view path, std::string_view base) {
    if (!base.starts_with('/'))
        return std::nullopt;
    const std::string joined = std::string(base) + "/" + std::string(path);
    std::vector<std::string_view> kept;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (piece.empty() || piece == ".")
            continue;
        if (piece == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(piece);
    }
    std::string result;
    for (auto piece : kept) {
        result += '/';
        result += piece;
    }
    return result.empty() ? "/" : result;
}

struct Place {
    std::string_view base;
    std::string_view home;
    std::string_view host;
};

// The absolute path a piece of link text names: absolute as it stands, "~" below home, anything
// else below the shell's folder.
std::optional<std::string> located(std::string_view text, const Place& place) {
    if (text.starts_with('/'))
        return absolute(text, "/");
    if (text == "~" || text.starts_with("~/"))
        return absolute(text.substr(1), place.home);
    return absolute(text, place.base);
}

std::string withoutTrailingPunctuation(std::string_view text) {
    const auto end = text.find_last_not_of(trailingPunctuation);
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// Tries the text, then ever shorter down to the text without its trailing punctuation, each also
// without a trailing line and column, and takes the first that exists.
std::optional<std::string> existingFile(std::string_view text, std::string_view bare, const Place& place,
                                        const std::function<bool(const std::string&)>& exists) {
    for (auto candidate = text;; candidate.remove_suffix(1)) {
        std::vector<std::string_view> variants{candidate};
        const auto suffix = locationSuffix(candidate);
        if (suffix != std::string_view::npos && suffix > 0)
            variants.push_back(candidate.substr(0, suffix));
        for (auto variant : variants)
            if (auto path = located(variant, place); path && exists(*path))
                return path;
        if (bare.empty() || candidate.size() <= bare.size())
            return std::nullopt;
    }
}

// An address has no spaces or control characters in it.
bool isOneWord(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

// An address the desktop's opener may have as it is: one word, of a scheme that only browses or
// writes mail.
bool isOpenedAddress(std::string_view text) {
    const auto scheme = schemeOf(text);
    return scheme && isOneOf(std::string_view(asciiLowercased(*scheme)), openedSchemes) && isOneWord(text);
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            result += text[at];
            continue;
        }
        if (at + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[at + 1]), low = hexDigitValue(text[at + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        result += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return result;
}

// The local path of a file: address ("file:///p", "file://localhost/p", "file://<this host>/p" or
// "file:/p"), without its query and fragment; none for another host or a broken escape.
std::optional<std::string> fileURLPath(std::string_view url, std::string_view thisHost) {
    auto rest = url.substr(url.find(':') + 1);
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const auto host = asciiLowercased(rest.substr(0, slash));
        if (!host.empty() && host != "localhost" && (thisHost.empty() || host != asciiLowercased(thisHost)))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/'))
        return std::nullopt;
    return percentDecoded(rest);
}

TerminalLink fileLink(std::string_view text, const Place& place, const std::function<bool(const std::string&)>& exists) {
    const auto bare = withoutTrailingPunctuation(text);
    if (auto path = existingFile(text, bare, place, exists))
        return TerminalLink::file(std::move(*path));
    if (locationSuffix(bare) != std::string_view::npos)
        return TerminalLink::inert();
    return isOpenedAddress(bare) ? TerminalLink::passThrough() : TerminalLink::inert();
}

TerminalLink addressLink(std::string_view text, const Place& place,
                         const std::function<bool(const std::string&)>& exists) {
    if (isOpenedAddress(text))
        return TerminalLink::passThrough();
    if (asciiLowercased(*schemeOf(text)) != "file")
        return TerminalLink::inert();
    const auto path = fileURLPath(text, place.host);
    if (!path)
        return TerminalLink::inert();
    return fileLink(*path, place, exists);
}

std::string extensionOf(std::string_view path) {
    const auto name = path.substr(path.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string{} : asciiLowercased(name.substr(dot + 1));
}

bool hasLaunchingExtension(std::string_view path) { return isOneOf(std::string_view(extensionOf(path)), launchingExtensions); }

// What the desktop's type guessing looks for when a file's name says nothing: a program (Windows,
// which Wine runs, or ELF), a shell script, a desktop entry, or a package or Flatpak bundle,
// reference or repository that installs software. Each begins between first and last bytes into
// the file.
struct Signature {
    std::string_view bytes;
    std::size_t first = 0;
    std::size_t last = 0;
};
constexpr std::array<Signature, 26> programSignatures{{
    {"MZ"},
    {"\x7f" "ELF"},
    {"/bin/sh", 2, 16},
    {"/bin/bash", 2, 16},
    {"/bin/dash", 2, 16},
    {"/bin/zsh", 2, 16},
    {"/bin/ksh", 2, 16},
    {"/bin/csh", 2, 16},
    {"/bin/tcsh", 2, 16},
    {"/bin/nawk", 2, 16},
    {"/bin/env sh", 2, 16},
    {"/bin/env bash", 2, 16},
    {"/bin/env zsh", 2, 16},
    {"/bin/env ksh", 2, 16},
    {"/bin/env csh", 2, 16},
    {"/bin/env tcsh", 2, 16},
    {"# This is a shell archive", 10, 10},
    {"[Desktop Entry]", 0, 32},
    {"[Desktop Action"},
    {"[KDE Desktop Entry]"},
    {"!<arch>\ndebian"},
    {"\xed\xab\xee\xdb"},
    {std::string_view("flatpak\x00\x01\x00\x89\xe5", 12)},
    {std::string_view("xdg-app\x00\x01\x00\x89\xe5", 12)},
    {"[Flatpak Ref]", 0, 256},
    {"[Flatpak Repo]", 0, 256},
}};

bool beginsLikeProgram(std::string_view head) {
    return std::any_of(programSignatures.begin(), programSignatures.end(), [&](const Signature& signature) {
        if (head.size() < signature.first)
            return false;
        const auto window = head.substr(signature.first, signature.last - signature.first + signature.bytes.size());
        return window.find(signature.bytes) != std::string_view::npos;
    });
}

// The first bytes of a file; empty when it cannot be read (then the opener cannot read it either).
std::string headOf(const std::string& path) {
    std::string head(512, '\0');
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return {};
    const auto count = ::read(descriptor, head.data(), head.size());
    ::close(descriptor);
    head.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return head;
}

} // namespace

TerminalLink TerminalLink::resolve(std::string_view text, std::string_view base, std::string_view home,
                                   const std::function<bool(const std::string&)>& exists, std::string_view host) {
    const auto trimmed = UnicodeText::trimmingWhiteSpace(text);
    // A NUL would cut the path short where the file system reads it, so the file tested and the
    // file opened could differ.
    if (trimmed.empty() || trimmed.find('\0') != std::string::npos)
        return inert();
    const Place place{base, home, host};
    if (isURL(trimmed))
        return addressLink(trimmed, place, exists);
    return fileLink(trimmed, place, exists);
}

std::optional<std::string> TerminalLink::localPath(std::string_view address, std::string_view host) {
    const auto scheme = schemeOf(address);
    if (!scheme || asciiLowercased(*scheme) != "file")
        return std::nullopt;
    return fileURLPath(address, host);
}

std::string TerminalLink::base(const Session& session) {
    return session.kind == SessionKind::terminal && session.shellDirectory ? *session.shellDirectory
                                                                           : session.directory;
}

TerminalLink TerminalLink::refusingLaunchers(
    const std::function<std::optional<Reading>(const std::string&)>& reading) const {
    const auto* file = std::get_if<File>(&value);
    if (file == nullptr)
        return *this;
    const auto read = reading(file->path);
    if (!read || hasLaunchingExtension(file->path) || hasLaunchingExtension(read->resolved) || read->isPackage ||
        read->isAlias || read->startsLikeProgram || (read->isExecutable && !read->isDirectory))
        return inert();
    return *this;
}

std::optional<TerminalLink::Reading> TerminalLink::Reading::ofDisk(
    const std::string& path, const std::function<bool(const std::string&)>& isPackage) {
    const auto resolvedPath = StandardPath::resolved(path);
    if (!resolvedPath)
        return std::nullopt;
    const std::string& resolved = *resolvedPath;
    struct stat status {};
    if (::stat(resolved.c_str(), &status) != 0)
        return std::nullopt;
    const bool anyExecuteBit = (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    return Reading{.resolved = resolved,
                   .isDirectory = S_ISDIR(status.st_mode),
                   .isPackage = isPackage(resolved),
                   .isExecutable = anyExecuteBit || ::access(resolved.c_str(), X_OK) == 0,
                   .isAlias = false,
                   .startsLikeProgram = S_ISREG(status.st_mode) && beginsLikeProgram(headOf(resolved))};
}

} // namespace lumvane
