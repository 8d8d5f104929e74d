#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Sessions/ProjectSessions.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The sessions between runs, kept in sessions.json with "/" left plain: {"sessions": [entry ...],
// "current": id (only when set), "joined": rows (only when there are any)}. Only a session's
// stored facts (id, kind, folder, title, stopped, vorel id, program title, shell folder, given
// name) are kept; the live ones restart afresh, so they never cause a write.
class SessionStore {
public:
    static constexpr std::string_view fileName = "sessions.json";

    explicit SessionStore(std::string path);

    static std::string defaultPath();
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }

    const std::vector<Session>& sessions() const { return sessions_; }
    const JoinedRows& joined() const { return joined_; }
    const std::optional<Uuid>& current() const { return current_; }

    // Takes the live state; the store changes, and needs writing, only when what would be
    // written differs. Whether it changed.
    bool record(const std::vector<Session>& sessions, const std::optional<Uuid>& current, const JoinedRows& joined);
    // Repairs the joined rows against the restored sessions grouped by project (a session listed
    // under two projects belongs to the first); the repairs made.
    std::vector<JoinedRows::Repair> restoreJoined(const std::vector<ProjectSessions>& projects);

    // Writes sessions.json when needed; whether it wrote. A session whose folder is not UTF-8 is
    // left out of the file and logged, and so is an optional text that is not.
    [[nodiscard]] bool writeIfNeeded();

    bool needsWriting() const { return file_.needsWriting(); }
    const std::string& path() const { return file_.path(); }
    bool unpreserved() const { return file_.unpreserved(); }

private:
    std::vector<Session> sessions_;
    JoinedRows joined_;
    std::optional<Uuid> current_;
    StoreFile file_;
};

} // namespace lumvane
