/*
 * Restores the sessions, the current id and the joined rows from a JSON file and writes them back
 * after a change. The constructor fills the members through decodedStore, restoreJoined then fits
 * the rows to the projects, and record takes in later live state. Whatever makes the members
 * differ from the file marks file_ as changed, and writeIfNeeded builds the new document from the
 * members.
 */
#include "LumvaneCore/Sessions/SessionStore.h"

#include <algorithm>
#include <map>
#include <set>

#include "LumvaneCore/Foundation/JsonField.h"
#include "LumvaneCore/Panes/JoinedRowsCoding.h"

namespace lumvane {

namespace {

struct Stored {
    std::vector<Session> sessions;
    std::optional<Uuid> current;
    JoinedRowsCoding::Decoded joined;
};

Session decodedSession(const nlohmann::json& entry) {
    // The first four fields must be present; a missing "stopped" reads as false, which matches
    // encodedSession leaving it out.
    return Session(JsonField::required<Uuid>(entry, "id"), JsonField::required<SessionKind>(entry, "kind"),
                   JsonField::required<std::string>(entry, "directory"), JsonField::required<std::string>(entry, "title"),
                   JsonField::optional<bool>(entry, "stopped").value_or(false),
                   JsonField::optional<std::string>(entry, "vorelSession"),
                   JsonField::optional<std::string>(entry, "programTitle"),
                   JsonField::optional<std::string>(entry, "shellDirectory"),
                   JsonField::optional<std::string>(entry, "givenName"));
}

// Every entry is decoded before repeats are dropped, so one bad entry refuses the file wherever
// it stands.
std::optional<Stored> decodedStore(const nlohmann::json& json) {
    // A missing "sessions" key makes at throw, while a value of another type than an array gives
    // nullopt.
    const nlohmann::json& entries = JsonField::object(json).at("sessions");
    if (!entries.is_array()) return std::nullopt;
    Stored stored;
    std::set<Uuid> seen;
    for (const auto& entry : entries) {
        Session session = decodedSession(entry);
        // The first entry with an id wins, so ids A, B, A restore as A, B. The id is copied into
        // seen before the session is moved from.
        if (seen.insert(session.id).second) stored.sessions.push_back(std::move(session));
    }
    const auto current = JsonField::optional<Uuid>(json, "current");
    // A current id that names none of the kept sessions is dropped, so the store starts without a
    // current session.
    if (current && seen.contains(*current)) stored.current = current;
    // The rows are read apart from the sessions, so a damaged row never costs a session.
    stored.joined = JoinedRowsCoding::decode(json, static_cast<int>(stored.sessions.size()));
    return stored;
}

// The facts of a session that sessions.json keeps.
bool sameStoredFacts(const Session& a, const Session& b) {
    // Keep this list in step with encodedSession and decodedSession: a stored field not compared
    // here could change without causing a write.
    return a.id == b.id && a.kind == b.kind && a.directory == b.directory && a.title == b.title &&
           a.isStopped == b.isStopped && a.vorelSession == b.vorelSession && a.programTitle == b.programTitle &&
           a.shellDirectory == b.shellDirectory && a.givenName == b.givenName;
}

bool sameStoredSessions(const std::vector<Session>& a, const std::vector<Session>& b) {
    // With both ends given, lists of different lengths are unequal; a new order of the same
    // sessions counts as a change too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameStoredFacts);
}

nlohmann::json encodedSession(const Session& session) {
    nlohmann::json entry{{"id", session.id},
                         {"kind", session.kind},
                         {"directory", session.directory},
                         {"title", JsonField::writable(session.title)}};
    if (session.isStopped) entry["stopped"] = true;
    JsonField::putOptional(entry, "vorelSession", session.vorelSession);
    JsonField::putOptional(entry, "programTitle", session.programTitle);
    JsonField::putOptional(entry, "shellDirectory", session.shellDirectory);
    JsonField::putOptional(entry, "givenName", session.givenName);
    return entry;
}

} // namespace

SessionStore::SessionStore(std::string path) : file_(std::move(path), StateFile::Slashes::plain) {
    auto stored = file_.open(decodedStore);
    // Without a decoded store the members stay empty and the file is not marked from here.
    if (!stored) return;
    sessions_ = std::move(stored->sessions);
    current_ = stored->current;
    joined_ = std::move(stored->joined.rows);
    // Dropped rows leave the members different from what the file holds, so it is due for writing.
    if (stored->joined.dropped) file_.markChanged();
}

std::string SessionStore::defaultPath() { return StateFile::path(fileName); }

bool SessionStore::record(const std::vector<Session>& sessions, const std::optional<Uuid>& current,
                          const JoinedRows& joined) {
    // The rows are compared in their written form, so a difference that is not written does not
    // count. On a match the members stay as they were, and sessions() may then hold older live
    // facts than those passed in.
    if (current == current_ && sameStoredSessions(sessions, sessions_) &&
        JoinedRowsCoding::entries(joined) == JoinedRowsCoding::entries(joined_)) {
        return false;
    }
    sessions_ = sessions;
    current_ = current;
    joined_ = joined;
    file_.markChanged();
    return true;
}

std::vector<JoinedRows::Repair> SessionStore::restoreJoined(const std::vector<ProjectSessions>& projects) {
    std::map<Uuid, Uuid> projectOf;
    for (const ProjectSessions& group : projects) {
        // emplace does not overwrite an existing key, which is what lets the first project win.
        for (const Session& session : group.sessions) projectOf.emplace(session.id, group.project.id);
    }
    std::vector<Uuid> ids;
    ids.reserve(sessions_.size());
    for (const Session& session : sessions_) ids.push_back(session.id);
    // The lookup answers nullopt for a session that stands in none of the projects.
    JoinedRows::Repaired repaired = joined_.repaired(ids, [&](const Uuid& session) -> std::optional<Uuid> {
        const auto found = projectOf.find(session);
        if (found == projectOf.end()) return std::nullopt;
        return found->second;
    });
    joined_ = std::move(repaired.rows);
    if (!repaired.repairs.empty()) file_.markChanged();
    return repaired.repairs;
}

bool SessionStore::writeIfNeeded() {
    return file_.writeIfNeeded([this] {
        // The spelled-out return type keeps this a reference; a deduced one would copy the folder
        // for each session.
        const auto folder = [](const Session& session) -> const std::string& { return session.directory; };
        nlohmann::json document{{"sessions", file_.entries(sessions_, folder, encodedSession)}};
        // "current" and "joined" are left out when there is nothing to keep, so a bare store
        // writes only "sessions".
        if (current_) document["current"] = *current_;
        if (!joined_.trees.empty()) document["joined"] = JoinedRowsCoding::entries(joined_);
        return document;
    });
}

} // namespace lumvane
