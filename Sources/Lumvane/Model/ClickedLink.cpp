#include "Lumvane/Model/ClickedLink.h"

#include <algorithm>
#include <array>

#include <sys/stat.h>

#include <giomm/appinfo.h>
#include <giomm/contenttype.h>
#include <giomm/file.h>
#include <glibmm/convert.h>

#include "Lumvane/Engine/HostName.h"
#include "Lumvane/Engine/TerminalView.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/ProgramOutput/TerminalLink.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

// Types whose files run something, or install software, when the desktop opens them; their
// subtypes too (a csh script is a shell script, a source rpm an rpm).
constexpr std::array<std::string_view, 19> launcherTypes{
    "application/x-desktop",          "application/x-shellscript",
    "application/x-ms-dos-executable", "application/x-msdownload",
    "application/x-ms-ne-executable", "application/x-msi",
    "application/x-ms-shortcut",      "application/x-bat",
    "application/x-mswinurl",         "application/x-java-archive",
    "application/x-java-jnlp-file",   "application/vnd.flatpak",
    "application/vnd.flatpak.ref",    "application/vnd.flatpak.repo",
    "application/vnd.debian.binary-package", "application/x-rpm",
    "application/vnd.appimage",       "application/x-iso9660-appimage",
    "application/vnd.snap"};
// Compiled programs, matched exactly: the desktop files scripts, JavaScript and even JSON below
// the executable type, and those open in editors.
constexpr std::array<std::string_view, 3> programTypes{"application/x-executable", "application/x-pie-executable",
                                                       "application/x-sharedlib"};
// The types Wine's menu builder makes for Windows file kinds, opened by Windows programs.
constexpr std::string_view wineTypes = "application/x-wine-extension-";

// The type the desktop reads for a file, from its name and first bytes, when it starts no
// program; this type picks the program that opens the file.
std::optional<std::string> openableType(const Glib::RefPtr<Gio::File>& file) {
    try {
        const auto type = file->query_info(G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE)->get_content_type();
        if (type.empty() || ClickedLink::startsProgram(type))
            return std::nullopt;
        return type;
    } catch (const Glib::Error&) {
        return std::nullopt;
    }
}

// Opens a file with the program chosen for the type just checked, so a file replaced after the
// check is still handed to a program that only shows documents, never to one that runs them.
void openFile(const Glib::RefPtr<Gio::File>& file) {
    const auto type = openableType(file);
    const auto application = type ? Gio::AppInfo::get_default_for_type(*type, false) : Glib::RefPtr<Gio::AppInfo>{};
    if (!application) {
        g_debug("not opening a clicked file that no program opens or that would start a program");
        return;
    }
    try {
        application->launch(file);
    } catch (const Glib::Error& error) {
        g_warning("cannot open a clicked file: %s", error.what());
    }
}

} // namespace

bool ClickedLink::startsProgram(const std::string& contentType) {
    const auto isA = [&](std::string_view type) { return Gio::content_type_is_a(contentType, std::string(type)); };
    return std::any_of(launcherTypes.begin(), launcherTypes.end(), isA) ||
           std::find(programTypes.begin(), programTypes.end(), contentType) != programTypes.end() ||
           contentType.starts_with(wineTypes);
}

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
    // The opener gets the file that was checked, by a path without symbolic links (a link in
    // the clicked path could be pointed at a program between the check and the opening), and
    // only when the type the desktop reads for it starts no program either.
    if (!std::holds_alternative<TerminalLink::File>(link.value) || !checked ||
        !openableType(Gio::File::create_for_path(checked->resolved)))
        return std::nullopt;
    try {
        return Glib::filename_to_uri(checked->resolved);
    } catch (const Glib::Error&) {
        return std::nullopt;
    }
}

void ClickedLink::open(std::string_view text, const std::optional<std::string>& shellFolder) {
    const auto home = StandardPath::homeFolder();
    const auto target = uri(text, shellFolder.value_or(home), home, hostName());
    if (!target) {
        g_debug("not opening a clicked link that is no address, names no file or would start a program");
        return;
    }
    const auto file = Gio::File::create_for_uri(*target);
    if (file->has_uri_scheme("file"))
        openFile(file);
    else
        TerminalView::openLinkByDefault(*target);
}

} // namespace lumvane
