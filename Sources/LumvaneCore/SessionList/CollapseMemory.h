#pragma once

#include <string>
#include <string_view>

#include "LumvaneCore/SessionList/ShutGroups.h"
#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The folded groups of the sidebar between runs, in collapsed.json: {"shut": [fold ...]}, the
// folds sorted by workspace (a group of a list without workspace first), then by project. A
// change is written at once; a failed write is tried again by the next one.
class CollapseMemory {
public:
    static constexpr std::string_view fileName = "collapsed.json";

    explicit CollapseMemory(std::string path);

    static std::string defaultPath();
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }

    const ShutGroups::Folds& shut() const { return shut_; }
    const std::string& path() const { return file_.path(); }

    // Keeps the folds, also when writing fails; whether they are on disk afterwards.
    [[nodiscard]] bool remember(const ShutGroups::Folds& shut);

private:
    ShutGroups::Folds shut_;
    StoreFile file_;
};

} // namespace lumvane
