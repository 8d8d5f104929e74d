/*
 * Stores the latest report of each reporter and derives one reading from them on demand. apply()
 * passes a report to store(), which replaces, keeps or removes records, and most changes run
 * inside changesReading(), which compares the reading before and after. A notice counts only while
 * there are no records: noticed() refuses it otherwise, and apply() clears it before storing. The
 * episode count rises when a new reason to wait begins and survives reset().
 */
#include "LumvaneCore/ProgramOutput/StatusRecords.h"

#include <algorithm>
#include <functional>

namespace lumvane {

namespace {

using State = ProgramStatus::State;

bool isFinished(const StatusRecords::Record& record) {
    return !record.seen && (record.state == State::done || record.state == State::error);
}

// Compares whole id parts, so {"a"} is a prefix of {"a", "b"} but not of {"ab"}. The size test
// must come first, because std::equal reads as many parts from path as prefix has.
bool startsWith(const StatusRecords::Path& path, const StatusRecords::Path& prefix) {
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// Runs a change and answers whether it moved the reading.
bool changesReading(StatusRecords& records, const std::function<void()>& change) {
    // The reading is returned by value, so it is unaffected by the change. New titles, apps or
    // progress alone do not count as a change.
    const auto before = records.reading();
    change();
    return records.reading() != before;
}

} // namespace

const StatusRecords::Record* StatusRecords::root() const {
    const auto found = records.find(Path{});
    return found == records.end() ? nullptr : &found->second;
}

// The counter grows before each stored record, so no two share a touched value. The root record
// can be evicted like any other.
void StatusRecords::evictLeastRecent() {
    const auto oldest = std::min_element(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return a.second.touched < b.second.touched;
    });
    if (oldest != records.end())
        records.erase(oldest);
}

void StatusRecords::store(const ProgramStatus::Report& report) {
    // Clearing takes the reporter and everything below it; an empty id is a prefix of all paths
    // and removes every record.
    if (report.state == State::clear) {
        std::erase_if(records, [&](const auto& entry) { return startsWith(entry.first, report.id); });
        return;
    }
    const auto existing = records.find(report.id);
    const bool exists = existing != records.end();
    if (exists && report.state == State::idle && isFinished(existing->second)) {
        // A finished or failed state stays until the user answers; only its words follow.
        existing->second.title = report.title;
        existing->second.app = report.app;
        return;
    }
    // A known reporter replaces its own record, so only a new one needs room. That also keeps the
    // iterator valid where it is used below.
    if (!exists && records.size() >= capacity)
        evictLeastRecent();
    ++counter;
    Record record{.state = report.state,
                  .kind = report.kind,
                  .progress = report.progress,
                  .title = report.title,
                  .app = report.app,
                  .touched = counter};
    // Repeating the same state and kind continues the old one, so an answered request does not
    // wait again. Done twice is one episode for the root; done, working, done is two. A child's
    // done or error begins none, since reading() never waits for it.
    if (exists && existing->second.state == report.state && existing->second.kind == report.kind) {
        record.seen = existing->second.seen;
        record.latched = existing->second.latched;
    } else if (report.state == State::blocked ||
               (report.id.empty() && (report.state == State::done || report.state == State::error))) {
        ++episodes;
    }
    records[report.id] = std::move(record);
}

bool StatusRecords::apply(const ProgramStatus::Report& report) {
    return changesReading(*this, [&] {
        notice = false;
        store(report);
    });
}

bool StatusRecords::noticed() {
    // A second notice before an answer is refused, so it does not count as another episode.
    if (!records.empty() || notice)
        return false;
    notice = true;
    ++episodes;
    return true;
}

bool StatusRecords::reset() {
    return changesReading(*this, [&] {
        notice = false;
        records.clear();
    });
}

bool StatusRecords::rootEnded() { return reset(); }

bool StatusRecords::promptBegan() {
    return changesReading(*this, [&] {
        // Finished, failed and idle records stay, so an unanswered result outlives the new prompt.
        std::erase_if(records, [](const auto& entry) {
            return entry.second.state == State::working || entry.second.state == State::blocked;
        });
    });
}

bool StatusRecords::acknowledge() {
    return changesReading(*this, [&] {
        notice = false;
        std::erase_if(records, [](const auto& entry) { return entry.second.latched; });
        // Seen records are kept, not erased: a working one still reads as working, while a
        // blocked, done or error one no longer makes the session wait.
        for (auto& entry : records)
            entry.second.seen = true;
    });
}

bool StatusRecords::shellInFront() {
    return changesReading(*this, [&] {
        // The root record is copied before the clear, which would leave the pointer from root()
        // dangling.
        std::optional<Record> kept;
        if (const auto* record = root(); record != nullptr && isFinished(*record))
            kept = *record;
        records.clear();
        if (kept) {
            kept->latched = true;
            records[Path{}] = *kept;
        }
    });
}

// The order sets the priority: a blocked root, then the most recently stored blocked child, then a
// finished or failed root, then the root's own working or idle state. Children's work counts only
// when there is no root record.
std::optional<StatusRecords::Reading> StatusRecords::reading() const {
    const auto* rootRecord = root();
    if (rootRecord != nullptr && !rootRecord->seen && rootRecord->state == State::blocked)
        return Reading::waiting(Attention::blocked(rootRecord->kind));
    const Record* latestBlocked = nullptr;
    for (const auto& [path, record] : records)
        if (!path.empty() && !record.seen && record.state == State::blocked &&
            (latestBlocked == nullptr || record.touched > latestBlocked->touched))
            latestBlocked = &record;
    if (latestBlocked != nullptr)
        return Reading::waiting(Attention::blocked(latestBlocked->kind));
    if (rootRecord != nullptr) {
        if (!rootRecord->seen && rootRecord->state == State::done)
            return Reading::waiting(Attention::done());
        if (!rootRecord->seen && rootRecord->state == State::error)
            return Reading::waiting(Attention::error());
        return rootRecord->state == State::working ? Reading::working() : Reading::idle();
    }
    if (records.empty())
        return notice ? std::optional(Reading::waiting(Attention::notice())) : std::nullopt;
    const bool anyWorking = std::any_of(records.begin(), records.end(),
                                        [](const auto& entry) { return entry.second.state == State::working; });
    return anyWorking ? Reading::working() : Reading::idle();
}

// Unlike the app, the title is still given while the root record is latched.
std::optional<std::string> StatusRecords::rootTitle() const {
    const auto* record = root();
    return record != nullptr ? record->title : std::nullopt;
}

std::optional<std::string> StatusRecords::rootApp() const {
    const auto* record = root();
    return record != nullptr && !record->latched ? record->app : std::nullopt;
}

} // namespace lumvane
