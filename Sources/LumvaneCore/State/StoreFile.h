#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/Utf8.h"
#include "LumvaneCore/State/Diagnostics.h"
#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

// The half that every store shares: the one file it owns, whether its data still have to be
// written, and whether an unreadable file there still waits to be moved aside. A store holds its
// data beside one of these, opens it once with its decoder, calls markChanged() when its data
// really changed and writeIfNeeded() with its encoder on every state write.
class StoreFile {
public:
    enum class Opening {
        missing,  // nothing there: defaults, nothing to write
        decoded,  // the file's data replace the defaults
        setAside, // empty, unreadable or refused: defaults, written at the next state write
    };

    explicit StoreFile(std::string path, StateFile::Slashes slashes = StateFile::Slashes::escaped)
        : path_(std::move(path)), slashes_(slashes) {}

    // Reads the file once and gives what decode made of its JSON, after removing what killed
    // writes of it left behind. decode answers none, or throws a JSON error (a missing key, a
    // wrong type), to refuse the file; a refused or unreadable file is moved aside and none is
    // given, so the store keeps its defaults.
    template <class Decode>
    auto open(Decode&& decode) -> decltype(decode(std::declval<const nlohmann::json&>())) {
        if (const std::optional<nlohmann::json> json = readJson()) {
            try {
                if (auto data = decode(*json)) {
                    opening_ = Opening::decoded;
                    return data;
                }
            } catch (const nlohmann::json::exception&) {
            }
            setAsideUnreadable();
        }
        return std::nullopt;
    }

    // The data differ from the file now.
    void markChanged() { needsWriting_ = true; }
    // For stores that write at once on every change: a file set aside at opening is replaced by
    // the next change, not by a write of the defaults.
    void forgetChange() { needsWriting_ = false; }

    // Writes the encoded data when they need writing; whether it wrote. A failure keeps
    // needsWriting, so the next state write tries again, and leaves the old file as it was. A
    // failed write is logged once, and again only after a write has succeeded in between.
    [[nodiscard]] bool writeIfNeeded(const std::function<nlohmann::json()>& encode);

    // The JSON array of the encoded items. An item whose folder is not UTF-8, which JSON cannot
    // hold, is left out and logged: one such folder must not cost every later write of the file.
    template <class Items, class Folder, class Encode>
    nlohmann::json entries(const Items& items, Folder&& folder, Encode&& encode) const {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& item : items) {
            if (Utf8::isValid(folder(item))) {
                array.push_back(encode(item));
            } else {
                Diagnostics::record(Diagnostics::stateEntryLeftOut(path_, folder(item)));
            }
        }
        return array;
    }

    bool needsWriting() const { return needsWriting_; }
    const std::string& path() const { return path_; }
    // The unreadable file found at the path could not be moved aside; nothing is written over it
    // until it has been.
    bool unpreserved() const { return unpreserved_; }
    Opening opening() const { return opening_; }

private:
    // The file's JSON; none when it is missing or was found unreadable (and set aside).
    std::optional<nlohmann::json> readJson();
    void setAsideUnreadable();
    void writeFailed(int error);

    bool needsWriting_ = false;
    std::string path_;
    bool unpreserved_ = false;
    StateFile::Slashes slashes_;
    Opening opening_ = Opening::missing;
    // The last write failed and was logged.
    bool failureLogged_ = false;
};

} // namespace lumvane
