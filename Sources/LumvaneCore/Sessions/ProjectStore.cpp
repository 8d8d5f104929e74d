/*
 * Keeps the projects in memory, finds the one a path belongs to, and marks the file changed after
 * each edit so that writeIfNeeded can save it. Lookups gather the folders into a map and walk up
 * from the path, and the grouping of sessions rests on the same walk. New projects are all made in
 * one place, after the caller has found that the folder is free. The map holds views into the
 * projects, so it must not be used after they change.
 */
#include "LumvaneCore/Sessions/ProjectStore.h"

#include <algorithm>
#include <set>

#include "LumvaneCore/Foundation/JsonField.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"
#include "LumvaneCore/Sessions/RepositoryName.h"

namespace lumvane {

namespace {

// An absent or unknown word gives the fallback, so an icon or colour that is not among the known
// cases does not refuse the file.
template <typename Enum>
Enum storedCase(const nlohmann::json& entry, std::string_view key, std::optional<Enum> (*named)(std::string_view),
                Enum fallback) {
    const auto raw = JsonField::optional<std::string>(entry, key);
    const auto known = raw ? named(*raw) : std::nullopt;
    return known.value_or(fallback);
}

Project decodedProject(const nlohmann::json& entry) {
    return Project(JsonField::required<Uuid>(entry, "id"), JsonField::required<std::string>(entry, "directory"),
                   JsonField::required<std::string>(entry, "name"),
                   storedCase(entry, "icon", projectIcon, Project::defaultIcon),
                   storedCase(entry, "colour", projectColour, Project::defaultColour));
}

// The projects of the file, the first of each folder kept; none when it is no array. One bad
// entry throws, refusing the whole file.
std::optional<std::vector<Project>> decodedProjects(const nlohmann::json& json) {
    if (!json.is_array()) return std::nullopt;
    std::vector<Project> projects;
    std::set<std::string> folders;
    for (const auto& entry : json) {
        Project project = decodedProject(entry);
        // The folder was standardized by the constructor, so two spellings of one folder count as
        // the same and the later entry is dropped.
        if (folders.insert(project.directory).second) projects.push_back(std::move(project));
    }
    return projects;
}

nlohmann::json encodedProject(const Project& project) {
    return {{"id", project.id},
            {"directory", project.directory},
            {"name", JsonField::writable(project.name)},
            {"icon", rawValue(project.icon)},
            {"colour", rawValue(project.colour)}};
}

} // namespace

// When the file yields no projects the store simply starts empty.
ProjectStore::ProjectStore(std::string path) : file_(std::move(path), StateFile::Slashes::plain) {
    if (auto decoded = file_.open(decodedProjects)) projects_ = std::move(*decoded);
}

std::string ProjectStore::defaultPath() { return StateFile::path(fileName); }

std::optional<Project> ProjectStore::add(std::string_view directory, Project::Icon icon, Project::Colour colour) {
    const std::string folder = StandardPath::standardized(directory);
    if (!Utf8::isValid(folder)) return std::nullopt;
    // Only an equal folder is refused. With a project at /a, adding /a/b works and takes over the
    // paths below it.
    for (const Project& project : projects_) {
        if (project.directory == folder) return std::nullopt;
    }
    return make(folder, icon, colour);
}

std::optional<Project> ProjectStore::update(const Uuid& id, std::string_view name, Project::Icon icon,
                                            Project::Colour colour) {
    for (Project& project : projects_) {
        if (project.id != id) continue;
        std::string trimmed = UnicodeText::trimmingWhiteSpace(name);
        if (!trimmed.empty()) project.name = std::move(trimmed);
        project.icon = icon;
        project.colour = colour;
        file_.markChanged();
        return project;
    }
    return std::nullopt;
}

bool ProjectStore::remove(const Uuid& id) {
    for (auto project = projects_.begin(); project != projects_.end(); ++project) {
        if (project->id != id) continue;
        // Erasing ends the use of the iterator, so the loop must return here and not go on.
        projects_.erase(project);
        file_.markChanged();
        return true;
    }
    return false;
}

// The keys are views of the directory strings inside projects_, and the values are positions in
// it. Adding or removing a project can invalidate both, so gather afresh after a change.
ProjectStore::Folders ProjectStore::folders() const {
    Folders folders;
    folders.reserve(projects_.size());
    for (std::size_t index = 0; index < projects_.size(); ++index) folders.emplace(projects_[index].directory, index);
    return folders;
}

// Takes one lookup for each level of the path, however many projects there are. For /a/b/c with a
// project at /a it tries /a/b/c, /a/b and /a; a plain text prefix such as /a/bc is never taken for
// /a/b.
std::optional<std::size_t> ProjectStore::deepest(const Folders& folders, std::string_view standardized) {
    // The covering folders are the path itself and the folders above it, so the first one found
    // walking up is the longest; emplace kept the earliest project of each folder.
    std::string_view candidate = standardized;
    while (true) {
        if (const auto found = folders.find(candidate); found != folders.end()) return found->second;
        const std::size_t slash = candidate.rfind('/');
        // The root has to end the walk here, since cutting it at its slash would give the root
        // again without end.
        if (slash == std::string_view::npos || candidate == "/") return std::nullopt;
        // A slash at the start is kept, so /a leads to / and not to an empty text.
        candidate = candidate.substr(0, slash == 0 ? 1 : slash);
    }
}

std::optional<Project> ProjectStore::projectFor(std::string_view path) const {
    // The pointer leads into projects_ and not into the temporary Covering, so it can still be
    // read on the next lines.
    const Project* found = Covering(*this).of(path);
    if (!found) return std::nullopt;
    return *found;
}

// The pointer holds only until the store's projects change.
const Project* ProjectStore::Covering::of(std::string_view path) const {
    const auto found = deepest(folders_, StandardPath::standardized(path));
    return found ? &store_.projects_[*found] : nullptr;
}

// Unlike add, this also accepts a folder that is not UTF-8; such a project works in memory but is
// left out of the file.
Project ProjectStore::projectCovering(std::string_view path) {
    const std::string folder = StandardPath::standardized(path);
    if (const auto found = deepest(folders(), folder)) return projects_[*found];
    return make(folder, Project::defaultIcon, Project::defaultColour);
}

std::vector<ProjectSessions> ProjectStore::grouped(const std::vector<Session>& sessions) const {
    std::vector<ProjectSessions> groups;
    groups.reserve(projects_.size());
    // Every project gets a group first, even an empty one, so that a project's index is also the
    // index of its group.
    for (const Project& project : projects_) groups.emplace_back(project, std::vector<Session>());
    const Folders byFolder = folders();
    for (const Session& session : sessions) {
        if (const auto found = deepest(byFolder, StandardPath::standardized(session.directory)))
            groups[*found].sessions.push_back(session);
    }
    return groups;
}

std::vector<ProjectSessions> ProjectStore::grouped(const std::vector<Session>& sessions,
                                                   const Workspace& workspace) const {
    // Only the workspace's groups are built, so sessions of other projects are never copied.
    const Folders byFolder = folders();
    // The owner is sought among all projects, not just the workspace's. With projects /a and /a/b
    // and a workspace holding only /a, a session in /a/b/c belongs to /a/b and appears in no
    // group.
    std::vector<std::optional<std::size_t>> projectOf;
    projectOf.reserve(sessions.size());
    for (const Session& session : sessions)
        projectOf.push_back(deepest(byFolder, StandardPath::standardized(session.directory)));

    std::vector<ProjectSessions> groups;
    for (const Uuid& id : workspace.projects) {
        std::size_t index = 0;
        while (index < projects_.size() && projects_[index].id != id) ++index;
        if (index == projects_.size()) continue;
        std::vector<Session> members;
        // An empty optional never equals an index, so sessions without a project are neither
        // counted here nor copied below.
        members.reserve(static_cast<std::size_t>(std::count(projectOf.begin(), projectOf.end(), index)));
        for (std::size_t session = 0; session < sessions.size(); ++session) {
            if (projectOf[session] == index) members.push_back(sessions[session]);
        }
        groups.emplace_back(projects_[index], std::move(members));
    }
    return groups;
}

// The folder is labelled together with the others, and its own label is picked from the result;
// the plain repository name stands in when there is none.
std::string ProjectStore::proposedName(std::string_view directory, const std::vector<std::string>& besides) {
    const std::string folder = StandardPath::standardized(directory);
    std::vector<std::string> folders{folder};
    folders.insert(folders.end(), besides.begin(), besides.end());
    const auto labels = RepositoryName::labels(folders);
    const auto found = labels.find(folder);
    return found != labels.end() ? found->second : RepositoryName::name(folder);
}

// The folder must be standardized and not yet in the store, as nothing here checks it. The other
// folders are gathered before the project is added, so its own is not among them.
Project ProjectStore::make(std::string_view directory, Project::Icon icon, Project::Colour colour) {
    std::vector<std::string> folders;
    folders.reserve(projects_.size());
    for (const Project& project : projects_) folders.push_back(project.directory);
    projects_.emplace_back(Uuid::random(), directory, proposedName(directory, folders), icon, colour);
    file_.markChanged();
    return projects_.back();
}

bool ProjectStore::writeIfNeeded() {
    return file_.writeIfNeeded([this] {
        // The return type is spelled out so that the lambda hands back a reference; without it
        // each folder would be copied.
        const auto folder = [](const Project& project) -> const std::string& { return project.directory; };
        return file_.entries(projects_, folder, encodedProject);
    });
}

} // namespace lumvane
