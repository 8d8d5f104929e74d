/*
 * Takes a fixed set of old hook commands out of the agent's settings file and deletes a leftover
 * folder. Control runs from cleanUp through the mayEdit check to rewrite, which reads the file,
 * has removingHooks compute the new bytes and passes them to replace. The removal is worked out
 * twice, once on the parsed document and once as cuts in the original bytes, and the cut bytes are
 * used only if they parse to the same document. The file identity taken at reading travels along
 * to replace, so that a file changed in between is not overwritten.
 */
#include "LumvaneCore/ProgramOutput/ClaudeSettings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/JsonNesting.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/ProgramOutput/JSONSpans.h"
#include "LumvaneCore/State/ApplicationIdentifier.h"
#include "LumvaneCore/State/InformationList.h"

namespace lumvane {

namespace {

using Json = nlohmann::json;
using Span = JSONSpans::Span;

// For LUMVANE_TURN and PreToolUse this gives [ -n "$LUMVANE_TURN" ] && printf 'PreToolUse\n' >
// "$LUMVANE_TURN" || true, where \n stays a backslash and an n for printf to interpret. The text
// is matched exactly, so changing a single space here would leave installed hooks unrecognised.
std::string historicCommand(std::string_view variable, std::string_view event) {
    const std::string quoted = "\"$" + std::string(variable) + "\"";
    return "[ -n " + quoted + " ] && printf '" + std::string(event) + "\\n' > " + quoted + " || true";
}

// Only a whole, exact match counts: a command the user has extended or altered is theirs and
// stays.
bool isHistoricCommand(std::string_view command) {
    const auto& commands = ClaudeSettings::historicCommands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// An entry of a group's "hooks" list that runs one of the old commands.
bool isHistoricEntry(const Json& entry) {
    if (!entry.is_object()) return false;
    const auto command = entry.find("command");
    return command != entry.end() && command->is_string() && isHistoricCommand(command->get_ref<const std::string&>());
}

// The same test over located nodes. It must agree with the one above, or the spliced bytes differ
// from the edited document and the file is written anew.
bool isHistoricEntry(const JSONSpans::Located& entry) {
    const JSONSpans::Located* command = entry.node.member("command");
    const auto* text = command != nullptr ? command->node.asString() : nullptr;
    return text != nullptr && isHistoricCommand(text->text);
}

// A group without its old entries; none when it had none, an empty list when it had only those.
std::optional<Json> withoutHistoric(const Json& group) {
    if (!group.is_object()) return std::nullopt;
    const auto entries = group.find("hooks");
    if (entries == group.end() || !entries->is_array()) return std::nullopt;
    Json kept = Json::array();
    for (const Json& entry : *entries) {
        if (!isHistoricEntry(entry)) kept.push_back(entry);
    }
    // Equal sizes mean nothing was dropped, which also covers a list that was empty from the
    // start: such a group is kept.
    if (kept.size() == entries->size()) return std::nullopt;
    // The bare array is a signal to the caller that the whole group goes; an edited group is an
    // object, so the two cannot be confused.
    if (kept.empty()) return kept;
    Json edited = group;
    edited["hooks"] = std::move(kept);
    return edited;
}

// An event's groups without the old entries; none when nothing was dropped.
std::optional<Json> withoutHistoricGroups(const Json& groups) {
    Json kept = Json::array();
    bool dropped = false;
    for (const Json& group : groups) {
        std::optional<Json> edited = withoutHistoric(group);
        dropped = dropped || edited;
        // Three outcomes: an untouched group is copied, an edited one takes its place, and one
        // that held only old entries is left out.
        if (!edited)
            kept.push_back(group);
        else if (!edited->is_array())
            kept.push_back(std::move(*edited));
    }
    if (!dropped) return std::nullopt;
    return kept;
}

// True for an empty array too, so an event with no groups is accepted.
bool isArrayOfObjects(const Json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_object(); });
}

std::vector<Span> spans(const std::vector<JSONSpans::Located>& elements) {
    std::vector<Span> found;
    found.reserve(elements.size());
    for (const auto& element : elements) found.push_back(element.span);
    return found;
}

void append(std::vector<Span>& to, const std::vector<Span>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The cuts that take the old entries out of one event's groups, and whether every group goes.
struct EventCuts {
    // Holds cuts for single entries and for whole groups. When everyGroupGoes is set the caller
    // ignores them and cuts the event itself.
    std::vector<Span> cuts;
    bool everyGroupGoes = false;
};

// With three groups, the first holding only old entries and the second one old entry of two, the
// cuts take one entry from the second group and the whole first group, and everyGroupGoes stays
// false.
EventCuts eventCuts(const JSONSpans::Node::Array& groups) {
    EventCuts found;
    std::set<std::size_t> groupsGoing;
    for (std::size_t index = 0; index < groups.elements.size(); ++index) {
        const JSONSpans::Located* entries = groups.elements[index].node.member("hooks");
        const auto* list = entries != nullptr ? entries->node.asArray() : nullptr;
        if (list == nullptr) continue;
        std::set<std::size_t> historic;
        for (std::size_t entry = 0; entry < list->elements.size(); ++entry) {
            if (isHistoricEntry(list->elements[entry])) historic.insert(entry);
        }
        // Without this an empty list would pass the next test as 0 == 0 and its group would be
        // cut, though the parsed edit keeps it.
        if (historic.empty()) continue;
        if (historic.size() == list->elements.size())
            groupsGoing.insert(index);
        else
            append(found.cuts, JSONSpans::cuts(historic, spans(list->elements)));
    }
    // An event with no groups must not count as emptied, hence the test for at least one element.
    found.everyGroupGoes = !groups.elements.empty() && groupsGoing.size() == groups.elements.size();
    append(found.cuts, JSONSpans::cuts(groupsGoing, spans(groups.elements)));
    return found;
}

Json parsed(std::string_view bytes) { return JsonNesting::parsed(bytes, ClaudeSettings::deepestNesting); }

// The account's own home folder from the password database, whatever HOME says; empty when the
// account has no record.
std::string accountHome() {
    // The record's strings lie in this buffer, so the folder is copied into the returned string
    // before the buffer goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing record is not an error to getpwuid_r: it returns 0 and leaves found null, so both
    // are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

// Follows links where the path resolves, so two spellings of one folder compare equal; a path that
// does not resolve is compared as written, after standardizing.
std::string canonical(const std::string& path) {
    return StandardPath::standardized(StandardPath::resolved(path).value_or(path));
}

} // namespace

std::string ClaudeSettings::agentFolder() { return StandardPath::homeFolder() + "/.claude"; }

std::string ClaudeSettings::path() { return agentFolder() + "/settings.json"; }

const std::set<std::string, std::less<>>& ClaudeSettings::historicEvents() {
    static const std::set<std::string, std::less<>> events{"Stop",       "StopFailure", "PermissionRequest",
                                                           "UserPromptSubmit", "PreToolUse", "PostToolUse",
                                                           "PostToolUseFailure"};
    return events;
}

const std::array<std::string, 7>& ClaudeSettings::historicCommands() {
    static const std::array<std::string, 7> commands{
        historicCommand("LUMVANE_WAITING", "Stop"),          historicCommand("LUMVANE_WAITING", "StopFailure"),
        historicCommand("LUMVANE_WAITING", "PermissionRequest"), historicCommand("LUMVANE_TURN", "UserPromptSubmit"),
        historicCommand("LUMVANE_TURN", "PreToolUse"),       historicCommand("LUMVANE_TURN", "PostToolUse"),
        historicCommand("LUMVANE_TURN", "PostToolUseFailure")};
    return commands;
}

bool ClaudeSettings::mayEdit(std::optional<std::string_view> bundleIdentifier, const std::string& home,
                             const std::string& accountHome) {
    const std::string fixture = std::string(applicationIdentifier) + std::string(fixtureSuffix);
    // Only the fixture build is restricted; any other identifier, or none, may edit.
    if (!bundleIdentifier || *bundleIdentifier != fixture) return true;
    return canonical(home) != canonical(accountHome);
}

ClaudeSettings::Contents ClaudeSettings::read(const std::string& path) {
    StateFile::Reading reading = StateFile::read(path);
    switch (reading.found) {
    case StateFile::Reading::Found::contents: return {std::move(reading.bytes), reading.identity};
    // No file gives empty bytes and no identity, which rewrite takes as nothing to do.
    case StateFile::Reading::Found::nothing: return {};
    case StateFile::Reading::Found::unreadable: break;
    }
    throw Unreadable{};
}

// Works on a parsed copy first, which decides what the result must mean, then looks for bytes that
// express it. None tells the caller to leave the file untouched.
std::optional<std::string> ClaudeSettings::removingHooks(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    Json document = parsed(bytes);
    if (!document.is_object()) throw Unreadable{};
    const auto hooks = document.find("hooks");
    if (hooks == document.end()) return std::nullopt;
    if (!hooks->is_object()) throw Unreadable{};

    Json edited = Json::object();
    bool dropped = false;
    for (const auto& [event, groups] : hooks->items()) {
        const bool historic = historicEvents().contains(event);
        // An old event of unexpected shape stops the whole edit. Other events may have any shape
        // and are copied, but where they are arrays the old commands are removed from them as
        // well.
        if (historic && !isArrayOfObjects(groups)) throw Unreadable{};
        std::optional<Json> kept = groups.is_array() ? withoutHistoricGroups(groups) : std::nullopt;
        dropped = dropped || kept;
        // An event that lost all its groups is left out. One that was already an empty array had
        // nothing dropped, so it is copied as it was.
        if (!kept)
            edited[event] = groups;
        else if (!kept->empty())
            edited[event] = std::move(*kept);
    }
    if (!dropped) return std::nullopt;
    *hooks = std::move(edited);

    // The parsed document does not hold the user's spacing, so the spliced bytes are preferred.
    // Comparing the two documents catches any cut that removed too much or too little.
    if (std::optional<std::string> spliced = splice(bytes); spliced && parsed(*spliced) == document) return spliced;
    std::optional<std::string> whole = StateFile::encoded(document, StateFile::Slashes::plain);
    if (!whole) throw Unreadable{};
    return *whole + "\n";
}

// Relies on removingHooks for the shape checks and merely skips what does not fit. The hooks
// object itself is never cut, so it remains even when all its events go, as in the parsed edit.
std::optional<std::string> ClaudeSettings::splice(std::string_view bytes) {
    const std::optional<JSONSpans::Located> document = JSONSpans::document(bytes);
    const JSONSpans::Located* hooks = document ? document->node.member("hooks") : nullptr;
    const auto* events = hooks != nullptr ? hooks->node.asObject() : nullptr;
    if (events == nullptr) return std::nullopt;

    std::vector<Span> cuts;
    std::set<std::size_t> eventsGoing;
    std::vector<Span> eventSpans;
    for (std::size_t index = 0; index < events->members.size(); ++index) {
        const JSONSpans::Member& event = events->members[index];
        // Recorded before any skip, so that positions in eventSpans match the member indexes in
        // eventsGoing.
        eventSpans.push_back(event.span());
        const auto* groups = event.value.node.asArray();
        if (groups == nullptr) continue;
        EventCuts found = eventCuts(*groups);
        // Cutting the whole event already covers its groups, so their own cuts are dropped rather
        // than overlapping it.
        if (found.everyGroupGoes)
            eventsGoing.insert(index);
        else
            append(cuts, found.cuts);
    }
    append(cuts, JSONSpans::cuts(eventsGoing, eventSpans));
    return JSONSpans::cut(bytes, std::move(cuts));
}

bool ClaudeSettings::replace(const std::string& path, std::string_view bytes, const StateFile::Identity& read) {
    // Compares the file's present identity with the one from the read; the identity must therefore
    // come from the same read as the bytes that were edited.
    const auto unchanged = [&] { return StateFile::identity(path) == read; };
    return StateFile::replace(bytes, path, {read.permissions, unchanged});
}

bool ClaudeSettings::rewrite(const std::string& path, const std::string& agentFolder) {
    const std::optional<std::string> target = StandardPath::resolved(path);
    const std::optional<std::string> folder = StandardPath::resolved(agentFolder);
    // Both paths are resolved first, so a link inside the folder that leads elsewhere is judged by
    // where it ends.
    if (!target || !folder || !StandardPath::isInside(*target, *folder)) return false;
    try {
        const Contents contents = read(*target);
        // Also guards the dereference of the identity below, which is absent when there was no
        // file.
        if (contents.bytes.empty() || !contents.identity) return false;
        const std::optional<std::string> rewritten = removingHooks(contents.bytes);
        // False covers both nothing to remove and a replacement that did not happen.
        return rewritten && replace(*target, *rewritten, *contents.identity);
    } catch (const Unreadable&) {
        return false;
    }
}

void ClaudeSettings::removeWaitingFolder() { removeWaitingFolder(StateFile::folder()); }

void ClaudeSettings::removeWaitingFolder(const std::string& stateFolder) {
    // remove_all takes a link away as a link and never walks into one.
    std::error_code ignored;
    // The error_code overload reports filesystem errors instead of throwing them, and a folder
    // that is already gone is no error at all.
    std::filesystem::remove_all(std::filesystem::path(stateFolder) / "waiting", ignored);
}

void ClaudeSettings::cleanUp() { cleanUp(InformationList::bundleIdentifier(InformationList::main()), accountHome()); }

void ClaudeSettings::cleanUp(std::optional<std::string_view> bundleIdentifier, const std::string& accountHome) {
    // Without an account record there is no telling whether a test build's home is the real one.
    if (!accountHome.empty() && mayEdit(bundleIdentifier, StandardPath::homeFolder(), accountHome))
        rewrite(path(), agentFolder());
    // Runs even when the settings file may not be edited or was left alone, since it touches only
    // the state folder.
    removeWaitingFolder();
}

} // namespace lumvane
