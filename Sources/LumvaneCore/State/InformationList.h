#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumvane {

// The program's information list (bundle identifier, state folder name, update feed and key,
// versions): a JSON dictionary in "Info.json" beside the executable, or in
// "../share/lumvane/Info.json" from there for an installed program.
struct InformationList {
    // The first of the two places holding a JSON object; none when neither does.
    static std::optional<nlohmann::json> readBeside(std::string_view executableFolder);
    // The running program's list, read once: it does not change while the program runs.
    static const std::optional<nlohmann::json>& main();

    // The list's "CFBundleIdentifier" text; none without one.
    static std::optional<std::string> bundleIdentifier(const std::optional<nlohmann::json>& information);
    // The identifier the application registers under: the test build's (the program's identifier
    // followed by ".fixture") when the list names it, the program's own for anything else, so no
    // list can make the program register under a third party's name.
    static std::string applicationId(const std::optional<nlohmann::json>& information);
};

} // namespace lumvane
