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
    std::optional<TerminalLink::Reading> checked;
    const auto reading = [&checked](const std::string& path) {
        checked = TerminalLink::Reading::ofDisk(path, [](const std::string&) { return false; });
        return checked;
    };
    const auto link = TerminalLink::resolve(text, base, home, exists, host).refusingLaunchers(reading);
    if (std::holds_alternative<TerminalLink::PassThrough>(link.value))
        return UnicodeText::trimmingWhiteSpace(text);
    if (!std::holds_alternative<TerminalLink::File>(link.value) || !checked)
        return std::nullopt;
    // The opener gets the file that was checked, by a path without symbolic links: a link in
    // the clicked path could be pointed at a program between the check and the opening.
    try {
        return Glib::filename_to_uri(checked->resolved);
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
