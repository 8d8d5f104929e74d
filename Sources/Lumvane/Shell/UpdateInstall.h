#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/State/UpdateItem.h"
#include "LumvaneCore/State/UpdateRefusal.h"

namespace lumvane {

// Puts a verified, unpacked update in place of the installed program. Nothing is installed before
// the staged tree's layout and versions hold; then each file is replaced by one rename in its own
// folder, the program last, and the replaced files take the new ones' places in the staged tree.
// A failure at any file puts every file back, so the install is the old one or the new one.
struct UpdateInstall {
    static constexpr std::string_view informationPath = "share/lumvane/Info.json";

    // The staged tree holds the program as a regular file and an information list naming the
    // running application and the item's versions.
    static std::optional<UpdateRefusal> checkLayout(int tree, const UpdateItem& item, std::string_view identifier);

    // Asked before each replacement with the file's path; false fails the install there.
    using Step = std::function<bool(const std::string& path)>;
    static std::optional<UpdateRefusal> install(int prefix, int tree, const Step& step = {});
};

} // namespace lumvane
