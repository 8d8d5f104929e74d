/*
 * Labels folders by their last component and lengthens the label only where several folders share
 * it. Paths are first made distinct and grouped by that name, then each path in a crowded group
 * gets its own shortest telling tail.
 */
#include "LumvaneCore/Sessions/RepositoryName.h"

#include <algorithm>
#include <set>

#include "LumvaneCore/Foundation/StandardPath.h"

namespace lumvane {

namespace {

std::string joinedTail(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string joined;
    // The min keeps the subtraction from wrapping below zero: a path with fewer parts than asked
    // for gives all of them.
    for (std::size_t index = parts.size() - std::min(count, parts.size()); index < parts.size(); ++index) {
        if (!joined.empty()) joined += '/';
        joined += parts[index];
    }
    return joined;
}

struct Named {
    const std::string* path;
    std::vector<std::string_view> parts;

    // What this path is called when n trailing components are shown.
    std::string labelAt(std::size_t count) const {
        return parts.empty() ? RepositoryName::name(*path) : joinedTail(parts, count);
    }
};

std::string labelAmong(const Named& named, const std::vector<Named>& group) {
    const std::size_t count = named.parts.size();
    if (count <= 1) return named.labelAt(1);
    const auto clashes = [&](std::size_t n) {
        const std::string candidate = named.labelAt(n);
        return std::any_of(group.begin(), group.end(), [&](const Named& other) {
            return other.path != named.path && other.labelAt(n) == candidate;
        });
    };
    // Parts a, x, app beside b, x, app clash as "app" and as "x/app", so n ends at 3 with
    // "a/x/app". At n == count the whole path is used without another check.
    std::size_t n = 1;
    while (n < count && clashes(n)) ++n;
    return named.labelAt(n);
}

} // namespace

std::string RepositoryName::name(std::string_view path) {
    // Stopping at one character keeps the root as "/", and an empty path never reaches back().
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
    if (trimmed == "/") return "/";
    const std::size_t slash = trimmed.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    return std::string(last.empty() ? path : last);
}

std::map<std::string, std::string> RepositoryName::labels(const std::vector<std::string>& paths) {
    const std::set<std::string> distinct(paths.begin(), paths.end());
    std::map<std::string, std::vector<Named>> groups;
    // The groups point at the strings inside the set, so the set must outlive them.
    for (const std::string& path : distinct) groups[name(path)].push_back({&path, StandardPath::parts(path)});
    std::map<std::string, std::string> labels;
    for (const auto& [key, group] : groups) {
        for (const Named& named : group) labels[*named.path] = group.size() == 1 ? key : labelAmong(named, group);
    }
    return labels;
}

} // namespace lumvane
