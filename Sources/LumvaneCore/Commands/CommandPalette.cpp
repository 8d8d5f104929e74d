/*
 * Turns entries into searchable texts, ranks them against a typed query and sorts the matches into
 * groups. A constructor prepares two texts for each entry; a query is trimmed and folded in the
 * same way, then compared with these texts in the ranking pass that the flat list, the groups and
 * the no-match message all share. Entries and prepared texts are parallel vectors, so a match is
 * only an index and a tier until the results are copied out. The hashes at the end follow the
 * equality operators of their types.
 */
#include "LumvaneCore/Commands/CommandPalette.h"

#include <algorithm>
#include <array>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

// Spaces and tabs, not line breaks: what is trimmed from the ends of a typed query.
bool isHorizontalSpace(char32_t c) { return c == U'\t' || UnicodeText::category(c) == "Zs"; }

// Spaces inside the query stay and must match like other characters. A line break at either end
// also stays, so a query of one line break is not empty and is searched for.
std::string trimmedQuery(std::string_view query) { return UnicodeText::trimming(query, isHorizontalSpace); }

// These words reach only the full text, so an entry found through them alone ranks below entries
// whose title or subtitle holds the query.
std::vector<std::string> keywordsOf(Action action) {
    switch (action) {
    case Action::workspaceSettings: return {"remove", "delete", "rename"};
    case Action::renameSession: return {"name", "title"};
    default: return {};
    }
}

// The near text is the title and the subtitle; the full text adds the keywords. Both keep the
// space after the title even without a subtitle, so the full text then has two spaces before the
// first keyword.
std::string nearText(const CommandPalette::Entry& entry) { return entry.title + " " + entry.subtitle.value_or(""); }

// The full text begins with the near text, so whatever the near text contains is found here too.
// The ranking relies on this when it tries the near text first and runs the letter search on the
// full text alone.
std::string fullText(const CommandPalette::Entry& entry) {
    std::string text = nearText(entry);
    for (const std::string& keyword : entry.keywords)
        text += " " + keyword;
    return text;
}

// The groups by kind of entry, in their order.
constexpr std::array<std::string_view, 5> groupTitles{"Sessions and rows", "Projects", "Workspaces", "Settings",
                                                      "Commands"};

// The result is an index into groupTitles, so the two must change together. The destination is
// what decides: an action entry made for a session has a pane as destination and lands in group 0,
// and only entries without a destination are commands.
std::size_t kindOf(const CommandPalette::Entry& entry) {
    if (!entry.destination)
        return 4;
    using Destination = CommandPalette::Destination;
    return std::visit(
        [](const auto& place) -> std::size_t {
            using Place = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<Place, Destination::Row> || std::is_same_v<Place, Destination::Pane>)
                return 0;
            else if constexpr (std::is_same_v<Place, Destination::Project>)
                return 1;
            else if constexpr (std::is_same_v<Place, Destination::Workspace>)
                return 2;
            else
                return 3;
        },
        entry.destination->value);
}

} // namespace

CommandPalette::Entry CommandPalette::Entry::acting(Action action, std::optional<std::string> title, bool isWaiting,
                                                   std::optional<Uuid> session, std::optional<std::string> subtitle,
                                                   std::optional<std::string> reason) {
    Entry entry;
    entry.action = action;
    // With a destination set, the entry is identified by the pane and not by the action, so two
    // actions made for one session have equal ids.
    entry.destination = session ? std::optional{Destination::pane(*session)} : std::nullopt;
    entry.session = session;
    entry.title = title ? std::move(*title) : std::string(lumvane::title(action));
    entry.subtitle = std::move(subtitle);
    entry.isWaiting = isWaiting;
    entry.reason = std::move(reason);
    entry.accelerator = session ? std::nullopt : std::optional{action};
    entry.keywords = keywordsOf(action);
    return entry;
}

CommandPalette::Entry CommandPalette::Entry::reaching(Destination destination, std::string title,
                                                     std::optional<std::string> subtitle, bool isWaiting,
                                                     std::optional<Action> accelerator,
                                                     std::optional<std::string> reason,
                                                     std::vector<std::string> keywords, bool leads) {
    Entry entry;
    // The session has to be read before the destination is moved into the entry below. Other kinds
    // of destination, a row included, leave the session empty.
    if (const auto* pane = std::get_if<Destination::Pane>(&destination.value))
        entry.session = pane->session;
    entry.destination = std::move(destination);
    entry.title = std::move(title);
    entry.subtitle = std::move(subtitle);
    entry.isWaiting = isWaiting;
    entry.accelerator = accelerator;
    entry.reason = std::move(reason);
    entry.keywords = std::move(keywords);
    entry.leads = leads;
    return entry;
}

