/*
 * Turns a window title into the text to show for it beside a project folder. reading() takes off
 * this computer's own prompt prefix, then hands a path, or the path after a program's name, to
 * place(), which answers whether it is the project, lies in it or lies elsewhere. place() compares
 * spellings first, resolves the title's path only if it seems to lie in the project, and falls
 * back on matching abbreviated folder names. Both sides of a comparison must have gone through
 * standardized(), because the remainders are cut out by character offsets.
 */
#include "LumvaneCore/ProgramOutput/PromptTitle.h"

#include <pwd.h>
#include <unistd.h>

#include <array>

#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

bool isPathLike(std::string_view text) { return text.starts_with('/') || text == "~" || text.starts_with("~/"); }

// The parts are views into the given path, so its characters must outlive the result. Empty parts
// are dropped: "/a//b/" gives "a" and "b".
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// macOS keeps these three folders under /private; a title may name either spelling.
bool isUnderPrivateFolder(std::string_view path) {
    for (const std::string_view folder : {"/tmp", "/var", "/etc"}) {
        if (StandardPath::isInside(path, folder))
            return true;
    }
    return false;
}

// The space separators and the tab: what surrounds a program name before its path argument.
bool isSpaceOrTab(char32_t c) { return c == U'\t' || UnicodeText::category(c) == "Zs"; }

std::string hostName() {
    std::array<char, 256> buffer{};
    // The last byte is held back from gethostname and stays zero, so the name is terminated even
    // if it was cut to fit.
    if (gethostname(buffer.data(), buffer.size() - 1) != 0)
        return {};
    const std::string name(buffer.data());
    return name.substr(0, name.find('.'));
}

std::string userName() {
    // getpwuid points into storage that a later call may overwrite; returning a std::string copies
    // the name out.
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    return {};
}

} // namespace

const PromptTitle& PromptTitle::thisMac() {
    // Built on the first call, which C++ makes safe across threads; a host name changed later is
    // not picked up.
    static const PromptTitle made{userName(), hostName(), StandardPath::homeFolder(),
                                  [](std::string_view path) { return StandardPath::resolved(std::string(path)); }};
    return made;
}

std::optional<std::string> PromptTitle::reading(std::string_view title, std::string_view project) const {
    const std::string host = bareHost();
    if (title == host)
        return std::nullopt;
    std::string_view text = title;
    if (title.starts_with(host + ":")) {
        text.remove_prefix(host.size() + 1);
        if (text.starts_with(' '))
            text.remove_prefix(1);
        if (text.empty())
            return std::nullopt;
    } else if (isPrompt(title)) {
        return std::string(title);
    }
    if (isPathLike(text)) {
        const Place where = place(text, project);
        if (std::holds_alternative<Project>(where))
            return std::nullopt;
        if (const auto* inside = std::get_if<Inside>(&where))
            return inside->rest;
        return homeAsTilde(text);
    }
    // A program followed by a path: "vim ~/dev/app/README.md".
    for (std::size_t space = text.find(' '); space != std::string_view::npos; space = text.find(' ', space + 1)) {
        const std::string head = UnicodeText::trimming(text.substr(0, space), isSpaceOrTab);
        const std::string_view tail = text.substr(space + 1);
        if (head.empty() || !isPathLike(tail))
            continue;
        const Place where = place(tail, project);
        if (std::holds_alternative<Project>(where))
            return head;
        if (const auto* inside = std::get_if<Inside>(&where))
            return head + " " + inside->rest;
    }
    return std::string(text);
}

bool PromptTitle::isPlace(std::string_view title) const {
    const std::string host = bareHost();
    if (title == host)
        return true;
    if (title.starts_with(host + ":")) {
        std::string_view rest = title.substr(host.size() + 1);
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        return rest.empty() || isPathLike(rest);
    }
    return isPathLike(title);
}

// These are the three spellings for which reading() gives no title whatever the project is.
bool PromptTitle::isBareHost(std::string_view title) const {
    const std::string host = bareHost();
    return title == host || title == host + ":" || title == host + ": ";
}

std::string PromptTitle::pathFromHome(std::string_view path) const {
    // Every session list row of a plain terminal asks this, so the path is standardized once.
    std::string standard = standardized(expandingTilde(path), true);
    auto tilde = tildeForm(standard);
    return tilde ? std::move(*tilde) : std::move(standard);
}

std::string PromptTitle::homeAsTilde(std::string_view path) const {
    auto tilde = tildeForm(standardized(expandingTilde(path), true));
    return tilde ? std::move(*tilde) : std::string(path);
}

// Expects a path already collapsed by standardized(). With the home /Users/ana, "/Users/ana/dev"
// loses its first 10 characters and becomes "~/dev".
std::optional<std::string> PromptTitle::tildeForm(std::string_view standard) const {
    const std::string standardHome = standardized(home, true);
    if (standard == standardHome)
        return "~";
    // A home of "/" is left out, since cutting one character from "/etc" would give "~etc".
    if (standardHome != "/" && StandardPath::isInside(standard, standardHome))
        return "~" + std::string(standard.substr(standardHome.size()));
    return std::nullopt;
}

