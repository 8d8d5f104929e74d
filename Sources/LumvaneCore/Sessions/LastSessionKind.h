#pragma once

#include <string>
#include <string_view>

#include "LumvaneCore/Sessions/SessionKind.h"
#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The kind the user last chose, which the plain new-session command starts again; kept in
// session-kind.json as {"kind": raw value}. Claude until the user chooses another.
class LastSessionKind {
public:
    static constexpr std::string_view fileName = "session-kind.json";
    static constexpr SessionKind defaultKind = SessionKind::claude;

    explicit LastSessionKind(std::string path);

    static std::string defaultPath();
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }

    SessionKind kind() const { return kind_; }
    // Whether the file held a kind: false on a first start, when the kind is the default.
    bool remembered() const { return remembered_; }

    // Keeps a kind chosen in the kind sheet; whether it differed.
    [[nodiscard]] bool choose(SessionKind kind);
    // A pane opened beside counts only when its kind was chosen for it in the sheet.
    [[nodiscard]] bool beside(SessionKind kind, bool chosen);

    [[nodiscard]] bool writeIfNeeded();

    bool needsWriting() const { return file_.needsWriting(); }
    const std::string& path() const { return file_.path(); }
    bool unpreserved() const { return file_.unpreserved(); }

private:
    SessionKind kind_ = defaultKind;
    bool remembered_ = false;
    StoreFile file_;
};

} // namespace lumvane