// The destination wins when both are present. An entry must have at least one of the two, because
// the action is dereferenced unchecked; acting always sets an action and reaching always sets a
// destination.
CommandPalette::Entry::ID CommandPalette::Entry::id() const {
    return destination ? ID::destination(*destination) : ID::command(*action);
}

// A reason "Busy" with the subtitle "Main" gives "Busy · Main"; either one alone stands without
// the dot. The separator depends on the reason being present, not on it having text.
std::optional<std::string> CommandPalette::Entry::detail() const {
    std::string joined;
    if (reason)
        joined = *reason;
    if (subtitle)
        joined += (reason ? " \u00B7 " : "") + *subtitle;
    return joined.empty() ? std::nullopt : std::optional{joined};
}

std::string CommandPalette::Entry::chipLabel() const {
    if (accelerator && (sessionPosition(*accelerator) || workspacePosition(*accelerator)))
        return std::string(lumvane::title(*accelerator));
    return title;
}

// The bounds are measured on the folded text, not on the raw one, since folding can change byte
// lengths. They hold one offset more than there are characters: "aé" takes three bytes and gives
// 0, 1, 3. An empty text gives the single offset 0 and a count of zero.
CommandPalette::Searchable::Searchable(std::string_view raw) : text(UnicodeText::nfc(UnicodeText::lowercased(raw))) {
    bounds.reserve(text.size() + 1);
    std::uint32_t offset = 0;
    bounds.push_back(offset);
    for (const std::string& character : UnicodeText::graphemes(text)) {
        offset += static_cast<std::uint32_t>(character.size());
        bounds.push_back(offset);
    }
}

// Binary search is valid because the constructor appends the offsets in ascending order.
bool CommandPalette::Searchable::isBound(std::size_t offset) const {
    return std::binary_search(bounds.begin(), bounds.end(), static_cast<std::uint32_t>(offset));
}

// The index must be below characterCount, as the next bound is read too. The view points into this
// object's text and must not outlive it.
std::string_view CommandPalette::Searchable::character(std::size_t index) const {
    return std::string_view(text).substr(bounds[index], bounds[index + 1] - bounds[index]);
}

// A byte match counts only where it begins and ends on whole characters: "e" is not found inside
// an "e" that carries a combining accent.
bool CommandPalette::Searchable::contains(const Searchable& query) const {
    // The search moves on by one byte after a rejected hit, so a later whole-character match is
    // still found. Take "x" in a text of x with a combining circumflex followed by a plain x, with
    // bounds 0, 3, 4: the hit at 0 ends at 1 and is rejected, the hit at 3 ends at 4 and counts.
    for (auto at = text.find(query.text); at != std::string::npos; at = text.find(query.text, at + 1)) {
        if (isBound(at) && isBound(at + query.text.size()))
            return true;
    }
    return false;
}

// The query's characters in the same order, not necessarily next to each other; each character of
// the text takes the next one still wanted.
bool CommandPalette::Searchable::carries(const Searchable& query) const {
    const std::size_t wanted = query.characterCount();
    std::size_t taken = 0;
    // Taking the earliest fitting character leaves the most text for the rest, so no backtracking
    // is needed: "sgs" is found in "settings" at characters 0, 6 and 7. Stopping once all are
    // taken also keeps the query index in range.
    for (std::size_t index = 0; index < characterCount() && taken < wanted; ++index) {
        if (character(index) == query.character(taken))
            ++taken;
    }
    return taken == wanted;
}

// Most entries have no keywords, and then the full text is the near text.
CommandPalette::Prepared CommandPalette::prepared(const Entry& entry) {
    Searchable near(nearText(entry));
    Searchable full = entry.keywords.empty() ? near : Searchable(fullText(entry));
    return {std::move(near), std::move(full)};
}

CommandPalette::CommandPalette(std::vector<Entry> entries) : entries_(std::move(entries)) {
    // The prepared texts must keep the order and length of the entries, because ranking reads both
    // with one index.
    prepared_.reserve(entries_.size());
    for (const Entry& entry : entries_)
        prepared_.push_back(prepared(entry));
}

