#include "LumvaneCore/Sessions/FinderDrop.h"

#include <algorithm>

#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {
namespace {

bool isBare(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
           c == '/' || c == '_';
}

} // namespace

// The quoting is POSIX single quotes whatever shell the session runs. fish also reads a backslash
// before a quote or another backslash inside single quotes as an escape, so a path holding "\\" or
// "\'" reaches fish changed; every other path, and every path in a POSIX shell, arrives as it is.
std::string FinderDrop::quoted(std::string_view path) {
    if (path.empty())
        return "''";
    // Every byte of a non-ASCII character is outside the bare set, so such a path is quoted.
    if (std::all_of(path.begin(), path.end(), isBare))
        return std::string(path);
    std::string text = "'";
    for (const char c : path) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    return text + "'";
}

std::string FinderDrop::pasted(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += quoted(path) + " ";
    return text;
}

std::vector<std::string> FinderDrop::folders(const std::vector<Item>& items, const AlreadyHere& alreadyHere) {
    std::vector<std::string> found;
    for (const Item& item : items) {
        if (!item.isDirectory)
            continue;
        std::string folder = StandardPath::standardized(item.path);
        if (alreadyHere(folder) || std::find(found.begin(), found.end(), folder) != found.end())
            continue;
        found.push_back(std::move(folder));
    }
    return found;
}

} // namespace lumvane