std::string PromptTitle::standardized(std::string_view path, bool collapsing) {
    // Always absolute: a leading "/" also keeps a "~" from being read as the home folder.
    if (collapsing)
        return StandardPath::standardized("/" + std::string(path), "");
    std::string out;
    // Keeping ".." lets place() test a path as it was spelled: "/a//b/./../c" becomes "/a/b/../c".
    for (const std::string_view part : components(path)) {
        if (part != ".")
            out.append("/").append(part);
    }
    return out.empty() ? "/" : out;
}

std::string PromptTitle::bareHost() const { return user + "@" + host; }

std::string PromptTitle::expandingTilde(std::string_view path) const {
    if (path == "~" || path.starts_with("~/"))
        return home + std::string(path.substr(1));
    return std::string(path);
}

// The first candidate that seems to lie in the project decides the answer. If none does, the
// folder names are compared as possible abbreviations.
PromptTitle::Place PromptTitle::place(std::string_view path, std::string_view project) const {
    const std::string projectBase = standardized(project, true);
    const auto resolvedProject = resolve(projectBase);
    // A project that cannot be resolved is compared by its own spelling alone.
    const std::string resolvedBase = resolvedProject ? standardized(*resolvedProject, true) : projectBase;
    const std::string lexical = standardized(expandingTilde(path), false);
    std::vector<std::string> candidates{lexical};
    if (isUnderPrivateFolder(lexical))
        candidates.push_back("/private" + lexical);
    for (const std::string& candidate : candidates) {
        const std::string collapsed = standardized(candidate, true);
        // The ".." parts must not lead out of the base they seemed to lie in.
        const auto liesIn = [&](const std::string& base) {
            return StandardPath::isInside(candidate, base) && StandardPath::isInside(collapsed, base);
        };
        if (!liesIn(resolvedBase) && !liesIn(projectBase))
            continue;
        // Once the path resolves, that answer is final, so a link in the project that leads out of
        // it counts as outside. When resolving fails, the collapsed spelling is compared with both
        // bases instead.
        if (resolvedBase != "/" && projectBase != "/") {
            if (const auto resolved = resolve(candidate))
                return within(standardized(*resolved, true), resolvedBase).value_or(Outside{});
        }
        return within(collapsed, resolvedBase).value_or(within(collapsed, projectBase).value_or(Outside{}));
    }
    const std::string standard = standardized(lexical, true);
    // The parts point into standard, which is why it is a named variable and not a temporary.
    const auto parts = components(standard);
    if (auto found = shortened(parts, components(resolvedBase)))
        return *found;
    return shortened(parts, components(projectBase)).value_or(Outside{});
}

// Needs exactly one "@" before the first ":", with a name free of spaces and slashes on either
// side. "vim a@b: x" fails because of the space in "vim a".
bool PromptTitle::isPrompt(std::string_view title) {
    const std::size_t colon = title.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view login = title.substr(0, colon);
    const std::size_t at = login.find('@');
    if (at == std::string_view::npos || login.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto isName = [](std::string_view part) {
        return !part.empty() && part.find_first_of(" /") == std::string_view::npos;
    };
    return isName(login.substr(0, at)) && isName(login.substr(at + 1));
}

std::optional<PromptTitle::Place> PromptTitle::within(std::string_view path, std::string_view base) {
    if (path == base)
        return Project{};
    if (!StandardPath::isInside(path, base))
        return std::nullopt;
    // The extra character is the slash after the base: "/p/app/src" under "/p/app" is cut at 7 and
    // leaves "src". The base "/" already ends in that slash, so only 1 is cut.
    return Inside{std::string(path.substr(base == "/" ? 1 : base.size() + 1))};
}

// Matches a path whose folder names may be cut to their beginnings. Against Users, ana, dev, app,
// the parts Users, ana, d, app, src leave "src".
std::optional<PromptTitle::Place> PromptTitle::shortened(const std::vector<std::string_view>& parts,
                                                         const std::vector<std::string_view>& base) {
    // An empty base would make base.size() - 1 wrap around, and a shorter path would be read past
    // its end.
    if (base.empty() || parts.size() < base.size())
        return std::nullopt;
    const auto isCutFrom = [](std::string_view part, std::string_view whole) {
        return !part.empty() && whole.starts_with(part);
    };
    const std::size_t last = base.size() - 1;
    for (std::size_t index = 0; index < last; ++index) {
        if (!isCutFrom(parts[index], base[index]))
            return std::nullopt;
    }
    // A path that ends at the project's depth must spell the last name in full; with further parts
    // below it, that name may be cut too.
    if (parts.size() == base.size())
        return parts[last] == base[last] ? std::optional<Place>(Project{}) : std::nullopt;
    if (!isCutFrom(parts[last], base[last]))
        return std::nullopt;
    std::string rest;
    for (std::size_t index = base.size(); index < parts.size(); ++index)
        rest.append(rest.empty() ? "" : "/").append(parts[index]);
    return Inside{rest};
}

} // namespace lumvane
