#include "Lumvane/ClickedLink.h"

#include <sys/stat.h>

#include <glibmm/convert.h>

#include "Lumvane/Engine/HostName.h"
#include "Lumvane/Engine/TerminalView.h"
#include "LumvaneCore/StandardPath.h"
#include "LumvaneCore/TerminalLink.h"
#include "LumvaneCore/UnicodeText.h"

namespace lumvane {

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

void ClickedLink::open(std::string_view text, const std::optional<std::string>& shellFolder) {
    const auto home = StandardPath::homeFolder();
    if (const auto target = uri(text, shellFolder.value_or(home), home, hostName()))
        TerminalView::openLinkByDefault(*target);
    else
        g_debug("not opening a clicked link that is no address, names no file or would start a program");
}

} // namespace lumvane
