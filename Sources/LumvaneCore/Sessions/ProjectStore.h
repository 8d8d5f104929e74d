#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LumvaneCore/Sessions/Project.h"
#include "LumvaneCore/Sessions/ProjectSessions.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/Workspace.h"
#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The projects, kept in projects.json: a JSON array of {"colour", "directory", "icon", "id",
// "name"}, written with "/" left plain. Folders are standardized and never repeat.
class ProjectStore {
public:
    static constexpr std::string_view fileName = "projects.json";

    explicit ProjectStore(std::string path);

    static std::string defaultPath();
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }

    const std::vector<Project>& projects() const { return projects_; }

    // A new project for the folder; none when a project has exactly this folder, or when the
    // folder is not UTF-8 (it could never be written).
    std::optional<Project> add(std::string_view directory, Project::Icon icon, Project::Colour colour);
    // Sets the name (trimmed; one that trims to nothing keeps the old name), icon and colour;
    // marks the store changed even when nothing did. None for an unknown id.
    std::optional<Project> update(const Uuid& id, std::string_view name, Project::Icon icon, Project::Colour colour);
    [[nodiscard]] bool remove(const Uuid& id);

    // The deepest project covering the path: the longest folder, the earliest among equals.
    std::optional<Project> projectFor(std::string_view path) const;
    // The same question for many paths, over one gathering of the folders.
    class Covering;
    // The deepest project covering the path, made for the path when there is none.
    Project projectCovering(std::string_view path);

    // Every project in store order with its sessions, in the order given; a session no project
    // covers is in no group.
    std::vector<ProjectSessions> grouped(const std::vector<Session>& sessions) const;
    // The groups of the workspace's projects, in its order; ids of projects gone are skipped.
    std::vector<ProjectSessions> grouped(const std::vector<Session>& sessions, const Workspace& workspace) const;

    // The name a new project for the folder gets beside the other projects' folders.
    static std::string proposedName(std::string_view directory, const std::vector<std::string>& besides);

    // Writes projects.json when needed; whether it wrote. A project whose folder is not UTF-8 is
    // left out of the file and logged.
    [[nodiscard]] bool writeIfNeeded();

    bool needsWriting() const { return file_.needsWriting(); }
    const std::string& path() const { return file_.path(); }
    bool unpreserved() const { return file_.unpreserved(); }
    // The file was there but unreadable, and the store started empty. Sessions are then kept by
    // covering their folders afresh, never by dropping the sessions no project covers.
    bool wasSetAside() const { return file_.opening() == StoreFile::Opening::setAside; }

private:
    // Each folder with the index of its first project.
    using Folders = std::unordered_map<std::string_view, std::size_t>;
    Folders folders() const;
    static std::optional<std::size_t> deepest(const Folders& folders, std::string_view standardized);
    Project make(std::string_view directory, Project::Icon icon, Project::Colour colour);

    std::vector<Project> projects_;
    StoreFile file_;
};

// Reads the store it was made from, which must outlive it unchanged.
class ProjectStore::Covering {
public:
    explicit Covering(const ProjectStore& store) : store_(store), folders_(store.folders()) {}
    // The deepest project covering the path; none when no project does.
    const Project* of(std::string_view path) const;

private:
    const ProjectStore& store_;
    Folders folders_;
};

} // namespace lumvane
