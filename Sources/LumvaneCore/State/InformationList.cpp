/*
 * Finds and parses the program's JSON information and picks the application id from it. main()
 * does the lookup on its first call and keeps the result, while the identifier functions work only
 * on the list passed to them. Malformed JSON or a missing key ends as none.
 */
#include "LumvaneCore/State/InformationList.h"

#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/State/ApplicationIdentifier.h"
#include "LumvaneCore/State/StateFile.h"

namespace lumvane {

namespace {

std::optional<nlohmann::json> dictionaryAt(const std::string& path) {
    const StateFile::Reading reading = StateFile::read(path);
    if (reading.found != StateFile::Reading::Found::contents) return std::nullopt;
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // the check below covers it too.
    nlohmann::json parsed = nlohmann::json::parse(reading.bytes, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

} // namespace

std::optional<nlohmann::json> InformationList::readBeside(std::string_view executableFolder) {
    const std::string folder(executableFolder);
    if (auto beside = dictionaryAt(folder + "/Info.json")) return beside;
    return dictionaryAt(folder + "/../share/lumvane/Info.json");
}

const std::optional<nlohmann::json>& InformationList::main() {
    // A failed lookup is kept as well, so a file added later goes unseen until a restart.
    static const std::optional<nlohmann::json> list = [] () -> std::optional<nlohmann::json> {
        const std::string folder = StandardPath::executableFolder();
        if (folder.empty()) return std::nullopt;
        return readBeside(folder);
    }();
    return list;
}

std::optional<std::string> InformationList::bundleIdentifier(const std::optional<nlohmann::json>& information) {
    if (!information || !information->is_object()) return std::nullopt;
    const auto found = information->find("CFBundleIdentifier");
    if (found == information->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::string InformationList::applicationId(const std::optional<nlohmann::json>& information) {
    const std::string fixture = std::string(applicationIdentifier) + std::string(fixtureSuffix);
    // An absent identifier equals no string and so gives the built-in one, as does a near miss
    // such as "app.lumvane.Lumvane.fixture2".
    return bundleIdentifier(information) == fixture ? fixture : std::string(applicationIdentifier);
}

} // namespace lumvane
