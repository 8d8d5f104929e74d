#include "Lumvane/ClickedLink.h"

#include <array>

#include <sys/stat.h>
#include <unistd.h>

#include <glibmm/convert.h>

#include "Lumvane/Engine/TerminalView.h"
#include "LumvaneCore/ProcessTable.h"
#include "LumvaneCore/StandardPath.h"
#include "LumvaneCore/TerminalLink.h"
#include "LumvaneCore/UnicodeText.h"

namespace lumvane {

namespace {

// The name file: addresses of this computer carry ("ls --hyperlink" writes it); empty when unknown.
std::string hostName() {
    std::array<char, 256> buffer{};
    return ::gethostname(buffer.data(), buffer.size() - 1) == 0 ? std::string(buffer.data()) : std::string();
}

} // namespace

std::optional<std::string> ClickedLink::uri(std::string_view text, const std::string& base, const std::string& home,
                                            std::string_view host) {
    const auto exists = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0;
    };
    // No folder is a package on this desktop: bundles are refused by their names.
    const auto reading = [](const std::string& path) {
        return TerminalLink::Reading::ofDisk(path, [](const std::string&) { return false; });
    };
    const auto link = TerminalLink::resolve(text, base, home, exists, host).refusingLaunchers(reading);
    if (std::holds_alternative<TerminalLink::PassThrough>(link.value))
        return UnicodeText::trimmingWhiteSpace(text);
    const auto* file = std::get_if<TerminalLink::File>(&link.value);
    if (file == nullptr)
        return std::nullopt;
    try {
        return Glib::filename_to_uri(file->path);
    } catch (const Glib::Error&) {
        return std::nullopt;
    }
}

void ClickedLink::open(std::string_view text, pid_t shell) {
    const auto home = StandardPath::homeFolder();
    const auto base = shell > 0 ? ProcessTable::workingDirectory(shell) : std::nullopt;
    if (const auto target = uri(text, base.value_or(home), home, hostName()))
        TerminalView::openLinkByDefault(*target);
}

} // namespace lumvane
