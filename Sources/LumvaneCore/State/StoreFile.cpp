#include "LumvaneCore/State/StoreFile.h"

#include "LumvaneCore/Foundation/JsonNesting.h"

namespace lumvane {

std::optional<nlohmann::json> StoreFile::readJson() {
    StateFile::removeLeftovers(path_);
    const StateFile::Reading reading = StateFile::read(path_);
    if (reading.found == StateFile::Reading::Found::nothing) return std::nullopt;
    if (reading.found == StateFile::Reading::Found::contents && !reading.bytes.empty()) {
        nlohmann::json parsed = JsonNesting::parsed(reading.bytes, StateFile::deepestNesting);
        if (!parsed.is_discarded()) return parsed;
    }
    setAsideUnreadable();
    return std::nullopt;
}

void StoreFile::setAsideUnreadable() {
    opening_ = Opening::setAside;
    needsWriting_ = true;
    unpreserved_ = !StateFile::setAside(path_);
}

bool StoreFile::writeIfNeeded(const std::function<nlohmann::json()>& encode) {
    if (!needsWriting_) return false;
    if (unpreserved_) {
        if (!StateFile::setAside(path_)) return false;
        unpreserved_ = false;
    }
    std::optional<std::string> bytes;
    try {
        bytes = StateFile::encoded(encode(), slashes_);
    } catch (const nlohmann::json::exception&) {
    }
    if (!bytes || !StateFile::write(*bytes, path_)) return false;
    needsWriting_ = false;
    return true;
}

} // namespace lumvane
