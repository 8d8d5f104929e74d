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
};

} // namespace lumvane