CommandPalette::CommandPalette(std::vector<Entry> entries, const CommandPalette& earlier)
    : entries_(std::move(entries)) {
    prepared_.reserve(entries_.size());
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        // These three fields are all that the near and full texts are built from; a further field
        // added to those texts has to be compared here, or stale texts would be reused. The
        // comparison goes by place, so an entry inserted at the front shifts the others and
        // usually has them prepared again.
        const bool searchedAlike = index < earlier.entries_.size() && earlier.entries_[index].title == entry.title &&
                                   earlier.entries_[index].subtitle == entry.subtitle &&
                                   earlier.entries_[index].keywords == entry.keywords;
        prepared_.push_back(searchedAlike ? earlier.prepared_[index] : prepared(entry));
    }
}

std::optional<CommandPalette::Searchable> CommandPalette::searchedFor(std::string_view query) {
    const std::string trimmed = trimmedQuery(query);
    if (trimmed.empty())
        return std::nullopt;
    return Searchable(trimmed);
}

std::vector<CommandPalette::Match> CommandPalette::ranked(const std::optional<Searchable>& query) const {
    std::vector<Match> matches;
    matches.reserve(entries_.size());
    // Every entry counts as a near match here, so grouping treats all groups as literal and keeps
    // the built order.
    if (!query) {
        for (std::size_t index = 0; index < entries_.size(); ++index)
            matches.push_back({index, Tier::near});
        return matches;
    }
    // Near matches go straight into the result while the weaker tiers wait in their own lists,
    // which keeps the built order within each tier in a single pass. For "ab", the entries "a-b",
    // "cab" and "x" with the keyword "ab" come out as indexes 1, 2, 0.
    std::vector<Match> byLetters;
    std::vector<Match> byKeywords;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        const Prepared& texts = prepared_[index];
        // The tests run from strongest to weakest and stop at the first success, so an entry
        // appears once, in its best tier. In the last one the letters may be spread over title,
        // subtitle and keywords.
        if (texts.near.contains(*query))
            matches.push_back({index, Tier::near});
        else if (texts.full.contains(*query))
            byKeywords.push_back({index, Tier::full});
        else if (texts.full.carries(*query))
            byLetters.push_back({index, Tier::letters});
    }
    matches.insert(matches.end(), byKeywords.begin(), byKeywords.end());
    matches.insert(matches.end(), byLetters.begin(), byLetters.end());
    return matches;
}

std::vector<CommandPalette::Entry> CommandPalette::matching(std::string_view query) const {
    std::vector<Entry> found;
    for (const Match& match : ranked(searchedFor(query)))
        found.push_back(entries_[match.index]);
    return found;
}

std::vector<CommandPalette::Group> CommandPalette::groups(std::string_view query) const {
    const std::optional<Searchable> searched = searchedFor(query);
    // One group being collected. A single leading entry among the matches sets leads, and a single
    // match better than scattered letters sets literal for the whole group.
    struct Bucket {
        std::size_t kind = 0;
        std::vector<std::size_t> members;
        bool leads = false;
        bool literal = false;
    };
    std::array<Bucket, groupTitles.size()> buckets;
    for (std::size_t kind = 0; kind < buckets.size(); ++kind)
        buckets[kind].kind = kind;
    for (const Match& match : ranked(searched)) {
        Bucket& bucket = buckets[kindOf(entries_[match.index])];
        bucket.members.push_back(match.index);
        bucket.leads = bucket.leads || entries_[match.index].leads;
        bucket.literal = bucket.literal || match.tier != Tier::letters;
    }
    std::vector<Bucket> ordered;
    for (Bucket& bucket : buckets) {
        if (!bucket.members.empty())
            ordered.push_back(std::move(bucket));
    }
    // The later partition has the stronger say, and stability preserves the earlier order within
    // each half. Suppose Sessions leads but matches by letters only, Projects is literal, and
    // Settings is literal and leads: this step gives Sessions, Settings, Projects, and the next
    // gives Settings, Projects, Sessions.
    std::stable_partition(ordered.begin(), ordered.end(), [](const Bucket& bucket) { return bucket.leads; });
    if (searched)
        std::stable_partition(ordered.begin(), ordered.end(), [](const Bucket& bucket) { return bucket.literal; });
    std::vector<Group> result;
    result.reserve(ordered.size());
    for (const Bucket& bucket : ordered) {
        // The title comes from the stored kind, since a bucket's position no longer tells it after
        // empty ones are dropped and the rest reordered.
        Group group{std::string(groupTitles[bucket.kind]), {}};
        group.entries.reserve(bucket.members.size());
        for (const std::size_t index : bucket.members)
            group.entries.push_back(entries_[index]);
        result.push_back(std::move(group));
    }
    return result;
}

