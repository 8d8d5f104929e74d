/*
 * Decides from its path, kind, mode, link flag and size whether an archive entry may be written,
 * and keeps running totals. acceptable makes the cheap checks first, then components splits the
 * path, and inScope compares the parts with the patterns of installedFiles through isFile or
 * isFolder. Patterns are compared component by component, so share/lumvane2 cannot pass for
 * share/lumvane. The only state kept between calls is the counts in a Tally.
 */
#include "LumvaneCore/State/UpdateEntry.h"

#include <algorithm>

namespace lumvane {

namespace {

using Components = std::vector<std::string>;
// A path pattern: "*" stands for any one component, a final "**" for one or more.
using Pattern = std::vector<std::string>;

constexpr std::string_view anyOne = "*";
constexpr std::string_view anyBelow = "**";

// Whether the first count parts of the pattern match the components exactly.
bool matches(const Components& components, const Pattern& pattern, std::size_t count) {
    // For share/lumvane/a/b against share, lumvane, ** the first two parts match, and at index 2
    // the 4 components exceed 2, so it matches. For share/lumvane alone, 2 > 2 is false, as **
    // needs at least one component.
    for (std::size_t index = 0; index < count; ++index) {
        if (pattern[index] == anyBelow) return components.size() > index;
        if (index >= components.size() || (pattern[index] != anyOne && pattern[index] != components[index]))
            return false;
    }
    return components.size() == count;
}

std::vector<Pattern> installedFiles(std::string_view identifier) {
    const std::string id(identifier);
    return {{"bin", "lumvane"},
            {"share", "lumvane", std::string(anyBelow)},
            {"share", "applications", id + ".desktop"},
            {"share", "icons", "hicolor", std::string(anyOne), "apps", id + ".svg"},
            {"share", "icons", "hicolor", std::string(anyOne), "apps", id + ".png"}};
}

bool isFile(const Components& components, std::string_view identifier) {
    const auto files = installedFiles(identifier);
    return std::any_of(files.begin(), files.end(),
                       [&](const Pattern& file) { return matches(components, file, file.size()); });
}

// The folders leading to an installed file, and every folder of the share folder.
bool isFolder(const Components& components, std::string_view identifier) {
    for (const auto& file : installedFiles(identifier)) {
        if (file.back() == anyBelow && matches(components, file, file.size())) return true;
        // A shorter prefix of a pattern is a folder on the way to the file:
        // share/icons/hicolor/48x48 matches an icon pattern at count 4. The full length is left
        // out because it names the file.
        for (std::size_t count = 1; count < file.size(); ++count)
            if (matches(components, file, count)) return true;
    }
    return false;
}

} // namespace

std::optional<std::vector<std::string>> UpdateEntry::components(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::nullopt;
    // Just one slash is dropped: "share/" becomes "share", while "share//" leaves an empty last
    // part, refused below.
    if (path.back() == '/') path.remove_suffix(1);
    Components result;
    for (;;) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        result.emplace_back(part);
        if (slash == std::string_view::npos) return result;
        path.remove_prefix(slash + 1);
    }
}

bool UpdateEntry::inScope(const std::vector<std::string>& components, Kind kind, std::string_view identifier) {
    switch (kind) {
    case Kind::file: return isFile(components, identifier);
    case Kind::folder: return isFolder(components, identifier);
    case Kind::other: return false;
    }
    return false;
}

bool UpdateEntry::acceptable(std::string_view identifier) const {
    // Bits above 0777, such as set-user-ID, refuse the entry rather than being masked off.
    if (kind == Kind::other || linked || (mode & ~0777u) != 0) return false;
    if (kind == Kind::folder && size != 0) return false;
    const auto parts = components(path);
    // back() relies on components having refused an empty path.
    if (!parts || (kind == Kind::file && path.back() == '/')) return false;
    return inScope(*parts, kind, identifier);
}

// The entry that reaches the limit, number 10000, still passes; the next gives false.
bool UpdateEntry::Tally::entry() { return ++entries <= entryLimit; }

bool UpdateEntry::Tally::add(std::uint64_t count) {
    bytes += count;
    return bytes <= sizeLimit;
}

} // namespace lumvane
