/*
 * Decides at launch whether this program can update itself, and gathers what a session needs if
 * so. make() reads the feed first, since without one there is nothing to report, then collects the
 * other values and names the first that is missing.
 */
#include "Lumvane/Shell/UpdateConfiguration.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>


namespace lumvane {

namespace {

// A missing key and a value that is not a string both give none, so get() cannot throw.
std::optional<std::string> text(const nlohmann::json& information, const char* key) {
    const auto found = information.find(key);
    if (found == information.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// P when the program is P/bin/lumvane and its information list is read from P/share/lumvane (an
// Info.json beside the program would be read first).
std::optional<std::string> installPrefix(const std::string& executable) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Links are resolved first: a link in /usr/local/bin to /opt/lumvane/bin/lumvane gives the
    // prefix /opt/lumvane. A path that cannot be resolved sets the error and throws nothing.
    const fs::path program = fs::canonical(executable, error);
    if (error || program.filename() != "lumvane" || program.parent_path().filename() != "bin") return std::nullopt;
    const fs::path prefix = program.parent_path().parent_path();
    if (fs::exists(program.parent_path() / "Info.json", error) ||
        !fs::is_regular_file(prefix / "share" / "lumvane" / "Info.json", error))
        return std::nullopt;
    return prefix.string();
}

// Adding or replacing a file needs write permission on its own folder, so the prefix alone is not
// enough. A missing folder fails as well.
bool writable(const std::string& prefix) {
    for (const auto& folder : {prefix, prefix + "/bin", prefix + "/share/lumvane"})
        if (::access(folder.c_str(), W_OK) != 0) return false;
    return true;
}

} // namespace

std::optional<UpdateConfiguration> UpdateConfiguration::make(const std::optional<nlohmann::json>& information,
                                                             const std::string& executable,
                                                             std::optional<std::string>& notice) {
    notice.reset();
    auto feed = UpdateFeed::read(information);
    if (!feed) return std::nullopt;
    auto key = UpdateFeed::publicKey(information);
    const auto identifier = text(*information, "CFBundleIdentifier");
    const auto build = text(*information, "CFBundleVersion");
    const auto running = build ? UpdateVersion::parse(*build) : std::nullopt;
    auto prefix = installPrefix(executable);
    // The first reason that applies is the one reported, so the order matters when several do.
    if (!key) notice = "the update signing key is not base64 of 32 bytes";
    else if (!identifier || !running) notice = "the information list names no identifier or build";
    else if (!prefix) notice = "the program does not run from an install prefix";
    else if (!writable(*prefix)) notice = "the install prefix cannot be written";
    // Past this line every optional used below holds a value.
    if (notice) return std::nullopt;
    return UpdateConfiguration{std::move(*feed), std::move(*key), std::move(*prefix), *identifier, *running,
                               machine(), std::nullopt};
}

std::string UpdateConfiguration::machine() {
    struct utsname name {};
    return ::uname(&name) == 0 ? name.machine : "";
}

} // namespace lumvane