// The message quotes the trimmed query rather than the folded one, so the typed capitals are kept.
// A palette without entries gives the message for any query that is not blank.
std::optional<std::string> CommandPalette::silence(std::string_view query) const {
    const std::string trimmed = trimmedQuery(query);
    if (trimmed.empty() || !ranked(Searchable(trimmed)).empty())
        return std::nullopt;
    return "Nothing matches \u201C" + trimmed + "\u201D.";
}

std::vector<CommandPalette::Entry> CommandPalette::sessions(int position, const SessionList& list, Action action) {
    if (sessionPosition(action) != position)
        return {};
    std::vector<Entry> entries;
    for (const SessionList::Row& row : list.rows()) {
        if (row.position == position)
            entries.push_back(Entry::reaching(Destination::pane(row.id), row.title, "Session", row.isWaiting,
                                              std::nullopt, std::nullopt, {}, false));
    }
    return entries;
}

} // namespace lumvane

std::size_t std::hash<lumvane::CommandPalette::Destination>::operator()(
    const lumvane::CommandPalette::Destination& destination) const noexcept {
    using Destination = lumvane::CommandPalette::Destination;
    // Starting from the alternative's index gives a workspace and a pane with the same id
    // different seeds, 0 and 3. A project mixes in both ids because the same project in two
    // workspaces is two destinations.
    std::size_t seed = destination.value.index();
    std::visit(
        [&](const auto& place) {
            using Place = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<Place, Destination::Workspace>) {
                lumvane::hashCombine(seed, place.id);
            } else if constexpr (std::is_same_v<Place, Destination::Project>) {
                lumvane::hashCombine(seed, place.workspace);
                lumvane::hashCombine(seed, place.project);
            } else if constexpr (std::is_same_v<Place, Destination::Row>) {
                lumvane::hashCombine(seed, place.line);
            } else if constexpr (std::is_same_v<Place, Destination::Pane>) {
                lumvane::hashCombine(seed, place.session);
            } else {
                lumvane::hashCombine(seed, place.section);
            }
        },
        destination.value);
    return seed;
}

std::size_t std::hash<lumvane::CommandPalette::Entry::ID>::operator()(
    const lumvane::CommandPalette::Entry::ID& id) const noexcept {
    using ID = lumvane::CommandPalette::Entry::ID;
    std::size_t seed = id.value.index();
    if (const auto* command = std::get_if<ID::Command>(&id.value))
        lumvane::hashCombine(seed, command->action);
    else
        lumvane::hashCombine(seed, std::get<ID::Place>(id.value).destination);
    return seed;
}

std::size_t std::hash<lumvane::CommandPalette::Entry>::operator()(
    const lumvane::CommandPalette::Entry& entry) const noexcept {
    // The fields mixed in are those the defaulted equality compares, so equal entries hash alike.
    // Keywords are added in order, and their order matters to equality as well.
    std::size_t seed = 0;
    lumvane::hashCombine(seed, entry.action);
    lumvane::hashCombine(seed, entry.destination);
    lumvane::hashCombine(seed, entry.session);
    lumvane::hashCombine(seed, entry.title);
    lumvane::hashCombine(seed, entry.subtitle);
    lumvane::hashCombine(seed, entry.isWaiting);
    lumvane::hashCombine(seed, entry.reason);
    lumvane::hashCombine(seed, entry.accelerator);
    for (const std::string& keyword : entry.keywords)
        lumvane::hashCombine(seed, keyword);
    lumvane::hashCombine(seed, entry.leads);
    return seed;
}

std::size_t std::hash<lumvane::CommandPalette::Group>::operator()(
    const lumvane::CommandPalette::Group& group) const noexcept {
    std::size_t seed = std::hash<std::string>{}(group.title);
    for (const auto& entry : group.entries)
        lumvane::hashCombine(seed, entry);
    return seed;
}

// Only the entries count, as in the equality operator. The prepared texts are derived from them,
// so a palette that reused earlier texts hashes like one built afresh.
std::size_t std::hash<lumvane::CommandPalette>::operator()(const lumvane::CommandPalette& palette) const noexcept {
    std::size_t seed = 0;
    for (const auto& entry : palette.entries())
        lumvane::hashCombine(seed, entry);
    return seed;
}
