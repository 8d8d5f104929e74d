#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumvane {

// Shells and prompts title the window with where the user is: "user@host:path", a path alone, a
// path with its parent folders cut short, or a program followed by a path. A plain session's line
// sits under its project's group already, so such a title is read relative to the project folder:
// the folder itself gives no title, a folder inside it the path below it, and any other folder
// is written with "~" for the home folder.
struct PromptTitle {
    std::string user;
    std::string host;
    std::string home;
    // The path with every symbolic link resolved, none when that fails. May be called from any
    // thread.
    std::function<std::optional<std::string>(std::string_view)> resolve;

    // This computer's user, host (cut before its first ".") and home folder, resolving with
    // realpath. Made once.
    static const PromptTitle& thisMac();

    // The text to show for a window title in a session of the given project folder; none for no
    // title.
    std::optional<std::string> reading(std::string_view title, std::string_view project) const;
    // Whether a title names a place (a path, or this computer's prompt with a path or nothing).
    bool isPlace(std::string_view title) const;
    // Whether a title is only this computer's "user@host", alone or followed by ":" or ": ".
    bool isBareHost(std::string_view title) const;
    // A path with a leading "~" expanded, standardized, and written with "~" for the home folder
    // when it lies in it.
    std::string pathFromHome(std::string_view path) const;
    // A path written with "~" for the home folder when it is or lies in it; otherwise as given.
    std::string homeAsTilde(std::string_view path) const;

    // Always absolute ("" gives "/"); empty and "." parts dropped; ".." removes the part before it
    // when collapsing and is kept otherwise.
    static std::string standardized(std::string_view path, bool collapsing);

private:
    // The standardized path with "~" for the home folder; none when it lies outside it.
    std::optional<std::string> tildeForm(std::string_view standard) const;

    struct Project {};
    struct Inside {
        std::string rest;
    };
    struct Outside {};
    using Place = std::variant<Project, Inside, Outside>;

    std::string bareHost() const;
    std::string expandingTilde(std::string_view path) const;
    Place place(std::string_view path, std::string_view project) const;
    static bool isPrompt(std::string_view title);
    static std::optional<Place> within(std::string_view path, std::string_view base);
    static std::optional<Place> shortened(const std::vector<std::string_view>& parts,
                                          const std::vector<std::string_view>& base);
};

} // namespace lumvane
