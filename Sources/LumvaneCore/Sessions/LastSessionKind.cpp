/*
 * Loads the last kind at construction; afterwards choose() changes it in memory and marks the
 * store, and the caller saves it with writeIfNeeded().
 */
#include "LumvaneCore/Sessions/LastSessionKind.h"

#include "LumvaneCore/Foundation/JsonField.h"

namespace lumvane {

namespace {

std::optional<SessionKind> decodedKind(const nlohmann::json& json) {
    return JsonField::required<SessionKind>(json, "kind");
}

} // namespace

LastSessionKind::LastSessionKind(std::string path) : file_(std::move(path)) {
    if (const auto decoded = file_.open(decodedKind)) {
        kind_ = *decoded;
        // Set only here: a later choose() does not alter what was known at the start.
        remembered_ = true;
    }
}

std::string LastSessionKind::defaultPath() { return StateFile::path(fileName); }

bool LastSessionKind::choose(SessionKind kind) {
    if (kind == kind_) return false;
    kind_ = kind;
    file_.markChanged();
    return true;
}

// With `chosen` false, choose() is not called and the kind stays.
bool LastSessionKind::beside(SessionKind kind, bool chosen) { return chosen && choose(kind); }

bool LastSessionKind::writeIfNeeded() {
    return file_.writeIfNeeded([this] { return nlohmann::json{{"kind", kind_}}; });
}

} // namespace lumvane
