/*
 * Carries a store's data between memory and its one file. Opening reads and parses the file, or
 * has it moved aside; later writes encode the data and replace the file. The two halves share
 * needsWriting_ and unpreserved_, which say whether a write is due and whether an unreadable file
 * still blocks it.
 */
#include "LumvaneCore/State/StoreFile.h"

#include <cerrno>
#include <system_error>

#include "LumvaneCore/Foundation/JsonNesting.h"

namespace lumvane {

std::optional<nlohmann::json> StoreFile::readJson() {
    StateFile::removeLeftovers(path_);
    const StateFile::Reading reading = StateFile::read(path_);
    // A missing file leaves needsWriting_ as it was, so defaults alone do not create one.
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
    // The move is tried again at each due write, and nothing is encoded until it succeeds.
    if (unpreserved_) {
        if (!StateFile::setAside(path_)) return false;
        unpreserved_ = false;
    }
    std::optional<std::string> bytes;
    try {
        bytes = StateFile::encoded(encode(), slashes_);
    } catch (const nlohmann::json::exception&) {
    }
    if (!bytes) return false;
    if (!StateFile::write(*bytes, path_)) {
        writeFailed(errno);
        return false;
    }
    needsWriting_ = false;
    failureLogged_ = false;
    return true;
}

// The store is written every few seconds: one line says that it cannot be, not one per beat.
void StoreFile::writeFailed(int error) {
    // exchange sets the flag and returns its earlier value, so only the first failure in a row
    // gets past.
    if (std::exchange(failureLogged_, true)) return;
    Diagnostics::record(Diagnostics::stateNotWritten(path_, std::error_code(error, std::generic_category()).message()));
}

} // namespace lumvane
